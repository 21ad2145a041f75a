// The vintage-EQ graph against a small memory API: binding and converters,
// the model following the memory and the rate, the view range and its
// labels, picking and dragging handles, the editor's actions and the
// commands of process.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/cveqgraph.h"
#include "mixwidgets/graphs/filters/cveq.h"
#include "mixwidgets/graphs/filters/veqparam.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tparaminfo.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace {

using GraphTest::PaintCounter;

// The element and unit SetUp binds the graph to; every stored value and limit is keyed by these
// two.
constexpr int kEffect = 118;
constexpr int kUnit = 2;

// The small memory API with the console's sampling frequency and its
// notifier.
class VeqTestAPI : public BoundTestAPI {
public:
    // The rate MAPI_frequency reports. Tests change it and then refresh the graph or trigger
    // fsNotifier.
    int rate = 44100;
    // Declared mutable because MAPI_fsNotifier is const yet returns a non-const pointer to it.
    mutable CSimpleNotifier fsNotifier;
    int MAPI_frequency(long*) const override { return rate; }
    CSimpleNotifier* MAPI_fsNotifier(long*) const override { return &fsNotifier; }
};

// Each test starts with the graph bound to kUnit and every band parameter at the preset below. The
// window is shown so that paint events are delivered.
class VeqGraphTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        api.elementNames.insert(QStringLiteral("kEffect"), kEffect);
        api.channelCounts.insert(kEffect, 8);
        // The unit's parameters as the equaliser's preset leaves them: shelf
        // end bands at 100 Hz and 3.2 kHz, peaking bands at 200, 400, 800
        // and 1600 Hz, 0 dB, Q 1, all on.
        const int frequencies[6] = {32, 44, 56, 68, 80, 92};
        // Band b's memory parameters start at 11 + 4b: its type (end bands) or Q, then its
        // frequency-table index, its gain and its switch. Band 3 therefore uses 19 .. 22.
        for (int band = 0; band < 6; ++band) {
            const int base = 11 + 4 * band;
            const bool end = band == 0 || band == 5;
            // End bands get type 2 of 0 .. 3. Peaking bands get Q step 12 of 0 .. 60, which the
            // log converter reads as Q 1.
            parameter(base, end ? 3 : 60, end ? 2 : 12); // type, or Q
            // Each step of 12 indices multiplies the frequency by 10^0.3, so 32 .. 92 are 100,
            // 199.5, 398, 794, 1585 and 3162 Hz, close to the octaves the comment gives.
            parameter(base + 1, 136, frequencies[band]);
            // Gain 180 of 0 .. 360 is 0 dB.
            parameter(base + 2, 360, 180);
            parameter(base + 3, 1, 1);
        }
        // Two more 0 .. 360 values at their midpoint, and a switch at 37 that starts off.
        parameter(35, 360, 180);
        parameter(36, 360, 180);
        parameter(37, 1, 0);
        window.resize(600, 260);
        // The graph is created and bound only after the whole preset is stored, so its model is
        // built from these values.
        graph = new CVEQGraph(&window, "VEQGraphBG");
        graph->setGeometry(10, 10, 512, 179);
        graph->setNamedAddress(QStringLiteral("FEkEffect"));
        window.show();
        ASSERT_EQ(api.MAPI_assignServer(&window, kUnit), kOk);
    }

    // Limits are stored per unit; defaults are stored per element and parameter, for any unit.
    void parameter(int p, int max, int value)
    {
        api.minimums.insert({kEffect, p, kUnit}, 0);
        api.maximums.insert({kEffect, p, kUnit}, max);
        api.defaults.insert({kEffect, p}, value);
        api.store(kEffect, p, kUnit, value);
    }
    int stored(int p) const { return api.stored(kEffect, p, kUnit); }
    void mouse(QEvent::Type type, QPoint at) { GraphTest::mouse(graph, type, at); }
    // The parameters written since the last clear, in order.
    std::vector<int> writtenParameters() const
    {
        std::vector<int> out;
        for (const auto& w : api.writes)
            out.push_back(w.parameter);
        return out;
    }

    VeqTestAPI api;
    QWidget window;
    CVEQGraph* graph = nullptr;
};

