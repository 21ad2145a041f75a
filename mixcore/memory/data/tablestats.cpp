/*
 * Replays how the memory would place each element of the descriptor tables into its numbered
 * areas, and counts the bytes or pointer slots used per area. computeTableStats walks the element
 * rows and feeds each allocation to an AreaCounter. AreaCounter keeps a running end per byte area
 * and a slot count per pointer area, and marks any area that overflows. formatTableStats turns the
 * totals into text, and builtInTableStats applies all this to the built-in tables.
 */
#include "mixcore/memory/data/tablestats.h"

#include "mixcore/memory/data/descriptorcounts.h"

#include <cstdio>

namespace {

// These areas hold pointers; their capacity is counted in 4-byte slots.
bool isPointerArea(unsigned area) { return area == 10 || area == 13 || area == 14 || area == 15; }

// The allocator of the memory: values of 2 bytes start on even offsets,
// values of 4 bytes on multiples of 4; an allocation fits only when it ends
// before the end of its area.
class AreaCounter {
public:
    AreaCounter()
    {
        for (unsigned a = 0; a < kAreaCount; ++a) {
            m_fill[a].pointers = isPointerArea(a);
            m_fill[a].capacity = m_fill[a].pointers ? kAreaSizes[a] / 4 : kAreaSizes[a];
        }
    }

    // In a pointer area, filling exactly to capacity already counts as an overflow.
    void allocate(unsigned area, unsigned count, unsigned size)
    {
        AreaFill& f = m_fill[area];
        if (f.pointers) {
            f.used += count;
            if (f.used >= f.capacity)
                f.overflow = true;
            return;
        }
        unsigned header = m_header[area];
        // The mask (size − 1) & 3 is 0 for bytes, 1 for 2-byte values and 3 for 4-byte values; a
        // header of 5 rises to 8 for a 4-byte value.
        while (header & ((size - 1) & 3))
            ++header;
        const unsigned long long end = static_cast<unsigned long long>(header) + count * size;
        // An overflowing allocation does not move the area's end, so a later smaller allocation
        // can still fit.
        if (end < kAreaSizes[area]) {
            m_header[area] = static_cast<unsigned>(end);
            f.used = m_header[area];
        } else {
            f.overflow = true; // the memory takes such an allocation from the heap
        }
    }

    const std::array<AreaFill, kAreaCount>& fill() const { return m_fill; }

private:
    std::array<AreaFill, kAreaCount> m_fill{};
    std::array<unsigned, kAreaCount> m_header{};
};

// The values of one parameter's run and the size of one value (bits: bytes of 8 channels).
unsigned runValues(std::uint8_t kind, unsigned channels, unsigned& valueSize)
{
    // The sign bit 0x80 of the kind is dropped, so 0x82 has size 2. For bits, 10 channels give 2
    // one-byte values.
    const unsigned size = kind & 127;
    if (size == 0) {
        valueSize = 1;
        return (channels + 7) / 8;
    }
    valueSize = size;
    return channels;
}

} // namespace

TableStats computeTableStats(const ElementDesc* elements, const ParamDesc* params, unsigned records)
{
    TableStats stats;
    AreaCounter areas;
    // elements[0] is the element count. Rows differ in length, so ElementRow::next steps from one
    // row to the next.
    stats.elements = elements[0];
    const ElementDesc* row = elements + 1;
    for (unsigned e = 0; e < stats.elements; ++e, row = ElementRow::next(row)) {
        const unsigned area = ElementRow::area(row);
        const unsigned channels = ElementRow::channels(row);
        const unsigned count = ElementRow::params(row);
        const unsigned groups = ElementRow::groups(row);
        const bool preview = ElementRow::hasPreview(row);
        stats.parameters += count;
        if (preview)
            ++stats.previewElements;
        // Elements outside the stored areas still count towards parameters and previews, but take
        // no space.
        if (area == 31 || area >= kAreaCount)
            continue;
        ++stats.storedElements;
        // Each stored element gets one pointer per parameter in area 10, and one more per
        // parameter for each play buffer and preview copy.
        areas.allocate(10, count, 4);
        if (ElementRow::hasPlayBuffer(row))
            areas.allocate(10, count, 4);
        if (preview)
            areas.allocate(10, count, 4);
        for (unsigned p = 0; p < count; ++p) {
            const unsigned record = ElementRow::paramRecord(row, p);
            // A parameter record outside the table is counted as a bit parameter.
            const std::uint8_t kind = record < records ? params[record].kind : 0;
            unsigned valueSize = 1;
            const unsigned n = runValues(kind, channels, valueSize);
            areas.allocate(area, n, valueSize);
            if (ElementRow::hasPlayBuffer(row))
                areas.allocate(12, n, valueSize);
            if (preview)
                areas.allocate(11, n, valueSize);
        }
        // Dirty sets hold one bit per channel and group for set 0, and one bit per channel and
        // parameter for the others; 4 channels with 3 parameters give 12 bits, which is 2 bytes.
        const unsigned set0 = (channels * groups + 7) / 8;
        const unsigned setN = (channels * count + 7) / 8;
        const std::uint32_t sets = ElementRow::dirtySets(row);
        for (unsigned n = 0; n < 13; ++n) {
            if (!(sets & (1u << n)))
                continue;
            areas.allocate(17, n == 0 ? set0 : setN, 1);
            if (preview)
                areas.allocate(17, n == 0 ? set0 : setN, 1);
        }
        if (area == 0)
            areas.allocate(17, setN, 1); // deliver mask
        // Multi-channel elements also take 13 pointers in area 10, and each used set gets a mask
        // with one bit per group or parameter.
        if (channels > 1) {
            areas.allocate(10, 13, 4);
            for (unsigned n = 0; n < 13; ++n)
                if (sets & (1u << n))
                    areas.allocate(17, n == 0 ? (groups + 7) / 8 : (count + 7) / 8, 1);
        }
        if (ElementRow::hasEditFlags(row))
            areas.allocate(17, setN, 1);
    }
    // The element table is allocated after all elements, so it comes last in area 13.
    areas.allocate(13, stats.elements, 4); // the element object table
    // The word count includes the count word, because row starts from elements itself.
    stats.words = static_cast<unsigned>(row - elements);
    stats.records = records;
    stats.areas = areas.fill();
    for (const AreaFill& f : stats.areas)
        stats.anyOverflow = stats.anyOverflow || f.overflow;
    return stats;
}

TableStats builtInTableStats()
{
    return computeTableStats(gElementDesc, gParamDesc, gParamDescCount);
}

std::string formatTableStats(const TableStats& stats)
{
    std::string out;
    char line[160];
    std::snprintf(line, sizeof line, "elements %u, parameters %u, table words %u, parameter records %u\n", stats.elements,
                  stats.parameters, stats.words, stats.records);
    out += line;
    std::snprintf(line, sizeof line, "elements with data %u, with a preview image %u\n", stats.storedElements,
                  stats.previewElements);
    out += line;
    for (unsigned a = 0; a < kAreaCount; ++a) {
        const AreaFill& f = stats.areas[a];
        // Areas that nothing used and that did not overflow are left out of the report.
        if (f.used == 0 && !f.overflow)
            continue;
        std::snprintf(line, sizeof line, "area %2u: %u of %u %s%s\n", a, f.used, f.capacity,
                      f.pointers ? "pointers" : "bytes", f.overflow ? "  OVERFLOW" : "");
        out += line;
    }
    out += stats.anyOverflow ? "an area overflows\n" : "no area overflows\n";
    return out;
}
