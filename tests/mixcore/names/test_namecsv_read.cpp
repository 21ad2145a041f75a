// Reading name, patch and title texts: what is taken, what refuses a text,
// and that a refused text changes nothing.

#include "tests/mixcore/names/csvtext.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using csvtest::joinLines;
using csvtest::kNameInputChannel;
using csvtest::linesOf;

constexpr std::uint32_t kStereoOut = csvtest::kNameStereoOutModule;

// Stereo output names (kind 20, four lines): the text after the header, the
// answer, and the four names afterwards (all "----" before).
struct NameCase {
    const char* what;
    std::string body;
    std::int32_t result;
    const char* names[4];
};

TEST(NameCSVRead, NameLines)
{
    const std::string h = "STEREO,NAME\r\n";
    const NameCase cases[] = {
        {"plain", "_01,Kick\r\n_04,Snr \r\n", 0, {"Kick", "----", "----", "Snr "}},
        {"LF line ends", "_01,Kick\n_04,Snr \n", 0, {"Kick", "----", "----", "Snr "}},
        {"CR line ends", "_01,Kick\r_04,Snr \r", 0, {"Kick", "----", "----", "Snr "}},
        {"blanks before the comma", "_02  ,Ab\r\n", 0, {"----", "Ab  ", "----", "----"}},
        {"six characters keep four", "_01,Guitar\r\n", 0, {"Guit", "----", "----", "----"}},
        {"a TAB inside is dropped", "_01,A\tB\r\n", 0, {"AB  ", "----", "----", "----"}},
        {"byte E9 becomes a blank", "_01,A\xE9" "B\r\n", 0, {"A B ", "----", "----", "----"}},
        {"empty name leaves it", "_01,\r\n_02,Bass\r\n", 0, {"----", "Bass", "----", "----"}},
        {"last line without CR", "_01,Kick\r\n_03,Keys", 0, {"Kick", "----", "Keys", "----"}},
        {"blank lines between", "\r\n_01,Kick\r\n   \r\n\r\n", 0, {"Kick", "----", "----", "----"}},
        {"header only", "", -17, {"----", "----", "----", "----"}},
        {"only empty names", "_01,\r\n", -17, {"----", "----", "----", "----"}},
        {"number 00", "_01,Kick\r\n_00,Xxxx\r\n", -17, {"----", "----", "----", "----"}},
        {"number past the kind", "_01,Kick\r\n_05,Xxxx\r\n", -17, {"----", "----", "----", "----"}},
        {"one digit", "_01,Kick\r\n_1,Xxxx\r\n", -17, {"----", "----", "----", "----"}},
        {"three digits", "_01,Kick\r\n_001,Xxxx\r\n", -17, {"----", "----", "----", "----"}},
        {"no underscore", "_01,Kick\r\n01,Xxxx\r\n", -17, {"----", "----", "----", "----"}},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        csvtest::Memory m;
        for (unsigned ch = 0; ch < 4; ++ch)
            m.setName(kStereoOut, ch, "----");
        std::string message = "unset";
        EXPECT_EQ(m.read(20, h + c.body, &message), c.result);
        EXPECT_EQ(message.empty(), c.result == 0) << message;
        for (unsigned ch = 0; ch < 4; ++ch)
            EXPECT_EQ(m.name(kStereoOut, ch), c.names[ch]) << ch;
    }
}

TEST(NameCSVRead, TheRefusalNamesTheLine)
{
    csvtest::Memory m;
    std::string message;
    EXPECT_EQ(m.read(20, "STEREO,NAME\r\n_01,Kick\r\n_9,Bad\r\n", &message), -17);
    EXPECT_NE(message.find("line 3"), std::string::npos) << message;
    EXPECT_EQ(m.read(20, "STEREO,NAM", &message), -17);
    EXPECT_NE(message.find("line 1"), std::string::npos) << message;
}