TEST_F(VeqGraphTest, BindsTheUnitAndBuildsItsConverters)
{
    EXPECT_EQ(graph->element, kEffect);
    EXPECT_EQ(graph->channel, kUnit);
    EXPECT_EQ(graph->numDefaultKind(), 0);
    EXPECT_EQ(graph->pointerImgFilename(), QStringLiteral("rx8c_tsh7_VEQPointer.png"));
    EXPECT_EQ(graph->pointerPixmap().deviceIndependentSize().toSize(), QSize(13, 156));
    // There is one converter per memory parameter 11 .. 36, and converter i serves parameter 11 +
    // i. So converter 2 is band 1's gain and converter 4 is band 2's Q.
    ASSERT_EQ(graph->converterCount(), 26);
    EXPECT_TRUE(dynamic_cast<const NullVEQParam*>(graph->converter(0)));
    EXPECT_TRUE(dynamic_cast<const FreqTblVEQParam*>(graph->converter(1)));
    const auto* gain = dynamic_cast<const LinearVEQParam*>(graph->converter(2));
    ASSERT_TRUE(gain);
    EXPECT_EQ(gain->memMax(), 360);
    EXPECT_EQ(gain->effMin(), -18.0f);
    const auto* q = dynamic_cast<const LogVEQParam*>(graph->converter(4));
    ASSERT_TRUE(q);
    EXPECT_EQ(q->memMax(), 60);
    EXPECT_EQ(q->effMax(), 16.0f);
    EXPECT_TRUE(dynamic_cast<const LinearVEQParam*>(graph->converter(25)));

    // The model holds the unit's settings.
    const CVEQ& model = graph->model();
    EXPECT_EQ(model.GetEqFreqValue(1), 100.0);
    // Index 44 is 10^2.3 ≈ 199.53 Hz and index 92 is 10^3.5 ≈ 3162.28 Hz, not a rounded 200 or
    // 3200.
    EXPECT_NEAR(model.GetEqFreqValue(2), 199.526, 0.001);
    EXPECT_NEAR(model.GetEqFreqValue(6), 3162.28, 0.01);
    EXPECT_NEAR(model.GetEqQValue(3), 1.0, 1e-6);
    EXPECT_EQ(model.GetEqLevValue(4), 0.0);
    EXPECT_EQ(model.band1Type(), 2);

    // A console change of band 3's frequency reaches the model and moves
    // its handle.
    const QPoint before = graph->handlePosition(3);
    // Parameter 20 is band 3's frequency; index 72 is 1 kHz.
    api.consoleChange(kEffect, 20, kUnit, 72);
    EXPECT_EQ(graph->model().GetEqFreqValue(3), 1000.0);
    EXPECT_GT(graph->handlePosition(3).x(), before.x());
    // (300 - 180) × 0.1 dB = +12 dB. Higher levels sit higher on screen, at smaller y.
    api.consoleChange(kEffect, 21, kUnit, 300); // +12 dB
    EXPECT_NEAR(graph->model().GetEqLevValue(3), 12.0, 1e-5);
    EXPECT_LT(graph->handlePosition(3).y(), before.y());

    // The parameter map both ways.
    EXPECT_EQ(memAPI2Effect(0), 3);
    // Offsets from parameter 11 map to effect parameters: offset 0 (band 1's type) is effect 3,
    // offset 25 is effect 27, and offset 26 (parameter 37) has no effect parameter.
    EXPECT_EQ(memAPI2Effect(25), 27);
    EXPECT_EQ(memAPI2Effect(26), -1);
    // Effect 10, band 2's frequency, is offset 5, which is parameter 16.
    EXPECT_EQ(effect2MemAPI(10), 5);
    EXPECT_EQ(effect2MemAPI(0), -1); // the analog switch has no memory parameter here
    EXPECT_EQ(effect2MemAPI(-1), -1);
}

