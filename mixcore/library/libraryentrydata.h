#pragma once
// One block of library data by library kind and index, read from or written
// into a mixer memory: a stored entry or the current data of a library, the
// current data of a collection, or a slot-card block. The memory API reads
// and writes library data through these, and so does the test console when
// it answers bulk requests and stores bulk blocks.
//
// Kinds: 0 to 11 the libraries; -1 to -20 the collections (collection
// number -kind - 1); 1965 the slot-card data, indexed by slot * 512 + scene.
// A library index above the highest entry number is current data: the first
// row of the library-kind table for the kind whose current-data range holds
// the index names the column, and the index's place in that range the
// channel.
//
// Everything that comes from outside (kind, index, lengths) is checked
// before use. Not locked: the caller holds whatever guards the memory.

#include <cstdint>

class CCollectionBase;
class CLibraryBase;
class CMixerMemory;
class CPlugin;

namespace LibraryEntryData {

inline constexpr int kPluginKind = 1965;
inline constexpr int kLibraryKinds = 12;
inline constexpr int kCollectionKinds = 20;
inline constexpr unsigned kPluginIndexStride = 512;
// The answer to a read that failed.
inline constexpr std::int32_t kReadFailed = static_cast<std::int32_t>(0x80000008u);

// The library of a kind 0 to 11; null for another kind or a missing library.
CLibraryBase* libraryOf(const CMixerMemory& memory, int kind);
// The collection of a kind -1 to -20; null for another kind or a missing one.
CCollectionBase* collectionOf(const CMixerMemory& memory, int kind);
// Splits a slot-card index into slot and scene; false outside slots 0 to 3
// and scenes 0 to 500.
bool pluginAddress(int index, std::uint16_t& slot, std::uint16_t& scene);

// Reads one block into buffer (length bytes of room); size, when given,
// receives the block's size. 0 or kReadFailed. Without a buffer only the size
// is answered (not for slot-card data, whose size is fixed). current is
// passed on to the library's or collection's current-data read.
std::int32_t read(const CMixerMemory& memory, const CPlugin* plugins, bool current, int kind, int index,
                  unsigned char* buffer, int length, int* size);

// Writes one block; length 0 clears a stored entry or slot-card block and
// stores nothing into current data. flags are the dirty flags of the write;
// fromFile marks data that comes from a file (the current-data write then
// skips the console's own checks). A library index up to the read-only
// maximum (a factory preset) is left alone with success. A library image
// is fitted to its column as every library write fits it
// (CLibraryBase::FitRecordToColumn). Answers 0, -3 for a kind,
// index or data that names nothing, -6 for a slot-card block or library
// image that does not fit, or the library's, collection's or slot-card
// store's code.
std::int32_t write(const CMixerMemory& memory, CPlugin* plugins, int kind, int index, const unsigned char* data,
                   int length, std::uint32_t flags, bool fromFile);

// Takes the title of a block of a library's current data, and nothing else
// of it, as the library's current title (for the libraries whose current
// data a console file leaves out). The block is checked as write checks
// current data, and its title must be printable; an empty block stores
// nothing, as in write. Answers 0, -3 for a kind or index that names no
// current data of a library, -6 for a block that does not fit, -1 for a
// title that is not printable, or the library's code.
std::int32_t writeCurrentTitle(const CMixerMemory& memory, int kind, int index, const unsigned char* data,
                               int length, std::uint32_t flags);

} // namespace LibraryEntryData
