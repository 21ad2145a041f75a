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
// An image without such records leaves the current titles as they are.
//
// The walk reaches the libraries through ConsoleImageLibraries, which the
// memory API answers (MemApiConsoleImageLibraries); a test may answer it
// from a table of its own.

#include "parambind/imemapi.h"

#include <QByteArray>
#include <QString>

class CorvoIMemAPI;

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

private:
    CorvoIMemAPI& m_api;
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

// The first record of an image that the libraries refused.
struct RecordFailure {
    QString library;   // the display name of its table row
    int index = 0;     // the index it was stored under
    bool current = false; // current data rather than a stored entry
};

// Loads every record of a checked image (SmtCheckImage) into the libraries,
// in file order; records of no table row and the plug-in current data are
// skipped. A record of a factory preset, which a library keeps as the
// console made it, fails as read-only (-5). A failing record does not stop
// the load: the first failure is the answer, and failure (when given) tells
// which record it was.
HResult load(ConsoleImageLibraries& libraries, const QByteArray& image, RecordFailure* failure = nullptr);

} // namespace ConsoleImage