// The ranges belong to the unit's effect type: when the unit takes another
// type while the graph shows it, the converters are made again.
TEST_F(VeqGraphTest, ConvertersFollowTheUnitsEffectType)
{
    // The effect type is stored directly and picked up by a refresh, so the converters start from
    // type 56.
    api.store(kEffect, CVEQGraph::kEffectType, kUnit, 56);
    graph->process(nullptr, TMemProxy::eRefresh, 0);
    ASSERT_EQ(graph->converter(2)->memMax(), 360);
    // A new maximum alone is not picked up while the type stays the same.
    api.maximums.insert({kEffect, 13, kUnit}, 720);
    graph->process(nullptr, TMemProxy::eRefresh, 0);
    EXPECT_EQ(graph->converter(2)->memMax(), 360) << "same type: the converters stay";
    // Changing the type away and back rebuilds the converters with the new maximum.
    api.consoleChange(kEffect, CVEQGraph::kEffectType, kUnit, 0);
    api.consoleChange(kEffect, CVEQGraph::kEffectType, kUnit, 56);
    EXPECT_EQ(graph->converter(2)->memMax(), 720);
    EXPECT_EQ(graph->converterCount(), 26);
}

TEST_F(VeqGraphTest, TheModelFollowsTheConsoleRate)
{
    struct Case {
        int rate;
        double modelRate;
        double top;
        const char* lastLabel;
    };
    // Each case gives the reported rate, the rate the model runs at, the top of the frequency axis
    // and its last label. A 32000 Hz console is modelled at 48000 Hz.
    for (const Case& c : {Case {88200, 88200.0, 40000.0, "40k"}, Case {32000, 48000.0, 20000.0, "20k"},
                          Case {96000, 96000.0, 40000.0, "40k"}, Case {44100, 44100.0, 20000.0, "20k"}}) {
        api.rate = c.rate;
        // A refresh reads the rate again from MAPI_frequency.
        graph->process(nullptr, TMemProxy::eRefresh, 0);
        EXPECT_EQ(graph->model().sampleRate(), c.modelRate) << c.rate;
        EXPECT_EQ(graph->fHigh(), c.top) << c.rate;
        EXPECT_EQ(graph->horizontalLabels().last(), QLatin1String(c.lastLabel)) << c.rate;
    }
    // The loop ends at 44100, which leaves ten labels; at 88200 a "40k" label is added.
    EXPECT_EQ(graph->horizontalLabels(), (QStringList {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k",
                                                       "20k"}));
    api.rate = 88200;
    graph->process(nullptr, TMemProxy::eRefresh, 0);
    EXPECT_EQ(graph->horizontalLabels(), (QStringList {"20", "50", "100", "200", "500", "1k", "2k", "5k", "10k",
                                                       "20k", "40k"}));
}

TEST_F(VeqGraphTest, LevelAxisZoomsAndShifts)
{
    // Nine labels in 4.5 dB steps from +18 to -18, shown as whole numbers at this range: 13.5
    // appears as +14 and 4.5 as +5.
    EXPECT_EQ(graph->verticalLabels(),
              (QStringList {"+18", "+14", "+9", "+5", "0dB", "-5", "-9", "-14", "-18"}));
    // Flushes the paints caused by showing the window, so the counter sees only what zooming
    // causes.
    QCoreApplication::processEvents();
    PaintCounter counter;
    graph->installEventFilter(&counter);
    // Each ZoomIn halves the range about 0 dB: ±18, ±9, ±4.5, ±2.25, then ±1.125, and no further.
    graph->ZoomIn();
    EXPECT_EQ(graph->levTop(), 9.0);
    EXPECT_EQ(graph->verticalLabels().first(), QStringLiteral("+9.0"));
    EXPECT_EQ(graph->verticalLabels().at(4), QStringLiteral("0dB"));
    EXPECT_EQ(graph->verticalLabels().last(), QStringLiteral("-9.0"));
    graph->ZoomIn();
    graph->ZoomIn();
    graph->ZoomIn();
    EXPECT_EQ(graph->levTop(), 1.125);
    EXPECT_EQ(graph->levBottom(), -1.125);
    graph->ZoomIn();
    EXPECT_EQ(graph->levTop(), 1.125);
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.paints, 0) << "zooming alone does not repaint";
    graph->removeEventFilter(&counter);

    // A fresh graph starts at ±18 again. ZoomOut doubles it to ±36 and then ±72, which is the
    // limit.
    CVEQGraph fresh(&window);
    fresh.ZoomOut();
    fresh.ZoomOut();
    EXPECT_EQ(fresh.levTop(), 72.0);
    EXPECT_EQ(fresh.levBottom(), -72.0);
    fresh.ZoomOut();
    EXPECT_EQ(fresh.levTop(), 72.0);

    CVEQGraph shifted(&window);
    // ShiftUp lowers both ends by one 4.5 dB step. After four steps the top reaches 0 dB and stays
    // there.
    shifted.ShiftUp();
    EXPECT_EQ(shifted.levTop(), 13.5);
    EXPECT_EQ(shifted.levBottom(), -22.5);
    shifted.ShiftUp();
    shifted.ShiftUp();
    shifted.ShiftUp();
    EXPECT_EQ(shifted.levTop(), 0.0);
    shifted.ShiftUp();
    EXPECT_EQ(shifted.levTop(), 0.0);
    // Eight ShiftDowns raise the view by 8 × 4.5 = 36 dB, from 0 .. -36 to 36 .. 0.
    for (int i = 0; i < 8; ++i)
        shifted.ShiftDown();
    EXPECT_EQ(shifted.levBottom(), 0.0);
    EXPECT_EQ(shifted.levTop(), 36.0);
}

