// Reads, limits, defaults, counts and the memory API's own parameter rules.

#include "tests/mixcore/paramlink/paramlinkfixture.h"

namespace {

using ParamAccess = ParamLinkTest;

TEST_F(ParamAccess, InvalidAddressesReachNothing)
{
    // Element 0 and elements past the memory's last one are never reached,
    // and neither are negative parameters or channels.
    struct Case {
        short element, parameter, channel;
    };
    const Case cases[] = {{0, 0, 0}, {402, 0, 0}, {1000, 0, 0}, {-3, 0, 0}, {39, -1, 0}, {39, 0, -5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.element << "/" << c.parameter << "/" << c.channel);
        long code = 12345;
        EXPECT_EQ(api->MAPI_getIndParam(c.element, c.parameter, c.channel, false, &code), 0);
        EXPECT_EQ(code, 12345);
        int out = 77;
        EXPECT_EQ(api->MAPI_getIndParamDirectMemAPI(out, c.element, c.parameter, c.channel), kOk);
        EXPECT_EQ(out, 77);
        EXPECT_EQ(api->MAPI_getIndParamDefault(c.element, c.parameter, c.channel, false, &code), 0);
        EXPECT_EQ(code, kFailure);
        EXPECT_EQ(api->MAPI_setIndParam(c.element, c.parameter, c.channel, 1, 0x1FFF, IMemAPI::ePostToConsole),
                  kFailure);
        if (c.channel >= 0) // a negative channel is a console value there
            EXPECT_EQ(api->MAPI_setIndParamAndDirty(c.element, c.parameter, c.channel, 1, 0x1FFF), kFailure);
    }
    EXPECT_EQ(api->MAPI_getElementDirty(0, 0x1FFF), kFailure);
    EXPECT_EQ(api->MAPI_getElementDirty(402, 0x1FFF), kFailure);
    EXPECT_EQ(api->MAPI_getIndParamDirty(402, 0, 0, 0x1FFF, false), kFailure);
}

TEST_F(ParamAccess, CountsAndMasks)
{
    long code = -1;
    EXPECT_EQ(api->MAPI_getNumElements(&code), 402);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(api->MAPI_getNumChannels(39, &code), 64);
    EXPECT_EQ(api->MAPI_getNumChannels(207, &code), 64); // the cue inputs report 64
    EXPECT_EQ(api->MAPI_getNumParams(0, &code), 0);
    EXPECT_EQ(code, kFailure);
    EXPECT_EQ(api->MAPI_getNumChannels(402, &code), 0);
    EXPECT_EQ(code, kFailure);
    EXPECT_EQ(api->MAPI_maxAllChannels(&code), 100);
    EXPECT_EQ(api->MAPI_dirtyAllFlags(nullptr), 0x1FFFu);
    EXPECT_EQ(api->MAPI_lcdFlags(nullptr), 0x02u);
    EXPECT_EQ(api->MAPI_dkxFlags(nullptr), 0x20u);
}

TEST_F(ParamAccess, CompressorKneeLimitFollowsTheCompressorType)
{
    // Input compressor: 5 while the type is 0 or 1, else its own maximum.
    for (int type : {0, 1}) {
        element(45)->SetIndParamCore(0, 3, type, kPreviewStateAuto);
        EXPECT_EQ(api->MAPI_getIndParamMax(45, 8, 0, nullptr), 5) << type;
    }
    element(45)->SetIndParamCore(0, 3, 2, kPreviewStateAuto);
    EXPECT_EQ(api->MAPI_getIndParamMax(45, 8, 0, nullptr), element(45)->GetIndParamMax(8, 0));
    // A console-marked channel reads the same channel.
    EXPECT_EQ(api->MAPI_getIndParamMax(45, 8, ~0, nullptr), element(45)->GetIndParamMax(8, 0));
    // The mix compressor keeps its own maximum whatever its type.
    for (int type : {0, 2}) {
        element(65)->SetIndParamCore(0, 3, type, kPreviewStateAuto);
        EXPECT_EQ(api->MAPI_getIndParamMax(65, 8, 0, nullptr), element(65)->GetIndParamMax(8, 0)) << type;
    }
}

TEST_F(ParamAccess, DefaultsAndAlternativeDefaults)
{
    long code = -1;
    EXPECT_EQ(api->MAPI_getIndParamDefault(54, 74, 3, true, &code), 823); // kMix24Level
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(api->MAPI_getIndParamDefault(54, 4, 3, true, &code), 0);
    EXPECT_EQ(code, kFailure);
    EXPECT_EQ(api->MAPI_getIndParamDefault(39, 0, 0, true, &code), 823);
    EXPECT_EQ(api->MAPI_getIndParamDefault(206, 14, 0, true, &code), 823);
    // Mix and matrix faders and the cue's digital level default to 0.
    for (short e : {short(62), short(81)}) {
        EXPECT_EQ(api->MAPI_getIndParamDefault(e, 0, 1, false, &code), 0);
        EXPECT_EQ(code, kOk);
    }
    EXPECT_EQ(api->MAPI_getIndParamDefault(206, 14, 0, false, &code), 0);
    // Elsewhere the descriptor's default.
    EXPECT_EQ(api->MAPI_getIndParamDefault(312, 0, 0, false, &code), element(312)->GetIndParamDefault(0, 0));
}

TEST_F(ParamAccess, TriggersAreSentNegated)
{
    for (auto [stored, sent] : {std::pair {0, 1}, std::pair {1, 0}}) {
        element(115)->SetIndParamCore(4, 2, stored, kPreviewStateAuto); // kGEQFlat of GEQ 4
        int value = -1;
        EXPECT_EQ(api->MAPI_getIndParamDirectMemAPI(value, 115, 2, 4), kOk);
        EXPECT_EQ(value, sent);
    }
    // Other parameters go as stored.
    element(39)->SetIndParamCore(2, 0, 600, kPreviewStateAuto);
    int value = -1;
    api->MAPI_getIndParamDirectMemAPI(value, 39, 0, 2);
    EXPECT_EQ(value, 600);
}

TEST_F(ParamAccess, SamplingFrequencyOfTheStoredCode)
{
    const std::pair<int, int> cases[] = {{0, 44100}, {1, 48000}, {2, 88200}, {3, 96000}, {7, 48000}};
    for (auto [code, hz] : cases) {
        element(312)->SetIndParamCore(0, 0, code, kPreviewStateAuto);
        long result = -1;
        EXPECT_EQ(api->MAPI_frequency(&result), hz) << code;
        EXPECT_EQ(result, kOk);
    }
}

TEST_F(ParamAccess, SelectableEffectTypePositions)
{
    struct Case {
        int type;
        int position;
    };
    const Case cases[] = {{0, 0}, {42, 42}, {49, 43}, {62, 54}, {43, 55}, {-1, 55}};
    for (const Case& c : cases) {
        int type = c.type;
        long code = -1;
        EXPECT_EQ(api->MAPI_fxTypeName2Index(nullptr, &type, &code), c.position) << c.type;
        EXPECT_EQ(type, c.position);
        EXPECT_EQ(code, kOk);
    }
    EXPECT_EQ(api->MAPI_fxTypeName2Index(nullptr, nullptr, nullptr), 0); // type 0
}

TEST_F(ParamAccess, EffectTypeNamesAndInputs)
{
    int number = -1;
    long code = -1;
    // Names are 16-character fields: the operation pads them with blanks.
    EXPECT_EQ(api->MAPI_fxTypeName2Index("CHORUS", &number, &code), 12);
    EXPECT_EQ(number, 8);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(api->MAPI_fxTypeName2Index("TONESHAPER7", &number, &code), 56);
    EXPECT_EQ(number, 52);
    EXPECT_EQ(api->MAPI_fxTypeName2Index("DYN45S", nullptr, &code), 53);
    number = -1;
    EXPECT_EQ(api->MAPI_fxTypeName2Index("NO SUCH EFFECT", &number, &code), -1);
    EXPECT_EQ(number, -1);
    EXPECT_EQ(api->MAPI_fxTypeName2Index("REVERB HALL AND SOME MORE", &number, &code), -1);

    QString text;
    EXPECT_EQ(api->MAPI_effectTypeName(&text, 44), kOk);
    EXPECT_EQ(text, "OCTA REVERB     ");
    EXPECT_EQ(api->MAPI_effectTypeName(&text, 71), kOk);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(api->MAPI_effectTypeName(static_cast<QString*>(nullptr), 3), kOk);
    element(118)->SetIndParamCore(6, 10, 12, kPreviewStateAuto);
    EXPECT_EQ(api->MAPI_effectTypeName(6, &text), kOk);
    EXPECT_EQ(text, "CHORUS      ");
    EXPECT_EQ(api->MAPI_effectTypeName(9, &text), kOk); // the unit is clamped to 7
    EXPECT_EQ(api->MAPI_effectTypeName(9, nullptr), kOk);
    EXPECT_EQ(api->MAPI_effectIOtype(&text, 44), kOk);
    EXPECT_EQ(text, "8IN/8OUT");
    EXPECT_EQ(api->MAPI_effectIOtype(&text, 43), kOk);
    EXPECT_EQ(text, "1IN/6OUT");
    EXPECT_EQ(api->MAPI_effectIOtype(nullptr, 0), kFailure);
}

// The effect element's parameters 11 to 42 read, limit and default through
// the display positions of the unit's type.
TEST_F(ParamAccess, EffectParametersGoThroughTheDisplayPositions)
{
    CElement* effect = element(118);
    effect->SetIndParamCore(2, 10, 7, kPreviewStateAuto); // mono delay: the delay spans parameters 11 and 12
    effect->SetIndParamCore(2, 11, 1, kPreviewStateAuto);
    effect->SetIndParamCore(2, 12, 10000, kPreviewStateAuto);
    EXPECT_EQ(api->MAPI_getIndParam(118, 11, 2, false, nullptr), 16384 + 10000);
    EXPECT_EQ(api->MAPI_getIndParamMax(118, 11, 2, nullptr), 27300);
    EXPECT_EQ(api->MAPI_getIndParamMin(118, 11, 2, nullptr), 0);
    EXPECT_EQ(api->MAPI_getIndParamDefault(118, 11, 2, false, nullptr), 3500);
    EXPECT_EQ(api->MAPI_getIndParamMax(118, 11, ~2, nullptr), 27300); // a console-marked channel
    // The second half has no position: it reads as the element keeps it.
    EXPECT_EQ(api->MAPI_getIndParam(118, 12, 2, false, nullptr), 10000);
    EXPECT_EQ(api->MAPI_getIndParamMax(118, 12, 2, nullptr), 16383);
    // An editor write to it has no position: -108; the console's own write is stored.
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(118, 12, 2, 5, 0x1FFF), -108);
    EXPECT_EQ(effect->GetIndParamCore(2, 12, kPreviewStateAuto), 10000);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(118, 12, ~2, 5, 0x1FFF), kOk);
    EXPECT_EQ(effect->GetIndParamCore(2, 12, kPreviewStateAuto), 5);
    // A whole value written through its position.
    EXPECT_EQ(api->MAPI_setIndParam(118, 11, 2, 27300, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    EXPECT_EQ(effect->GetIndParamCore(2, 11, kPreviewStateAuto), 1);
    EXPECT_EQ(effect->GetIndParamCore(2, 12, kPreviewStateAuto), 27300 - 16384);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(118, 11, 2, 5000, 0x1FFF), kOk);
    EXPECT_EQ(api->MAPI_getIndParam(118, 11, 2, false, nullptr), 5000);
    // A parameter the type does not have: the plain element, and -108 for an editor's write.
    EXPECT_EQ(api->MAPI_getIndParamMax(118, 30, 2, nullptr), 0);
    EXPECT_EQ(api->MAPI_setIndParamAndDirty(118, 30, 2, 1, 0x1FFF), -108);
}

