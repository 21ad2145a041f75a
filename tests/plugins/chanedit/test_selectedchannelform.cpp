// The form of the selected-channel window on its own (no memory API): the
// tree of children, their places and looks, the window's size, focus and
// the wiring of dials, displays and the window's slots, and the texts and
// addresses that languageChange() gives.

#include "plugins/chanedit/selectedchannel.h"
#include "tests/plugins/chanedit/chanedittestsupport.h"

#include <QHash>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <map>

namespace {

using ChaneditTest::child;

// Builds pattern.arg(n) for each n from first to last inclusive; ("elink_%1", 1, 3) gives elink_1,
// elink_2, elink_3. When first > last the list is empty.
QStringList numbered(const char* pattern, int first, int last)
{
    QStringList names;
    for (int n = first; n <= last; ++n)
        names << QString::fromLatin1(pattern).arg(n);
    return names;
}

// The creation order of the window's children.
QStringList creationOrder()
{
    // The 240 named children of the form in the order they are built. Several tests also use this
    // list as the set of form children and skip any widget whose name is not in it, such as the
    // send-grid cells.
    QStringList order {"ChannelPrev", "ChannelNext", "pair_button", "stereoFader", "eqF_1Display", "eqF_2Display",
                       "eqF_3Display", "eqF_4Display", "eqOn", "eqFlat", "faderPre", "faderCue", "faderOn",
                       "delayMute", "delayRecall", "toStereoText", "faderToStereo", "faderFixed", "faderVari",
                       "faderMeter", "eqLinkGroup"};
    // The EQ link output row is built as elink_2Out to elink_8Out and only then elink_1Out.
    order << numbered("elink_%1", 1, 8) << "eqLinkGroupOut" << numbered("elink_%1Out", 2, 8) << "elink_1Out"
          << "dcaGroup" << numbered("dca_%1", 1, 8) << "muteGroup" << numbered("mute_%1", 1, 8);
    order << QStringList {"haGainLabel", "phaseLabel", "delayGroup", "delayOn", "delayDialDisplay", "delayDial",
                          "inputDelayGangBtn", "msdecodeGroup", "msdecodeOn", "delaySGainDisplay", "delaySGain",
                          "eqF_1", "eqF_3", "eqF_4", "eqG_4Display", "eqG_3Display", "eqG_2Display",
                          "eqG_1Display", "insertGroup", "insertPosPopup", "insertText", "insertOn",
                          "insertInPopup", "insertOutInPopup", "insertOutOutPopup", "insertHAGroup",
                          "insertOnof48v", "insertHADialBG", "insertHADisplay", "insertHADial",
                          "insertOutPortText", "insertInPortText", "insertPointText", "insertHaGainLabel",
                          "phaseOnOff", "hpfLabel", "eqG_1", "eqG_2", "eqG_3", "eqG_4", "Equalizer", "eqType1",
                          "eqType2", "eqUpper", "eqLower", "attGroup", "eqAttDisplay", "eqAtt", "inputAttGangBtn",
                          "faderDirect", "followPanText", "csrText", "balanceText", "faderLCR", "csrEdit",
                          "io_patchLabel", "matrixLabel", "eqShelfHigh", "eqLPF", "eqHPF", "eqBandHigh",
                          "mixPointGroup", "preFader", "postFader", "postOn", "mixPrePostPoint", "pointPreFader",
                          "postPoint", "preEq", "prePostOn", "faderDirectPopup", "compGroup", "compAttackDisplay",
                          "compReleaseDisplay", "compKneeDisplay", "compThresholdDisplay", "compOn",
                          "compRatioDisplay", "compLibraryButton", "compGainDisplay", "compLinkGroup"};
    // Unlike the EQ link row, the compressor link output row runs in plain order from link_1Out to
    // link_8Out.
    order << numbered("link_%1", 1, 8) << "compLinkGroupOut" << numbered("link_%1Out", 1, 8);
    order << QStringList {"compThreshold", "compRatio", "compKnee", "compAttack", "compRelease", "compGain",
                          "compBG", "compGRMeter", "CompCurve", "compOutputMeter", "compTypeDisplay",
                          "kneeWidthDisplay", "compKeyInPopup", "compLink", "hpfGroup", "HPFOnOff", "HPFDialBG",
                          "HPFDisplay", "HPFDial", "HAGroup", "onof48v", "HADialBG", "HADisplay", "HADial",
                          "haGainGangBtn", "stereoGroup", "faderStereoPanDisplay", "faderStereoPan",
                          "balanceGroup", "faderBalanceDisplay", "faderBalance", "inputChNames", "ch_label",
                          "customname_display", "channelSelectPopup", "eqQ_2", "eqQ_4", "eqQ_3", "eqQ_1", "eqF_2",
                          "csOutPatch2Popup", "csOutPatchPopup", "csInPatchPopup", "eqShelfLow",
                          "csLibraryButton", "gateGroup", "gateThresholdDisplay", "gateBG", "gateGRMeter",
                          "gateCurve", "gateHoldDisplay", "gateAttackDisplay", "gateRangeDisplay",
                          "gateDecayDisplay", "gateRangeDial", "gateAttackDial", "gateDecayDial", "gateFilterOn",
                          "gateCue", "gateFilterQDisplay", "gateFilterFreqDisplay", "gateFIlterQ",
                          "gateFIlterFreq", "gateFilterTypePopup", "gateTypeDisplay", "gateOn",
                          "gateThresholdDial", "gateHoldDial", "gateSourcePopup", "gateLink",
                          "gateLibraryButton", "eqLibraryButton", "directOutPointPopup", "directOutPortText",
                          "directOutPointText", "monoOnGroup", "monoOn", "inputPanModePopup", "directText",
                          "panModeText", "eqQ_1Display", "eqQ_2Display", "eqQ_3Display", "eqQ_4Display",
                          "faderFaderDisplay", "gateFilterQText"};
    return order;
}

// Each test gets a new selectedChannel with no parent and no memory API bound.
class SelectedChannelForm : public ::testing::Test {
protected:
    selectedChannel window;

