// Named addresses through the memory API: parsing with the console's name
// table, binding windows to positions, the forced refresh, symbolic-name
// queries, the Control-click resets of the event filter and its undo
// snapshots.

#include "tests/mixcore/addresses/boundwidget.h"

#include "guiserver/cmarshalldispatcher.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/namedaddress.h"

#include <QCoreApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr short kInputFader = 39;
constexpr short kMixFader = 62;
constexpr short kPatchInInput = 125;
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectSelCh = 15;

class BindingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(api, nullptr);
        CMarshallDispatcher::ensureInstance();
    }
    void TearDown() override
    {
        window.reset();
        if (api)
            EXPECT_EQ(api->Release(), 0);
    }

    // The ranges of an address, freed after the test.
    std::vector<IMemAPI::TSingleAddress> parse(const QString& text)
    {
        IMemAPI::TCompleteAddress out;
        out.count = 99;
        EXPECT_EQ(api->MAPI_parse(out, &text), kOk);
        std::vector<IMemAPI::TSingleAddress> ranges(out.addresses, out.addresses + out.count);
        delete[] out.addresses;
        return ranges;
    }

    // The resolved address of an address bound at a position.
    IMemAPI::TSingleBaseAddress bind(const QString& text, int position, bool* connected = nullptr)
    {
        BoundWidget value(nullptr, text);
        EXPECT_EQ(api->MAPI_assignServerChannel(&value, position), kOk);
        if (connected)
            *connected = value.isConnected();
        return value.address();
    }

    int inputChannels() const { return api->MAPI_getNumChannels(kInputFader, nullptr); }

    static void pumpEvents()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
};

const QString kFourRangeFader
    = "FEkInputFader/kFader;18FEkMixFader/kFader;08FEkMatrixFader/kFader;04FEkStereoFader/kFader";

void expectAddress(const IMemAPI::TSingleBaseAddress& a, int element, int parameter, int channel)
{
    EXPECT_EQ(a.element, element);
    EXPECT_EQ(a.parameter, parameter);
    EXPECT_EQ(a.channel, channel);
}

} // namespace

TEST_F(BindingTest, FourRangeFaderAddress)
{
    const auto ranges = parse(kFourRangeFader);
    ASSERT_EQ(ranges.size(), 4u);
    const int inputs = inputChannels();
    ASSERT_GT(inputs, 0);
    EXPECT_EQ(ranges[0].element, kInputFader);
    EXPECT_EQ(ranges[0].start, 0);
    EXPECT_EQ(ranges[0].count, inputs);
    EXPECT_EQ(ranges[1].element, kMixFader);
    EXPECT_EQ(ranges[1].channel, -2);
    EXPECT_EQ(ranges[1].parameter, 0);
    EXPECT_EQ(ranges[1].start, inputs);
    EXPECT_EQ(ranges[1].count, 24);
    EXPECT_EQ(ranges[2].start, inputs + 24);
    EXPECT_EQ(ranges[3].start, inputs + 32);
    EXPECT_EQ(ranges[3].count, 4);

    expectAddress(bind(kFourRangeFader, inputs + 2), kMixFader, 0, 2);
    expectAddress(bind(kFourRangeFader, 5), kInputFader, 0, 5);
    bool connected = true;
    bind(kFourRangeFader, inputs + 36, &connected);
    EXPECT_FALSE(connected);
}

TEST_F(BindingTest, FixedAndOffsetChannels)
{
    for (int position : {0, 7, 300})
        expectAddress(bind("00kBackupKeySelect/kKeySelectSelCh", position), kBackupKeySelect, kKeySelectSelCh, 0);
    expectAddress(bind("FBkPatchInInput/kPatchIn", 0), kPatchInInput, parse("FBkPatchInInput/kPatchIn")[0].parameter,
                  49);
}

