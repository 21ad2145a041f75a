// The phantom-power button and the converter gain dial on a channel that is
// patched to a port of an external converter unit: they bind to the unit's
// parameter for that port, show it, write it, and bind again when the patch
// or a unit's port assignment changes.

#include "mixwidgets/controls/c48v.h"
#include "mixwidgets/controls/c48vdial.h"
#include "parambind/imemapixtnd.h"
#include "tests/parambind/stubmemapixtnd.h"
#include "parambind/tparaminfo.h"
#include "tests/mixwidgets/controls/controlstestapi.h"

#include <QByteArray>
#include <QDataStream>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr int kPatchIn = 125;    // kPatchInInput, parameter kPatchIn 0
constexpr int kHost = 143;       // kKA316Host, parameter kKA316HostID 0
constexpr int kConverter = 145;  // kKA316
constexpr int kSetupPort = 167;  // kSetupKA316, parameter kKA316Port 0, one channel per unit
constexpr int kPhantom1 = 29;    // kKA316Phantom1
constexpr int kGain1 = 5;        // kKA316Gain1
constexpr int kChannel = 5;      // the input channel the controls belong to

class ConverterTestAPI;

// The extended interface as far as the converter controls use it: the
// converter look-up behind a patch source and the write through it. The
// console's memory API is its own extension; here a companion object serves,
// which the controls cannot tell apart.
class ConverterLookup : public StubMemAPIxtnd {
public:
    explicit ConverterLookup(ConverterTestAPI& api) : m_api(api) {}

    int lookups = 0;

    int MAPI_getKA316FromPatch(int source, short element, short parameter, short channel, bool* notFound,
                               TSingleBaseAddress* out, long* result) override;
    HResult MAPI_setKA316FromPatch(int source, short element, short parameter, short channel, int value) override;

private:
    ConverterTestAPI& m_api;
};

// The control test memory API with the converter elements by name, symbolic
// names translated as the console's memory API does (0 and 0 for a name it
// does not know) and the converter look-up as its extension.
//
// The look-up: the slot inputs, patch sources 57 to 120, come in groups of
// eight; the converter unit whose port setting is g + 1 feeds group g, its
// port k at source 57 + 8g + k.
class ConverterTestAPI : public ControlsTestAPI {
public:
    ConverterLookup lookup {*this};

    ConverterTestAPI()
    {
        elementNames.insert(QStringLiteral("kPatchInInput"), kPatchIn);
        elementNames.insert(QStringLiteral("kKA316Host"), kHost);
        elementNames.insert(QStringLiteral("kKA316"), kConverter);
        elementNames.insert(QStringLiteral("kSetupKA316"), kSetupPort);
        parameterNames.insert(QStringLiteral("kPatchIn"), 0);
        parameterNames.insert(QStringLiteral("kKA316HostID"), 0);
        parameterNames.insert(QStringLiteral("kKA316Port"), 0);
        parameterNames.insert(QStringLiteral("kKA316Gain1"), kGain1);
        parameterNames.insert(QStringLiteral("kKA316Phantom1"), kPhantom1);
        channelCounts.insert(kPatchIn, 64);
        channelCounts.insert(kHost, 1);
        channelCounts.insert(kConverter, 16);
        channelCounts.insert(kSetupPort, 16);
    }

    IMemAPIxtnd* MAPI_xtndInterface(long* result) override
    {
        setResult(result, kOk);
        return &lookup;
    }

    HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const override
    {
        if (!query || !query[0].text || query[0].element != -1)
            return kFailure;
        for (TSymbolQuery* q = query; q->text && q->element == -1; ++q) {
            const QStringList parts = QString::fromLatin1(q->text).split(QLatin1Char('/'));
            const bool known = parts.size() == 2 && elementNames.contains(parts[0]) && parameterNames.contains(parts[1]);
            q->element = static_cast<std::int16_t>(known ? elementNames.value(parts[0]) : 0);
            q->parameter = static_cast<std::int16_t>(known ? parameterNames.value(parts[1]) : 0);
        }
        return kOk;
    }

    bool findConverter(int source, int& unit, int& port) const
    {
        if (source < 57 || source > 120)
            return false;
        const int group = (source - 57) / 8;
        for (int u = 0; u < 16; ++u) {
            if (stored(kSetupPort, 0, u) == group + 1) {
                unit = u;
                port = (source - 57) % 8;
                return true;
            }
        }
        return false;
    }
};

int ConverterLookup::MAPI_getKA316FromPatch(int source, short element, short parameter, short, bool* notFound,
                                            TSingleBaseAddress* out, long* result)
{
    ++lookups;
    setResult(result, kOk);
    int unit = 0;
    int port = 0;
    const bool found = m_api.findConverter(source, unit, port);
    if (notFound)
        *notFound = !found;
    TSingleBaseAddress address;
    address.element = address.channel = address.parameter = -1;
    if (found) {
        if (element == kConverter && parameter >= 1 && parameter <= 4)
            port /= 2; // a gain gang covers two ports
        address.element = element;
        address.channel = static_cast<std::int16_t>(unit);
        address.parameter = static_cast<std::int16_t>(parameter + port);
    }
    if (out)
        *out = address;
    return found ? m_api.MAPI_getIndParam(address.element, address.parameter, address.channel, false, nullptr) : 0;
}

