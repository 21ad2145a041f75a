#pragma once
// The entry image: one library entry (its main record and, of a scene, its
// plug-in records) as one byte string, as the library pages move entries.
// Big-endian: u32 number of records; per record, in ascending category
// order, u8 category, u32 length, the record's bytes.

#include <QByteArray>

#include <map>

namespace LibEntryImage {

// Category byte to record bytes.
using RecordMap = std::map<unsigned char, QByteArray>;

QByteArray encode(const RecordMap& records);
// False, leaving records empty, for an image whose counts or lengths do not
// fit its size exactly or that names a category twice.
bool decode(const unsigned char* data, unsigned int size, RecordMap& records);

} // namespace LibEntryImage