TEST_F(BindingTest, RelativeParameters)
{
    const auto plain = parse("FEkMixToMatrixLevel/kToMatrix1Level");
    ASSERT_EQ(plain.size(), 1u);
    const int base = plain[0].parameter;
    expectAddress(bind("FEkMixToMatrixLevel/@kToMatrix1Level", 3), plain[0].element, base + 3, 3);
    // "#" fits every position, also past the element's channels.
    const int beyond = plain[0].count + 10;
    bool connected = false;
    expectAddress(bind("FEkMixToMatrixLevel/#kToMatrix1Level", beyond, &connected), plain[0].element, base + beyond,
                  beyond);
    EXPECT_TRUE(connected);
    bind("FEkMixToMatrixLevel/@kToMatrix1Level", beyond, &connected);
    EXPECT_FALSE(connected);
}

TEST_F(BindingTest, ShortUnknownAndNullTexts)
{
    EXPECT_TRUE(parse("F").empty());
    EXPECT_TRUE(parse("").empty());
    IMemAPI::TCompleteAddress out;
    out.count = 3;
    EXPECT_EQ(api->MAPI_parse(out, nullptr), kOk);
    EXPECT_EQ(out.count, 0);
    EXPECT_EQ(out.addresses, nullptr);

    const auto unknown = parse("FEkNoSuchElement/kNoSuchParameter");
    ASSERT_EQ(unknown.size(), 1u);
    EXPECT_EQ(unknown[0].element, 0);
    EXPECT_EQ(unknown[0].parameter, 0);
    EXPECT_EQ(unknown[0].count, 48);
    const auto unknownParameter = parse("FEkInputFader/kNoSuchParameter");
    ASSERT_EQ(unknownParameter.size(), 1u);
    EXPECT_EQ(unknownParameter[0].element, 0);
    EXPECT_EQ(unknownParameter[0].parameter, 0);
}