TEST_F(VeqGraphTest, PressOnTheFramePicksWithoutRepainting)
{
    QCoreApplication::processEvents();
    PaintCounter counter;
    graph->installEventFilter(&counter);
    const QRect area = graph->graphArea();
    // Band 1's handle row, so the press on the area's left edge lands at that band's level.
    const int zero = graph->handlePosition(1).y();
    // A press on the area's left edge, the lowest frequency, picks band 1 and starts a drag
    // without any repaint.
    mouse(QEvent::MouseButtonPress, QPoint(area.left(), zero));
    EXPECT_EQ(graph->selectedBand(), 1);
    EXPECT_TRUE(graph->dragging());
    EXPECT_EQ(counter.paints, 0);
    // Release clears both the selection and the drag.
    mouse(QEvent::MouseButtonRelease, QPoint(area.left(), zero));
    EXPECT_EQ(graph->selectedBand(), 0);
    EXPECT_FALSE(graph->dragging());
    QCoreApplication::processEvents();

    // A press one pixel off band 4's handle picks band 4 and causes exactly one repaint.
    counter.paints = 0;
    mouse(QEvent::MouseButtonPress, graph->handlePosition(4) + QPoint(1, 1));
    EXPECT_EQ(graph->selectedBand(), 4);
    EXPECT_EQ(counter.paints, 1);
    mouse(QEvent::MouseButtonRelease, graph->handlePosition(4));
    // Outside the area: ignored.
    mouse(QEvent::MouseButtonPress, QPoint(area.left() - 1, zero));
    EXPECT_FALSE(graph->dragging());
    graph->removeEventFilter(&counter);
}

TEST_F(VeqGraphTest, NearestSwitchedOnBandIsPicked)
{
    // Between bands 2 and 3, nearer to 3.
    const QPoint two = graph->handlePosition(2);
    const QPoint three = graph->handlePosition(3);
    // Two thirds of the way from band 2's handle to band 3's, and 30 pixels below: horizontally
    // nearer band 3.
    mouse(QEvent::MouseButtonPress, QPoint((two.x() + 2 * three.x()) / 3, three.y() + 30));
    EXPECT_EQ(graph->selectedBand(), 3);
    mouse(QEvent::MouseButtonRelease, three);
    // Band 3 off: band 2 or 4 takes the press.
    api.consoleChange(kEffect, 22, kUnit, 0);
    // Parameter 22 is band 3's switch. Once band 3 is off, it is skipped even when the press lands
    // on its own handle.
    mouse(QEvent::MouseButtonPress, three);
    EXPECT_TRUE(graph->selectedBand() == 2 || graph->selectedBand() == 4) << graph->selectedBand();
    mouse(QEvent::MouseButtonRelease, three);
}

