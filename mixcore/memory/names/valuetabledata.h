#pragma once
// The generated value tables, as the table set hands them to
// NS_ValueTables. Each text variant is closed by a null entry.

namespace NS_ValueTableData {

struct TextTableDef {
    int id;
    const char* const* variants[4]; // null: the variant is not present
    int counts[4];
};

struct NumberTableDef {
    int id;
    const float* values;
    int count;
};

extern const TextTableDef kTextTables[];
extern const int kTextTableCount;
extern const NumberTableDef kNumberTables[];
extern const int kNumberTableCount;

} // namespace NS_ValueTableData
