/*
 * Builds a fixed-size panel of the library's smaller controls, each placed at absolute coordinates
 * under a grey caption made by the local helper. The two radio buttons bind the same named address
 * and differ only in their on value, so between them they cover values 0 and 1 of that address.
 * The gain dial carries a second address as extra info beside its own named address. The lamps,
 * labels, frame and tabs get no named address and show fixed pictures, text and colours. Every
 * child is parented to the panel, so Qt deletes them with it.
 */
#include "tools/gallery/morecontrolspanel.h"

#include "mixwidgets/controls/c48vdial.h"
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/cpixmapswitcher.h"
#include "mixwidgets/controls/cradiobutton.h"
#include "mixwidgets/controls/csmallwidgets.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QLabel>

namespace {

// The label is parented to the given widget and the caller keeps no pointer to it. Its box is
// fixed at 200 by 14 pixels, so longer text is clipped.
void caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, 200, 14);
}

} // namespace

MoreControlsPanel::MoreControlsPanel(QWidget* parent) : QWidget(parent)
{
    // Every absolute geometry below has to fit inside the 480 by 240 size from fixedLayoutSize().
    // For example, the frame starts at 240,138 and is 230 by 90, so it ends at 470,228.
    setFixedSize(fixedLayoutSize());

    // Radio buttons: the console's pairing mode, one button per value.
    caption(this, QStringLiteral("Radio buttons (pairing mode)"), 10, 8);
    // The loop makes radio0 at x=10 with on value 0 and radio1 at x=60 with on value 1. Which of
    // the two shows as on depends on the shared address's current value.
    for (int i = 0; i < 2; ++i) {
        auto* radio = new CRadioButton(this);
        radio->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_orange.png")));
        radio->setnSubImages(4);
        radio->setOnValue(i);
        radio->setNamedAddress(QStringLiteral("00kSetupPairMode/kPairMode"));
        radio->setGeometry(10 + i * 50, 26, 41, 11);
        radio->setObjectName(QStringLiteral("radio%1").arg(i));
    }

    // The converter gain dial follows channel 1's input patch; unpatched it
    // shows its disabled frame.
    caption(this, QStringLiteral("Converter gain dial"), 180, 8);
    auto* gain = new C48VDial(this);
    gain->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_knb_mix_left.png")));
    gain->setnSubImages(62);
    gain->setXtraInfo(QStringLiteral("kKA316/kKA316Gain1"));
    gain->setNamedAddress(QStringLiteral("00kPatchInInput/kPatchIn"));
    gain->setGeometry(180, 26, 33, 31);
    gain->setObjectName(QStringLiteral("gainDial"));

    // Lamps switched by picture: the compressor's gain-reduction steps.
    caption(this, QStringLiteral("Picture switcher (lamp steps)"), 10, 70);
    // Each of the seven lamps is fixed on its own frame, 0 to 6, of the seven-frame picture, at
    // x=10, 50, … 250. The whole row of steps therefore shows side by side, and since none is
    // bound, none changes.
    for (int i = 0; i < 7; ++i) {
        auto* lamp = new CPixmapSwitcher(this);
        lamp->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_stin_layr_lmt_comp.png")));
        lamp->setnSubImages(7);
        lamp->setCurrentImage(i);
        lamp->setGeometry(10 + i * 40, 88, 35, 8);
    }

    // Labels.
    caption(this, QStringLiteral("Hot-spot label / transparent label"), 10, 120);
    auto* hot = new CHotspotLabel(this);
    hot->setText(QStringLiteral("MIX 1"));
    // The hot spot is in the label's own coordinates and covers its full 80 by 18 area.
    hot->setHotSpot(QRect(0, 0, 80, 18));
    hot->setGeometry(10, 138, 80, 18);
    auto* trans = new CTransLabel(this);
    trans->setText(QStringLiteral("ST IN 1L"));
    trans->setStyleSheet(QStringLiteral("color: #e0e0e0;"));
    trans->setGeometry(110, 138, 80, 18);

    // A rounded frame holding a plain tab widget.
    caption(this, QStringLiteral("Frame and tab widget"), 240, 120);
    auto* frame = new CFrame(this);
    frame->setxRnd(12);
    frame->setyRnd(12);
    frame->setinsideColor(QColor(0x3a, 0x3c, 0x40));
    frame->setGeometry(240, 138, 230, 90);
    // The tab widget is a child of the frame, so its 8,8 offset is measured from the frame's
    // corner. That leaves an 8-pixel margin on each side: 8 + 214 + 8 = 230 and 8 + 74 + 8 = 90.
    auto* tabs = new CTabWidget(frame);
    tabs->addTab(new QWidget, QStringLiteral("INPUT"));
    tabs->addTab(new QWidget, QStringLiteral("OUTPUT"));
    tabs->setGeometry(8, 8, 214, 74);
}