TEST_F(VeqGraphTest, WithEveryBandOffNothingIsPickedOrWritten)
{
    // The six switch parameters, 14 to 34 in steps of 4.
    for (int p : {14, 18, 22, 26, 30, 34})
        api.consoleChange(kEffect, p, kUnit, 0);
    // Clearing here leaves the check below covering only what the mouse does.
    api.writes.clear();
    const QPoint centre = graph->graphArea().center();
    mouse(QEvent::MouseButtonPress, centre);
    EXPECT_EQ(graph->selectedBand(), 0);
    mouse(QEvent::MouseMove, centre + QPoint(40, -20));
    mouse(QEvent::MouseMove, centre + QPoint(-60, 30));
    mouse(QEvent::MouseButtonRelease, centre);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(VeqGraphTest, DraggingWritesFrequencyAndGain)
{
    const QPoint from = graph->handlePosition(2);
    api.writes.clear();
    mouse(QEvent::MouseButtonPress, from);
    ASSERT_EQ(graph->selectedBand(), 2);
    long index = 0;
    float value = 0;
    // During a drag, the volatile data names the effect parameter being moved: 10, band 2's
    // frequency.
    graph->GetVolatileData(index, value);
    EXPECT_EQ(index, 10);
    // Half a decade to the right (474 pixels span three decades) and 10 dB
    // up (140 pixels span 36 dB).
    mouse(QEvent::MouseMove, from + QPoint(79, -39));
    // 79 = 474 / 6 pixels is 20 steps of the 40-per-decade table, taking the index from 44 to 64.
    // 39 pixels at 140/36 pixels per dB is about 10 dB, or 100 steps of 0.1 dB, taking the gain
    // from 180 to 280.
    EXPECT_NEAR(stored(16), 44 + 20, 1); // 199.5 Hz x 3.16: 631 Hz
    EXPECT_NEAR(stored(17), 180 + 100, 1);
    EXPECT_NEAR(graph->model().GetEqFreqValue(2), 631.0, 20.0);
    // Level first, then frequency, each an editor's write.
    ASSERT_EQ(writtenParameters(), (std::vector<int> {17, 16}));
    // Both writes are posted to the console with every dirty flag set.
    EXPECT_EQ(api.writes[0].post, IMemAPI::ePostToConsole);
    EXPECT_EQ(api.writes[0].flags, api.MAPI_dirtyAllFlags(nullptr));
    // Back where it started.
    mouse(QEvent::MouseMove, from);
    // Moving back writes the original 44 and 180 again, within one step.
    EXPECT_NEAR(stored(16), 44, 1);
    EXPECT_NEAR(stored(17), 180, 1);
    mouse(QEvent::MouseButtonRelease, from);
    EXPECT_FALSE(graph->dragging());
    // After release the volatile index reads -1.
    graph->GetVolatileData(index, value);
    EXPECT_EQ(index, -1);
}

TEST_F(VeqGraphTest, PassFilterEndBandsDragOnlyTheirFrequency)
{
    // Types 0 and 1 of band 1 are pass filters.
    for (int type : {0, 1}) {
        api.consoleChange(kEffect, 11, kUnit, type); // band 1 a high pass
        api.consoleChange(kEffect, 13, kUnit, 240);   // with a hidden gain of +6 dB
        // setG1Status passes band 1's type to the graph; for the pass types, band 1's gain is
        // disabled.
        graph->setG1Status(type);
        EXPECT_FALSE(graph->g1Enabled());
        // The handle ignores the stored +6 dB and sits on band 2's 0 dB row.
        EXPECT_EQ(graph->handlePosition(1).y(), graph->handlePosition(2).y()) << "the handle sits on 0 dB";
        api.writes.clear();
        const QPoint from = graph->handlePosition(1);
        mouse(QEvent::MouseButtonPress, from);
        ASSERT_EQ(graph->selectedBand(), 1);
        mouse(QEvent::MouseMove, from + QPoint(30, -30));
        mouse(QEvent::MouseButtonRelease, from + QPoint(30, -30));
        // Only band 1's frequency (12) is written; the hidden gain of 240 is left as it was.
        EXPECT_EQ(writtenParameters(), std::vector<int> {12}) << "type " << type;
        EXPECT_EQ(stored(13), 240);
        // Band 1 goes back to 100 Hz, so the next type starts from the same handle position.
        api.consoleChange(kEffect, 12, kUnit, 32);
    }
    // Type 2 uses the gain again, so the +6 dB lifts band 1's handle above band 2's.
    graph->setG1Status(2);
    EXPECT_TRUE(graph->g1Enabled());
    EXPECT_LT(graph->handlePosition(1).y(), graph->handlePosition(2).y());
}

TEST_F(VeqGraphTest, FlatSwitchesPassFiltersOffAndCentresTheGains)
{
    struct Case {
        int band1Type;
        int band6Type;
        std::vector<int> switchedOff;
    };
    // Flat switches off an end band whose type is a pass filter (0 or 1) and leaves a type 2 or 3
    // band switched on. Band 1's switch is 14 and band 6's is 34.
    for (const Case& c : {Case {0, 2, {14}}, Case {1, 3, {14}}, Case {2, 0, {34}}, Case {3, 1, {34}},
                          Case {0, 1, {14, 34}}, Case {2, 3, {}}}) {
        api.consoleChange(kEffect, 11, kUnit, c.band1Type);
        api.consoleChange(kEffect, 31, kUnit, c.band6Type);
        // Both end bands are switched back on before each case, so every case starts from the same
        // state.
        for (int p : {14, 34})
            api.consoleChange(kEffect, p, kUnit, 1);
        // Every gain starts at 250 (+7 dB), so flat has something to change.
        for (int p : {13, 17, 21, 25, 29, 33})
            api.consoleChange(kEffect, p, kUnit, 250);
        api.writes.clear();
        graph->doFlat();
        std::vector<int> off;
        for (const auto& w : api.writes)
            if (w.parameter == 14 || w.parameter == 34) {
                // Any write to a switch parameter must be a 0; the parameters are collected in the
                // order written.
                EXPECT_EQ(w.value, 0);
                off.push_back(w.parameter);
            }
        EXPECT_EQ(off, c.switchedOff) << c.band1Type << "/" << c.band6Type;
        // Every band's gain returns to 180 (0 dB), whatever the end-band types.
        for (int p : {13, 17, 21, 25, 29, 33})
            EXPECT_EQ(stored(p), 180) << p;
    }
}

TEST_F(VeqGraphTest, DefaultsCopyAndPasteWorkOnTheHandleParameters)
{
    // The frequency and gain of each band, in band order. Copy, both resets and paste act only on
    // these twelve.
    const int handles[12] = {12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33};
    // Values 100 .. 111 are all different, so each copied record can be matched to its parameter.
    for (int i = 0; i < 12; ++i)
        api.consoleChange(kEffect, handles[i], kUnit, 100 + i);
    api.consoleChange(kEffect, 15, kUnit, 40); // a Q: not a handle parameter

    // Copy: twelve records of the unit.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // Both the writing and the reading side use the Qt 3.3 stream format.
    out.setVersion(QDataStream::Qt_3_3);
    graph->process(TMemProxy::dataFromStream(out), TMemProxy::eCopy, 0);
    buffer.close();
    // Twelve fixed-size records, one per handle parameter, and none for the Q at 15.
    ASSERT_EQ(buffer.data().size(), 12 * TParamInfo::kStreamSize);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_3_3);
    for (int i = 0; i < 12; ++i) {
        TParamInfoReader record(&in);
        ASSERT_TRUE(record.isValid());
        EXPECT_EQ(record.element, kEffect);
        EXPECT_EQ(record.channel, kUnit);
        EXPECT_EQ(record.parameter, handles[i]);
        EXPECT_EQ(record.value, 100 + i);
    }
    buffer.close();

    // Default: the handle parameters only.
    graph->process(nullptr, TMemProxy::eResetDefault, 0);
    // The defaults inserted in SetUp: index 32 and gain 180 for band 1's handle. The Q at 15 keeps
    // its 40.
    EXPECT_EQ(stored(12), 32);
    EXPECT_EQ(stored(13), 180);
    EXPECT_EQ(stored(33), 180);
    EXPECT_EQ(stored(15), 40);
    for (int i = 0; i < 12; ++i)
        api.consoleChange(kEffect, handles[i], kUnit, 100 + i);
    // The alternative reset also writes the handle defaults; band 2's frequency returns to 44.
    graph->process(nullptr, TMemProxy::eResetAltDefault, 0);
    EXPECT_EQ(stored(16), 44);

    // Paste: records naming other parameters write nothing there.
    QBuffer paste;
    paste.open(QIODevice::WriteOnly);
    QDataStream write(&paste);
    write.setVersion(QDataStream::Qt_3_3);
    for (int i = 0; i < 12; ++i) {
        TParamInfo record;
        record.element = kEffect;
        // Channel 5 is not kUnit, yet records naming a handle parameter still land on the graph's
        // unit.
        record.channel = 5;
        // Even records name handle parameters; odd records name the Q at 15.
        record.parameter = static_cast<qint16>(i % 2 == 0 ? handles[i] : 15);
        record.value = 70 + i;
        TParamInfoWriter(record, &write);
    }
    paste.close();
    api.writes.clear();
    paste.open(QIODevice::ReadOnly);
    QDataStream read(&paste);
    read.setVersion(QDataStream::Qt_3_3);
    graph->process(TMemProxy::dataFromStream(read), TMemProxy::ePaste, 0);
    for (int i = 0; i < 12; ++i) {
        if (i % 2 == 0)
            EXPECT_EQ(stored(handles[i]), 70 + i) << handles[i];
        else
            EXPECT_NE(stored(handles[i]), 70 + i) << handles[i];
    }
    EXPECT_EQ(stored(15), 40);
    // Six writes, one per even record; the odd records change nothing, not even parameter 15.
    EXPECT_EQ(api.writes.size(), 6u);

    // doDefault: every parameter 11 .. 37.
    api.consoleChange(kEffect, 37, kUnit, 1);
    // Setting the switch at 37 to 1 first makes its reset visible: doDefault returns it to 0 and
    // the Q at 15 to 12.
    graph->doDefault();
    EXPECT_EQ(stored(15), 12);
    EXPECT_EQ(stored(37), 0);
    EXPECT_EQ(stored(12), 32);
}

