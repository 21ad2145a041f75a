/*
 * Builds a stereo-pair page for inputs 3 and 4: two pan dials, four pan-mode radio buttons sharing
 * one address, input 3's pair switch and a display of input 4's pair state. The pair switch never
 * toggles itself. PairSwitchClick intercepts each click, sends a pair copy or a pair break through
 * the memory API, and then refuses the local change. Both the switch and the partner display
 * therefore change only when the memory's pair values change.
 */
#include "tools/gallery/page_pair.h"

#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cradiobutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "parambind/imemapi.h"
#include "tools/gallery/gallerypage.h"

#include <QWidget>

namespace {

// A click on the pair switch pairs the channel with its partner, copying the
// channel's settings to it (or breaks the pair), through the memory API's
// pair operations; the switch then shows the pair switch as the memory holds it.
class PairSwitchClick : public COnOffButton::COnOffConfirm {
public:
    // Returns false on every path, so the button never applies a click itself. Without a memory
    // API, or before it is ready, nothing is sent.
    bool confirm(COnOffButton* button) override
    {
        IMemAPI* api = button->memAPI();
        if (!api || !button->memAPIReady())
            return false;
        const IMemAPI::TSingleAddress& a = button->ownAddress();
        // XOR with 1 flips the lowest bit, so channels pair in twos: channel 2 (input 3) gives 3,
        // and channel 3 gives 2.
        const int partner = a.channel ^ 1;
        // A checked switch means the channel is paired now, so the click breaks the pair.
        // Otherwise the channel's settings are copied to the partner.
        if (button->isChecked())
            api->MAPI_pairBreak(a.element, a.channel, partner);
        else
            api->MAPI_pairCopy(a.element, a.channel, partner, false);
        return false;
    }
};

} // namespace

QWidget* makePairGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("pairPage"));
    page->setFixedSize(480, 240);

    galleryCaption(page, QStringLiteral("Stereo pair: inputs 3 and 4"), 10, 8);
    for (int i = 0; i < 2; ++i) {
        galleryCaption(page, QStringLiteral("PAN %1").arg(3 + i), 10 + i * 60, 26, 50);
        auto* pan = new CDial(page);
        pan->setCombinedImage(CPictureKit::picture(QStringLiteral("tarso_slch__knb_center_61.png")));
        pan->setnSubImages(62);
        // The channel is written as two hex digits: i = 0 gives "02kInputPan/kChannelPan" and i =
        // 1 gives "03…", matching the pair addresses below.
        pan->setNamedAddress(QStringLiteral("%1kInputPan/kChannelPan").arg(2 + i, 2, 16, QLatin1Char('0')));
        pan->setGeometry(10 + i * 60, 42, 42, 40);
        pan->setObjectName(QStringLiteral("pairPan%1").arg(i));
    }

    galleryCaption(page, QStringLiteral("Pan mode"), 140, 26);
    const char* modes[] = {"indep.", "relative", "reverse", "equal"};
    for (int mode = 0; mode < 4; ++mode) {
        galleryCaption(page, QLatin1String(modes[mode]), 140 + mode * 50, 58, 48);
        auto* radio = new CRadioButton(page);
        radio->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_orange.png")));
        radio->setnSubImages(4);
        // All four buttons share one address, and each button's on value is its index. The button
        // whose index equals the stored mode shows on.
        radio->setOnValue(mode);
        radio->setNamedAddress(QStringLiteral("02kInputPan/kPanMode"));
        radio->setGeometry(140 + mode * 50, 44, 41, 11);
        radio->setObjectName(QStringLiteral("panMode%1").arg(mode));
    }

    galleryCaption(page, QStringLiteral("Pair switch / partner paired"), 10, 100);
    auto* pair = new COnOffButton(page);
    pair->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_pair_l.png")));
    pair->setnSubImages(2);
    pair->setOnOffConfirm(new PairSwitchClick);
    pair->setNamedAddress(QStringLiteral("02kInputPair/kPair"));
    pair->setGeometry(10, 118, 25, 37);
    pair->setObjectName(QStringLiteral("pairSwitch"));
    auto* partner = new StateDisplayWidget(page);
    partner->setCombinedImage(CPictureKit::picture(QStringLiteral("rx8c_slch_nsw_on_green.png")));
    partner->setnSubImages(4);
    partner->setBooleanLogic(true);
    // Channel 3 is the partner that PairSwitchClick computes for the switch's channel 2, so this
    // display follows the result of a click.
    partner->setNamedAddress(QStringLiteral("03kInputPair/kPair"));
    partner->setGeometry(50, 131, 41, 11);
    partner->setObjectName(QStringLiteral("partnerPair"));
    return page;
}
