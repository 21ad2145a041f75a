// A file that replaces a session (a session file, a console file, the
// session inside the host's document, a console file of one record) leaves
// nothing of the session before that no record of the file carries: after
// session A and the file, every value of the memory is what File > New and
// the same file give, and no library can undo anything, of A or of the
// load. Only the console's own state (what the link asks the console for
// again) stays what the console said.

#include "sessiontestsupport.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/memory/element.h"

#include <QVariant>

#include <compare>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kScene = 0;
constexpr int kInPatch = 1;
constexpr int kHA = 11;
constexpr short kInputFader = 39;
constexpr short kKeySelectPreview = 42;
constexpr std::uint32_t kAll = DirtyFlag::kAll;

struct Address {
    std::uint32_t element;
    std::uint32_t parameter;
    std::uint32_t channel;
    EPreviewState image;
    auto operator<=>(const Address&) const = default;
};
using Values = std::map<Address, std::int32_t>;

class ReplacedSession : public CompanionTest {
protected:
    CLibraryBase* library(int kind) const { return api->mixerMemory()->GetLibrary(std::uint32_t(kind)); }

    // Every value the memory holds, in both images of an element that keeps
    // a preview image.
    Values everyValue() const
    {
        api->MAPI_lock(true);
        const CMixerMemory* mixer = api->mixerMemory();
        Values all;
        for (std::uint32_t e = 0; e < mixer->GetElementCount(); ++e) {
            const CElement* element = mixer->GetElement(e);
            if (!element || !element->HasData())
                continue;
            for (std::uint32_t p = 0; p < element->GetNumParams(); ++p)
                for (std::uint32_t c = 0; c < element->GetChannels(); ++c)
                    for (EPreviewState image : {kPreviewStateCurrent, kPreviewStatePreview})
                        if (image == kPreviewStateCurrent || element->HasPreview())
                            all[{e, p, c, image}] = element->GetIndParamCore(c, p, image);
        }
        api->MAPI_lock(false);
        return all;
    }

    // Every library's undo state.
    std::vector<std::uint32_t> undoStatuses() const
    {
        std::vector<std::uint32_t> statuses;
        for (int kind = 0; kind < 12; ++kind)
            statuses.push_back(library(kind)->GetUndoStatus());
        return statuses;
    }

    // A file to open, of a new session's memory with other faders (no
    // scene stored); with oneRecord a console file of only its first gate
    // entry (empty), which brings no current data at all.
    QByteArray fileOf(int kind, bool oneRecord)
    {
        constexpr unsigned char kGateRecord = 50;
        for (short c = 0; c < 4; ++c)
            write(kInputFader, 0, c, 300 + c);
        HResult result = kFailure;
        QByteArray bytes = savedStream(*companion(), kind, &result);
        EXPECT_EQ(result, kOk);
        companion()->DSL_eraseCurrentDocument(0);
        if (oneRecord)
            for (const ImageRecord& r : imageRecords(bytes))
                if (r.category == kGateRecord)
                    return consoleFile({r});
        return bytes;
    }
};

// "e/p/c a:b" for every address where the two differ, but the skipped.
std::string differences(const Values& opened, const Values& afterNew, const std::set<Address>& skipped)
{
    std::string out;
    int listed = 0;
    for (const auto& [at, value] : opened) {
        const auto other = afterNew.find(at);
        if (skipped.contains(at) || (other != afterNew.end() && other->second == value))
            continue;
        if (++listed > 40)
            return out + "...";
        out += std::to_string(at.element) + "/" + std::to_string(at.parameter) + "/" + std::to_string(at.channel)
               + (at.image == kPreviewStatePreview ? " preview " : " ") + std::to_string(value) + ":"
               + (other == afterNew.end() ? std::string("none") : std::to_string(other->second)) + "\n";
    }
    return out;
}

