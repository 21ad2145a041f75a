/*
 * Builds the patch-helpers page in two steps. makePatchGalleryPage only lays out widgets and gives
 * them object names. connectPatchGalleryPage, called once a memory API exists, finds the widgets
 * by those names and installs the confirmations, name editing, input labels and library helper.
 * The page's own object name is the key that connect checks, so any other widget is ignored.
 * kChannel ties the direct-out search, the name editor and showPatchGalleryStates to the same
 * channel.
 */
#include "tools/gallery/page_patch.h"

#include "testconsole/testconsole.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/imemapi.h"
#include "platform/host/editorids.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/common/eqfreqedittextpreprocessor.h"
#include "plugins/common/libhelper.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/common/patchlabels.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

// A zero-based index, so 5 is the sixth channel.
constexpr int kChannel = 5; // CH 6
// Set on the page at creation and compared in connectPatchGalleryPage.
const char* const kPageName = "patchPage";

QLabel* pageCaption(QWidget* page, const QString& text, int x, int y, int width)
{
    auto* label = new QLabel(text, page);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, width, 14);
    return label;
}

// A patch pop-up in the look of the selected-channel window.
CPopup* patchPopup(QWidget* page, const char* name, int tableId, int x, int y)
{
    auto* popup = new CPopup(page);
    popup->setObjectName(QLatin1String(name));
    QPalette colours = popup->palette();
    colours.setColor(QPalette::Button, QColor(30, 20, 50));
    popup->setPalette(colours);
    popup->setButtonTextColor(QColor(255, 255, 255));
    popup->setTableId(tableId);
    popup->setLabelSize(QSize(44, 16));
    popup->setGeometry(x, y, 70, 13);
    return popup;
}

CLabelDisplay* valueLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new CLabelDisplay(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(geometry);
    label->setText(text);
    return label;
}

} // namespace

QWidget* makePatchGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(kPageName));
    page->setFixedSize(480, 240);
    page->setAutoFillBackground(true);
    QPalette dark = page->palette();
    dark.setColor(QPalette::Window, QColor(36, 38, 44));
    dark.setColor(QPalette::Base, QColor(0x18, 0x19, 0x1b));
    page->setPalette(dark);

    // Direct out: none, the four slots' 16 outputs, the two-track outputs.
    pageCaption(page, QStringLiteral("Direct out CH 6 (confirmed)"), 10, 8, 150);
    // Table 24 arranged in 16 columns. The group override splits its entries into 1 + 4 × 16 + 6 =
    // 71 entries, matching none, the four slots and the two-track outputs.
    CPopup* direct = patchPopup(page, "directOut", 24, 10, 26);
    direct->setColumnsCount(16);
    direct->setGroupOverride(QStringLiteral("1;16;16;16;16;6"));
    auto* searchable = new CSearchablePopup(page);
    searchable->setObjectName(QStringLiteral("directOutSearch"));
    // The searchable pop-up wraps the direct-out pop-up, which has no named address of its own. It
    // gets its rules and channel here, but is tied to the memory only in connectPatchGalleryPage.
    searchable->setPopup(direct, false);
    searchable->appendSearchRule(128, 0, 16, 4, QStringLiteral("kPatchInSlotOutSrc/kSlotOut%1"), 37);
    searchable->appendSearchRule(131, 0, 1, 6, QStringLiteral("kPatchInD2trSrc/kD2trOut"), 37);
    searchable->setChannel(kChannel);

    pageCaption(page, QStringLiteral("Input patch CH 1 (confirmed)"), 170, 8, 150);
    CPopup* input = patchPopup(page, "inPatch", 15, 170, 26);
    input->setColumnsCount(12);
    // The only pop-up on this page bound to an address at creation.
    input->setNamedAddress(QStringLiteral("00kPatchInInput/kPatchIn"));

    pageCaption(page, QStringLiteral("Name CH 6"), 330, 8, 80);
    auto* name = new CNameEditor(page);
    name->setObjectName(QStringLiteral("name"));
    // The editor stays unbound until name_edit_helper is called with kChannel during connect.
    name->setGeometry(330, 26, 60, 18);

    // Output labels across a row, input labels down a column, as the patch
    // tables head their rows and columns.
    pageCaption(page, QStringLiteral("Output labels"), 10, 60, 150);
    auto* outputs = new QWidget(page);
    outputs->setObjectName(QStringLiteral("outputLabels"));
    outputs->setGeometry(10, 78, 460, 14);
    QFont small = outputs->font();
    small.setPixelSize(10);
    outputs->setFont(small);
    const int shown[] = {1, 10, 25, 37, 40, 41, 42, 43};
    // Each shown value goes through setChannelLabel with a null first argument, as a signed char.
    // Labels are 56 wide at 58-pixel steps, so eight of them start at x = 0 to 406.
    for (int i = 0; i < int(std::size(shown)); ++i)
        valueLabel(outputs, NSPatchCommon::setChannelLabel(nullptr, false, static_cast<signed char>(shown[i]), false),
                   QRect(i * 58, 0, 56, 14));
    // The colour is applied to the row container after its labels exist.
    NSPatchCommon::setRowHeaderColour(outputs, NSPatchCommon::kOutputNameColour, QColor(20, 20, 24), true);

    pageCaption(page, QStringLiteral("Input labels"), 10, 104, 150);
    // Six headers with empty labels. Their names, "inputHeader0" to "inputHeader5", are how
    // connect finds them to fill in channel labels 0 to 5.
    for (int channel = 0; channel < 6; ++channel) {
        auto* header = new QWidget(page);
        header->setObjectName(QStringLiteral("inputHeader%1").arg(channel));
        header->setGeometry(10 + channel * 58, 122, 56, 14);
        header->setFont(small);
        // header->rect() is 56 x 14 at the origin, because the geometry was set above, so the
        // label fills its header.
        valueLabel(header, QString(), header->rect());
        NSPatchCommon::setRowHeaderColour(header, NSPatchCommon::kInputNameColour, QColor(20, 20, 24), true);
    }

    pageCaption(page, QStringLiteral("EQ frequency (double-click)"), 10, 150, 150);
    CLabelDisplay* frequency = valueLabel(page, QStringLiteral("1.25kHz"), QRect(10, 168, 60, 14));
    frequency->setObjectName(QStringLiteral("eqFrequency"));
    frequency->setEditable(true);
    // Edited text passes through the frequency preprocessor before the label takes it. The label
    // starts at "1.25kHz".
    frequency->setEditTextPreprocessor(new EqFreqEditTextPreprocessor);
    NSPatchCommon::setRowHeaderColour(frequency, QColor(165, 207, 211), QColor(20, 20, 24), false);

    pageCaption(page, QStringLiteral("Library"), 170, 150, 80);
    auto* library = new COnOffButton(page);
    library->setObjectName(QStringLiteral("library"));
    // Not checkable, so a click does not leave the button latched on or off.
    library->setCheckable(false);
    library->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_library.png")));
    library->setnSubImages(4);
    library->move(170, 168);
    return page;
}

