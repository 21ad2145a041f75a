#pragma once
// The console image: every library entry, the plug-in slot data and the
// current data of the memory as one console file (".RQ8"), written and read
// by walking the library-kind table. The session file embeds one; a console
// file on its own is the same image.
//
// The libraries whose current data stays out of the file (the EQ, gate,
// compressor, effect, channel and GEQ libraries: their channels' current
// data is the current scene's) still carry their current title in it: each
// has one record of the current data of its first channel under the
// current-data index, and a load takes only that record's title from it.
// (A reader that takes the record as that channel's current data sets the
// values the current scene's record has just set, and the title with them.)
// An image without such records leaves the current titles as they are; a
// file that replaces the session has a new session's image loaded before
// it (newSessionImage), so they are a new session's then.
//
// The walk reaches the libraries through ConsoleImageLibraries, which the
// memory API answers (MemApiConsoleImageLibraries); a test may answer it
// from a table of its own.

#include "parambind/imemapi.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class CorvoIMemAPI;
class NewSessionMemory;

class ConsoleImageLibraries {
public:
    virtual ~ConsoleImageLibraries() = default;
    // The description of a library kind (record kind tells the plug-in slot).
    virtual HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) = 0;
    // The stored data of a library entry (empty when it holds none); false
    // when the entry cannot be reached.
    virtual bool entryBuffer(int kind, short index, unsigned char recordKind, QByteArray* data) = 0;
    // Stored entries (current false) or current data (true).
    virtual HResult libData(bool current, int kind, short index, unsigned char* buffer, int length,
                            int* written) = 0;
    virtual bool hasValidData(int kind, short index) = 0;
    // Writes one record of a loaded image; length 0 clears the entry.
    virtual HResult setLibData(int kind, short index, const unsigned char* data, int length) = 0;
    // Takes only the title of a record of a library's current data (index
    // as setLibData takes it) as the library's current title.
    virtual HResult setCurrentTitle(int kind, short index, const unsigned char* data, int length) = 0;
    // The scene memory's user read-only protection, lifted while an image
    // loads and restored afterwards.
    virtual void cancelUserReadOnly(bool quiet) = 0;
    virtual void restoreUserReadOnly(bool quiet) = 0;
    // The entry of the scene memory last stored or recalled.
    virtual int lastScene() = 0;
    // The image of these libraries as a new session holds them (File >
    // New): loaded before the image of a file that replaces the session, so
    // that whatever the file's records do not bring holds what a new
    // session holds. Empty (by default) when a new session holds nothing to
    // load. Asked before anything changes: a failure refuses the file.
    virtual HResult newSessionImage(QByteArray* image)
    {
        image->clear();
        return kOk;
    }
    // After the new session's image loaded: every value of the memory is
    // made as a new session holds it, what no console image carries (the
    // library status with the libraries' undo, the header words, the
    // console's backup copies) and whatever that load made of the session
    // before. After a successful newSessionImage only; by default nothing.
    virtual void takeNewSessionState() {}
    // After the file's records: nothing is left to undo, not even what the
    // load's own writes recorded (an empty record clears its entry). By
    // default nothing.
    virtual void endUndo() {}
};

// The memory API's libraries. The caller holds the API lock around a walk.
class MemApiConsoleImageLibraries : public ConsoleImageLibraries {
public:
    explicit MemApiConsoleImageLibraries(CorvoIMemAPI& api)
        : m_api(api)
    {
    }
    HResult libInfo(int kind, IMemAPI::TLibData* info, unsigned char recordKind) override;
    bool entryBuffer(int kind, short index, unsigned char recordKind, QByteArray* data) override;
    HResult libData(bool current, int kind, short index, unsigned char* buffer, int length, int* written) override;
    bool hasValidData(int kind, short index) override;
    HResult setLibData(int kind, short index, const unsigned char* data, int length) override;
    HResult setCurrentTitle(int kind, short index, const unsigned char* data, int length) override;
    void cancelUserReadOnly(bool quiet) override;
    void restoreUserReadOnly(bool quiet) override;
    int lastScene() override;
    // The image of a memory built as a new session builds it, apart from
    // the memory API's (NewSessionMemory).
    HResult newSessionImage(QByteArray* image) override;
    // The element values of that memory.
    void takeNewSessionState() override;
    void endUndo() override;

private:
    CorvoIMemAPI& m_api;
    std::shared_ptr<const NewSessionMemory> m_newSession;
};

namespace ConsoleImage {

// The title of every console file the editor writes.
inline constexpr const char* kTitle = "RX8CV2 [OSX, 2.2.5.20]";
// The byte of an image that tells the kind of its top container (0: a
// whole console; anything else: one library).
inline constexpr int kTopKindOffset = 10;

// Writes the image of everything the table's console-file rows carry. 0 with
// the image; 0x80000008 when a library does not exist (the walk stops there)
// or when the coder refused a record (one the image would hold twice), or
// the failure of a current-data read: no image then.
HResult write(ConsoleImageLibraries& libraries, QByteArray* image);

// A record of an image that was not loaded.
struct RecordFailure {
    // What the record is by its index in the file.
    enum class Part {
        Entry,           // a stored entry (of a library or a card slot)
        CurrentTitle,    // the current title of a library whose current data stays out
        CurrentData,     // a library's or a memory's current data
        CurrentDataPart, // one part of a memory's current data in several parts
        Record,          // a record of a memory under an index that is none of its parts
    };
    QString library;      // the display name of its table row
    int index = 0;        // its index in the file
    Part part = Part::Entry;
    bool placed = true;   // false: the record has no place in the memory
    HResult result = kOk; // the library's refusal, when placed
};

// Loads every record of a checked image (SmtCheckImage) into the libraries,
// in file order; records of no table row and the plug-in current data are
// skipped. A record is stored only in the place its part of the file
// holds: an entry of its library's user entries (FiledEntries), an entry
// of its own card slot, a library's current data (or current title) under
// -2, a memory's current data under the number of its part (or -2 for the
// first). A record under any other index has no place and is not stored
// (-3); a record of a factory preset, which a library keeps as the console
// made it, fails as read-only (-5). A failing record does not stop the
// load: the first failure is the answer, and failures (when given) receive
// every record that was not loaded, in file order.
HResult load(ConsoleImageLibraries& libraries, const QByteArray& image,
             std::vector<RecordFailure>* failures = nullptr);

// The records that were not loaded, in words for the user: each by its
// library and entry (or current title, current data) with the reason, a
// record whose index names no entry (or no part of a memory's current
// data) as a record for none; the first few of many with the number of
// the others; then that the other records were loaded and that what the
// file did not bring is as in a new session (newSessionImage). Empty for
// none.
QString notLoadedText(const std::vector<RecordFailure>& failures);

} // namespace ConsoleImage
