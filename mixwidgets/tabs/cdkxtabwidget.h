#pragma once
// CDKXTabWidget: the tab widget of the library manager window. A row of
// custom-drawn tabs (CDKXTabBar) over a page area with a rounded outline.
// The pages live in a widget stack that the window places inside; the tab
// widget only sizes that stack and announces tab changes, and the window
// raises the stack's page on tabChanged. It can also size itself to its
// parent minus margins.

#include <QColor>
#include <QString>
#include <QWidget>

class CDKXTabBar;
class QStackedWidget;

class CDKXTabWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString titleString READ titleString WRITE setTitleString)
    Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)
    Q_PROPERTY(QColor enblFontColor READ enblFontColor WRITE setEnblFontColor)
    Q_PROPERTY(QColor disablFontColor READ disablFontColor WRITE setDisablFontColor)
    Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
    Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
    Q_PROPERTY(bool widgetStackAnchor READ widgetStackAnchor WRITE setWidgetStackAnchor)
    Q_PROPERTY(int widgetStackMarginRight READ widgetStackMarginRight WRITE setWidgetStackMarginRight)
    Q_PROPERTY(int widgetStackMarginBottom READ widgetStackMarginBottom WRITE setWidgetStackMarginBottom)
    Q_PROPERTY(QColor tabBGColour READ tabBGColour WRITE setTabBGColour)

public:
    static constexpr const char* kDefaultTitles = "INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT";
    // Where the tab bar sits and how it is sized against the widget.
    static constexpr int kBarX = 5;
    static constexpr int kBarWidthMargin = 10;

    explicit CDKXTabWidget(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDKXTabWidget() override;

    QString titleString() const { return m_titleString; }
    int tabWidth() const;
    QColor enblFontColor() const { return m_enblFontColor; }
    QColor disablFontColor() const { return m_disablFontColor; }
    bool anchor() const { return m_anchor; }
    int anchorMarginRight() const { return m_anchorMarginRight; }
    int anchorMarginBottom() const { return m_anchorMarginBottom; }
    bool widgetStackAnchor() const { return m_widgetStackAnchor; }
    int widgetStackMarginRight() const { return m_widgetStackMarginRight; }
    int widgetStackMarginBottom() const { return m_widgetStackMarginBottom; }
    QColor tabBGColour() const { return m_tabBGColour; }

    // The current tab index, -1 before the first change.
    int tabId() const { return m_current; }
    CDKXTabBar* tabBar() const { return m_bar; }
    // The widget stack the tab widget sizes: its first stack child, or null.
    QStackedWidget* widgetStack() const;

public slots:
    void setTitleString(const QString& titles);
    void setTabWidth(int width);
    void setEnblFontColor(const QColor& colour);
    void setDisablFontColor(const QColor& colour);
    void setAnchor(bool on);
    void setAnchorMarginRight(int margin);
    void setAnchorMarginBottom(int margin);
    void setWidgetStackAnchor(bool on);
    void setWidgetStackMarginRight(int margin);
    void setWidgetStackMarginBottom(int margin);
    void setTabBGColour(const QColor& colour);
    // Makes the tab at an index current; the current tab and indexes
    // outside the tabs change nothing.
    void changeTab(int index);

private slots:
    // A tab chosen on the bar, by its identifier.
    void changeTabWithInternalId(int identifier);

signals:
    void aboutToShow(int index);
    void tabChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the widget to its parent minus the anchor margins.
    void resizeToAncher();
    // Sizes the bar and the widget stack to the widget.
    void layoutChildren();
    void repaintBar();

    CDKXTabBar* m_bar;
    int m_current = -1;
    QString m_titleString;
    QColor m_enblFontColor;
    QColor m_disablFontColor;
    bool m_anchor = false;
    int m_anchorMarginRight = 10;
    int m_anchorMarginBottom = 10;
    bool m_widgetStackAnchor = false;
    int m_widgetStackMarginRight = 10;
    int m_widgetStackMarginBottom = 10;
    QColor m_tabBGColour {67, 68, 78};
};
