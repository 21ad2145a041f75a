/*
 * Builds the preference window: on/off buttons made from the kButtons table, the DCA mute target
 * pop-up, a two-page stack of warning settings, the version labels and the battery display over a
 * background picture. The constructor makes the widgets, languageChange binds the buttons and the
 * pop-up to their addresses, and init hides the battery and shows the first warning page. When
 * memapi() yields an API, postInitialize connects the online and software-version signals, creates
 * the battery and system-version notifiers and fills in the version labels. A battery reading is
 * mapped to one of four display frames, and going offline hides the battery and rewrites the
 * version labels.
 */
#include "plugins/prefs/preference.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QStackedWidget>

namespace {

const char* const kButtonStrip = "tarso_pref_on_green.png";
constexpr int kButtonFrames = 4;
const QColor kFieldGround(30, 20, 49);
const QColor kVersionText(165, 207, 211);
const QString kOffline = QStringLiteral("----");
// The console's sizes are pixels: the labels' and the pop-up's text at 8.
constexpr int kTextSize = 8;

// Where a preference button stands: on the window, or on a warning page.
enum class Place { Window, Page0, Page1 };

// One row per button: the Preference member it is stored in, its object name, its preference
// address, the parent it is placed on and its rectangle. disabledFrames asks the strip for a
// disabled image.
struct PreferenceButton {
    COnOffButton* Preference::*member;
    const char* name;
    const char* address;
    Place place;
    QRect geometry;
    bool disabledFrames = false;
};

// Window buttons sit at x 144 on the window, and page buttons at x 125 on their page's frame.
// digitalIoErrorBtn and digitalIoErrorBtn2 share one address, so both pages show the same
// preference.
const PreferenceButton kButtons[] = {
    {&Preference::linkLibProtectBtn, "linkLibProtectBtn", QT_TRANSLATE_NOOP("Preference", "0EkSetupPreference/kPreference"),
     Place::Window, {144, 38, 41, 11}},
    {&Preference::storeConfBtn, "storeConfBtn", QT_TRANSLATE_NOOP("Preference", "09kSetupPreference/kPreference"),
     Place::Window, {144, 64, 41, 11}},
    {&Preference::recallConfBtn, "recallConfBtn", QT_TRANSLATE_NOOP("Preference", "0AkSetupPreference/kPreference"),
     Place::Window, {144, 81, 41, 11}},
    {&Preference::patchConfBtn, "patchConfBtn", QT_TRANSLATE_NOOP("Preference", "0BkSetupPreference/kPreference"),
     Place::Window, {144, 127, 41, 11}},
    {&Preference::stealPatchConfBtn, "stealPatchConfBtn",
     QT_TRANSLATE_NOOP("Preference", "0CkSetupPreference/kPreference"), Place::Window, {144, 144, 41, 11}},
    {&Preference::GRMeterLinkBtn, "GRMeterLinkBtn", QT_TRANSLATE_NOOP("Preference", "17kSetupPreference/kPreference"),
     Place::Window, {144, 191, 41, 11}},
    {&Preference::timeCodeDropBtn, "timeCodeDropBtn", QT_TRANSLATE_NOOP("Preference", "10kSetupPreference/kPreference"),
     Place::Page0, {125, 0, 41, 11}, true},
    {&Preference::digitalIoErrorBtn, "digitalIoErrorBtn",
     QT_TRANSLATE_NOOP("Preference", "11kSetupPreference/kPreference"), Place::Page0, {125, 17, 41, 11}},
    {&Preference::midiIoErrotBtn, "midiIoErrotBtn", QT_TRANSLATE_NOOP("Preference", "12kSetupPreference/kPreference"),
     Place::Page0, {125, 34, 41, 11}, true},
    {&Preference::digitalIoErrorBtn2, "digitalIoErrorBtn2",
     QT_TRANSLATE_NOOP("Preference", "11kSetupPreference/kPreference"), Place::Page1, {125, 0, 41, 11}},
};

constexpr QRect kDcaMuteTarget(128, 239, 56, 11);
const QSize kPopupLabel(60, 16);
constexpr QRect kPageStack(19, 303, 166, 45);
const QSize kPage(166, 45);

constexpr QRect kSystemVersion(293, 54, 61, 15);
// The unit labels, units 0 to 11 in order.
struct VersionLabel {
    const char* name;
    int y;
};
// The table is sized by kVersionUnits and needs one entry per unit. The y values step by 15, with
// a 20-pixel step between unit 4 (144) and unit 5 (164).
const VersionLabel kUnitLabels[Preference::kVersionUnits] = {
    {"lcd_versionLabel", 84},        {"main_LD_versionLabel", 99},    {"main_PR_versionLabel", 114},
    {"panel_L_versionLabel", 129},   {"panel_R_versionLabel", 144},   {"adIn_1_8_versionLabel", 164},
    {"adIn_9_16_versionLabel", 179}, {"adIn_17_24_versionLabel", 194}, {"adIn_25_32_versionLabel", 209},
    {"adIn_33_40_versionLabel", 224}, {"adIn_41_48_versionLabel", 239}, {"stin_versionLabel", 254},
};
constexpr int kUnitLabelX = 293;
const QSize kUnitLabel(34, 11);

constexpr QRect kBattery(258, 320, 57, 11);
constexpr int kBatteryFrames = 4;

// The console counts as present with the link enabled (bit 0) and the
// console answering (bit 1).
constexpr unsigned int kConsolePresent = 3;

// Styles a version label with the version colour on the field ground, keeping its font family at
// the console size 8.
CLabelDisplay* versionLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    auto* label = NS_Form::namedChild<CLabelDisplay>(parent, name);
    label->setGeometry(geometry);
    NS_Form::setColours(label, kVersionText, kFieldGround);
    label->setFont(NS_Form::consoleFont(label->font().family(), kTextSize));
    return label;
}

