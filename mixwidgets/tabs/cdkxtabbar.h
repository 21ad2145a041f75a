#pragma once
// CDKXTabBar: the row of custom-drawn tabs of the tab widget. Every tab is
// one tab width wide, side by side from x = 0; the current tab stands four
// pixels higher than the others and takes the page's colour. The bar keeps
// its own labels (the toolkit tabs all carry "_") and gives every tab an
// identifier that keeps counting up when the tabs are rebuilt.

#include <QColor>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTabBar>

class QPainter;

class CDKXTabWidget;

class CDKXTabBar : public QTabBar {
    Q_OBJECT

public:
    static constexpr int kDefaultTabWidth = 130;
    static constexpr int kBarHeight = 20;
    // The colour of the tab row when the bar has no owning tab widget.
    static QColor defaultBackground() { return QColor(67, 68, 78); }
    // The fill of a tab that is not current.
    static QColor otherTabFill() { return QColor(49, 48, 49); }

    explicit CDKXTabBar(QWidget* parent = nullptr, const char* name = nullptr);

    // Empties the label list and removes the toolkit tabs one by one from
    // the front.
    void clearTabs();
    // Adds a tab drawn with the label; answers its identifier.
    int addDKXTab(const QString& label);

    const QStringList& labels() const { return m_labels; }
    int tabWidth() const { return m_tabWidth; }
    void setTabWidth(int width);

    // The identifier of the tab at an index, -1 outside the tabs.
    int identifierAt(int index) const;
    // The index of the tab with an identifier, -1 when there is none.
    int indexOf(int identifier) const;
    // The area a tab takes: from (i * W, 0) to (i * W + W - 1, 19).
    QRect tabArea(int index) const;
    // The tab whose area holds the point, -1 when none does.
    int tabIndexAt(const QPoint& pos) const;

signals:
    // A tab was chosen by mouse or key, with its identifier.
    void selected(int identifier);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;

private:
    // Makes the tab at the index current and reports it.
    void choose(int index);
    CDKXTabWidget* owner() const;
    static void drawLabel(QPainter& painter, const QRect& room, const QString& label);

    QStringList m_labels;
    QList<int> m_identifiers;
    int m_nextIdentifier = 0;
    int m_tabWidth = kDefaultTabWidth;
};