TEST_F(BindingTest, EveryAddressOfTheWindowsParses)
{
    QFile file(QStringLiteral(RX8C_TEST_DATA_DIR "/named-addresses.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    int addresses = 0;
    for (QString line : QString::fromUtf8(file.readAll()).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        ++addresses;
        // The windows fill the templates in.
        line.replace("%1", "1").replace("%d", "1").replace("%s", "HPF");
        SCOPED_TRACE(line.toStdString());
        const auto ranges = parse(line);
        const QStringList parts = line.split(';', Qt::SkipEmptyParts);
        ASSERT_EQ(ranges.size(), static_cast<std::size_t>(parts.size()));
        // Where the address names a parameter, a part without one resolves
        // to nothing for its kind.
        const bool namesParameter = line.contains('/');
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            const QString names = parts[static_cast<int>(i)].mid(i == 0 ? 2 : 4);
            if (namesParameter && !names.contains('/')) {
                EXPECT_EQ(ranges[i].element, NS_NamedAddress::kNothingElement) << names.toStdString();
                continue;
            }
            // Parts without a name ("18FE") and the stem "kInput" name no
            // element by design.
            if (names.isEmpty() || names == "kInput")
                continue;
            EXPECT_GT(ranges[i].element, 0) << names.toStdString();
        }
        EXPECT_GE(ranges[0].count, 0);
    }
    EXPECT_EQ(addresses, 344);
}

// Every form of element-only range the windows use, bound at a position of
// each kind: alone, or in an address that names no parameter at all, a
// range takes its element's first parameter; in an address that names a
// parameter elsewhere, it resolves to nothing (connected, never ready).
TEST_F(BindingTest, ElementOnlyRangesOfTheWindows)
{
    constexpr short kInputDirectOut = 35;
    constexpr short kInputToMix = 54;
    constexpr short kMixPostToStereo = 56;
    constexpr short kInputEQ = 48;
    constexpr short kMixEQ = 67;
    constexpr short kMatrixEQ = 86;
    constexpr short kStereoEQ = 100;
    constexpr short kEQ1Type = 3;
    constexpr short kEQ5Type = 23;
    constexpr short kMix9Level = 29;
    constexpr short kNothing = NS_NamedAddress::kNothingElement;
    constexpr short kNoRange = -2; // no range fits: unconnected
    const QString eqCurve = "FEkInputEQ;18FEkMixEQ;08FEkMatrixEQ;04FEkStereoEQ";
    const QString lowFilter = "FEkInputEQ;18FEkMixEQ/kEQ1Type;08FEkMatrixEQ/kEQ1Type;04FEkStereoEQ/kEQ1Type";
    const QString upperType = "FEkInputEQ;18FEkMixEQ/kEQ5Type;08FEkMatrixEQ;04FEkStereoEQ/kEQ5Type";
    const QString mixOnly = "FEkInputFader;18FEkMixPostToStereo/kPostToStereo";
    const QString inputOnly = "FEkInputToMix/kMix9Level;18FE;08FE;04FE";

    // Positions: input 5, MIX 4, MATRIX 2 and STEREO 1.
    ASSERT_EQ(inputChannels(), 64);
    const int input = 5, mix = 64 + 4, matrix = 88 + 2, stereo = 96 + 1;
    struct Case {
        QString address;
        int position;
        short element, parameter, channel;
    };
    const Case cases[] = {
        {"FCkPatchInInput", 0, kPatchInInput, 0, 48},
        {"FCkInputDirectOut", 1, kInputDirectOut, 0, 49},
        {"FEkMatrixEQ", 2, kMatrixEQ, 0, 2},
        {eqCurve, input, kInputEQ, 0, 5},
        {eqCurve, mix, kMixEQ, 0, 4},
        {eqCurve, matrix, kMatrixEQ, 0, 2},
        {eqCurve, stereo, kStereoEQ, 0, 1},
        {lowFilter, input, kNothing, 0, 5},
        {lowFilter, mix, kMixEQ, kEQ1Type, 4},
        {lowFilter, matrix, kMatrixEQ, kEQ1Type, 2},
        {upperType, input, kNothing, 0, 5},
        {upperType, mix, kMixEQ, kEQ5Type, 4},
        {upperType, matrix, kNothing, 0, 2},
        {upperType, stereo, kStereoEQ, kEQ5Type, 1},
        {mixOnly, input, kNothing, 0, 5},
        {mixOnly, mix, kMixPostToStereo, 0, 4},
        {mixOnly, matrix, kNoRange, 0, 0},
        {inputOnly, input, kInputToMix, kMix9Level, 5},
        {inputOnly, mix, kNothing, 0, 4},
        {inputOnly, stereo, kNothing, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString() + " at " + std::to_string(c.position));
        BoundWidget value(window.get(), c.address);
        ASSERT_EQ(api->MAPI_assignServerChannel(&value, c.position), kOk);
        EXPECT_EQ(value.isConnected(), c.element != kNoRange);
        if (c.element == kNoRange)
            continue;
        expectAddress(value.address(), c.element, c.parameter, c.channel);
        EXPECT_EQ(value.memAPIReady(), c.element != kNothing);
        // A refresh reaches a value that resolves to nothing without
        // changing what it shows.
        EXPECT_EQ(value.shown, c.element == kNothing ? -1 : api->MAPI_getIndParam(c.element, c.parameter, c.channel,
                                                                                     false, nullptr));
    }
}

// A value moved from a parameter to a position where its address resolves
// to nothing keeps its picture and writes nothing, also on a reset to its
// default.
TEST_F(BindingTest, AValueThatResolvesToNothingKeepsItsPictureAndWritesNothing)
{
    constexpr short kInputEQ = 48;
    constexpr short kMixEQ = 67;
    constexpr short kEQ5Type = 23;
    constexpr int kInputEQParameters = 23;
    auto* value = new BoundWidget(window.get(), "FEkInputEQ;18FEkMixEQ/kEQ5Type;08FEkMatrixEQ;04FEkStereoEQ/kEQ5Type");
    const unsigned flags = api->MAPI_dirtyAllFlags(nullptr);
    ASSERT_EQ(api->MAPI_setIndParam(kMixEQ, kEQ5Type, 0, 2, flags, IMemAPI::ePostNone), kOk);
    // The input EQ's first parameter away from its default, so that a reset
    // that reached it would show.
    ASSERT_EQ(api->MAPI_setIndParam(kInputEQ, 0, 5, 1, flags, IMemAPI::ePostNone), kOk);
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 64), kOk);
    ASSERT_EQ(value->shown, 2);

    const auto inputEQ = [&] {
        std::vector<int> values;
        for (short p = 0; p < kInputEQParameters; ++p)
            values.push_back(api->MAPI_getIndParam(kInputEQ, p, 5, false, nullptr));
        return values;
    };
    const std::vector<int> before = inputEQ();
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 5), kOk);
    EXPECT_TRUE(value->isConnected());
    EXPECT_FALSE(value->memAPIReady());
    EXPECT_EQ(value->shown, 2);

    value->reset2defaults(0);
    value->reset2AltDefaults(0);
    EXPECT_EQ(value->shown, 2);
    EXPECT_EQ(inputEQ(), before);
}

