// The binding of strip lists to metering points against the real memory API
// with the test console: the address every meter is given (recorded as it
// is set) and the source it is bound to, for the input, output and cue and
// monitor kinds; lists with holes; the meters of a strip in creation order;
// and the fader-level texts of the strips' labels.

#include "tests/plugins/common/plugintestsupport.h"

#include "mixwidgets/meters/cmeter.h"
#include "plugins/common/metercommon.h"
#include "platform/deskutil/nsutilities.h"
#include "plugins/common/meterwindowparts.h"

#include <QFrame>
#include <QLabel>

#include <memory>

namespace {

using namespace NSMeterCommon;

// A meter that keeps the last address it was given (the binding replaces
// the stored text once it has parsed it).
class RecordingMeter : public CMeter {
public:
    using CMeter::CMeter;
    void setNamedAddress(const QString& text) override
    {
        given = text;
        CMeter::setNamedAddress(text);
    }
    QString given;
};

struct Strip {
    QFrame* frame = nullptr;
    RecordingMeter* level = nullptr;
    RecordingMeter* overload = nullptr;
};

IMemAPI* api()
{
    return PluginTest::programSession().api();
}

// Strips of a level meter and an overload lamp under one parent.
class StripFixture : public ::testing::Test {
protected:
    MeterStripList make(int count, bool withOverload = true)
    {
        MeterStripList list;
        for (int i = 0; i < count; ++i) {
            Strip s;
            s.frame = new QFrame(&parent);
            s.level = new RecordingMeter(s.frame);
            if (withOverload)
                s.overload = new RecordingMeter(s.frame);
            strips.push_back(s);
            list.append(s.frame);
        }
        return list;
    }
    // The meter is bound to element, parameter and channel.
    static ::testing::AssertionResult boundTo(const CMeter* meter, int element, int parameter, int channel)
    {
        if (!meter->isConnected() || !meter->memAPIReady())
            return ::testing::AssertionFailure() << "not bound";
        const IMemAPI::TSingleAddress& a = meter->ownAddress();
        if (a.element != element || a.parameter != parameter || a.channel != channel)
            return ::testing::AssertionFailure() << a.element << "/" << a.parameter << "/" << a.channel;
        return ::testing::AssertionSuccess();
    }

    QWidget parent;
    std::vector<Strip> strips;
};

constexpr int kMeterInputRaw = 378;
constexpr int kMeterMixRaw = 379;
constexpr int kMeterMatrixRaw = 380;
constexpr int kMeterStereoRaw = 381;
constexpr int kMeterCueRaw = 382;
constexpr int kMeterMonitorRaw = 383;
constexpr int kMeterSigmaClip = 392;

TEST_F(StripFixture, InputKindBindsLevelsToThePointAndLampsToTheirGroups)
{
    MeterStripList list = make(64);
    meterModeChange(api(), list, 2, kInputKind);

    const struct {
        int strip;
        const char* level;
        const char* overload;
        int group;
        int place;
    } cases[] = {
        {0, "00kMeterInputRaw/kMeterInPreFader", "00kMeterSigmaClip/kMeterInput1_24", 0, 0},
        {10, "0akMeterInputRaw/kMeterInPreFader", "0akMeterSigmaClip/kMeterInput1_24", 0, 10},
        {23, "17kMeterInputRaw/kMeterInPreFader", "17kMeterSigmaClip/kMeterInput1_24", 0, 23},
        {24, "18kMeterInputRaw/kMeterInPreFader", "00kMeterSigmaClip/kMeterInput25_48", 1, 0},
        {48, "30kMeterInputRaw/kMeterInPreFader", "00kMeterSigmaClip/kMeterStIn_FxRtn", 2, 0},
        {63, "3fkMeterInputRaw/kMeterInPreFader", "0fkMeterSigmaClip/kMeterStIn_FxRtn", 2, 15},
    };
    for (const auto& c : cases) {
        const Strip& s = strips[std::size_t(c.strip)];
        EXPECT_EQ(s.level->given, QLatin1String(c.level)) << c.strip;
        EXPECT_EQ(s.overload->given, QLatin1String(c.overload)) << c.strip;
        EXPECT_TRUE(boundTo(s.level, kMeterInputRaw, 2, c.strip)) << c.strip;
        EXPECT_TRUE(boundTo(s.overload, kMeterSigmaClip, c.group, c.place)) << c.strip;
    }
    for (const Strip& s : strips)
        EXPECT_TRUE(s.level->memAPIReady() && s.overload->memAPIReady());

    // Another point rebinds every level meter; the lamps are set again,
    // unchanged.
    meterModeChange(api(), list, 0, kInputKind);
    EXPECT_EQ(strips[10].level->given, QStringLiteral("0akMeterInputRaw/kMeterInPreAtt"));
    meterModeChange(api(), list, 4, kInputKind);
    for (int i = 0; i < 64; ++i) {
        const Strip& s = strips[std::size_t(i)];
        EXPECT_EQ(s.level->given, channelCode(i) + QStringLiteral("kMeterInputRaw/kMeterInPostOn")) << i;
        EXPECT_TRUE(boundTo(s.level, kMeterInputRaw, 4, i)) << i;
    }
    EXPECT_EQ(strips[24].overload->given, QStringLiteral("00kMeterSigmaClip/kMeterInput25_48"));
    EXPECT_TRUE(boundTo(strips[24].overload, kMeterSigmaClip, 1, 0));
}

TEST_F(StripFixture, OutputKindBindsTheFirst36PositionsThatExist)
{
    // Twenty strips: mixes 1 to 20 only, without running past the list.
    MeterStripList twenty = make(20);
    meterModeChange(api(), twenty, 1, kOutputKind);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(strips[std::size_t(i)].level->given, channelCode(i) + QStringLiteral("kMeterMixRaw/kMeterOutPreFader"));
        EXPECT_TRUE(boundTo(strips[std::size_t(i)].overload, kMeterSigmaClip, 3, i));
    }