// Each warning page holds one borderless picture frame that fills the page's 166 x 45 and is added
// to the stack in call order, so the first page made is index 0.
QWidget* warningPage(QStackedWidget* stack, const char* name, const char* frameName, const char* picture,
                     QFrame*& frame)
{
    auto* page = NS_Form::namedChild<QWidget>(stack, name);
    frame = NS_Form::pictureFrame(page, frameName, picture, kPage);
    frame->setGeometry(QRect(QPoint(0, 0), kPage));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    stack->addWidget(page);
    return page;
}

} // namespace

Preference::Preference(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("Preference"));
    setFixedSize(kSize);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    NS_Form::setBackgroundPicture(this, NS_Form::picture("tarso_pref_bgnd.png"));
    NS_Form::setDotFont(this);

    pageStack = NS_Form::namedChild<QStackedWidget>(this, "pageStack");
    pageStack->setGeometry(kPageStack);
    pageStack->setLineWidth(0);
    warningDispPage1 = warningPage(pageStack, "warningDispPage1", "warningDispPage1Frame",
                                   "tarso_pref_bak_warningdisp_page1.png", warningDispPage1Frame);
    warningDispPage2 = warningPage(pageStack, "warningDispPage2", "warningDispPage2Frame",
                                   "tarso_pref_bak_warningdisp_page2.png", warningDispPage2Frame);

    for (const PreferenceButton& row : kButtons) {
        // Page buttons are children of their page's picture frame, so they are shown only with
        // that page.
        QWidget* parentOf = row.place == Place::Window ? static_cast<QWidget*>(this)
            : row.place == Place::Page0                ? warningDispPage1Frame
                                                       : warningDispPage2Frame;
        COnOffButton* button = NS_Form::pictureButton(parentOf, row.name, kButtonStrip, kButtonFrames, row.geometry);
        button->setCheckable(true);
        button->setUndoEnable(false);
        if (row.disabledFrames)
            button->setHasDisableImage(true);
        // Stores the button through the row's member pointer, so that languageChange reaches the
        // same button from the same row.
        this->*row.member = button;
    }

    dcaMuteTargetPopup = NS_Form::namedChild<CPopup>(this, "dcaMuteTargetPopup");
    dcaMuteTargetPopup->setGeometry(kDcaMuteTarget);
    NS_Form::setColours(dcaMuteTargetPopup, Qt::white, kFieldGround);
    dcaMuteTargetPopup->setUndoEnable(false);
    dcaMuteTargetPopup->setColumnsCount(1);
    dcaMuteTargetPopup->setLabelSize(kPopupLabel);
    dcaMuteTargetPopup->setButtonTextColor(Qt::white);
    dcaMuteTargetPopup->setFont(NS_Form::consoleFont(dcaMuteTargetPopup->font().family(), kTextSize));

    system_versionLabel = versionLabel(this, "system_versionLabel", kSystemVersion);
    for (int unit = 0; unit < kVersionUnits; ++unit)
        unitVersionLabels[std::size_t(unit)] = versionLabel(
            this, kUnitLabels[unit].name, QRect(QPoint(kUnitLabelX, kUnitLabels[unit].y), kUnitLabel));

    batteryDisplay = new StateDisplayWidget(this);
    batteryDisplay->setObjectName(QStringLiteral("batteryDisplay"));
    batteryDisplay->setGeometry(kBattery);
    batteryDisplay->setCombinedImage(NS_Form::picture("tarso_pref_battery.png"));
    batteryDisplay->setnSubImages(kBatteryFrames);

    languageChange();
    // Keeps kSize unless the minimum size hint is larger in either direction.
    resize(kSize.expandedTo(minimumSizeHint()));
    // init runs last, once every widget it hides or switches exists.
    init();
}