TEST_F(BindingTest, WindowBindingAssignsShowsAndHides)
{
    auto* fader = new BoundWidget(window.get(), kFourRangeFader);
    auto* keySelect = new BoundWidget(window.get(), "00kBackupKeySelect/kKeySelectSelCh");
    auto* group = new QWidget(window.get());
    auto* nested = new BoundWidget(group, "FEkInputFader/kFader");
    auto* unknown = new BoundWidget(window.get(), "FEkNoSuchElement/kX");
    auto* malformed = new BoundWidget(window.get(), "00kInputFader;0");
    auto* unnamed = new BoundWidget(window.get());
    new QObject(window.get()); // not a bound value
    window->show();

    const int inputs = inputChannels();
    ASSERT_EQ(api->MAPI_assignServer(window.get(), inputs + 2), kOk);

    expectAddress(fader->address(), kMixFader, 0, 2);
    EXPECT_TRUE(fader->isConnected());
    EXPECT_FALSE(fader->isHidden());
    EXPECT_EQ(fader->namedAddress(), "VOID");
    EXPECT_EQ(fader->memAPI(), api);
    EXPECT_TRUE(fader->eventFilterInstalled());
    // Assigned and refreshed silently, then refreshed once more after the
    // signals were unblocked.
    EXPECT_EQ(fader->connects, 1);
    EXPECT_EQ(fader->refreshes, 2);
    EXPECT_EQ(fader->lastExtra, 1u);
    EXPECT_TRUE(fader->silentDuringLastCall);
    EXPECT_FALSE(fader->signalsBlocked());
    EXPECT_FALSE(fader->isSilent());

    expectAddress(keySelect->address(), kBackupKeySelect, kKeySelectSelCh, 0);
    EXPECT_FALSE(keySelect->isHidden());

    // An input strip address at a mix position: no range fits, so it is hidden.
    EXPECT_FALSE(nested->isConnected());
    EXPECT_TRUE(nested->isHidden());
    EXPECT_EQ(nested->namedAddress(), "VOID");

    // An unknown name fits positions 0 to 47 only: hidden here.
    EXPECT_EQ(unknown->isHidden(), inputs + 2 >= 48);
    // A malformed address has no ranges and hides its widget.
    EXPECT_TRUE(malformed->isHidden());
    EXPECT_EQ(malformed->parsedAddress().count, 0);
    // Without a named address a widget is neither shown nor hidden.
    EXPECT_FALSE(unnamed->isHidden());
    EXPECT_FALSE(unnamed->isConnected());
    EXPECT_FALSE(api->companion()->signalsBlocked());

    // Re-assigning to an input position re-chooses from the kept ranges.
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 4), kOk);
    expectAddress(fader->address(), kInputFader, 0, 4);
    expectAddress(nested->address(), kInputFader, 0, 4);
    EXPECT_FALSE(nested->isHidden());
    EXPECT_FALSE(unknown->isHidden());
    EXPECT_EQ(unknown->address().element, 0);
    // "VOID" is not parsed again as an address: the malformed one stays hidden.
    EXPECT_TRUE(malformed->isHidden());
    EXPECT_EQ(malformed->parsedAddress().count, 0);
}