    strips.clear();
    MeterStripList all = make(37);
    meterModeChange(api(), all, 3, kOutputKind);
    const struct {
        int strip;
        const char* level;
        const char* overload;
        int element;
        int channel;
        int lampGroup;
        int lampChannel;
    } cases[] = {
        {23, "17kMeterMixRaw/kMeterOutPostOn", "17kMeterSigmaClip/kMeterMix", kMeterMixRaw, 23, 3, 23},
        {24, "00kMeterMatrixRaw/kMeterOutPostOn", "00kMeterSigmaClip/kMeterMatrix_Stereo", kMeterMatrixRaw, 0, 4, 0},
        {31, "07kMeterMatrixRaw/kMeterOutPostOn", "07kMeterSigmaClip/kMeterMatrix_Stereo", kMeterMatrixRaw, 7, 4, 7},
        {32, "00kMeterStereoRaw/kMeterOutPostOn", "08kMeterSigmaClip/kMeterMatrix_Stereo", kMeterStereoRaw, 0, 4, 8},
        {35, "03kMeterStereoRaw/kMeterOutPostOn", "0bkMeterSigmaClip/kMeterMatrix_Stereo", kMeterStereoRaw, 3, 4, 11},
    };
    for (const auto& c : cases) {
        const Strip& s = strips[std::size_t(c.strip)];
        EXPECT_EQ(s.level->given, QLatin1String(c.level)) << c.strip;
        EXPECT_EQ(s.overload->given, QLatin1String(c.overload)) << c.strip;
        EXPECT_TRUE(boundTo(s.level, c.element, 3, c.channel)) << c.strip;
        EXPECT_TRUE(boundTo(s.overload, kMeterSigmaClip, c.lampGroup, c.lampChannel)) << c.strip;
    }
    // The 37th strip is no output strip.
    EXPECT_TRUE(strips[36].level->given.isNull());
}