TEST_F(ParamAccess, IdenticalElements)
{
    EXPECT_TRUE(api->MAPI_identicalElements(115, 4, 34, nullptr));
    EXPECT_FALSE(api->MAPI_identicalElements(115, 3, 4, nullptr));
    EXPECT_FALSE(api->MAPI_identicalElements(115, 4, 35, nullptr));
    EXPECT_TRUE(api->MAPI_identicalElements(48, 5, 5, nullptr));
    EXPECT_FALSE(api->MAPI_identicalElements(48, 5, 6, nullptr));
}

TEST_F(ParamAccess, SelectedEffectUnitIsClamped)
{
    element(287)->SetIndParamCore(0, 35, 5, kPreviewStateAuto);
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 5);
    EXPECT_EQ(api->MAPI_setCurrentEffectUnit(12, IMemAPI::ePostNone), kOk);
    EXPECT_EQ(api->MAPI_selectedEffectUnit(nullptr), 7);
}

TEST_F(ParamAccess, ConverterUnitNotFoundGivesNoAddress)
{
    bool notFound = false;
    IMemAPI::TSingleBaseAddress out;
    long code = -1;
    EXPECT_EQ(api->MAPI_getKA316FromPatch(0, 145, 5, 0, &notFound, &out, &code), 0);
    EXPECT_TRUE(notFound);
    EXPECT_EQ(out.element, -1);
    EXPECT_EQ(out.channel, -1);
    EXPECT_EQ(out.parameter, -1);
    EXPECT_EQ(code, kOk);
    EXPECT_EQ(api->MAPI_setKA316FromPatch(0, 145, 5, 0, 10), kFailure);
}

