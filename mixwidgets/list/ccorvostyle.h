#pragma once
// CCorvoStyle: the look of a library list's header. Every section is a flat
// field of the header background colour with a bottom border and, where the
// column asks for it, a divider at its right edge; the labels show an upper
// title line over the column and a lower line per sub-column. Every other
// element is drawn by the base style.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QProxyStyle>
#include <QRect>
#include <QString>

class CListWidge;
class QHeaderView;

class CCorvoStyle : public QProxyStyle {
    Q_OBJECT
public:
    CCorvoStyle(CListWidge* list, const QColor& background, const QColor& border, const QColor& text);

    void setBackground(const QColor& colour) { m_background = colour; }
    void setBorder(const QColor& colour) { m_border = colour; }
    void setText(const QColor& colour) { m_text = colour; }
    QColor background() const { return m_background; }
    QColor border() const { return m_border; }
    QColor text() const { return m_text; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

    void drawCorvoButton(QPainter* painter, int x, int y, int w, int h, bool, bool, bool,
                         const QHeaderView* header) const;
    void drawCorvoGradient(QPainter* painter, int x, int y, int w, int h, bool, bool, bool) const;
    void drawCorvoFrame(QPainter* painter, int x, int y, int w, int h, const QHeaderView* header) const;

    // The header section whose rectangle holds the rectangle; -1 for none.
    static int sectionContaining(const QHeaderView* header, const QRect& rect);

    // One line of a section's label as it is drawn: the text, the room it
    // has (the section or its sub-column, a small indent in from each edge,
    // in header coordinates), its alignment and the font it is drawn in:
    // the header's font, made smaller where the whole text would not fit.
    struct LabelLine {
        QString text;
        QRect rect;
        int alignment = 0;
        QFont font;
    };
    QList<LabelLine> labelLines(const QHeaderView* header, int section) const;
    // The font, made smaller step by step until the text is no wider than
    // the width (down to a least size).
    static QFont fittingFont(const QFont& font, const QString& text, int width);
    static constexpr int kLabelIndent = 2;

private:
    QPointer<CListWidge> m_list;
    QColor m_background;
    QColor m_text;
    QColor m_border;
    int m_borderWidth = 1;
};