TEST(NameCSVRead, AFirstLineRightAfterTheHeaderIsNotLost)
{
    csvtest::Memory m;
    EXPECT_EQ(m.read(0, "IN,NAME_01,ABCD\r\n_02,Efgh\r\n"), 0);
    EXPECT_EQ(m.name(kNameInputChannel, 0), "ABCD");
    EXPECT_EQ(m.name(kNameInputChannel, 1), "Efgh");
}

TEST(NameCSVRead, NumbersCountFromTheKindsFirstChannel)
{
    csvtest::Memory m;
    m.setName(kNameInputChannel, 47, "----");
    EXPECT_EQ(m.read(1, "ST,NAME\r\n_02,Pno \r\n"), 0);
    EXPECT_EQ(m.name(kNameInputChannel, 49), "Pno ");
    EXPECT_EQ(m.read(0, "IN,NAME\r\n_48,Last\r\n"), 0);
    EXPECT_EQ(m.name(kNameInputChannel, 47), "Last");
    const std::string stereo1 = m.name(kNameInputChannel, 48);
    EXPECT_EQ(m.read(0, "IN,NAME\r\n_49,Xxxx\r\n"), -17);
    EXPECT_EQ(m.name(kNameInputChannel, 48), stereo1);
}

TEST(NameCSVRead, EveryNameAndPatchKindReadsBackWhatWasWritten)
{
    csvtest::Memory m;
    m.setName(kNameInputChannel, 5, "Tom1");
    m.put(csvtest::kPatchInInput, 7, 0, 12);
    for (std::uint16_t kind : {0, 1, 2, 3, 4, 5, 18, 19, 20}) {
        SCOPED_TRACE(kind);
        const std::string text = m.write(kind);
        std::string message;
        EXPECT_EQ(m.read(kind, text, &message), 0) << message;
        EXPECT_EQ(m.write(kind), text);
        // The same with LF line ends.
        std::string lf;
        for (char c : text)
            if (c != '\r')
                lf.push_back(c);
        EXPECT_EQ(m.read(kind, lf, &message), 0) << message;
        EXPECT_EQ(m.write(kind), text);
    }
    EXPECT_EQ(m.name(kNameInputChannel, 5), "Tom1");
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 7, 0), 12);
}

TEST(NameCSVRead, ReadNamesAreMarkedForTheConsole)
{
    csvtest::Memory m;
    m.element(kNameInputChannel)->ResetAllParamDirty(0x1FFF);
    EXPECT_EQ(m.read(0, "IN,NAME\r\n_03,Hat \r\n"), 0);
    EXPECT_TRUE(m.element(kNameInputChannel)->GetIndParamDirty(2, 0, 0x1FFF, false));
    EXPECT_FALSE(m.element(kNameInputChannel)->GetIndParamDirty(1, 0, 0x1FFF, false));
}

// ---------------------------------------------------------------------------
// Patch texts

struct PatchMemory : csvtest::Memory {
    // The input patch text with input 1 from "AD 5", the memory then set back to "NONE".
    std::string inputText()
    {
        put(csvtest::kPatchInInput, 0, 0, 5);
        const std::string text = write(4);
        put(csvtest::kPatchInInput, 0, 0, 0);
        return text;
    }
};

TEST(NameCSVRead, PatchTextIsReadIntoThePatch)
{
    PatchMemory m;
    EXPECT_EQ(m.read(4, m.inputText()), 0);
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 5);
}

TEST(NameCSVRead, APatchTextWithABadLineChangesNothing)
{
    struct Case {
        const char* what;
        std::size_t line; // 1 = the header
        std::string replacement;
    };
    const std::string longField = "FX1L," + std::string(32, 'x');
    const Case cases[] = {
        {"wrong label on line 100", 100, "XX99,NONE"},
        {"missing comma", 100, "CH99 NONE"},
        {"source field of 32 characters", 194, longField},
        {"unknown source", 194, "FX1L,XYZ"},
        {"a source the parameter cannot take", 30, "CH29,GEQD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PatchMemory m;
        std::vector<std::string> lines = linesOf(m.inputText());
        lines[c.line - 1] = c.replacement;
        std::string message;
        EXPECT_EQ(m.read(4, joinLines(lines), &message), -17);
        EXPECT_NE(message.find("line " + std::to_string(c.line)), std::string::npos) << message;
        EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 0); // line 2 was not stored
    }
}

