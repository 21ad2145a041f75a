// The total recall's parameter lists and the jobs they make.

#include "mixcore/link/corvoimemapi.h"
#include "mixcore/link/recalllists.h"

#include <gtest/gtest.h>

namespace {

TEST(RecallLists, ThePrologueAndEpilogueHaveTheirRecordsInOrder)
{
    using namespace RecallLists;
    EXPECT_EQ(recordCount(consoleInformation()), 4);
    EXPECT_EQ(recordCount(prologue()), 68);
    EXPECT_EQ(recordCount(epilogue()), 49);
    // Ends of the lists, and the cascade switch after the cascade's other settings.
    const TPrePostParams* p = prologue();
    EXPECT_EQ(p[0].element, 143);
    EXPECT_EQ(p[67].element, 277);
    EXPECT_EQ(p[61].element, 197);
    EXPECT_EQ(p[61].parameter, 6);
    const TPrePostParams* e = epilogue();
    EXPECT_EQ(e[23].element, 302);
    EXPECT_EQ(e[23].channel, 11);
    EXPECT_EQ(e[48].element, 287);
    EXPECT_EQ(e[48].parameter, 37);
}

TEST(RecallLists, JobsCountEveryAddressAQueryWalks)
{
    CorvoIMemAPI* api = CorvoIMemAPI::Create();
    ASSERT_NE(api, nullptr);
    const int cueInputs = api->MAPI_getNumChannels(207, nullptr);
    const int locks = api->MAPI_getNumParams(328, nullptr);
    ASSERT_GT(cueInputs, 1);
    ASSERT_EQ(locks, 18);
    const TPrePostParams list[] = {{207, 0, 127}, {328, 127, 0}, {143, 0, 0}, {static_cast<std::int16_t>(0x8000), 0, 0}};
    // The cue inputs' all-channel requests cover four channels more.
    EXPECT_EQ(RecallLists::countJobs(*api, list, false), cueInputs + 4 + 18 + 1);
    EXPECT_EQ(RecallLists::countJobs(*api, list, true), 1 + 18 + 1);
    EXPECT_EQ(RecallLists::countJobs(*api, RecallLists::consoleInformation(), false), 4);
    EXPECT_EQ(api->Release(), 0);
}

} // namespace
