#pragma once
// CPopupLabel: one name cell of a pop-up's choice grid. It is drawn flat
// with one of three palettes (normal, hover, selected); a click hands the
// cell to its grid as the choice.

#include <QPalette>
#include <QPushButton>

class CPopupLabel : public QPushButton {
    Q_OBJECT

public:
    // The palettes a cell shows.
    enum Look { None, Normal, Hover, Selected };

    explicit CPopupLabel(QWidget* grid);

    int position() const { return m_position; }
    void setPosition(int position) { m_position = position; }

    // Installs the palette and makes it the one in use, remembering the one
    // in use before.
    void pushPalette(Look look);
    // Returns to the palette remembered by the last push.
    void popPalette();
    void setSelectedPalette();
    void setNormalPalette();
    void setHoverPalette();
    bool isHighlighted() const { return m_inUse == Hover; }
    Look look() const { return m_inUse; }

    const QPalette& normalPalette() const { return m_normal; }
    const QPalette& hoverPalette() const { return m_hover; }
    const QPalette& selectedPalette() const { return m_selected; }

    QSize sizeHint() const override { return maximumSize(); }

public slots:
    void customPressed();

signals:
    // Declared for connections by name; nothing emits it.
    void customClose(CPopupLabel* cell);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    void polishPalettes();
    void install(Look look);
    const QPalette& paletteOf(Look look) const;

    QPalette m_normal;
    QPalette m_hover;
    QPalette m_selected;
    Look m_saved = None;
    Look m_inUse = None;
    int m_position = -1;
};
