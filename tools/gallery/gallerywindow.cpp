/*
 * Builds the control gallery and puts it into a lived-in state. ControlsPanel places MixWidgets
 * controls at fixed positions, binds each through a named address and gives it an object name.
 * GalleryWindow stacks that panel, MoreControlsPanel and each page whose RX8C_GALLERY_ macro is
 * defined two to a row on a dark palette. showGalleryStates then looks the named controls up and
 * has the test console change the values at their own addresses, so the controls must already be
 * bound to the memory API. connectGalleryPages hands the patch and reverb pages the memory API.
 */
#include "tools/gallery/gallerywindow.h"
#include "tools/gallery/morecontrolspanel.h"

// The later families each bring one page; the build defines RX8C_GALLERY_<FAMILY>
// for each page file present.
#ifdef RX8C_GALLERY_POPUP
#include "tools/gallery/page_popup.h"
#endif
#ifdef RX8C_GALLERY_LIST
#include "tools/gallery/page_list.h"
#endif
#ifdef RX8C_GALLERY_GRID
#include "tools/gallery/page_grid.h"
#endif
#ifdef RX8C_GALLERY_TABS
#include "tools/gallery/page_tabs.h"
#endif
#ifdef RX8C_GALLERY_PATCH
#include "tools/gallery/page_patch.h"
#endif
#ifdef RX8C_GALLERY_GRAPHS
#include "tools/gallery/page_graphs.h"
#endif
#ifdef RX8C_GALLERY_PAIR
#include "tools/gallery/page_pair.h"
#endif
#ifdef RX8C_GALLERY_STRIPS
#include "tools/gallery/page_strips.h"
#endif
#ifdef RX8C_GALLERY_GEQ
#include "tools/gallery/page_geq.h"
#endif
#ifdef RX8C_GALLERY_REVERB
#include "tools/gallery/page_reverb.h"
#endif
#ifdef RX8C_GALLERY_VEQ
#include "tools/gallery/page_veq.h"
#endif
#ifdef RX8C_GALLERY_METERS
#include "tools/gallery/page_meters.h"
#endif

#include "mixwidgets/controls/c48v.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cselectbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include "testconsole/testconsole.h"

#include <QGridLayout>
#include <QLabel>

namespace {

QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    // Same style as galleryCaption in gallerypage.h, but at a fixed 165 pixels wide.
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, 165, 14);
    return label;
}

COnOffButton* onButton(QWidget* parent, const QString& address, const QString& picture, int x, int y)
{
    // Four sub-images in one combined picture, shown at 41 by 11 pixels.
    auto* button = new COnOffButton(parent);
    button->setCombinedImage(CPictureKit::picture(picture));
    button->setnSubImages(4);
    button->setNamedAddress(address);
    button->setGeometry(x, y, 41, 11);
    return button;
}

} // namespace

