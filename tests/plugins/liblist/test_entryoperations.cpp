// Library rows against the real memory API (with the test console): store,
// recall, clear, undo and protect through the entry objects, the messages
// of refusals, and the protect column of read-only presets. Every test uses
// entries of its own.

#include "tests/plugins/common/plugintestsupport.h"
#include "tests/plugins/liblist/liblistharness.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/citemelempix.h"

#include <gtest/gtest.h>

#include <memory>

using LibListHarness::HarnessRow;

namespace {

constexpr int kInputEQ = 5;

class LibListEntryOperations : public ::testing::Test {
protected:
    void SetUp() override
    {
        api = PluginTest::programSession().api();
        ASSERT_NE(api, nullptr);
    }
    HarnessRow* row(int number)
    {
        auto* r = new HarnessRow(number, list.get(), api);
        r->setKind(kInputEQ);
        r->Init(number);
        return r;
    }

    IMemAPI* api = nullptr;
    std::unique_ptr<CListWidge> list {LibListHarness::makeList(nullptr, kInputEQ)};
};

} // namespace

TEST_F(LibListEntryOperations, StoreAnswersTheMemorysMessage)
{
    const struct {
        const char* what;
        int number;
        bool protectFirst;
        const char* answer;
    } cases[] = {
        {"a user entry", 41, false, ""},
        {"a read-only preset", 1, false, "Read only."},
        {"a protected entry", 42, true, "Protected."},
    };
    for (const auto& c : cases) {
        HarnessRow* r = row(c.number);
        ASSERT_EQ(r->columnCount(), 3) << c.what;
        if (c.protectFirst) {
            // Only an entry with data can be protected.
            ASSERT_TRUE(r->Store().isEmpty()) << c.what;
            EXPECT_TRUE(r->Protect().isEmpty());
            EXPECT_TRUE(r->isProtect()) << c.what;
        }
        const bool wasValid = r->isValid();
        EXPECT_EQ(r->Store(), QLatin1String(c.answer)) << c.what;
        // Stored only where no refusal was answered.
        if (*c.answer)
            EXPECT_EQ(r->isValid(), wasValid) << c.what;
        else
            EXPECT_TRUE(r->isValid()) << c.what;
        if (c.protectFirst)
            r->Protect();
    }
}

TEST_F(LibListEntryOperations, ProtectTwiceRestoresTheState)
{
    HarnessRow* r = row(50);
    ASSERT_TRUE(r->Store().isEmpty());
    for (bool start : {false, true}) {
        if (r->getLibInfo()->property("lib_protect").toBool() != start)
            r->Protect();
        ASSERT_EQ(r->isProtect(), start);
        EXPECT_TRUE(r->Protect().isEmpty());
        EXPECT_EQ(r->isProtect(), !start);
        EXPECT_TRUE(r->Protect().isEmpty());
        EXPECT_EQ(r->isProtect(), start);
    }
    r->Protect();
    EXPECT_FALSE(r->isProtect());
}

TEST_F(LibListEntryOperations, ClearUndoAndTheData)
{
    HarnessRow* stored = row(60);
    ASSERT_TRUE(stored->Store().isEmpty());
    QByteArray data;
    ASSERT_TRUE(stored->getBuffer(data));
    EXPECT_EQ(qsizetype(data.size()), qsizetype(stored->libData().dataSize));

    // The data of one entry written into another.
    HarnessRow* copy = row(61);
    copy->Clear();
    EXPECT_FALSE(copy->isValid());
    copy->setBuffer(data);
    EXPECT_TRUE(copy->isValid());
    QByteArray copied;
    ASSERT_TRUE(copy->getBuffer(copied));
    EXPECT_EQ(copied, data);

    // A clear, taken back and made again (the store before it is no longer
    // undone).
    stored->goClearUndo();
    EXPECT_FALSE(stored->hasUndo());
    EXPECT_TRUE(stored->Clear().isEmpty());
    EXPECT_FALSE(stored->isValid());
    EXPECT_TRUE(stored->hasUndo());
    stored->Undo();
    EXPECT_TRUE(stored->isValid());
    stored->Undo();
    EXPECT_FALSE(stored->isValid());
}

TEST_F(LibListEntryOperations, PresetsAreReadOnly)
{
    const struct {
        int number;
        bool readOnly;
    } cases[] = {{1, true}, {40, true}, {41, false}, {199, false}};
    for (const auto& c : cases) {
        HarnessRow* r = row(c.number);
        EXPECT_EQ(r->isReadOnly(), c.readOnly) << c.number;
        EXPECT_FALSE(r->isProtect()) << c.number;
        if (c.readOnly && r->isValid())
            EXPECT_EQ(r->getPixmap(2, false).toImage(),
                      CItemElemPix::m_sPixCache.getPix(QStringLiteral("scne_bak_read.png"), false).toImage());
    }
    // The library's limits through a scratch row.
    HarnessRow scratch(0, nullptr, api);
    scratch.setKind(kInputEQ);
    EXPECT_EQ(scratch.getMaxNo(0), 199);
    EXPECT_EQ(scratch.getMinNo(0), 1);
    EXPECT_EQ(scratch.getMaxReadOnly(0), 40);
    EXPECT_EQ(scratch.getMyLibName(), QStringLiteral("Input EQ Library"));
}