HResult ConverterLookup::MAPI_setKA316FromPatch(int source, short element, short parameter, short channel, int value)
{
    bool notFound = true;
    TSingleBaseAddress address;
    MAPI_getKA316FromPatch(source, element, parameter, channel, &notFound, &address, nullptr);
    if (notFound)
        return kFailure;
    return m_api.MAPI_setIndParam(address.element, address.parameter, address.channel, value,
                                  m_api.MAPI_dirtyAllFlags(nullptr), ePostToConsole);
}

// Unit 3 feeds sources 65 to 72; channel 5 is patched to 67, the unit's port 2.
constexpr int kUnit = 3;
constexpr int kSource = 67;
constexpr int kPort = 2;

class PatchedConverterTest : public ::testing::Test {
protected:
    ConverterTestAPI api;
    QWidget window;

    void SetUp() override
    {
        api.store(kSetupPort, 0, kUnit, 2);
        api.store(kPatchIn, 0, kChannel, kSource);
        window.resize(100, 60);
    }
    template <class Control>
    Control* place(Control* control, const char* xtraInfo)
    {
        control->setProperty("xtraInfo", QString::fromLatin1(xtraInfo));
        control->setNamedAddress(QStringLiteral("FEkPatchInInput"));
        control->setGeometry(5, 5, 40, 30);
        return control;
    }
    void bind()
    {
        window.show();
        api.MAPI_assignServer(&window, kChannel);
        api.writes.clear();
        api.writeAttempts = 0;
    }
    static void click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10)); }
};

void expectAddress(const IMemAPI::TSingleBaseAddress& a, int element, int channel, int parameter)
{
    EXPECT_EQ(a.element, element);
    EXPECT_EQ(a.channel, channel);
    EXPECT_EQ(a.parameter, parameter);
}

} // namespace

TEST_F(PatchedConverterTest, PhantomButtonShowsTheConverterPhantomOfItsPort)
{
    api.store(kConverter, kPhantom1 + kPort, kUnit, 1);
    api.store(kConverter, kPhantom1 + kPort, kUnit + 1, 0);
    auto* button = place(new C48V(&window, "phantom"), "kKA316/kKA316Phantom1");
    bind();
    EXPECT_TRUE(button->isPatched());
    EXPECT_TRUE(button->isEnabled());
    expectAddress(button->converterAddress(), kConverter, kUnit, kPhantom1 + kPort);
    EXPECT_TRUE(button->isChecked());

    // Console changes of that parameter show at once and are not written back;
    // the same parameter of another unit is not followed.
    api.consoleChange(kConverter, kPhantom1 + kPort, kUnit, 0);
    EXPECT_FALSE(button->isChecked());
    api.consoleChange(kConverter, kPhantom1 + kPort, kUnit + 1, 1);
    EXPECT_FALSE(button->isChecked());
    api.consoleChange(kConverter, kPhantom1 + kPort, kUnit, 1);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(api.writeAttempts, 0);
}

TEST_F(PatchedConverterTest, ClicksWriteTheConverterPhantomNotThePatch)
{
    struct Case {
        bool inverted;
        int stored;     // the phantom value at binding
        int firstWrite; // what switching on writes
        int secondWrite; // what switching off writes
    } const cases[] = {{false, 0, 1, 0}, {true, 1, 0, 1}};
    for (const Case& c : cases) {
        QWidget strip;
        api.store(kConverter, kPhantom1 + kPort, kUnit, c.stored);
        auto* button = place(new C48V(&strip, "phantom"), "kKA316/kKA316Phantom1");
        button->setInvertedLogic(c.inverted);
        strip.show();
        api.MAPI_assignServer(&strip, kChannel);
        api.writes.clear();
        ASSERT_TRUE(button->isEnabled()) << c.inverted;
        EXPECT_FALSE(button->isChecked()) << c.inverted;

        click(button);
        EXPECT_TRUE(button->isChecked());
        click(button);
        EXPECT_FALSE(button->isChecked());
        ASSERT_EQ(api.writes.size(), 2u) << c.inverted;
        const int expected[] = {c.firstWrite, c.secondWrite};
        for (int i = 0; i < 2; ++i) {
            const auto& w = api.writes[i];
            EXPECT_EQ(w.element, kConverter);
            EXPECT_EQ(w.parameter, kPhantom1 + kPort);
            EXPECT_EQ(w.channel, kUnit);
            EXPECT_EQ(w.value, expected[i]) << c.inverted << " write " << i;
            EXPECT_EQ(w.flags, 0x1FFFu);
            EXPECT_EQ(w.post, int(IMemAPI::ePostToConsole));
        }
        EXPECT_EQ(api.stored(kPatchIn, 0, kChannel), kSource);
    }
}