    // Finds a named descendant of the given class, records a failure when there is none and
    // returns null then; callers that dereference the result ASSERT on it first.
    template <class Widget = QWidget>
    Widget* get(const char* name)
    {
        Widget* widget = child<Widget>(&window, name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
};

TEST_F(SelectedChannelForm, BuildsTheChildrenInTheirOrder)
{
    const QStringList expected = creationOrder();
    // Both the list and the set built from it must hold 240 names, which proves that no name is
    // listed twice.
    ASSERT_EQ(expected.size(), 240);
    const QSet<QString> names(expected.begin(), expected.end());
    ASSERT_EQ(names.size(), 240);
    // New widgets join the end of the focus chain, so the chain holds the
    // children in the order they were made.
    QStringList made;
    // The walk starts after the window and stops on coming back to it or on a null link. Widgets
    // whose names are not in the list are left out, so only the relative order of the form's own
    // children is compared.
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (names.contains(w->objectName()))
            made << w->objectName();
    EXPECT_EQ(made, expected);
    // Every child carries its own name once.
    for (const QString& name : expected)
        EXPECT_EQ(window.findChildren<QWidget*>(name).size(), 1) << name.toStdString();
}

TEST_F(SelectedChannelForm, HasTheClassesOfTheForm)
{
    // The counts add up to 240, the size of creationOrder(). className() gives the most derived
    // class, so each child is counted under one class only.
    const std::map<QString, int> expected {
        {"COnOffButton", 96}, {"CLabelDisplay", 34}, {"QFrame", 35}, {"CDial", 31},   {"CPopup", 14},
        {"StateDisplayWidget", 10}, {"QLabel", 5}, {"CMeter", 4}, {"C48V", 3},      {"C48VDial", 2},
        {"CFader", 1},       {"CEqCurve", 1},      {"CCompCurve", 1}, {"CGateCurve", 1}, {"CTextSlider", 1},
        {"CNameEditor", 1}};
    std::map<QString, int> counted;
    // A child missing from the form fails inside get().
    for (const QString& name : creationOrder())
        ++counted[QString::fromLatin1(get(name.toLatin1().constData())->metaObject()->className())];
    EXPECT_EQ(counted, expected);
}

TEST_F(SelectedChannelForm, PlacesTheChildrenInTheirParents)
{
    // Each geometry is relative to the child's direct parent, not to the window.
    const struct {
        const char* name;
        const char* parent;
        QRect geometry;
    } rows[] = {
        {"Equalizer", "selectedChannel", {326, 152, 191, 89}},
        {"faderMeter", "selectedChannel", {593, 409, 4, 202}},
        {"stereoFader", "selectedChannel", {570, 399, 20, 222}},
        {"ch_label", "inputChNames", {0, 0, 52, 16}},
        {"customname_display", "inputChNames", {51, 0, 51, 16}},
        {"HADisplay", "HADialBG", {1, 1, 37, 9}},
        {"HADial", "HADialBG", {3, 14, 33, 31}},
        {"HADialBG", "HAGroup", {3, 5, 39, 51}},
        {"insertHADial", "insertHADialBG", {3, 14, 33, 31}},
        {"insertHAGroup", "insertGroup", {11, 50, 91, 60}},
        {"delayDialDisplay", "delayGroup", {45, 27, 47, 9}},
        {"gateGRMeter", "gateBG", {120, 27, 3, 69}},
        {"gateCurve", "gateBG", {14, 7, 90, 90}},
        {"CompCurve", "compBG", {14, 7, 90, 90}},
        {"compOutputMeter", "compBG", {128, 14, 3, 82}},
        {"gateFIlterQ", "gateGroup", {254, 167, 23, 21}},
        {"gateFilterQText", "gateGroup", {259, 145, 13, 9}},
        {"elink_3", "eqLinkGroup", {24, 0, 11, 16}},
        {"elink_1Out", "eqLinkGroupOut", {0, 0, 11, 16}},
        {"link_8Out", "compLinkGroupOut", {84, 0, 11, 16}},
        {"mute_5", "muteGroup", {48, 0, 11, 16}},
        {"preFader", "mixPointGroup", {47, 0, 50, 11}},
        {"prePostOn", "mixPrePostPoint", {103, 0, 50, 11}},
        {"monoOn", "monoOnGroup", {0, 0, 41, 11}},
        {"faderBalance", "balanceGroup", {0, 14, 42, 40}},
        {"eqQ_3Display", "selectedChannel", {424, 273, 37, 9}},
        {"eqG_4", "selectedChannel", {474, 390, 33, 31}},
    };
    for (const auto& row : rows) {
        QWidget* widget = get(row.name);
        ASSERT_NE(widget, nullptr);
        // parentWidget() is the direct parent: HADisplay must sit in HADialBG, which itself sits
        // in HAGroup.
        EXPECT_EQ(widget->parentWidget()->objectName(), QLatin1String(row.parent)) << row.name;
        EXPECT_EQ(widget->geometry(), row.geometry) << row.name;
    }
}

TEST_F(SelectedChannelForm, IsAFixedWindowOfItsOwnSize)
{
    EXPECT_EQ(window.objectName(), QStringLiteral("selectedChannel"));
    // The second constructor argument becomes the object name; without it the name is
    // "selectedChannel".
    selectedChannel named(nullptr, "mine");
    EXPECT_EQ(named.objectName(), QStringLiteral("mine"));

    EXPECT_EQ(window.minimumSize(), QSize(825, 670));
    EXPECT_EQ(window.maximumSize(), QSize(825, 670));
    EXPECT_EQ(window.size(), QSize(825, 670));
    EXPECT_EQ(window.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(window.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // A child that asks for more room does not make the window grow.
    get("Equalizer")->setMinimumSize(2000, 2000);
    window.adjustSize();
    window.resize(1000, 900);
    EXPECT_EQ(window.size(), QSize(825, 670));
}

TEST_F(SelectedChannelForm, TakesFocusOnlyWhereTheFormSaysSo)
{
    // A default-built CPopup supplies the expected policy, so the check follows CPopup's own
    // default rather than a fixed value.
    const CPopup fresh;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!creationOrder().contains(w->objectName()))
            continue;
        const QByteArray name = w->objectName().toLatin1();
        // Popups are tested before the COnOffButton rule and so are held to CPopup's default
        // instead of NoFocus. Frames, labels, displays and the other remaining classes are not
        // checked.
        if (qobject_cast<CPopup*>(w))
            EXPECT_EQ(w->focusPolicy(), fresh.focusPolicy()) << name.constData();
        else if (qobject_cast<COnOffButton*>(w))
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus) << name.constData();
        else if (qobject_cast<CDial*>(w) || qobject_cast<CFader*>(w) || qobject_cast<CTextSlider*>(w)
                 || qobject_cast<CNameEditor*>(w))
            EXPECT_EQ(w->focusPolicy(), Qt::ClickFocus) << name.constData();
    }
}

TEST_F(SelectedChannelForm, GivesTheControlsTheirLooks)
{
    // Dials: 61 positions and the disabled picture in row 61; the gate's
    // dials too, whose last row is 61 as well.
    for (CDial* dial : window.findChildren<CDial*>()) {
        if (!creationOrder().contains(dial->objectName()))
            continue;
        // 62 sub-images, of which index 61, the last, is the disabled picture.
        EXPECT_EQ(dial->nSubImages(), 62) << dial->objectName().toStdString();
        EXPECT_EQ(dial->disabledImageIndex(), 61) << dial->objectName().toStdString();
    }
    EXPECT_EQ(get<CDial>("gateFIlterQ")->tableId(), 109);
    EXPECT_EQ(get<CDial>("HADial")->tableId(), -3);
    EXPECT_EQ(get<CFader>("stereoFader")->tableId(), 3);
    EXPECT_TRUE(get<CFader>("stereoFader")->flipValues());

    EXPECT_EQ(get<CMeter>("faderMeter")->meterSelector(), CMeter::eMtr_SelCh);
    EXPECT_EQ(get<CMeter>("gateGRMeter")->meterSelector(), CMeter::eMtr_GR_SelCh);
    EXPECT_EQ(get<CMeter>("compOutputMeter")->meterSelector(), CMeter::eMtr_CompOut);
    EXPECT_FALSE(get<CMeter>("compOutputMeter")->peakHoldEnabled());
    // faderMeter must keep whatever peak hold a default-built CMeter has, while compOutputMeter
    // has it turned off.
    EXPECT_EQ(get<CMeter>("faderMeter")->peakHoldEnabled(), CMeter().peakHoldEnabled());
    EXPECT_EQ(get<CEqCurve>("Equalizer")->nHandleImages(), 9);
    EXPECT_DOUBLE_EQ(get<CEqCurve>("Equalizer")->blendFactor(), 0.6);

    auto* name = get<CNameEditor>("customname_display");
    EXPECT_EQ(name->maxLength(), 4);
    EXPECT_EQ(name->minimumHeight(), 16);
    EXPECT_EQ(name->maximumHeight(), 16);
    EXPECT_FALSE(name->hasFrame());

    auto* select = get<CPopup>("channelSelectPopup");
    EXPECT_TRUE(select->imagesSwapped());
    EXPECT_EQ(select->nSubImages(), 2);
    EXPECT_EQ(select->columnsCount(), 8);
    EXPECT_EQ(select->labelSize(), QSize(55, 16));
    EXPECT_EQ(select->tableId(), 23);
    EXPECT_FALSE(get<CPopup>("csOutPatchPopup")->isUndoEnable());
    EXPECT_FALSE(get<CPopup>("csOutPatch2Popup")->isUndoEnable());
    EXPECT_TRUE(get<CPopup>("csInPatchPopup")->isUndoEnable());

    // The switches: push buttons, the pair button's start, clip values and
    // off states, undo.
    EXPECT_FALSE(get<COnOffButton>("ChannelPrev")->isCheckable());
    EXPECT_TRUE(get<COnOffButton>("ChannelNext")->autoRepeat());
    EXPECT_TRUE(get<COnOffButton>("pair_button")->isChecked());
    EXPECT_FALSE(get<COnOffButton>("eqLibraryButton")->isCheckable());
    EXPECT_TRUE(get<COnOffButton>("eqOn")->isCheckable());
    // For each n from 1 to 8, all four link rows clip at n + 1 (elink_3 at 4, link_8Out at 9),
    // have an off state and take no undo. The DCA and mute buttons clip at 0 and take no undo
    // either.
    for (int n = 1; n <= 8; ++n) {
        for (const char* pattern : {"elink_%1", "elink_%1Out", "link_%1", "link_%1Out"}) {
            // The QByteArray is kept in a variable so the pointer from constData() stays valid
            // while the button is looked up and named in messages.
            const QByteArray link = QString::fromLatin1(pattern).arg(n).toLatin1();
            auto* button = get<COnOffButton>(link.constData());
            EXPECT_EQ(button->boolClipValue(), n + 1) << link.constData();
            EXPECT_TRUE(button->hasOffState()) << link.constData();
            EXPECT_FALSE(button->isUndoEnable()) << link.constData();
        }
        for (const char* pattern : {"dca_%1", "mute_%1"}) {
            const QByteArray group = QString::fromLatin1(pattern).arg(n).toLatin1();
            EXPECT_EQ(get<COnOffButton>(group.constData())->boolClipValue(), 0) << group.constData();
            EXPECT_FALSE(get<COnOffButton>(group.constData())->isUndoEnable()) << group.constData();
        }
    }
    EXPECT_TRUE(get<COnOffButton>("delayMute")->isUndoEnable());
    EXPECT_EQ(get<COnOffButton>("delayRecall")->nSubImages(), 3);
    EXPECT_EQ(get<COnOffButton>("eqType1")->boolClipValue(), 1);
    EXPECT_FALSE(get<COnOffButton>("eqType1")->hasOffState());
    EXPECT_EQ(get<COnOffButton>("preFader")->boolClipValue(), 3);
    EXPECT_EQ(get<COnOffButton>("eqHPF")->boolClipValue(), 3);
    EXPECT_FALSE(get<COnOffButton>("eqHPF")->hasDisableImage());
    EXPECT_TRUE(get<COnOffButton>("eqShelfLow")->hasDisableImage());

    auto* patch = get<StateDisplayWidget>("io_patchLabel");
    EXPECT_EQ(patch->minimumSize(), QSize(60, 9));
    EXPECT_EQ(patch->maximumSize(), QSize(60, 9));
    EXPECT_TRUE(patch->booleanLogic());
    EXPECT_EQ(patch->cmpValue(), 1);
    // The graph blocks show the first picture of their strip.
    EXPECT_EQ(get<StateDisplayWidget>("gateBG")->value(), 0);
    EXPECT_EQ(get<StateDisplayWidget>("compBG")->value(), 0);

    // The value displays: their colours; which take a typed number.
    auto* display = get<CLabelDisplay>("eqG_2Display");
    EXPECT_EQ(display->palette().color(QPalette::WindowText), QColor(165, 207, 211));
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(30, 20, 50));
    EXPECT_TRUE(display->editable());
    // These displays only show their value; the list after this one takes a typed number.
    for (const char* shown : {"compGainDisplay", "gateThresholdDisplay", "faderStereoPanDisplay",
                              "faderBalanceDisplay"})
        EXPECT_FALSE(get<CLabelDisplay>(shown)->editable()) << shown;
    for (const char* typed : {"HADisplay", "insertHADisplay", "faderFaderDisplay", "eqQ_1Display",
                              "delayDialDisplay", "eqAttDisplay"})
        EXPECT_TRUE(get<CLabelDisplay>(typed)->editable()) << typed;
}

TEST_F(SelectedChannelForm, SwitchesOnAtThePressOnlyTheChannelAndMonoSwitches)
{
    for (COnOffButton* button : window.findChildren<COnOffButton*>()) {
        // Popups found by the button search are skipped; their trigger is not checked here.
        if (!creationOrder().contains(button->objectName()) || qobject_cast<CPopup*>(button))
            continue;
        // get() returns a QWidget*, so the buttons are matched by pointer.
        const bool atPress = button == get("faderOn") || button == get("monoOn");
        EXPECT_EQ(button->onStateTrigger(), atPress ? COnOffButton::buttonPush : COnOffButton::buttonRelease)
            << button->objectName().toStdString();
    }
    window.show();
    auto* on = get<COnOffButton>("faderOn");
    // faderOn turns on at the press and stays on after the release. eqOn, which triggers at
    // release, is still off after the press and turns on only at the release.
    QTest::mousePress(on, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(on->isChecked());
    QTest::mouseRelease(on, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(on->isChecked());
    auto* eqOn = get<COnOffButton>("eqOn");
    QTest::mousePress(eqOn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(eqOn->isChecked());
    QTest::mouseRelease(eqOn, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(eqOn->isChecked());
}

// Records what reaches the window's own slots.
class RecordingWindow : public selectedChannel {
public:
    QList<int> haValues;
    QList<int> filterTypes;
    QList<bool> recallToggles;
    void slotHaDisplay(int value) override { haValues << value; }
    void filterModeChanged(int type) override { filterTypes << type; }
    void delayRecallToggled(bool on) override { recallToggles << on; }
};

TEST(SelectedChannelWiring, DialsShowTheirValuesInTheirDisplays)
{
    selectedChannel window;
    const QList<QPair<const char*, const char*>> pairs {
        {"eqF_1", "eqF_1Display"},   {"eqF_2", "eqF_2Display"},
        {"eqF_3", "eqF_3Display"},   {"eqF_4", "eqF_4Display"},
        {"eqQ_1", "eqQ_1Display"},   {"eqQ_2", "eqQ_2Display"},
        {"eqQ_3", "eqQ_3Display"},   {"eqQ_4", "eqQ_4Display"},
        {"eqG_1", "eqG_1Display"},   {"eqG_2", "eqG_2Display"},
        {"eqG_3", "eqG_3Display"},   {"eqG_4", "eqG_4Display"},
        {"HPFDial", "HPFDisplay"},   {"eqAtt", "eqAttDisplay"},
        {"delayDial", "delayDialDisplay"}, {"delaySGain", "delaySGainDisplay"},
        {"faderStereoPan", "faderStereoPanDisplay"}, {"faderBalance", "faderBalanceDisplay"},
        {"stereoFader", "faderFaderDisplay"}, {"compRelease", "compReleaseDisplay"},
        {"compKnee", "compKneeDisplay"}, {"compGain", "compGainDisplay"},
        {"compRatio", "compRatioDisplay"}, {"gateThresholdDial", "gateThresholdDisplay"},
        {"compThreshold", "compThresholdDisplay"}, {"gateRangeDial", "gateRangeDisplay"},
        {"gateAttackDial", "gateAttackDisplay"}, {"compAttack", "compAttackDisplay"},
        {"gateDecayDial", "gateDecayDisplay"}, {"gateHoldDial", "gateHoldDisplay"},
        {"gateFIlterFreq", "gateFilterFreqDisplay"}, {"gateFIlterQ", "gateFilterQDisplay"},
        {"insertHADial", "insertHADisplay"},
    };
    for (const auto& [source, shown] : pairs) {
        QObject* dial = child<QWidget>(&window, source);
        auto* display = child<CLabelDisplay>(&window, shown);
        ASSERT_TRUE(dial && display) << source;
        const QString text = QStringLiteral("v%1").arg(QLatin1String(source));
        // The dial's textualValueChange is invoked by name with "v" plus the dial's name, such as
        // "veqF_1". invokeMethod returns false when there is no such invokable method. The display
        // must then show that exact text, which proves the dial is connected to that display.
        ASSERT_TRUE(QMetaObject::invokeMethod(dial, "textualValueChange", Q_ARG(QString, text))) << source;
        EXPECT_EQ(display->text(), text) << source;
    }
}

TEST(SelectedChannelWiring, TypedNumbersGoToTheirDialsAndTheWindowHearsItsThree)
{
    RecordingWindow window;
    // The head-amp dial's value goes to the window, never to its display.
    auto* ha = child<C48VDial>(&window, "HADial");
    auto* haDisplay = child<CLabelDisplay>(&window, "HADisplay");
    // haValues is cleared after setRange, so only the value from setValue(30) is counted.
    ha->setRange(0, 72);
    window.haValues.clear();
    ha->setValue(30);
    EXPECT_EQ(window.haValues, QList<int> {30});
    // The display stays empty because the value goes to slotHaDisplay, which RecordingWindow
    // replaces with a recorder.
    EXPECT_EQ(haDisplay->text(), QString());

    child<CPopup>(&window, "gateFilterTypePopup")->setSelection(2);
    EXPECT_EQ(window.filterTypes, QList<int> {2});
    child<COnOffButton>(&window, "delayRecall")->setChecked(true);
    EXPECT_EQ(window.recallToggles, QList<bool> {true});

    // A double click on a display that only shows opens no number entry.
    window.show();
    auto* gain = child<CLabelDisplay>(&window, "compGainDisplay");
    // numEdit() stays null when the double-clicked display is not editable.
    QTest::mouseDClick(gain, Qt::LeftButton, {}, QPoint(5, 4));
    EXPECT_EQ(gain->numEdit(), nullptr);

    // Every editable display hands its number on; the dynamics, pan and
    // balance displays have no receiver. (Taking the connection away is
    // the public way to learn whether there is one.)
    for (CLabelDisplay* display : window.findChildren<CLabelDisplay*>()) {
        if (!creationOrder().contains(display->objectName()))
            continue;
        // QObject::disconnect returns true only when it removed at least one connection, so it
        // must match editable(). The displays stay disconnected for the rest of this test, which
        // ends here.
        EXPECT_EQ(QObject::disconnect(display, SIGNAL(valueChanged(double)), nullptr, nullptr), display->editable())
            << display->objectName().toStdString();
    }
}

TEST(SelectedChannelTexts, EveryControlHasItsTextAndAddress)
{
    selectedChannel window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Selected Channel"));
    const QHash<QString, QString> texts {
        {"csInPatchPopup", "slot"},      {"csOutPatchPopup", "slot"},  {"csOutPatch2Popup", "slot"},
        {"insertPosPopup", "position"},  {"insertInPopup", "in"},      {"insertOutInPopup", "out"},
        {"insertOutOutPopup", "out"},    {"gateSourcePopup", "out"},   {"gateFilterTypePopup", "BPF"},
        {"compKeyInPopup", "selfpost eq"}, {"inputPanModePopup", "BPF"}, {"directOutPointPopup", "direct"},
        {"faderDirectPopup", "direct"},  {"channelSelectPopup", ""},
    };
    // The expected texts are compared exactly; channelSelectPopup must show an empty text.
    for (auto it = texts.begin(); it != texts.end(); ++it)
        EXPECT_EQ(child<CPopup>(&window, it.key().toLatin1().constData())->text(), it.value())
            << it.key().toStdString();
    // Buttons other than popups must have a null text, not only an empty one.
    for (COnOffButton* button : window.findChildren<COnOffButton*>())
        if (!qobject_cast<CPopup*>(button))
            EXPECT_TRUE(button->text().isNull()) << button->objectName().toStdString();

    // Addresses are compared as whole strings. An empty entry means the control is a bound control
    // that carries no address of its own.
    const QHash<QString, QString> addresses {
        {"Equalizer", "FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ"},
        {"eqOn", "FEkInputEQ/kEQOn;18FEkMixEQ/kEQOn;08FEkMatrixEQ/kEQOn;04FEkStereoEQ/kEQOn"},
        {"eqQ_3", "FEkInputEQ/kEQ3Q;18FEkMixEQ/kEQ3Q;08FEkMatrixEQ/kEQ3Q;04FEkStereoEQ/kEQ3Q"},
        {"insertPosPopup", "FEkInputInsert/kInsertLocation;18FEkMixInsert/kInsertLocation;"
                           "08FEkMatrixInsert/kInsertLocation;04FEkStereoInsert/kInsertLocation"},
        {"compLink", "FEkInputCompPair/kPair;18FEkMixCompPair/kPair;08FEkMatrixCompPair/kPair;04FEkStereoCompPair/kPair"},
        {"elink_5", "FEkInputEQLink/kLink"},
        {"link_2Out", "FEkInputCompLink;18FEkMixCompLink/kLink;08FEkMatrixCompLink/kLink;04FEkStereoCompLink/kLink"},
        {"insertInPopup", "FEkPatchInInsertInput/kPatchIn;24FEkPatchOutInsertInput/kPatchIn"},
        {"csInPatchPopup", "FEkPatchInInput/kPatchIn;"},
        {"csrEdit", "FEkInputLCR/kLCRControl;18FEkMixLCR/kLCRControl;"},
        {"gateCue", "FEkSetupCueKeyIn/kCueOn"},
        {"postPoint", "FEkInputFader;18FEkMixPostToStereo/kPostToStereo"},
        {"onof48v", "FEkPatchInInput"},
        {"insertOutInPopup", ""}, {"faderBalance", ""}, {"monoOn", ""}, {"dca_1", ""}, {"mute_8", ""},
    };
    for (auto it = addresses.begin(); it != addresses.end(); ++it) {
        // Each control must also be a TMemProxy; when the cast gives null, the test stops.
        auto* proxy = dynamic_cast<TMemProxy*>(child<QWidget>(&window, it.key().toLatin1().constData()));
        ASSERT_NE(proxy, nullptr) << it.key().toStdString();
        EXPECT_EQ(proxy->namedAddress(), it.value()) << it.key().toStdString();
    }
    EXPECT_EQ(child<C48V>(&window, "haGainGangBtn")->xtraInfo(), QStringLiteral("kKA316/kKA316GainGang12"));
    EXPECT_EQ(child<C48VDial>(&window, "insertHADial")->xtraInfo(), QStringLiteral("kKA316/kKA316Gain1"));
    // The labels are one semicolon-separated string, one entry for each choice.
    EXPECT_EQ(child<CPopup>(&window, "inputPanModePopup")->labels(),
              QStringLiteral("INDIVIDUAL;GANG PAN;INV. GANG;BALANCE"));
    EXPECT_EQ(child<CPopup>(&window, "gateFilterTypePopup")->labels(), QStringLiteral("HPF;LPF;BPF"));
    EXPECT_EQ(child<CPopup>(&window, "directOutPointPopup")->labels(),
              QStringLiteral("PRE ATT;PRE HPF;PRE EQ;PRE FADER;POST ON"));
    EXPECT_EQ(child<CTextSlider>(&window, "csrEdit")->valueLabel(), QStringLiteral("%"));
    EXPECT_EQ(child<CTextSlider>(&window, "csrEdit")->formatLabel(), QStringLiteral("%1.0f"));
    EXPECT_EQ(child<CTextSlider>(&window, "csrEdit")->rangeDiv(), 1);
}

// The two send grids: cells 1 to 8 at (610, 23), cells 9 to 24 below, a
// pair button in the gap before each even cell.
TEST(SelectedChannelSendGrids, MakeTheCellsAndPairButtonsOfBothGrids)
{
    selectedChannel window;
    ASSERT_NE(window.lowerSendGroup, nullptr);
    ASSERT_NE(window.upperSendGroup, nullptr);
    // lowerSendGroup holds cells 1 to 8 and upperSendGroup, 200 pixels lower, holds cells 9 to 24.
    EXPECT_EQ(window.lowerSendGroup->pos(), QPoint(610, 23));
    EXPECT_EQ(window.upperSendGroup->pos(), QPoint(610, 223));
    ASSERT_EQ(window.sendCells.size(), 24);
    ASSERT_EQ(window.pairButtons.size(), 12);
    for (int n = 1; n <= 24; ++n) {
        QWidget* cell = window.sendCells.at(n - 1);
        EXPECT_EQ(cell->objectName(), QStringLiteral("mixDialFrame_%1").arg(n));
        EXPECT_EQ(cell->parentWidget(), n <= 8 ? window.lowerSendGroup : window.upperSendGroup) << n;
        EXPECT_EQ(cell->size(), QSize(41, 84));
        auto* display = cell->findChild<CLabelDisplay*>(QStringLiteral("mixDialDisplay_%1").arg(n));
        ASSERT_NE(display, nullptr) << n;
        EXPECT_TRUE(display->editable());
        EXPECT_EQ(display->editFormat(), QStringLiteral("%.2f"));
    }
    // The second row of a grid starts 16 pixels below the first; cells are
    // 15 apart.
    EXPECT_EQ(window.sendCells.at(1)->pos(), QPoint(56, 0));
    EXPECT_EQ(window.sendCells.at(4)->pos(), QPoint(0, 100));
    QStringList names;
    for (int i = 0; i < 12; ++i) {
        QWidget* button = window.pairButtons.at(i);
        names << button->objectName();
        // Pair button i belongs to the even cell at index 2i + 1. For i = 0 that is cell 2 at (56,
        // 0), which gives the button the rectangle (42, 35, 15, 15).
        QWidget* even = window.sendCells.at(2 * i + 1);
        EXPECT_EQ(button->parentWidget(), even->parentWidget());
        EXPECT_EQ(button->geometry(), QRect(even->x() - 14, even->y() + 35, 15, 15)) << i;
    }
    // The buttons are named after their even cell: pair_button_2, _4 and so on up to _24.
    EXPECT_EQ(names.mid(0, 4), QStringList({"pair_button_2", "pair_button_4", "pair_button_6", "pair_button_8"}));
    EXPECT_EQ(names.last(), QStringLiteral("pair_button_24"));

    const auto levelAddress = [&](int n) {
        return window.findChild<CDial*>(QStringLiteral("mixDial_%1").arg(n))->namedAddress();
    };
    // Only a fragment of cell 8's address is checked, while cell 9's address must match in full.
    EXPECT_TRUE(levelAddress(8).contains(QStringLiteral("18FEkMixToMatrixLevel/kToMatrix8Level;")));
    EXPECT_EQ(levelAddress(9), QStringLiteral("FEkInputToMix/kMix9Level;18FE;08FE;04FE"));
    EXPECT_EQ(window.findChild<COnOffButton*>(QStringLiteral("preButton_12"))->namedAddress(),
              QStringLiteral("FEkInputToMix/kMix12Pos"));
    EXPECT_EQ(window.findChild<COnOffButton*>(QStringLiteral("onButton_3"))->namedAddress(),
              QStringLiteral("FEkInputToMix/kMix3On;18FEkMixToMatrixOn/kToMatrixOn;08FE;"
                             "04FEkStereoToMatrixOn/kToMatrixOn"));
}

TEST(SelectedChannelSendGrids, PairButtonsAndTheirSends)
{
    selectedChannel window;
    ASSERT_EQ(window.pairButtons.size(), 12);
    // Index 5 is pair_button_12. Its channel is 11 = 2×5 + 1, the index of its even cell in
    // sendCells. Channels 10 and 11 both map back to it.
    QWidget* fifth = window.pairButtons.at(5);
    EXPECT_EQ(window.pairButton2Channel(fifth), 11);
    EXPECT_EQ(window.channel2pairButton(11), fifth);
    EXPECT_EQ(window.channel2pairButton(10), fifth);
    // Channels outside 0 to 23 have no pair button; a null pointer or a widget that is no pair
    // button maps to -1.
    EXPECT_EQ(window.channel2pairButton(24), nullptr);
    EXPECT_EQ(window.channel2pairButton(-3), nullptr);
    EXPECT_EQ(window.pairButton2Channel(nullptr), -1);
    EXPECT_EQ(window.pairButton2Channel(&window), -1);
    // Creation notices with null pointers must leave both lists as they are.
    window.OnPairCreated(nullptr);
    window.OnWidgetCreated(nullptr);
    EXPECT_EQ(window.pairButtons.size(), 12);
    EXPECT_EQ(window.sendCells.size(), 24);
}

TEST(SelectedChannelKinds, SetMaskNamesTheKindOfEachIndex)
{
    selectedChannel window;
    // Each range's first and last index is checked: 0–47 gives 0x01, 48–55 0x02, 56–63 0x04, 64–87
    // 0x08, 88–95 0x10 and 96–100 0x20. Index 101 and the largest unsigned value give 0.
    const QList<QPair<unsigned, unsigned>> cases {{0, 0x01},  {47, 0x01},  {48, 0x02},  {55, 0x02}, {56, 0x04},
                                                  {63, 0x04}, {64, 0x08},  {87, 0x08},  {88, 0x10}, {95, 0x10},
                                                  {96, 0x20}, {100, 0x20}, {101, 0},    {0xFFFFFFFFu, 0}};
    for (const auto& [index, kind] : cases)
        EXPECT_EQ(window.setMask(index), kind) << index;
}

} // namespace