TEST_F(ParamAccess, ConverterUnitBehindAPatchSourceIsReadAndWritten)
{
    // Source 9 ("AD 9") lies on unit 10, port 0 when the console hosts its converters.
    element(143)->SetIndParamCore(0, 0, 1, kPreviewStateCurrent);
    element(145)->SetIndParamCore(10, 5, 30, kPreviewStateCurrent);
    bool notFound = true;
    IMemAPI::TSingleBaseAddress out;
    EXPECT_EQ(api->MAPI_getKA316FromPatch(9, 145, 5, 0, &notFound, &out, nullptr), 30);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(out.element, 145);
    EXPECT_EQ(out.channel, 10);
    EXPECT_EQ(out.parameter, 5);
    EXPECT_EQ(api->MAPI_setKA316FromPatch(9, 145, 5, 0, 36), kOk);
    EXPECT_EQ(element(145)->GetIndParamCore(10, 5, kPreviewStateAuto), 36);

    // Input 3 patched from slot input 65 (second slot, port 0); unit 2 carries that slot.
    for (int unit = 0; unit < 16; ++unit)
        element(167)->SetIndParamCore(unit, 0, unit == 2 ? 2 : 0, kPreviewStateCurrent);
    element(125)->SetIndParamCore(3, 0, 65, kPreviewStateCurrent);
    api->MAPI_getKA316FromInpatch(145, 29, 3, &notFound, &out, nullptr);
    EXPECT_FALSE(notFound);
    EXPECT_EQ(out.channel, 2);
    EXPECT_EQ(out.parameter, 29);
    EXPECT_EQ(api->MAPI_setKA316FromInpatch(145, 29, 3, 1), kOk);
    EXPECT_EQ(element(145)->GetIndParamCore(2, 29, kPreviewStateAuto), 1);
}

} // namespace
