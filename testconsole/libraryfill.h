#pragma once
// Library data for tests and benchmarks: fills the libraries of the editor's
// memory (through the memory API) or of the test console's memory with
// distinct, valid data, as a sound engineer's stored work would be.
//
// - The current data of every library that has factory presets takes a
//   preset of its column, channel by channel (which one follows the seed).
// - Stored entries above each library's user read-only maximum are made
//   from the library's current data of one of its columns and channels and
//   given a title of their own ("Fill ssss kk.nnn": seed, kind, number),
//   with the checksum rewritten: they are valid entries that differ from
//   each other and from one fill to the next.
// - Slot-card blocks of the filled scene numbers take seeded bytes (the
//   slot-card store takes any content).
//
// Kinds and indexes are the memory API's (MAPI_getLibData / MAPI_setLibData):
// 0 to 11 the libraries, 1965 the slot-card data by slot * 512 + scene.

#include "parambind/imemapi.h"

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>

class TestConsole;

namespace LibraryFill {

// One memory's library data.
struct Side {
    // The limits of a library, its table row's record kind telling the
    // slot-card slots apart; false without such a library.
    std::function<bool(int kind, int recordKind, IMemAPI::TLibData& info)> limits;
    // Stored or current data; empty when there is none.
    std::function<QByteArray(int kind, int index)> read;
    // 0, or the memory's code.
    std::function<std::int32_t(int kind, int index, const QByteArray& data)> write;
};

// The editor's libraries through the memory API (edits the console is not told of).
Side editorSide(IMemAPI& api);
// The test console's own libraries (the editor is not told).
Side consoleSide(TestConsole& console);

struct Options {
    std::uint32_t seed = 1;
    // Stored entries per library from the first one above the user
    // read-only maximum on; -1 every entry up to the highest.
    int entriesPerLibrary = 3;
    bool currentData = true;
    bool slotCards = true;
    // The library kinds filled (slot-card data is kind 1965); null: all.
    std::function<bool(int kind)> kinds;
};

struct Filled {
    int kind;
    int index;
    bool operator==(const Filled&) const = default;
};

struct Result {
    // 0, or the first failure (the fill goes on past it).
    std::int32_t failure = 0;
    // Every block written: current data first, then stored entries and
    // slot-card blocks.
    QList<Filled> written;
};

Result fillLibraries(const Side& side, const Options& options);

// The first stored entry a fill writes in a library (above the read-only
// and the user read-only maximum).
int firstFilledEntry(int kind, const IMemAPI::TLibData& info);

} // namespace LibraryFill