TEST_F(ReplacedSession, NothingOfTheSessionBeforeOutlivesTheFileButTheConsolesOwnState)
{
    // The undo session A leaves in its libraries: a store over a stored
    // scene, or a paste over one (which ends the store's undo); either way
    // a recall of that scene over edited faders, and recalls of the input
    // patch and HA libraries.
    const struct {
        const char* what;
        std::uint32_t sceneUndo;
    } undos[] = {
        {"a scene stored over another", LibUndo::kStore | LibUndo::kRecall},
        {"a scene pasted over another", LibUndo::kRecall},
    };
    // The console's own state as the console said it, which A holds.
    const struct {
        Address at;
        std::int32_t value;
    } consoleSaid[] = {
        {{329, 0, 0, kPreviewStateCurrent}, 700}, // the backup battery
        {{328, 16, 0, kPreviewStateCurrent}, 1},  // the load lock
        {{312, 0, 0, kPreviewStateCurrent}, 2},   // the sampling frequency
    };
    std::set<Address> consoleState;
    for (const auto& s : consoleSaid)
        consoleState.insert(s.at);

    const struct {
        const char* what;
        int kind;
        bool oneRecord;
    } files[] = {
        {"a session", 0, false},
        {"a console file", 1, false},
        {"the host's document", 2, false},
        {"a console file of one gate entry", 1, true},
    };

    for (const auto& f : files) {
        for (const auto& u : undos) {
            SCOPED_TRACE(std::string(u.what) + ", " + f.what);
            const int kind = f.kind;
            const QByteArray file = fileOf(kind, f.oneRecord);

            // Session A.
            for (short c = 0; c < 50; ++c)
                write(kInputFader, 0, c, 100 + c);
            CLibraryBase* scene = library(kScene);
            ASSERT_EQ(scene->Store(0, 0, 2, kAll, false, false), 0);
            if (u.sceneUndo & LibUndo::kStore) {
                ASSERT_EQ(scene->Store(0, 0, 2, kAll, false, false), 0);
            } else {
                ASSERT_EQ(scene->EditCopy(2, kAll), 0);
                ASSERT_EQ(scene->EditPaste(3, kAll), 0);
            }
            for (short c = 0; c < 50; ++c)
                write(kInputFader, 0, c, 600 + c);
            ASSERT_EQ(scene->Recall(0, 0, 2, kAll, false, false), 0);
            for (int patched : {kInPatch, kHA}) {
                CLibraryBase* l = library(patched);
                ASSERT_EQ(l->Recall(0, 0, std::uint16_t(l->GetLibNumMin()), kAll, false, false), 0) << patched;
            }
            ASSERT_EQ(scene->GetUndoStatus(), u.sceneUndo);
            ASSERT_EQ(library(kInPatch)->GetUndoStatus(), LibUndo::kRecall);
            // Backup values: the column the output channel library stored
            // last, a copy of a surround bus assignment, an effect unit's
            // gain-reduction choice, the copy of input fader 1.
            write(294, 0, 4, 1);
            write(299, 1, 0, 3);
            write(318, 6, 0, 2);
            write(333, 0, 0, 100);
            for (const auto& s : consoleSaid)
                write(short(s.at.element), short(s.at.parameter), short(s.at.channel), s.value);
            // A scene previewed: the file's current data is no preview.
            write(libid::kBackupKeySelect, kKeySelectPreview, 0, 1);
            // A title edited through the scene's entry object, which keeps
            // its undo.
            QObject* entry = nullptr;
            ASSERT_EQ(api->MAPI_getLibInfo(kScene, 2, &entry, nullptr, false, 0x10), kOk);
            entry->setProperty("lib_title", QStringLiteral("Session A"));
            ASSERT_TRUE(entry->property("lib_has_undo").toBool());

            ASSERT_EQ(loadedStream(*companion(), file, kind), kOk);
            const std::vector<std::uint32_t> statuses = undoStatuses();
            EXPECT_FALSE(entry->property("lib_has_undo").toBool());
            // Nothing of A to undo: A's faders, entries and patches do not
            // come back.
            EXPECT_EQ(scene->RecallUndo(kAll, false), MemResult::kNotAvailable);
            EXPECT_EQ(scene->StoreUndo(kAll), MemResult::kNotAvailable);
            EXPECT_EQ(scene->EditUndo(kAll), MemResult::kNotAvailable);
            EXPECT_EQ(library(kInPatch)->RecallUndo(kAll, false), MemResult::kNotAvailable);
            const Values opened = everyValue();
            for (const auto& s : consoleSaid)
                EXPECT_EQ(opened.at(s.at), s.value) << s.at.element << "/" << s.at.parameter;

            companion()->DSL_eraseCurrentDocument(0);
            ASSERT_EQ(loadedStream(*companion(), file, kind), kOk);
            EXPECT_EQ(differences(opened, everyValue(), consoleState), "");
            EXPECT_EQ(statuses, undoStatuses());
            EXPECT_EQ(statuses, std::vector<std::uint32_t>(12, 0));
            companion()->DSL_eraseCurrentDocument(0);
        }
    }
}

} // namespace