ControlsPanel::ControlsPanel(QWidget* parent) : QWidget(parent)
{
    setFixedSize(fixedLayoutSize());

    // Buttons: channel on for channels 1 to 3; channel 3 disabled.
    caption(this, QStringLiteral("On buttons (on / off / disabled)"), 10, 8);
    const char* colours[] = {"green", "orange", "blue"};
    for (int i = 0; i < 3; ++i) {
        // The channel is written as two hex digits, so i = 2 gives "02kInputOn/kChannelOn" and
        // channel 10 would give "0akInputOn/kChannelOn".
        auto* b = onButton(this, QStringLiteral("%1kInputOn/kChannelOn").arg(i, 2, 16, QLatin1Char('0')),
                           QStringLiteral("rx8c_slch_nsw_on_%1.png").arg(QLatin1String(colours[i])), 10 + i * 50, 26);
        // The object names on0 to on2 are the ones showGalleryStates looks up.
        b->setObjectName(QStringLiteral("on%1").arg(i));
        // The third button is disabled to show that state next to on and off.
        if (i == 2)
            b->setEnabled(false);
    }

    // Phantom power and select buttons.
    caption(this, QStringLiteral("48V / select"), 180, 8);
    auto* phantom = new C48V(this);
    phantom->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_purple.png")));
    phantom->setnSubImages(4);
    // Bound to channel 1's input patch: it enables itself only while the
    // patch reaches a converter unit's port, so here it shows disabled.
    phantom->setXtraInfo(QStringLiteral("kKA316/kKA316Phantom1"));
    // The address showGalleryStates changes for "phantom" is this patch address, not the one given
    // as extra information.
    phantom->setNamedAddress(QStringLiteral("00kPatchInInput/kPatchIn"));
    phantom->setGeometry(180, 26, 41, 11);
    phantom->setObjectName(QStringLiteral("phantom"));
    auto* select = new CSelectButton(this);
    select->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_beige.png")));
    select->setnSubImages(4);
    select->setNamedAddress(QStringLiteral("00kInputEQ/kEQOn"));
    select->setGeometry(230, 26, 41, 11);
    select->setObjectName(QStringLiteral("select"));

    // Dials.
    caption(this, QStringLiteral("Dials (enabled / disabled)"), 10, 56);
    for (int i = 0; i < 2; ++i) {
        auto* dial = new CDial(this);
        dial->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_knb_mix_left.png")));
        // The dial picture holds 62 sub-images, one per position it can show.
        dial->setnSubImages(62);
        // Channels 00 and 01, with the same hex channel prefix as the on buttons.
        dial->setNamedAddress(QStringLiteral("%1kInputPan/kChannelPan").arg(i, 2, 16, QLatin1Char('0')));
        // x = 10 and 55, each dial 33 by 31 pixels.
        dial->setGeometry(10 + i * 45, 74, 33, 31);
        dial->setObjectName(QStringLiteral("dial%1").arg(i));
        if (i == 1)
            dial->setEnabled(false);
    }

    // Faders, beside their slot.
    caption(this, QStringLiteral("Faders"), 330, 8);
    for (int i = 0; i < 3; ++i) {
        auto* fader = new CFader(this);
        fader->setThumbImage(CPictureKit::picture(QStringLiteral("rx8c_slch_skb.png")));
        fader->setNamedAddress(QStringLiteral("%1kInputFader/kFader").arg(i, 2, 16, QLatin1Char('0')));
        // Faders at x = 330, 370 and 410, each 24 by 200 pixels.
        fader->setGeometry(330 + i * 40, 26, 24, 200);
        fader->setObjectName(QStringLiteral("fader%1").arg(i));
        // The third fader is disabled to show that state.
        if (i == 2)
            fader->setEnabled(false);
    }

    // Text slider and state display.
    caption(this, QStringLiteral("Text slider"), 10, 124);
    auto* text = new CTextSlider(this);
    text->setNamedAddress(QStringLiteral("00kInputDelay/kDelayTime"));
    text->setGeometry(10, 142, 120, 18);
    // "text" is set to 120 by showGalleryStates.
    text->setObjectName(QStringLiteral("text"));
    caption(this, QStringLiteral("State display"), 150, 124);
    auto* state = new StateDisplayWidget(this);
    state->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_green.png")));
    state->setnSubImages(4);
    state->setBooleanLogic(true);
    state->setNamedAddress(QStringLiteral("00kInputOn/kChannelOn"));
    state->setGeometry(150, 142, 41, 11);
    state->setObjectName(QStringLiteral("state"));

    // Labels and the name editor.
    caption(this, QStringLiteral("Label display"), 10, 180);
    auto* label = new CLabelDisplay(this);
    // The label and the name editor have no address or object name, so their text stays as set
    // here and showGalleryStates never touches them.
    label->setText(QStringLiteral("-12.5 dB"));
    label->setGeometry(10, 198, 120, 18);
    caption(this, QStringLiteral("Name editor"), 150, 180);
    auto* name = new CNameEditor(this);
    name->setText(QStringLiteral("Vocal 1"));
    name->setGeometry(150, 198, 120, 20);
}

GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Control gallery"));
    setAutoFillBackground(true);
    // Base and Text colour the entry fields, Button and ButtonText the standard buttons; Window
    // and WindowText match galleryDarkPage.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
    dark.setColor(QPalette::Base, QColor(0x18, 0x19, 0x1b));
    dark.setColor(QPalette::Text, QColor(0x9c, 0xe0, 0x8a));
    dark.setColor(QPalette::Button, QColor(0x3a, 0x3c, 0x40));
    dark.setColor(QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0));
    setPalette(dark);

    // Two panels to a row, each page below the controls.
    QList<QWidget*> panels{new ControlsPanel(this), new MoreControlsPanel(this)};