TEST_F(BindingTest, NewNamedAddressIsParsedAgain)
{
    BoundWidget value(window.get(), "00kBackupKeySelect/kKeySelectSelCh");
    ASSERT_EQ(api->MAPI_assignServerChannel(&value, 0), kOk);
    value.setNamedAddress("FEkInputFader/kFader");
    ASSERT_EQ(value.parsedAddress().count, 1);
    ASSERT_EQ(api->MAPI_assignServerChannel(&value, 6), kOk);
    expectAddress(value.address(), kInputFader, 0, 6);
}

TEST_F(BindingTest, AssignmentRefusals)
{
    BoundWidget value(window.get(), "FEkInputFader/kFader");
    EXPECT_EQ(api->MAPI_assignServerChannel(&value, -1), kFailure);
    EXPECT_EQ(value.memAPI(), nullptr);
    EXPECT_EQ(api->MAPI_assignServerChannel(nullptr, 0), kFailure);
    EXPECT_EQ(api->MAPI_assignServer(nullptr, 0), kOk);

    api->MAPI_closingDown(true);
    EXPECT_EQ(api->MAPI_assignServer(window.get(), 0), kOk);
    EXPECT_EQ(value.memAPI(), nullptr);
}

TEST_F(BindingTest, ForcedRefreshesCoalesce)
{
    auto* value = new BoundWidget(window.get(), "FEkInputFader/kFader");
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 0), kOk);
    const int before = value->refreshes;

    std::thread worker([this] {
        api->MAPI_forceRecursiveUpdate(window.get());
        api->MAPI_forceRecursiveUpdate(window.get());
    });
    worker.join();
    pumpEvents();
    // One refresh ran: the value is refreshed once for itself and once for
    // the window above it.
    EXPECT_EQ(value->refreshes - before, 2);

    // Once it has run, the next request posts again.
    api->MAPI_forceRecursiveUpdate(window.get());
    pumpEvents();
    EXPECT_EQ(value->refreshes - before, 4);
}

TEST_F(BindingTest, ForcedRefreshOfTheWorkspace)
{
    QMdiArea area;
    auto* content = new QWidget;
    auto* value = new BoundWidget(content, "FEkInputFader/kFader");
    area.addSubWindow(content);
    api->MAPI_setWorkspace(&area);
    ASSERT_EQ(api->MAPI_assignServer(content, 0), kOk);
    const int before = value->refreshes;

    api->MAPI_forceRecursiveUpdate(nullptr);
    pumpEvents();
    EXPECT_GT(value->refreshes, before);
    api->MAPI_setWorkspace(nullptr);
}

TEST_F(BindingTest, SymbolicNameQueries)
{
    const auto plain = parse("00kMixToMatrixLevel/kToMatrix1Level");
    IMemAPI::TSymbolQuery query[] = {
        {"kInputFader/kFader", -1, -1},
        {"kMixToMatrixLevel/kToMatrix1Level;ignored", -1, -1},
        {"kBackupKeySelect/kKeySelectSelCh", -1, -1},
        {"kNoSuchElement", -1, -1},
        {"kInputFader/kFader", 7, 7}, // ends the query: its element is not -1
    };
    ASSERT_EQ(api->MAPI_translateSymbolicNames(query), kOk);
    EXPECT_EQ(query[0].element, kInputFader);
    EXPECT_EQ(query[0].parameter, 0);
    EXPECT_EQ(query[1].element, plain[0].element);
    EXPECT_EQ(query[1].parameter, plain[0].parameter);
    EXPECT_EQ(query[2].element, kBackupKeySelect);
    EXPECT_EQ(query[2].parameter, kKeySelectSelCh);
    EXPECT_EQ(query[3].element, 0);
    EXPECT_EQ(query[3].parameter, 0);
    EXPECT_EQ(query[4].element, 7);

    IMemAPI::TSymbolQuery stopsAtNull[] = {{nullptr, -1, -1}};
    EXPECT_EQ(api->MAPI_translateSymbolicNames(stopsAtNull), kOk);
    EXPECT_EQ(stopsAtNull[0].element, -1);
    EXPECT_EQ(api->MAPI_translateSymbolicNames(nullptr), kFailure);
}