TEST_F(StripFixture, CueAndMonitorKindBindsOnlyTheStripsFrom36)
{
    MeterStripList list = make(41);
    meterModeChange(api(), list, 1, kCueMonKind);
    const struct {
        int strip;
        const char* level;
        int element;
        int channel;
    } cases[] = {
        {36, "00kMeterMonitorRaw/kMeterMonPostDelay", kMeterMonitorRaw, 0},
        {37, "01kMeterMonitorRaw/kMeterMonPostDelay", kMeterMonitorRaw, 1},
        {38, "02kMeterMonitorRaw/kMeterMonPostDelay", kMeterMonitorRaw, 2},
        {39, "00kMeterCueRaw/kMeterCuePostDelay", kMeterCueRaw, 0},
        {40, "01kMeterCueRaw/kMeterCuePostDelay", kMeterCueRaw, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(strips[std::size_t(c.strip)].level->given, QLatin1String(c.level)) << c.strip;
        EXPECT_TRUE(boundTo(strips[std::size_t(c.strip)].level, c.element, 1, c.channel)) << c.strip;
        EXPECT_TRUE(strips[std::size_t(c.strip)].overload->given.isNull()) << c.strip;
    }
    for (int i = 0; i < 36; ++i)
        EXPECT_TRUE(strips[std::size_t(i)].level->given.isNull() && strips[std::size_t(i)].overload->given.isNull()) << i;
}

TEST_F(StripFixture, UnknownKindsAndPointsAndHolesInTheList)
{
    MeterStripList list = make(50);
    meterModeChange(api(), list, 2, kInputKind);

    // Another kind, or no memory API: nothing changes.
    for (auto change : {+[](MeterStripList& l) { meterModeChange(api(), l, 0, 3); },
                        +[](MeterStripList& l) { meterModeChange(nullptr, l, 4, kInputKind); },
                        +[](MeterStripList& l) { reconnectOutputMeter(nullptr, l, {}, {}, {}); },
                        +[](MeterStripList& l) { reconnectCueMonMeter(nullptr, l, {}, {}); }}) {
        change(list);
        EXPECT_EQ(strips[5].level->given, QStringLiteral("05kMeterInputRaw/kMeterInPreFader"));
        EXPECT_TRUE(boundTo(strips[5].level, kMeterInputRaw, 2, 5));
    }

    // A point outside the kind's range: the level meters get the bare
    // channel code and lose their source; the lamps keep theirs.
    meterModeChange(api(), list, 7, kInputKind);
    for (int i : {0, 30, 49}) {
        EXPECT_EQ(strips[std::size_t(i)].level->given, channelCode(i)) << i;
        const int element = strips[std::size_t(i)].level->ownAddress().element;
        EXPECT_TRUE(element < kMeterInputRaw || element > kMeterSigmaClip) << i << ": " << element;
        EXPECT_TRUE(boundTo(strips[std::size_t(i)].overload, kMeterSigmaClip, i / 24, i % 24)) << i;
    }
    // A valid point binds them again.
    meterModeChange(api(), list, 3, kInputKind);
    EXPECT_TRUE(boundTo(strips[30].level, kMeterInputRaw, 3, 30));

    // Null entries, entries that are not frames and frames without meters
    // are skipped; a strip with one meter gets its level meter bound.
    strips.clear();
    MeterStripList holes = make(2);
    MeterStripList single = make(1, false);
    auto* plain = new QWidget(&parent);
    new RecordingMeter(plain);
    auto* empty = new QFrame(&parent);
    MeterStripList mixed {holes[0], nullptr, plain, empty, single[0], holes[1]};
    meterModeChange(api(), mixed, 1, kInputKind);
    EXPECT_EQ(strips[0].level->given, QStringLiteral("00kMeterInputRaw/kMeterInPreGate"));
    EXPECT_TRUE(plain->findChild<RecordingMeter*>()->given.isNull());
    EXPECT_EQ(strips[2].level->given, QStringLiteral("04kMeterInputRaw/kMeterInPreGate"));
    EXPECT_EQ(strips[1].level->given, QStringLiteral("05kMeterInputRaw/kMeterInPreGate"));
    EXPECT_EQ(strips[1].overload->given, QStringLiteral("05kMeterSigmaClip/kMeterInput1_24"));

    MeterStripList none;
    meterModeChange(api(), none, 2, kInputKind);
}

TEST(StripMeters, AreFoundInCreationOrderWhateverTheirPlaceOrNesting)
{
    QFrame strip;
    strip.resize(20, 137);
    // The level meter lies below the lamp and is made first; a widget made
    // between them, and a meter nested in a later child, keep their order.
    auto* level = new CMeter(&strip);
    level->setGeometry(5, 6, 11, 121);
    new QLabel(&strip);
    auto* lamp = new CMeter(&strip);
    lamp->setGeometry(5, 0, 11, 3);
    auto* box = new QWidget(&strip);
    auto* nested = new CMeter(box);
    strip.show();
    lamp->update();
    EXPECT_EQ(stripMeters(&strip), (QList<CMeter*> {level, lamp, nested}));

    QWidget notAFrame;
    new CMeter(&notAFrame);
    EXPECT_TRUE(stripMeters(&notAFrame).isEmpty());
    EXPECT_TRUE(stripMeters(nullptr).isEmpty());
}

TEST(FaderLevelText, ShortensTheMemoryApisTexts)
{
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"-\u221E" "dB", "-\u221E"}, {"-138.0dB", "-138."}, {"-10.05dB", "-10.0"}, {"-9.95dB", "-9.9"},
        {"0.00dB", "0.0"},           {"10.00dB", "10.0"},   {"dB", ""},            {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NSMeterWindow::shortLevelText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;

    // The memory API's table: its first text carries the infinity sign.
    QString text;
    ASSERT_EQ(api()->MAPI_getDisplayStringForValue(0, 3, &text, nullptr, 0, 0, 0, 0), kOk);
    EXPECT_EQ(NSMeterWindow::shortLevelText(text), QStringLiteral("-\u221E"));
    ASSERT_EQ(api()->MAPI_getDisplayStringForValue(0, 3, &text, nullptr, 1023, 0, 0, 0), kOk);
    EXPECT_EQ(NSMeterWindow::shortLevelText(text), QStringLiteral("10.0"));
}

TEST(MeterWindowPlaces, ChannelStripsAndPairMarkers)
{
    const int strips[][2] = {{0, 0}, {7, 175}, {8, 208}, {15, 383}, {16, 416}, {23, 591}};
    for (const auto& s : strips)
        EXPECT_EQ(NSMeterWindow::channelStripX(s[0]), s[1]) << s[0];
    // Each marker runs from the last column of a pair's left strip over the
    // gap to the second column of its right strip.
    for (int k = 0; k < NSMeterWindow::kPairMarkers; ++k) {
        const int left = NSMeterWindow::channelStripX(2 * k);
        const int right = NSMeterWindow::channelStripX(2 * k + 1);
        EXPECT_EQ(NSMeterWindow::pairMarkerX(k), left + 19) << k;
        EXPECT_EQ(NSMeterWindow::pairMarkerX(k) + NSMeterWindow::kPairMarker.width(), right + 2) << k;
    }
}

} // namespace