#ifdef RX8C_GALLERY_POPUP
    // Each page is appended only when its macro is defined; the append order sets its place in the
    // grid.
    panels << makePopupGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_LIST
    panels << makeListGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_GRID
    panels << makeGridGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_TABS
    panels << makeTabsGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_PATCH
    panels << makePatchGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_GRAPHS
    panels << makeGraphsGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_PAIR
    panels << makePairGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_STRIPS
    panels << makeStripsGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_GEQ
    panels << makeGeqGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_VEQ
    // The equaliser page goes before the reverb page in the grid, though their headers are
    // included the other way round.
    panels << makeVeqGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_REVERB
    panels << makeReverbGalleryPage(this);
#endif
#ifdef RX8C_GALLERY_METERS
    panels << makeMetersGalleryPage(this);
#endif
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Panel i goes to row i / 2, column i % 2: the fifth panel (i = 4) is row 2, column 0.
    for (int i = 0; i < panels.size(); ++i)
        layout->addWidget(panels[i], i / 2, i % 2, Qt::AlignLeft | Qt::AlignTop);
    // SetFixedSize makes the window take the layout's own size, so it cannot be resized past the
    // panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Returns the names of listed controls that could not be set; controls on pages that are not built
// end up in that list.
QStringList showGalleryStates(GalleryWindow& window, TestConsole& console)
{
    // Object name and the console value it shows.
    const struct {
        const char* name;
        int value;
    } states[] = {{"on0", 1}, {"on1", 0}, {"on2", 1}, {"phantom", 1}, {"select", 0}, {"dial0", 40},
                  {"dial1", 90}, {"radio1", 1}, {"fader0", 823}, {"fader1", 400}, {"fader2", 600}, {"text", 120},
                  {"pairPan0", -40}, {"pairPan1", 40}, {"panMode1", 1}, {"pairSwitch", 1}, {"partnerPair", 1}};
    QStringList unresolved;
    for (const auto& s : states) {
        QWidget* widget = window.findChild<QWidget*>(QLatin1String(s.name));
        auto* proxy = dynamic_cast<TMemProxy*>(widget);
        // A control not yet bound to the memory API has no address to change, so it counts as
        // unresolved.
        if (!proxy || !proxy->memAPIReady()) {
            unresolved << QLatin1String(s.name);
            continue;
        }
        const IMemAPI::TSingleAddress& a = proxy->ownAddress();
        // The change is made on the console side, so it comes back into the editor the way a
        // console edit would.
        if (!console.changeOnConsole(a.element, a.parameter, a.channel, s.value))
            unresolved << QLatin1String(s.name);
    }
    // The assign grid: a few groups on each of its channels.
    if (auto* grid = dynamic_cast<TMemProxy*>(window.findChild<QWidget*>(QStringLiteral("grid")))) {
        const IMemAPI::TSingleAddress& a = grid->ownAddress();
        for (int channel = 0; channel < 16; ++channel)
            console.changeOnConsole(a.element, a.parameter, short(channel), (0xA5 >> (channel % 4)) & 0xFF);
    }
#ifdef RX8C_GALLERY_PATCH
    // The patch page sets its own console values.
    showPatchGalleryStates(console);
#endif
#ifdef RX8C_GALLERY_GRAPHS
    // Each page lists its own values; failures here are not added to unresolved.
    for (const TGalleryConsoleValue& v : graphsGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
#ifdef RX8C_GALLERY_STRIPS
    for (const TGalleryConsoleValue& v : stripsGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
#ifdef RX8C_GALLERY_GEQ
    for (const TGalleryConsoleValue& v : geqGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
#ifdef RX8C_GALLERY_VEQ
    for (const TGalleryConsoleValue& v : veqGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
#ifdef RX8C_GALLERY_REVERB
    for (const TGalleryConsoleValue& v : reverbGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
#ifdef RX8C_GALLERY_METERS
    for (const TGalleryConsoleValue& v : metersGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
#endif
    // Empty when every listed control was found, bound and changed.
    return unresolved;
}

// The void casts keep the parameters used when neither page macro is defined.
void connectGalleryPages(GalleryWindow& window, IMemAPI* api)
{
    (void)window;
    (void)api;
#ifdef RX8C_GALLERY_PATCH
    // Every direct child of the window is handed over, and the patch page's own function receives
    // each of them.
    for (QWidget* page : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        connectPatchGalleryPage(page, api);
#endif
#ifdef RX8C_GALLERY_REVERB
    // The reverb page shows its own effect unit, beside the equaliser's.
    if (QWidget* page = window.findChild<QWidget*>(QStringLiteral("reverbPage")))
        api->MAPI_assignServer(page, kReverbGalleryChannel);
#endif
}
