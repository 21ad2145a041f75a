/*
 * Builds the pop-up gallery page: CPopup selectors and one CPullDownMenu, each bound by a named
 * address, placed at fixed coordinates on a dark 480 x 240 page. Most pop-ups take their list from
 * a console string table by ID. The metering-point pop-up uses table -1 with its own labels, and
 * the pull-down uses its own item list. Three input-patch pop-ups compare the enabled look, the
 * disabled look and the greyed disabled look. Another remaps values, and the channel selector
 * keeps a picture face.
 */
#include "tools/gallery/page_popup.h"

#include "mixwidgets/picturekit/cpicturekit.h"
#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpulldownmenu.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, 160, 14);
    return label;
}

// A pop-up in the look of the selected-channel window: white names on a
// dark violet face.
CPopup* popup(QWidget* parent, const char* name, const QString& address, int x, int y, int width)
{
    auto* p = new CPopup(parent);
    p->setObjectName(QLatin1String(name));
    QPalette colours = p->palette();
    colours.setColor(QPalette::Button, QColor(30, 20, 50));
    p->setPalette(colours);
    p->setButtonTextColor(QColor(255, 255, 255));
    p->setNamedAddress(address);
    p->setGeometry(x, y, width, 13);
    return p;
}

} // namespace

QWidget* makePopupGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("popupPage"));
    page->setFixedSize(480, 240);
    page->setAutoFillBackground(true);
    QPalette dark = page->palette();
    dark.setColor(QPalette::Window, QColor(36, 38, 44));
    page->setPalette(dark);

    // Patch sources from the console's string tables.
    caption(page, QStringLiteral("Input patch: on / off / grey"), 10, 8);
    for (int i = 0; i < 3; ++i) {
        // i picks both the object name and the address channel, written as two hex digits: "00",
        // "01" and "02".
        CPopup* p = popup(page, i == 0 ? "inPatch0" : i == 1 ? "inPatch1" : "inPatch2",
                          QStringLiteral("%1kPatchInInput/kPatchIn").arg(i, 2, 16, QLatin1Char('0')), 10 + i * 70,
                          26, 57);
        p->setColumnsCount(8);
        p->setLabelSize(QSize(64, 16));
        p->setTableId(15);
        // Only the third pop-up greys when disabled. The second is disabled with the default look,
        // and the first stays enabled.
        if (i == 2)
            p->setGreyOnDisable(true);
        if (i > 0)
            p->setEnabled(false);
    }

    // The insert return: sources 149 to 156 and 157 to 166 trade places.
    caption(page, QStringLiteral("Insert in (remapped)"), 240, 8);
    CPopup* insert = popup(page, "insertIn", QStringLiteral("00kPatchInInsertInput/kPatchIn"), 240, 26, 57);
    insert->setColumnsCount(8);
    insert->setLabelSize(QSize(55, 16));
    insert->setTableId(151);
    // Two remap calls: 8 values starting at 149 are paired with 8 starting at 159, and 10 values
    // starting at 157 with 10 starting at 149. Between them they cover 149 to 166.
    insert->setRemapParams(149, 159, 8, true);
    insert->setRemapParams(157, 149, 10, false);

    // Fixed labels in one column, in the look of the meter windows.
    caption(page, QStringLiteral("Metering point (fixed)"), 10, 56);
    auto* point = new CPopup(page);
    point->setObjectName(QStringLiteral("meterPoint"));
    QPalette meter = point->palette();
    meter.setColor(QPalette::Button, QColor(30, 20, 49));
    point->setPalette(meter);
    point->setColumnsCount(1);
    point->setLabelSize(QSize(66, 16));
    // Table -1 goes with the fixed label list on the next line: five names, with a trailing
    // semicolon.
    point->setTableId(-1);
    point->setLabels(QStringLiteral("PRE ATT;PRE GATE;PRE FADER;POST FADER;POST ON;"));
    point->setNamedAddress(QStringLiteral("00kSetupMeterSetup/kMeterSetupInpPoint"));
    point->setGeometry(10, 74, 71, 9);

    // A picture face: the name is chosen in the grid, the face stays.
    caption(page, QStringLiteral("Selected channel (picture face)"), 170, 56);
    auto* channel = new CPopup(page);
    channel->setObjectName(QStringLiteral("channelSelect"));
    channel->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_select.png")));
    channel->setnSubImages(2);
    // Two sub-images with their order swapped. The name chosen in table 23's grid does not replace
    // the picture.
    channel->setimagesSwapped(true);
    channel->setColumnsCount(8);
    channel->setLabelSize(QSize(55, 16));
    channel->setTableId(23);
    channel->setNamedAddress(QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"));
    channel->setGeometry(170, 74, 105, 13);

    // The pull-down menu selector, text mode.
    caption(page, QStringLiteral("Pull-down (out metering)"), 10, 104);
    auto* pull = new CPullDownMenu(page);
    pull->setObjectName(QStringLiteral("outPoint"));
    // Coloured through a style sheet rather than the palette the CPopups use.
    pull->setStyleSheet(QStringLiteral("color: #a5cfd3; background: #1e1431;"));
    pull->setAutoFillBackground(true);
    // Five items, separated by semicolons with a trailing one, as in the fixed pop-up labels.
    pull->setMenuItemList(QStringLiteral("PRE EQ;PRE FADER;POST FADER;POST ON;POST DELAY;"));
    pull->setNamedAddress(QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"));
    pull->setGeometry(10, 122, 90, 14);

    return page;
}