// Kept as the console's editor does it: a rate change sends every band
// frequency one step off and back.
TEST_F(VeqGraphTest, RateChangeSendsEachBandFrequencyOffAndBack)
{
    api.writes.clear();
    api.rate = 96000;
    // Triggering the notifier makes the graph read 96000 from MAPI_frequency.
    api.fsNotifier.triggerValueChanged();
    EXPECT_EQ(graph->model().sampleRate(), 96000.0);
    std::vector<std::tuple<int, int>> expected;
    const int frequencies[6] = {32, 44, 56, 68, 80, 92};
    for (int band = 0; band < 6; ++band) {
        // Each band's frequency parameter (12 + 4b) is written one index down and then back to its
        // value, one band after another.
        expected.emplace_back(12 + 4 * band, frequencies[band] - 1);
        expected.emplace_back(12 + 4 * band, frequencies[band]);
    }
    std::vector<std::tuple<int, int>> written;
    for (const auto& w : api.writes)
        written.emplace_back(w.parameter, w.value);
    EXPECT_EQ(written, expected);
    // Connected once, however often the graph is bound.
    ASSERT_EQ(api.MAPI_assignServer(&window, kUnit), kOk);
    api.writes.clear();
    api.fsNotifier.triggerValueChanged();
    // 12 writes, not 24: binding a second time did not connect the notifier again.
    EXPECT_EQ(api.writes.size(), 12u);
}

