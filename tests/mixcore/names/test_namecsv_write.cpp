// Writing names, patch sources and titles as text, and the sizes of the texts.

#include "tests/mixcore/names/csvtext.h"

#include <gtest/gtest.h>

namespace {

using csvtest::linesOf;

struct SizeCase {
    std::uint16_t kind;
    unsigned long fixed;
};

// The fixed size of every kind: its header line and all its lines at their longest.
constexpr SizeCase kSizes[] = {
    {0, 489},   {1, 89},    {2, 89},    {3, 90},    {4, 2591},  {5, 1877},  {6, 11536},
    {7, 2320},  {8, 2321},  {9, 4617},  {10, 4618}, {11, 4594}, {12, 4595}, {13, 4593},
    {14, 4593}, {15, 4615}, {16, 4591}, {17, 4614}, {18, 250},  {19, 93},   {20, 53},
};

TEST(NameCSVWrite, EveryKindNeedsItsFixedSizeAndWritesWhatTheSizeQuerySays)
{
    csvtest::Memory m;
    ASSERT_TRUE(m.ok);
    for (const SizeCase& c : kSizes) {
        SCOPED_TRACE(c.kind);
        std::string buffer(c.fixed, '#');
        unsigned long size = c.fixed - 1;
        EXPECT_EQ(mem_WriteNameCSV(m.elements(), c.kind, buffer.data(), &size), -16);
        EXPECT_EQ(size, c.fixed - 1);
        EXPECT_EQ(buffer, std::string(c.fixed, '#'));

        unsigned long expected = 0;
        EXPECT_EQ(mem_GetCSVFileSize(m.elements(), c.kind, &expected), 0);
        size = c.fixed;
        ASSERT_EQ(mem_WriteNameCSV(m.elements(), c.kind, buffer.data(), &size), 0);
        EXPECT_EQ(size, expected);
        if (c.kind < 6 || c.kind > 17) // names and patches always take their fixed size
            EXPECT_EQ(size, c.fixed);
        else
            EXPECT_LE(size, c.fixed);
    }
}

TEST(NameCSVWrite, SizeQueryOfTheLargestKindAndOfUnknownKinds)
{
    csvtest::Memory m;
    unsigned long size = 7;
    EXPECT_EQ(mem_GetCSVFileSize(m.elements(), 21, &size), 0);
    EXPECT_EQ(size, 11536u);
    size = 7;
    EXPECT_EQ(mem_GetCSVFileSize(m.elements(), 22, &size), -1);
    EXPECT_EQ(size, 0u);
    char buffer[16];
    size = sizeof buffer;
    EXPECT_EQ(mem_WriteNameCSV(m.elements(), 21, buffer, &size), -1);
    EXPECT_EQ(mem_ReadNameCSV(m.elements(), 21, "x", 1), -1);
}

TEST(NameCSVWrite, NameTextsByteForByte)
{
    csvtest::Memory m;
    const char* stereo[] = {"StAL", "StAR", "StBL", "StBR"};
    for (unsigned ch = 0; ch < 4; ++ch)
        m.setName(csvtest::kNameStereoOutModule, ch, stereo[ch]);
    EXPECT_EQ(m.write(20), "STEREO,NAME\r\n_01,StAL\r\n_02,StAR\r\n_03,StBL\r\n_04,StBR\r\n");

    // The second stereo input is channel 49, line 02 of its kind; the last DCA is line 08.
    m.setName(csvtest::kNameInputChannel, 49, "Pno ");
    m.setName(csvtest::kDCAName, 7, "Vox ");
    EXPECT_EQ(linesOf(m.write(1)).at(2), "_02,Pno ");
    EXPECT_EQ(linesOf(m.write(3)).at(8), "_08,Vox ");
    m.setName(csvtest::kNameInputChannel, 0, "Kick");
    EXPECT_EQ(m.write(0).substr(0, 19), "IN,NAME\r\n_01,Kick\r\n");
}

TEST(NameCSVWrite, ControlBytesInANameAreWrittenAsBlanks)
{
    // A CR or LF inside a stored name would break its line.
    csvtest::Memory m;
    m.setName(csvtest::kNameStereoOutModule, 0, "A\rB\n");
    EXPECT_EQ(linesOf(m.write(20)).at(1), "_01,A B ");
}

TEST(NameCSVWrite, PatchTextsCarryEveryLabelInOrder)
{
    csvtest::Memory m;
    m.put(csvtest::kPatchInInput, 0, 0, 1);
    const std::vector<std::string> in = linesOf(m.write(4));
    ASSERT_EQ(in.size(), 235u);
    EXPECT_EQ(in[0], "IN PATCH,SOURCE");
    EXPECT_EQ(in[1], "CH 1,AD 1");
    struct Label {
        std::size_t line;
        const char* label;
    };
    const Label inLabels[] = {{48, "CH48"}, {49, "ST1L"}, {57, "FX1L"}, {64, "FX4R"}, {65, "IC 1"}, {113, "IS1L"},
                              {121, "IF1L"}, {129, "S1 1"}, {144, "S116"}, {192, "S416"}, {193, "FX1L"},
                              {208, "FX8R"}, {209, "GEQ1"}, {218, "GEQA"}, {228, "GEQK"}, {229, "2D1L"},
                              {234, "2D3R"}};
    for (const Label& l : inLabels)
        EXPECT_EQ(in[l.line].substr(0, 5), std::string(l.label) + ",") << l.line;

    m.put(csvtest::kPatchOutOMNIOutSrc, 0, 0, 1);
    const std::vector<std::string> out = linesOf(m.write(5));
    ASSERT_EQ(out.size(), 170u);
    EXPECT_EQ(out[0], "OUT PATCH,SOURCE");
    const Label outLabels[] = {{1, "MX 1"}, {25, "MT 1"}, {33, "STAL"}, {36, "STBR"}, {37, "MONL"}, {39, "MONC"},
                               {40, "S1 1"}, {104, "FX1L"}, {120, "GEQ1"}, {140, "2D1L"}, {146, "OM 1"},
                               {169, "OM24"}};
    for (const Label& l : outLabels)
        EXPECT_EQ(out[l.line].substr(0, 5), std::string(l.label) + ",") << l.line;
    EXPECT_EQ(out[146], "OM 1,MX 1");
}

TEST(NameCSVWrite, SourceTextsOfEveryList)
{
    // The last value of each list, and values where the lists change pattern.
    struct Source {
        std::uint32_t element, channel, parameter;
        std::int32_t value;
        std::uint16_t kind;
        std::size_t line;
        const char* text;
    };
    const Source cases[] = {
        {125, 63, 0, 158, 4, 64, "FX4R,2A2R"},   // list A: the input patch stops at 2A2R
        {125, 1, 0, 56, 4, 2, "CH 2,AD4R"},      // list A: the stereo inputs
        {125, 2, 0, 57, 4, 3, "CH 3,S1 1"},      // list A: the first slot input
        {126, 0, 0, 166, 4, 65, "IC 1,GEQK"},    // list A: its last value
        {128, 3, 15, 191, 4, 192, "S416,OSC "},  // list B
        {128, 0, 0, 194, 4, 129, "S1 1,CUER"},   // list B: its last value
        {128, 0, 1, 37, 4, 130, "S1 2,DI 1"},    // list B: the direct outs
        {128, 0, 2, 93, 4, 131, "S1 3,IC 1"},    // list B: the insert inputs
        {128, 0, 3, 180, 4, 132, "S1 4,IMT8"},   // list B
        {129, 7, 1, 119, 4, 208, "FX8R,ISMC"},   // list C: its last value
        {129, 0, 0, 25, 4, 193, "FX1L,IC 1"},    // list C
        {130, 19, 0, 95, 4, 228, "GEQK,ISMC"},   // list D: its last value
        {130, 0, 0, 1, 4, 209, "GEQ1,IC 1"},     // list D
        {131, 5, 0, 192, 4, 234, "2D3R,TB  "},   // list B
        {135, 23, 0, 188, 5, 169, "OM24,MONL"},  // list B
    };
    csvtest::Memory m;
    for (const Source& c : cases) {
        SCOPED_TRACE(c.text);
        m.put(c.element, c.channel, c.parameter, c.value);
        EXPECT_EQ(linesOf(m.write(c.kind)).at(c.line), c.text);
    }
}

TEST(NameCSVWrite, SceneTitlesWithAHundredScenesHoldingData)
{
    csvtest::Memory m;
    CLibraryBase* scenes = m.scenes();
    unsigned holding = 0;
    for (std::uint32_t n = scenes->GetLibNumMin(); n <= scenes->GetLibNumMax(); ++n)
        holding += scenes->HasValidData(static_cast<std::uint16_t>(n), false) ? 1 : 0;
    for (std::uint16_t n = 1; holding < 100; ++n) {
        if (scenes->HasValidData(n, false))
            continue;
        ASSERT_EQ(m.store(0, n), 0);
        ++holding;
    }
    ASSERT_EQ(scenes->GetLibNumMax() - scenes->GetLibNumMin() + 1, 501u);

    std::string buffer(11536, '\0');
    unsigned long size = buffer.size();
    ASSERT_EQ(mem_WriteNameCSV(m.elements(), 6, buffer.data(), &size), 0);
    EXPECT_EQ(size, 5120u); // 13 + 501 x 7 + 100 x 16
    unsigned long query = 0;
    mem_GetCSVFileSize(m.elements(), 6, &query);
    EXPECT_EQ(query, 5120u);

    const std::vector<std::string> lines = linesOf(buffer.substr(0, size));
    EXPECT_EQ(lines[0], "SCENE,TITLE");
    EXPECT_EQ(lines[1], "_000," + m.title(0, 0));
    EXPECT_EQ(lines[1].size(), 21u);
    EXPECT_EQ(lines[501], "_500,");
}

} // namespace