namespace {

TEST(MeterStripPictures, ComeFromTheSharedRegistryWithNoPlugInLoaded)
{
    const struct {
        const char* name;
        QSize size;
    } pictures[] = {
        {"rx8c_metr_lmt_levelmeter.png", {11, 121}}, {"rx8c_metr_bak_meter.png", {11, 121}},
        {"rx8c_metr_lmt_sigmameter.png", {11, 3}},   {"rx8c_metr_bak_sigma.png", {11, 3}},
        {"rx8c_metr_lmt_gr.png", {11, 111}},         {"rx8c_metr_lmt_comp_gr.png", {11, 111}},
        {"rx8c_metr_bak_ch_pair1.png", {612, 14}},   {"rx8c_metr_bak_ch_pair2.png", {612, 14}},
        {"rx8c_metr_bak_pairheart.png", {8, 14}},    {"rx8c_metr_bak_input.png", {702, 570}},
        {"rx8c_metr_bak_ingr.png", {702, 570}},      {"rx8c_metr_bak_inpop.png", {71, 9}},
        {"rx8c_metr_txt_comp_gate_gr.png", {94, 20}}, {"rx8c_metr_nsw_peakhold.png", {51, 33}},
        {"rx8c_metr_nsw_gate.png", {51, 33}},        {"rx8c_metr_nsw_comp.png", {51, 33}},
    };
    for (const auto& p : pictures) {
        const QPixmap pixmap = NS_Utilities::loadPixmap(QString::fromLatin1(p.name));
        EXPECT_EQ(pixmap.deviceIndependentSize().toSize(), p.size) << p.name;
    }
}

} // namespace