TEST_F(VeqGraphTest, ChangesOffTheGuiThreadPostOneRefresh)
{
    const double before = graph->model().GetEqFreqValue(3);
    // Eleven changes to band 3's frequency, 60 .. 70, made from another thread.
    std::thread([&] {
        for (int v = 60; v <= 70; ++v)
            api.consoleChange(kEffect, 20, kUnit, v);
    }).join();
    // They collapse into a single posted refresh, and the model stays untouched until that refresh
    // runs.
    EXPECT_EQ(graph->pendingRefreshCount(), 1);
    EXPECT_EQ(graph->model().GetEqFreqValue(3), before);
    QCoreApplication::processEvents();
    EXPECT_EQ(graph->pendingRefreshCount(), 0);
    // The refresh reads the last value: index 70 is 10^(1.2 + 70/40) = 10^2.95 ≈ 891.25 Hz.
    EXPECT_NEAR(graph->model().GetEqFreqValue(3), 891.25, 0.01);
}

TEST_F(VeqGraphTest, DrawsCurvesHandlesAndFrame)
{
    api.consoleChange(kEffect, 20, kUnit, 72);  // band 3 at 1 kHz
    api.consoleChange(kEffect, 21, kUnit, 300); // +12 dB
    // A black background makes the frame and the bright curve pixels stand out.
    QPalette palette = graph->palette();
    palette.setColor(graph->backgroundRole(), Qt::black);
    graph->setPalette(palette);
    // grab() renders the widget into a pixmap; converting to RGB32 drops alpha, so colours compare
    // as plain RGB.
    const QImage picture = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = graph->graphArea();
    // At mid height, both side edges of the graph area are in the frame colour.
    EXPECT_EQ(QColor(picture.pixel(area.left(), area.center().y())), QColor(103, 119, 132));
    EXPECT_EQ(QColor(picture.pixel(area.right(), area.center().y())), QColor(103, 119, 132));
    // The whole curve peaks at +12 dB above 1 kHz, in white: the brightest
    // grey of its column (the curves are drawn smoothly, across two rows).
    const auto grey = [](QRgb pixel) { return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}); };
    // The column of band 3's handle; the scan below looks 8 pixels to its right.
    const int x = graph->handlePosition(3).x();
    int whiteRow = -1;
    int brightest = 0;
    // Finds the brightest row in that column, skipping the area's first and last rows.
    for (int y = area.top() + 1; y < area.bottom(); ++y) {
        if (grey(picture.pixel(x + 8, y)) > brightest) {
            brightest = grey(picture.pixel(x + 8, y));
            whiteRow = y;
        }
    }
    EXPECT_GT(brightest, 120);
    // LevToBin maps +12 dB on the ±18 dB scale onto height - 1 rows below the area's first row;
    // the brightest row must fall within 3 rows of it.
    const int expected = area.top() + 1 + CVEQGraph::LevToBin(12.0, 18.0, -18.0, area.height() - 1);
    EXPECT_NEAR(whiteRow, expected, 3);
    // Band 3's handle sits on its point in its colours.
    const QColor centre(picture.pixel(graph->handlePosition(3) + QPoint(0, 4)));
    // 4 pixels below the handle position lies within the handle, drawn in its colours: strong red
    // and green, little blue.
    EXPECT_GT(centre.red(), 60);
    EXPECT_GT(centre.green(), 60);
    EXPECT_LT(centre.blue(), 80);

    // While band 3 is dragged, its curve shows in its selected colour.
    mouse(QEvent::MouseButtonPress, graph->handlePosition(3));
    ASSERT_EQ(graph->selectedBand(), 3);
    // Grabbed while band 3 is selected and its drag is still under way.
    const QImage dragged = graph->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // (Drawn smoothly over the white curve it covers: bright, with blue well
    // below red and green; the dark yellow of an unselected band is not.)
    const auto yellowish = [](QRgb pixel) {
        return qRed(pixel) > 160 && qGreen(pixel) > 160 && qBlue(pixel) < std::min(qRed(pixel), qGreen(pixel)) - 60;
    };
    int yellow = 0;
    // Counts yellowish pixels in the column 40 pixels right of the handle; at least one must show
    // the selected colour.
    for (int y = area.top() + 1; y < area.bottom(); ++y)
        yellow += yellowish(dragged.pixel(x + 40, y)) ? 1 : 0;
    EXPECT_GT(yellow, 0);
    mouse(QEvent::MouseButtonRelease, graph->handlePosition(3));
}

} // namespace