TEST_F(BindingTest, ControlClickResetsToDefaults)
{
    auto* fader = new BoundWidget(window.get(), "FEkInputFader/kFader");
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 2), kOk);
    const int standard = api->MAPI_getIndParamDefault(kInputFader, 0, 2, false, nullptr);
    long code = kFailure;
    const int alternative = api->MAPI_getIndParamDefault(kInputFader, 0, 2, true, &code);
    ASSERT_EQ(code, kOk);
    EXPECT_EQ(alternative, 823);

    const auto current = [&] { return api->MAPI_getIndParam(kInputFader, 0, 2, false, nullptr); };
    const auto setValue = [&](int v) {
        api->MAPI_setIndParam(kInputFader, 0, 2, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone);
    };
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(type, QPointF(1, 1), QPointF(1, 1), button, button, modifiers);
        return api->eventFilter(fader, &event);
    };
    const int moved = standard == 500 ? 501 : 500;

    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
        int result; // -1: unchanged
    };
    const Case cases[] = {
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier, true, standard},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier, true, alternative},
        {QEvent::MouseButtonRelease, Qt::LeftButton, Qt::ControlModifier, false, -1},
        {QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, false, -1},
        {QEvent::MouseButtonPress, Qt::RightButton, Qt::ControlModifier, false, -1},
        {QEvent::MouseButtonDblClick, Qt::LeftButton, Qt::ControlModifier, false, -1},
        {QEvent::MouseMove, Qt::NoButton, Qt::ControlModifier, false, -1},
    };
    for (const Case& c : cases) {
        setValue(moved);
        EXPECT_EQ(send(c.type, c.button, c.modifiers), c.consumed) << int(c.type);
        EXPECT_EQ(current(), c.result < 0 ? moved : c.result) << int(c.type);
    }

    // Without a default kind, or with its UI disabled, nothing is reset.
    fader->setNumDefaultKind(0);
    setValue(moved);
    EXPECT_FALSE(send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier));
    EXPECT_EQ(current(), moved);
    fader->setNumDefaultKind(1);
    fader->setDisabledUI(true);
    EXPECT_FALSE(send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::ControlModifier));
    EXPECT_EQ(current(), moved);

    // Objects that are no bound values are left alone.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::ControlModifier);
    EXPECT_FALSE(api->eventFilter(window.get(), &press));
    EXPECT_FALSE(api->eventFilter(nullptr, &press));
}

TEST_F(BindingTest, PressesThroughTheInstalledFilterTakeUndoSnapshots)
{
    auto* fader = new BoundWidget(window.get(), "FEkInputFader/kFader");
    ASSERT_EQ(api->MAPI_assignServer(window.get(), 1), kOk);
    window->show();
    const auto setValue = [&](int v) {
        api->MAPI_setIndParam(kInputFader, 0, 1, v, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone);
    };
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          modifiers);
        QCoreApplication::sendEvent(fader, &event);
    };

    // A Control-click through the widget's own event path: one snapshot,
    // then the default.
    setValue(600);
    press(Qt::ControlModifier);
    EXPECT_EQ(api->undoData().size(), 1);
    EXPECT_EQ(api->MAPI_getIndParam(kInputFader, 0, 1, false, nullptr),
              api->MAPI_getIndParamDefault(kInputFader, 0, 1, false, nullptr));

    // Without undo a press takes no snapshot; with it, a plain press does.
    fader->setUndoEnable(false);
    setValue(601);
    press(Qt::NoModifier);
    EXPECT_EQ(api->undoData().size(), 1);
    fader->setUndoEnable(true);
    press(Qt::NoModifier);
    EXPECT_EQ(api->undoData().size(), 2);
    EXPECT_EQ(api->MAPI_getIndParam(kInputFader, 0, 1, false, nullptr), 601);
}