Preference::~Preference() = default;

IMemAPI* Preference::memapi() const
{
    return nullptr;
}

void Preference::languageChange()
{
    setWindowTitle(tr("Preference"));
    for (const PreferenceButton& row : kButtons) {
        COnOffButton* button = this->*row.member;
        button->setText(QString());
        // The addresses were marked with QT_TRANSLATE_NOOP in the "Preference" context, so tr
        // looks them up there, and every language change binds them again.
        button->setNamedAddress(tr(row.address));
    }
    dcaMuteTargetPopup->setText(tr("POST ONLY"));
    // The two choices are separated by a semicolon and shown in the single column set in the
    // constructor.
    dcaMuteTargetPopup->setLabels(tr("POST ONLY;PRE & POST"));
    dcaMuteTargetPopup->setNamedAddress(tr("29kSetupPreference/kPreference"));
}

void Preference::init()
{
    // The notifier pointers are reset here and set only by postInitialize.
    m_batteryNotifier = nullptr;
    m_systemVersionNotifier = nullptr;
    batteryDisplay->hide();
    pageStack->setCurrentWidget(warningDispPage1);
}

void Preference::postInitialize()
{
    IMemAPI* api = memapi();
    // With no API, nothing is connected and the version labels keep their text.
    if (!api)
        return;
    api->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(slotOnlineChanged(bool)), true);
    // Index -1: bound by the window's own assignment that follows.
    m_batteryNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupBattery/kBattery"), -1,
                                                SLOT(slotUpdateBattery(int, CSimpleNotifier*)));
    api->MAPI_signalSlot(SIGNAL(softVersionChanged()), this, SLOT(slotSoftVersionChanged()), true);
    m_systemVersionNotifier =
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kConsoleInfo/kSystemVersion1"), -1,
                                SLOT(slotSystemVersionChanged(int, CSimpleNotifier*)));
    // Fills in the version labels at once instead of waiting for the first software-version
    // signal.
    updateVersion();
}

int Preference::batteryLevel(int raw)
{
    // A reading of 280 fails the 290 test and passes the 270 test, giving level 2. Any reading
    // below 250 gives 0 and any reading of 290 or more gives 3, so the four levels match
    // kBatteryFrames.
    return raw >= 290 ? 3 : raw >= 270 ? 2 : raw >= 250 ? 1 : 0;
}

void Preference::slotUpdateBattery(int raw, CSimpleNotifier*)
{
    const int level = batteryLevel(raw);
    // Set only when the level changes, so repeated readings within one band leave the display
    // alone.
    if (level != batteryDisplay->value())
        batteryDisplay->setValue(level);
}

void Preference::slotSystemVersionChanged(int, CSimpleNotifier*)
{
}

void Preference::slotSoftVersionChanged()
{
    updateVersion();
}

void Preference::slotOnlineChanged(bool online)
{
    // isVisibleTo(this) tests the display's own visibility flag, not whether the window is on
    // screen, so this also works before the window is shown; a matching state changes nothing.
    if (batteryDisplay->isVisibleTo(this) == online)
        return;
    batteryDisplay->setVisible(online);
    // Only the change to offline refreshes the version labels here.
    if (!online)
        updateVersion();
}

void Preference::updateVersion()
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    // Without the extended interface, the labels keep whatever they show.
    IMemAPIxtnd* extended = api->MAPI_xtndInterface(nullptr);
    if (!extended)
        return;
    // Both bits must be set: an online value of 1 (link only) masks to 1, not 3, so every label
    // shows "----".
    const bool present = (api->MAPI_online() & kConsolePresent) == kConsolePresent;
    for (int unit = 0; unit < kVersionUnits; ++unit) {
        QString text = kOffline;
        if (present) {
            QString version;
            // A unit whose version cannot be read (a result other than kOk) shows empty text
            // rather than "----".
            text = extended->MAPI_getSoftwareVersion(unsigned(unit), &version) == kOk ? version.trimmed() : QString();
        }
        unitVersionLabels[std::size_t(unit)]->setText(text);
        // Unit 0's text also goes to the system version label.
        if (unit == 0)
            system_versionLabel->setText(text);
    }
}