// Every parameter value marked for the console, as (element, channel,
// parameter) triples.
std::vector<std::array<std::uint32_t, 3>> consoleMarks(const csvtest::Memory& m)
{
    std::vector<std::array<std::uint32_t, 3>> marks;
    for (std::uint32_t e = 0; e < m.memory->GetElementCount(); ++e) {
        CElement* element = m.element(e);
        if (!element || !element->HasData())
            continue;
        for (std::uint32_t c = 0; c < element->GetChannels(); ++c)
            for (std::uint32_t p = 0; p < element->GetNumParams(); ++p)
                if (element->GetIndParamDirty(c, p, 0x20, false))
                    marks.push_back({e, c, p});
    }
    return marks;
}

// A line that the memory turns away while the text is applied (a graphic
// EQ return, "GEQ4", on input channel 29: inside the source range, refused by
// the input patch's exception procedure) refuses the whole text: the lines
// before it are taken back, with what their procedures changed, and nothing
// is left marked for the console.
TEST(NameCSVRead, ALineTheMemoryRefusesTakesBackTheLinesBeforeIt)
{
    PatchMemory m;
    std::vector<std::string> lines = linesOf(m.inputText());
    ASSERT_EQ(lines[29].substr(0, 5), "CH29,");
    lines[29] = "CH29,GEQ4";
    lines[3] = "CH 3,FX2L"; // an effect output: its procedure books the effect's destination
    const auto marksBefore = consoleMarks(m);
    const std::int32_t destination = m.get(368, 1, 0); // effect unit 2, output L
    std::string message;
    EXPECT_EQ(m.read(4, joinLines(lines), &message), -17);
    EXPECT_NE(message.find("line 30"), std::string::npos) << message;
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 0) << "line 2 was taken back";
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 2, 0), 0) << "line 4 was taken back";
    EXPECT_EQ(m.get(368, 1, 0), destination) << "so was what its procedure booked";
    EXPECT_EQ(consoleMarks(m), marksBefore);

    // Without the refused line the same text is read.
    lines[29] = "CH29,NONE";
    EXPECT_EQ(m.read(4, joinLines(lines), &message), 0) << message;
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 5);
    EXPECT_TRUE(m.element(csvtest::kPatchInInput)->GetIndParamDirty(0, 0, 0x20, false));
}

// Names that a locked console refuses are not read, and the text says so.
TEST(NameCSVRead, NamesALockedConsoleRefusesAreNotRead)
{
    csvtest::Memory m;
    constexpr std::uint32_t kBackupOperationLock = 328, kParameterLock = 4, kLockInPatch = 8;
    m.setName(kNameInputChannel, 0, "----");
    m.put(kBackupOperationLock, 0, kParameterLock, 1);
    m.put(kBackupOperationLock, 0, kLockInPatch, 1);
    std::string message;
    EXPECT_EQ(m.read(0, "IN,NAME\r\n_01,Kick\r\n_02,Snr \r\n", &message), -17);
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    EXPECT_EQ(m.name(kNameInputChannel, 0), "----");
    m.put(kBackupOperationLock, 0, kLockInPatch, 0);
    EXPECT_EQ(m.read(0, "IN,NAME\r\n_01,Kick\r\n_02,Snr \r\n", &message), 0) << message;
    EXPECT_EQ(m.name(kNameInputChannel, 0), "Kick");
}