TEST_F(PatchedConverterTest, PhantomButtonBindsAgainWhenThePatchOrAPortAssignmentChanges)
{
    api.store(kConverter, kPhantom1 + kPort, kUnit, 1);
    api.store(kConverter, kPhantom1 + kPort, 7, 0);
    auto* button = place(new C48V(&window, "phantom"), "kKA316/kKA316Phantom1");
    bind();
    ASSERT_TRUE(button->isPatched());

    // Patched to a console input: disabled and off; a click writes nothing.
    api.consoleChange(kPatchIn, 0, kChannel, 3);
    EXPECT_FALSE(button->isPatched());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
    click(button);
    EXPECT_EQ(api.writeAttempts, 0);

    // Back on the converter port.
    api.consoleChange(kPatchIn, 0, kChannel, kSource);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isChecked());

    // The port group moves from unit 3 to unit 7.
    api.consoleChange(kSetupPort, 0, kUnit, 0);
    EXPECT_FALSE(button->isEnabled());
    api.consoleChange(kSetupPort, 0, 7, 2);
    EXPECT_TRUE(button->isEnabled());
    expectAddress(button->converterAddress(), kConverter, 7, kPhantom1 + kPort);
    EXPECT_FALSE(button->isChecked()); // unit 7's phantom
    click(button);
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].channel, 7);
    EXPECT_EQ(api.stored(kConverter, kPhantom1 + kPort, 7), 1);
    // Unit 3 is no longer followed.
    api.consoleChange(kConverter, kPhantom1 + kPort, kUnit, 0);
    EXPECT_TRUE(button->isChecked());

    // A change of the host id looks the converter up again.
    const int before = api.lookup.lookups;
    api.consoleChange(kHost, 0, 0, 1);
    EXPECT_GT(api.lookup.lookups, before);
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(PatchedConverterTest, DefaultAndCopyGoThroughTheConverterParameter)
{
    api.store(kConverter, kPhantom1 + kPort, kUnit, 0);
    api.defaults.insert({kPatchIn, 0}, 1); // the default of the button's own address
    auto* button = place(new C48V(&window, "phantom"), "kKA316/kKA316Phantom1");
    bind();
    button->reset2defaults(0);
    EXPECT_TRUE(button->isChecked());
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].element, kConverter);
    EXPECT_EQ(api.writes[0].value, 1);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        button->copyParameters(out, 0);
    }
    QDataStream in(bytes);
    const TParamInfoReader record(&in);
    ASSERT_TRUE(record.isValid());
    EXPECT_EQ(record.element, kConverter);
    EXPECT_EQ(record.channel, kUnit);
    EXPECT_EQ(record.parameter, kPhantom1 + kPort);
    EXPECT_EQ(record.value, 1);
}

TEST_F(PatchedConverterTest, GainDialTakesTheConverterRangeAndWritesThroughThePatch)
{
    const int gain = kGain1 + kPort;
    api.store(kConverter, gain, kUnit, 30);
    api.maximums.insert({kConverter, gain, kUnit}, 72);
    auto* dial = place(new C48VDial(&window), "kKA316/kKA316Gain1");
    bind();
    EXPECT_TRUE(dial->isPatched());
    EXPECT_TRUE(dial->isEnabled());
    expectAddress(dial->converterAddress(), kConverter, kUnit, gain);
    EXPECT_EQ(dial->minimum(), 0);
    EXPECT_EQ(dial->maximum(), 72);
    EXPECT_EQ(dial->value(), 30);
    EXPECT_EQ(api.writeAttempts, 0);

    dial->setValue(40);
    ASSERT_EQ(api.writes.size(), 1u);
    EXPECT_EQ(api.writes[0].element, kConverter);
    EXPECT_EQ(api.writes[0].parameter, gain);
    EXPECT_EQ(api.writes[0].channel, kUnit);
    EXPECT_EQ(api.writes[0].value, 40);
    EXPECT_EQ(api.writes[0].flags, 0x1FFFu);
    EXPECT_EQ(api.writes[0].post, int(IMemAPI::ePostToConsole));

    api.consoleChange(kConverter, gain, kUnit, 12);
    EXPECT_EQ(dial->value(), 12);
    EXPECT_EQ(api.writes.size(), 1u);

    // Unpatched: range 0 to 0, disabled, and a write finds no converter.
    api.consoleChange(kPatchIn, 0, kChannel, 3);
    EXPECT_FALSE(dial->isEnabled());
    EXPECT_EQ(dial->maximum(), 0);
    EXPECT_EQ(dial->value(), 0);
    const int attempts = api.writeAttempts;
    dial->changeMemApiValue();
    EXPECT_EQ(api.writeAttempts, attempts);
}

// An extra information the memory API does not know is answered with element
// 0 and parameter 0 (as the console's memory API answers); the controls must
// then stay unpatched and disabled rather than write to element 0.
TEST_F(PatchedConverterTest, UnknownExtraInformationLeavesTheButtonUnpatched)
{
    auto* button = place(new C48V(&window, "phantom"), "kKA316/kNoSuchParameter");
    bind();
    EXPECT_FALSE(button->isPatched());
    EXPECT_FALSE(button->isEnabled());
    click(button);
    EXPECT_EQ(api.writeAttempts, 0);
}