// Two faders that take wheel steps and keys, both at 500, with an empty
// undo history.
class StepUndoTest : public BindingTest {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(BindingTest::SetUp());
        first = new BoundWidget(window.get(), "00kInputFader/kFader");
        second = new BoundWidget(window.get(), "01kInputFader/kFader");
        ASSERT_EQ(api->MAPI_assignServer(window.get(), 0), kOk);
        window->show();
        first->steps = second->steps = true;
        for (short channel : {0, 1})
            api->MAPI_setIndParam(kInputFader, 0, channel, 500, api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostNone);
        api->MAPI_flushUndoBuffers();
    }
    int value(short channel) const { return api->MAPI_getIndParam(kInputFader, 0, channel, false, nullptr); }
    static void wheel(QWidget* control)
    {
        QWheelEvent event(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(control, &event);
        pumpEvents();
    }
    // A key pressed and released; with pump, the events queued behind it run.
    static void key(QWidget* control, bool pump = true)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(control, &release);
        if (pump)
            pumpEvents();
    }

    BoundWidget* first = nullptr;
    BoundWidget* second = nullptr;
};

// An undo made right after a key, before the events behind the key have
// run (a call to the host's undo in the same turn), takes back the key's
// step and leaves the edit before it.
TEST_F(StepUndoTest, AnUndoRightAfterAKeyTakesBackTheKeysStep)
{
    key(second);
    key(first, false);
    ASSERT_EQ(value(0), 501);
    ASSERT_EQ(value(1), 501);

    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(0), 500);
    EXPECT_EQ(value(1), 501);
    pumpEvents();
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(1), 500);
    EXPECT_FALSE(api->MAPI_hasUndoData());
}

// Wheel steps and keys take an undo snapshot before they change a value: one
// for a run of them on one value (each within a second of the one before,
// with no other change of the undo history between), and none when they
// change nothing.
TEST_F(StepUndoTest, WheelStepsAndKeysTakeOneSnapshotForARun)
{
    // A run of three steps is one snapshot, and one undo takes it all back.
    for (int i = 0; i < 3; ++i)
        wheel(first);
    EXPECT_EQ(value(0), 503);
    EXPECT_EQ(api->undoData().size(), 1);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(0), 500);
    EXPECT_FALSE(api->MAPI_hasUndoData());

    // After the undo a new run begins; keys run on with the wheel.
    wheel(first);
    key(first);
    key(first);
    EXPECT_EQ(value(0), 503);
    EXPECT_EQ(api->undoData().size(), 1);

    // Another value between two steps ends the run.
    wheel(second);
    wheel(first);
    EXPECT_EQ(api->undoData().size(), 3);

    // So does a pause.
    QTest::qWait(CorvoIMemAPI::kStepRunGapMs + 100);
    wheel(first);
    EXPECT_EQ(api->undoData().size(), 4);
    for (int undo = 0; undo < 4; ++undo)
        ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(0), 500);
    EXPECT_EQ(value(1), 500);

    // A step that changes nothing, a value without undo and a disabled one
    // leave no snapshot.
    api->MAPI_flushUndoBuffers();
    first->steps = false;
    wheel(first);
    key(first);
    first->steps = true;
    first->setUndoEnable(false);
    wheel(first);
    first->setUndoEnable(true);
    first->setDisabledUI(true);
    wheel(first);
    EXPECT_EQ(value(0), 502);
    EXPECT_EQ(api->undoData().size(), 0);
}