TEST(NameCSVRead, PatchSourceFields)
{
    // A known source followed by more characters (31 in all) is that source;
    // a short one is padded with blanks.
    struct Case {
        const char* field;
        std::int32_t source;
    };
    const Case cases[] = {{"AD 1", 1}, {"AD 1 and more text up to 31 ch", 1}, {"NONE", 0}, {"TB", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        PatchMemory m;
        std::vector<std::string> lines = linesOf(m.inputText());
        lines[1] = std::string("CH 1,") + c.field;
        m.put(csvtest::kPatchInInput, 0, 0, 9);
        const std::int32_t result = m.read(4, joinLines(lines));
        EXPECT_EQ(result, c.source >= 0 ? 0 : -17);
        EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), c.source >= 0 ? c.source : 9);
    }
}

TEST(NameCSVRead, OlderPatchLayoutsAreRead)
{
    // The older layout has twelve graphic EQ lines and, for the output patch,
    // no OMNI lines: 226 and 137 lines.
    PatchMemory m;
    std::vector<std::string> in = linesOf(m.inputText());
    in.erase(in.begin() + 221, in.begin() + 229); // GEQD to GEQK
    ASSERT_EQ(in.size(), 227u);
    ASSERT_EQ(in[220].substr(0, 4), "GEQC");
    EXPECT_EQ(m.read(4, joinLines(in)), 0);
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 5);

    m.put(csvtest::kPatchOutOMNIOutSrc, 0, 0, 3);
    m.put(134, 2, 0, 4); // the monitor's centre insert input
    std::vector<std::string> out = linesOf(m.write(5));
    out.erase(out.begin() + 146, out.end());     // no OMNI lines
    out.erase(out.begin() + 132, out.begin() + 140); // GEQD to GEQK
    ASSERT_EQ(out.size(), 138u);
    m.put(134, 2, 0, 0);
    EXPECT_EQ(m.read(5, joinLines(out)), 0);
    EXPECT_EQ(m.get(134, 2, 0), 4);
    EXPECT_EQ(m.get(csvtest::kPatchOutOMNIOutSrc, 0, 0), 3); // not in the older layout: unchanged
}

TEST(NameCSVRead, APatchTextWithExtraLinesIsRefused)
{
    PatchMemory m;
    std::string message;
    EXPECT_EQ(m.read(4, m.inputText() + "CH 1,AD 2\r\n", &message), -17);
    EXPECT_NE(message.find("line 236"), std::string::npos) << message;
    EXPECT_EQ(m.get(csvtest::kPatchInInput, 0, 0), 0);
}

// ---------------------------------------------------------------------------
// Title texts

TEST(NameCSVRead, SceneTitles)
{
    csvtest::Memory m;
    ASSERT_EQ(m.store(0, 1), 0);
    ASSERT_EQ(m.store(0, 2), 0);
    EXPECT_EQ(m.read(6, "SCENE,TITLE\r\n_001,Opening\xE9" "Act\r\n_002,\r\n"), 0);
    EXPECT_EQ(m.title(0, 1), "Opening\x7F" "Act     ");

    // Our own text reads back, the read-only scene 0 included (its title is unchanged).
    const std::string text = m.write(6);
    std::string message;
    EXPECT_EQ(m.read(6, text, &message), 0) << message;
    EXPECT_EQ(m.write(6), text);
}

TEST(NameCSVRead, ATitleThatCannotBeStoredRefusesTheText)
{
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"read-only scene", "_000,Renamed"},
        {"scene without data", "_003,Renamed"},
        {"number past the library", "_501,Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        csvtest::Memory m;
        ASSERT_EQ(m.store(0, 1), 0);
        const std::string before1 = m.title(0, 1);
        const std::string before0 = m.title(0, 0);
        std::string message;
        EXPECT_EQ(m.read(6, "SCENE,TITLE\r\n_001,Changed\r\n" + c.line + "\r\n", &message), -17);
        EXPECT_NE(message.find("line 3"), std::string::npos) << message;
        EXPECT_EQ(m.title(0, 1), before1);
        EXPECT_EQ(m.title(0, 0), before0);
    }
}

} // namespace
