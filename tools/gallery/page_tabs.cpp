/*
 * Builds the gallery's tabs page from two parts: a CDKXTabWidget whose three titles switch a
 * QStackedWidget through its tabChanged signal, and two sliding menu frames placed side by side.
 * The first stack page holds a bound on/off button. The three menu pictures are drawn in code by
 * menuPicture instead of coming from the picture kit. The stack is connected to the tab widget
 * before the third tab is selected.
 */
#include "tools/gallery/page_tabs.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "mixwidgets/tabs/canimmenu.h"
#include "mixwidgets/tabs/cdkxtabwidget.h"
#include "tools/gallery/gallerypage.h"

#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QWidget>

namespace {

// Makes a grey 10 px label 14 px tall at (x, y), owned by parent; most captions keep the default
// width of 200.
QLabel* caption(QWidget* parent, const QString& text, int x, int y, int width = 200)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, width, 14);
    return label;
}

// A menu picture: a dark panel with a title strip and, for the open and
// moving pictures, menu lines.
QPixmap menuPicture(const QString& title, const QColor& strip, int lines)
{
    // The panel is 90 x 80. Item lines start below the 16 px title strip, 14 px apart, so with
    // four lines the last one spans y 62 to 76 and stays inside the panel.
    QPixmap pixmap(90, 80);
    pixmap.fill(QColor(0x24, 0x25, 0x29));
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 90, 16, strip);
    painter.setPen(QColor(0xe0, 0xe0, 0xe0));
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 90, 16), Qt::AlignCenter, title);
    for (int i = 0; i < lines; ++i)
        painter.drawText(QRect(8, 20 + i * 14, 80, 14), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Item %1").arg(i + 1));
    painter.setPen(Qt::black);
    // The outline runs to 89 x 79 so the 1 px pen stays on the 90 x 80 pixmap.
    painter.drawRect(0, 0, 89, 79);
    return pixmap;
}

CAnimMenu* animMenu(QWidget* parent, int x, int y)
{
    // The closed picture has a grey strip and no lines. The moving and open pictures are the same:
    // a blue strip with four item lines.
    auto* menu = new CAnimMenu(parent);
    menu->setCloseImage(menuPicture(QStringLiteral("MENU"), QColor(0x3a, 0x3c, 0x40), 0));
    menu->setMoveImage(menuPicture(QStringLiteral("MENU"), QColor(0x50, 0x6a, 0x8c), 4));
    menu->setOpenImage(menuPicture(QStringLiteral("MENU"), QColor(0x50, 0x6a, 0x8c), 4));
    menu->move(x, y);
    return menu;
}

} // namespace

QWidget* makeTabsGalleryPage(QWidget* parent)
{
    QWidget* page = galleryDarkPage(parent, QStringLiteral("tabsPage"));

    // The tab widget, its pages in a widget stack raised on tabChanged.
    caption(page, QStringLiteral("Tab widget (third tab current)"), 10, 6);
    auto* tabs = new CDKXTabWidget(page, "galleryTabs");
    tabs->setGeometry(10, 22, 270, 150);
    // Three titles at 76 px each take 228 px of the 270 px widget.
    tabs->setTabWidth(76);
    // The titles are split at the semicolons, giving three tabs in this order.
    tabs->setTitleString(QStringLiteral("INPUT;OUTPUT;INSERT"));
    tabs->setEnblFontColor(QColor(0xf0, 0xf0, 0xf0));
    tabs->setDisablFontColor(QColor(0x9a, 0x9a, 0x9a));
    // The page colour is set through the palette's Window role.
    QPalette pagePalette = tabs->palette();
    pagePalette.setColor(QPalette::Window, QColor(0x45, 0x48, 0x52));
    tabs->setPalette(pagePalette);
    // The stack is a child of the tab widget, placed below the tab row; the right and bottom
    // margins are set after the connect.
    auto* stack = new QStackedWidget(tabs);
    stack->move(8, 26);
    const char* const pages[] = {"Input channel 1: channel on", "Output patch", "Insert patch"};
    // Pages are added in title order, so stack index n is the page of tab n.
    for (const char* text : pages) {
        auto* stackPage = new QWidget(stack);
        caption(stackPage, QString::fromLatin1(text), 4, 4, 220);
        stack->addWidget(stackPage);
    }
    // A bound control on the first page.
    auto* on = new COnOffButton(stack->widget(0), "tabsOn");
    on->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_green.png")));
    // The combined picture is cut into four sub-images.
    on->setnSubImages(4);
    on->setNamedAddress(QStringLiteral("00kInputOn/kChannelOn"));
    on->setGeometry(4, 24, 41, 11);
    // This is connected before changeTab(2), so any tabChanged that call emits already reaches the
    // stack.
    QObject::connect(tabs, &CDKXTabWidget::tabChanged, stack, &QStackedWidget::setCurrentIndex);
    tabs->setWidgetStackMarginRight(8);
    tabs->setWidgetStackMarginBottom(8);
    tabs->changeTab(2);

    // The sliding menu frame closed and open.
    caption(page, QStringLiteral("Sliding menu (closed / open)"), 300, 6, 170);
    animMenu(page, 300, 22);
    // The second menu sits 90 px to the right, the width of a menu picture, and is opened; the
    // first stays closed.
    animMenu(page, 390, 22)->setOpen(true);
    return page;
}