// Returns without change for a null page, a page not built by makePatchGalleryPage, a null API, or
// any of the three pop-ups missing. The name editor, headers and library button are looked up one
// by one after that.
void connectPatchGalleryPage(QWidget* page, IMemAPI* api)
{
    if (!page || page->objectName() != QLatin1String(kPageName) || !api)
        return;
    auto* searchable = page->findChild<CSearchablePopup*>(QStringLiteral("directOutSearch"));
    auto* direct = page->findChild<CPopup*>(QStringLiteral("directOut"));
    auto* input = page->findChild<CPopup*>(QStringLiteral("inPatch"));
    if (!searchable || !direct || !input)
        return;
    // The searchable pop-up is connected before the direct-out confirmation is installed with it.
    searchable->connectMemAPI(api);
    direct->setUserConfirmAction(new NSPatchCommon::DirectOutIConfirmUserAction(api, page, searchable));
    input->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(api, page, input));
    NSPatchCommon::name_edit_helper(page->findChild<CNameEditor*>(QStringLiteral("name")), kChannel, api);
    for (int channel = 0; channel < 6; ++channel)
        if (auto* header = page->findChild<QWidget*>(QStringLiteral("inputHeader%1").arg(channel)))
            NSPatchCommon::updateChLabels(api, *header, channel, false);
    if (auto* library = page->findChild<COnOffButton*>(QStringLiteral("library")))
        NSLibraryCommon::libHelper::createAndConnect(page, api->MAPI_cs(), library,
                                                     static_cast<unsigned char>(LibraryPage::InputChannel));
}

void showPatchGalleryStates(TestConsole& console)
{
    // CH 6 feeds slot 1 output 3 (shown as S1-3) and is named "Vox1".
    console.changeOnConsole(128, 2, 0, kChannel + 37);
    console.changeOnConsole(132, 0, kChannel, 0x566F7831);
}
