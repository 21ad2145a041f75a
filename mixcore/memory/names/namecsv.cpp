/*
 * Converts the console's channel names, input and output patch sources and library titles to and
 * from CSV text: a fixed header line, then one labelled line per entry, each ended by CR LF. The
 * kKinds table fixes each kind's header, family and extent, and the size, write and read entry
 * points all index it. Writing appends through Writer into a caller buffer that mem_WriteNameCSV
 * first checks against fixedSize and currentSize. Reading splits the text into lines, checks the
 * header, and hands the rest to a family reader. That reader turns every line into a queued write
 * before anything is stored; names and patches take a memory snapshot and restore it if the memory
 * refuses a write.
 */
#include "mixcore/memory/names/namecsv.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/element.h"
#include "mixcore/memory/memorysnapshot.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/memutil.h"
#include "mixcore/memory/names/csvlabels.h"

#include <mixcore/memory/data/elementids.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using namespace ElementId;
using namecsv::PatchRecord;

// Dirty mask passed with every name, title and patch write made by the readers.
constexpr std::uint32_t kDirtyAll = 0x1FFF;
// Worked size: "_", 2 digits, ",", 4 name bytes, CR, LF = 1 + 2 + 1 + 4 + 2 = 10.
constexpr unsigned kNameLine = 10;  // "_NN,xxxx" CR LF
// Worked size: 4 label bytes, ",", 4 source bytes, CR, LF = 4 + 1 + 4 + 2 = 11.
constexpr unsigned kPatchLine = 11; // "LLLL,SSSS" CR LF
// Worked size: 1 + 3 + 1 + 16 + 2 = 23.
constexpr unsigned kTitleLine = 23; // "_NNN," 16 characters CR LF
// A title entry without valid data is written as "_NNN," and CR LF only: 1 + 3 + 1 + 2 = 7.
constexpr unsigned kEmptyTitleLine = 7;
constexpr unsigned kTitleSize = 16;
// The reader accepts up to this many characters after the comma of a patch line, but matches only
// the first four against the sources.
constexpr std::size_t kLongestSourceField = 31;

enum class Family : std::uint8_t { Name, Patch, Title };

// One kind of text. Names: the element, its first channel and the line count.
// Patches: the first patch record, the record count of the current and of the
// older layout. Titles: the library kind.
struct Kind {
    const char* header;
    Family family;
    // For names, an index into the elements array; for titles, an index into the library array of
    // element 0. Patch kinds leave it 0 and take their elements from the patch records.
    std::uint32_t source;
    // For names, the channel of line _01; for patches, the index of the kind's first record in
    // namecsv::patchRecords().
    std::uint16_t first;
    // Drives fixedSize for every family. For names it is also the highest line number the reader
    // accepts.
    std::uint16_t lines; // lines of the fixed size
    std::uint8_t records = 0;
    std::uint8_t legacyRecords = 0;
};

// A kind's position here is its kind number as used by the public functions. Example: "ST,NAME"
// writes channels 48-55 of the input name element as lines _01-_08. "OUT PATCH,SOURCE" starts at
// record 6 and uses 7 records, or 6 in the older layout.
constexpr std::array<Kind, kNameCSVKinds> kKinds{{
    {"IN,NAME", Family::Name, kNameInputChannel, 0, 48},
    {"ST,NAME", Family::Name, kNameInputChannel, 48, 8},
    {"FX,NAME", Family::Name, kNameInputChannel, 56, 8},
    {"DCA,NAME", Family::Name, kDCAName, 0, 8},
    {"IN PATCH,SOURCE", Family::Patch, 0, 0, 234, 6, 6},
    {"OUT PATCH,SOURCE", Family::Patch, 0, 6, 169, 7, 6},
    {"SCENE,TITLE", Family::Title, 0, 0, 501},
    {"IN PATCH LIB,TITLE", Family::Title, 1, 0, 100},
    {"OUT PATCH LIB,TITLE", Family::Title, 2, 0, 100},
    {"IN CH LIB,TITLE", Family::Title, 3, 0, 200},
    {"OUT CH LIB,TITLE", Family::Title, 4, 0, 200},
    {"IN EQ LIB,TITLE", Family::Title, 5, 0, 199},
    {"OUT EQ LIB,TITLE", Family::Title, 6, 0, 199},
    {"GATE LIB,TITLE", Family::Title, 7, 0, 199},
    {"COMP LIB,TITLE", Family::Title, 8, 0, 199},
    {"GEQ LIB,TITLE", Family::Title, 9, 0, 200},
    {"FX LIB,TITLE", Family::Title, 10, 0, 199},
    {"HA LIB,TITLE", Family::Title, 11, 0, 200},
    {"MIX,NAME", Family::Name, kNameMixModule, 0, 24},
    {"MATRIX,NAME", Family::Name, kNameMatrixModule, 0, 8},
    {"STEREO,NAME", Family::Name, kNameStereoOutModule, 0, 4},
}};

std::size_t headerSize(const Kind& kind)
{
    // The 2 adds CR LF; "IN,NAME" gives 7 + 2 = 9.
    return std::strlen(kind.header) + 2;
}

std::size_t lineSize(Family family)
{
    switch (family) {
    case Family::Name: return kNameLine;
    case Family::Patch: return kPatchLine;
    case Family::Title: return kTitleLine;
    }
    return 0;
}

std::size_t fixedSize(const Kind& kind)
{
    // Example: "IN,NAME" gives 9 + 48 × 10 = 489 bytes.
    return headerSize(kind) + kind.lines * lineSize(kind.family);
}

CLibraryBase* libraryOf(CElement** elements, const Kind& kind)
{
    // The library array hangs off element 0. A null elements pointer, a missing element 0 or a
    // missing array all give null.
    CLibraryBase** libraries = elements && elements[0] ? elements[0]->GetLibrary() : nullptr;
    return libraries ? libraries[kind.source] : nullptr;
}

// The records of a patch kind in the current or the older layout.
std::span<const PatchRecord> recordsOf(const Kind& kind, bool legacy)
{
    // A legacy count that is smaller than the current count takes only the leading records of the
    // kind.
    return namecsv::patchRecords().subspan(kind.first, legacy ? kind.legacyRecords : kind.records);
}

std::uint32_t channelsOf(CElement** elements, const PatchRecord& record, bool legacy)
{
    // A nonzero legacyChannels stands in for the element's present channel count, so a text from
    // the older layout still parses against a console whose channel count differs.
    if (legacy && record.legacyChannels)
        return record.legacyChannels;
    return elements[record.element]->GetChannels();
}

// The length of a kind's text as the writer writes it now.
std::size_t currentSize(CElement** elements, const Kind& kind)
{
    // Only titles vary in length, because empty entries are written shorter. Without a library,
    // the fixed size is used.
    if (kind.family != Family::Title)
        return fixedSize(kind);
    CLibraryBase* library = libraryOf(elements, kind);
    if (!library)
        return fixedSize(kind);
    std::size_t size = headerSize(kind);
    for (std::uint32_t n = library->GetLibNumMin(); n <= library->GetLibNumMax(); ++n)
        size += library->HasValidData(static_cast<std::uint16_t>(n), false) ? kTitleLine : kEmptyTitleLine;
    return size;
}

// Stored bytes go out printable: a control byte inside a name would break
// its line, so it is written as a blank.
char printable(std::uint8_t byte)
{
    // Bytes 0x20 through 0x7F pass unchanged; everything else becomes a blank.
    return byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : ' ';
}

// Appends to a raw buffer and does no bounds checks of its own; mem_WriteNameCSV checks the
// capacity before creating one.
class Writer {
public:
    explicit Writer(char* out) : m_out(out) {}
    void text(std::string_view t)
    {
        std::memcpy(m_out + m_size, t.data(), t.size());
        m_size += t.size();
    }
    void byte(char c) { m_out[m_size++] = c; }
    void packed(std::uint32_t four)
    {
        // Writes the high byte first, so 0x41424344 comes out as "ABCD".
        for (int shift = 24; shift >= 0; shift -= 8)
            byte(printable(static_cast<std::uint8_t>(four >> shift)));
    }
    void number(unsigned value, int digits)
    {
        // Fixed width with leading zeros, and higher digits are dropped: 7 with 3 digits gives
        // "007", and 1234 with 3 digits gives "234".
        for (int d = digits - 1; d >= 0; --d) {
            unsigned div = 1;
            for (int i = 0; i < d; ++i)
                div *= 10;
            byte(static_cast<char>('0' + value / div % 10));
        }
    }
    void endLine() { text("\r\n"); }
    std::size_t size() const { return m_size; }

private:
    char* m_out;
    std::size_t m_size = 0;
};

std::int32_t writeNames(CElement** elements, const Kind& kind, Writer& w)
{
    // Parameter 0 of each channel holds the packed four-byte name.
    CElement* element = elements[kind.source];
    for (unsigned n = 1; n <= kind.lines; ++n) {
        w.byte('_');
        w.number(n, 2);
        w.byte(',');
        // Line _03 of "ST,NAME" is channel 48 + 3 - 1 = 50.
        const std::uint32_t channel = kind.first + n - 1u;
        w.packed(static_cast<std::uint32_t>(element->GetIndParamCore(channel, 0, kPreviewStateAuto)));
        w.endLine();
    }
    return MemResult::kOk;
}

std::int32_t writePatches(CElement** elements, const Kind& kind, Writer& w)
{
    // Lines follow record order, then channel, then parameter firstParam through lastParam,
    // consuming record.labels in that same running order. parsePatches expects exactly this order.
    for (const PatchRecord& record : recordsOf(kind, false)) {
        CElement* element = elements[record.element];
        std::size_t label = 0;
        for (std::uint32_t ch = 0; ch < element->GetChannels(); ++ch) {
            for (std::uint32_t p = record.firstParam; p <= record.lastParam; ++p) {
                const std::int32_t value = element->GetIndParamCore(ch, p, kPreviewStateAuto);
                // The stored value indexes record.sources, so a negative or too-large value, or
                // running out of labels, stops the write with kOutOfRange.
                if (label >= record.labels.size() || value < 0
                    || static_cast<std::size_t>(value) >= record.sources.size())
                    return MemResult::kOutOfRange;
                w.packed(record.labels[label++]);
                w.byte(',');
                w.packed(record.sources[static_cast<std::size_t>(value)]);
                w.endLine();
            }
        }
    }
    return MemResult::kOk;
}

std::int32_t writeTitles(CElement** elements, const Kind& kind, Writer& w)
{
    CLibraryBase* library = libraryOf(elements, kind);
    if (!library)
        return MemResult::kNotAvailable;
    // Every entry from min to max gets a line, so line numbers match library entry numbers.
    for (std::uint32_t n = library->GetLibNumMin(); n <= library->GetLibNumMax(); ++n) {
        const auto number = static_cast<std::uint16_t>(n);
        w.byte('_');
        w.number(n, 3);
        w.byte(',');
        if (library->HasValidData(number, false)) {
            // The extra zero byte bounds GetTitle's copy. Exactly 16 bytes are always written, and
            // zero padding comes out as blanks.
            char title[kTitleSize + 1] = {};
            library->GetTitle(number, title);
            for (unsigned i = 0; i < kTitleSize; ++i)
                w.byte(printable(static_cast<std::uint8_t>(title[i])));
        }
        w.endLine();
    }
    return MemResult::kOk;
}

// ---------------------------------------------------------------------------
// Reading

struct Line {
    std::string_view text;
    unsigned number; // 1 = the header line
};

// Lines end at CR LF, CR or LF, so texts saved with any of the usual line
// ends read the same.
std::vector<Line> splitLines(std::string_view text)
{
    std::vector<Line> lines;
    unsigned number = 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back({text.substr(start, i - start), number++});
        // A CR directly followed by LF counts as one break.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A last line without a break is still kept, while a trailing break adds no empty line.
    if (start < text.size())
        lines.push_back({text.substr(start), number});
    return lines;
}

bool isBlankLine(std::string_view line)
{
    // An empty line counts as blank, since all_of is true over no characters.
    return std::all_of(line.begin(), line.end(), [](char c) { return c == ' ' || c == '\t'; });
}

struct Refusal {
    unsigned line;
    std::string why;
};

std::string describe(const Refusal& r)
{
    return r.line ? "line " + std::to_string(r.line) + ": " + r.why : r.why;
}

// A name or title line: "_", the number in a fixed count of digits, blanks,
// ",", the label. TABs are dropped wherever they stand.
struct LabelLine {
    unsigned number = 0;
    std::string label; // empty: the line leaves its label as it is
};

// digits is the exact digit count, width is the label length, and unprintable replaces bytes
// outside 0x20-0x7F. The label takes every byte after the comma, including leading blanks, up to
// width. With width 4, "_05,Kick drum" gives "Kick", and "_05,Vo" gives "Vo  ". Nothing after the
// comma gives an empty label.
std::optional<LabelLine> parseLabelLine(std::string_view raw, int digits, std::size_t width, char unprintable,
                                        std::string& why)
{
    std::string line;
    for (char c : raw)
        if (c != '\t')
            line.push_back(c);
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i >= line.size() || line[i] != '_') {
        why = "a line must begin with \"_\"";
        return std::nullopt;
    }
    ++i;
    LabelLine out;
    for (int d = 0; d < digits; ++d, ++i) {
        if (i >= line.size() || line[i] < '0' || line[i] > '9') {
            why = "the number must have " + std::to_string(digits) + " digits";
            return std::nullopt;
        }
        // A surplus digit is caught by the comma check below: "_123," read with 2 digits stops at
        // "3".
        out.number = out.number * 10 + static_cast<unsigned>(line[i] - '0');
    }
    while (i < line.size() && line[i] == ' ')
        ++i;
    if (i >= line.size() || line[i] != ',') {
        why = "a \",\" must follow the " + std::to_string(digits) + "-digit number";
        return std::nullopt;
    }
    ++i;
    for (; i < line.size() && out.label.size() < width; ++i) {
        const auto byte = static_cast<std::uint8_t>(line[i]);
        out.label.push_back(byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : unprintable);
    }
    // Padding only a non-empty label keeps "empty" meaning "leave as is".
    if (!out.label.empty())
        out.label.resize(width, ' ');
    return out;
}

// A write the memory turned away (a value it already holds is no refusal).
bool refusedWrite(std::int32_t result)
{
    // kSameParam and kStoredByProc still count as accepted.
    return result < 0 && result != MemResult::kSameParam && result != MemResult::kStoredByProc;
}

struct NameWrite {
    std::uint32_t channel;
    std::int32_t value;
    unsigned line;
};

// All lines are parsed and range-checked first, and only then written. A channel named on two
// lines gets both writes in order, so the later line wins.
std::optional<Refusal> readNames(CElement** elements, const Kind& kind, std::span<const Line> lines)
{
    std::vector<NameWrite> writes;
    for (const Line& line : lines) {
        if (isBlankLine(line.text))
            continue;
        std::string why;
        const auto parsed = parseLabelLine(line.text, 2, 4, ' ', why);
        if (!parsed)
            return Refusal{line.number, why};
        if (parsed->number < 1 || parsed->number > kind.lines)
            return Refusal{line.number, "number " + std::to_string(parsed->number) + " lies outside 1 to "
                                            + std::to_string(kind.lines)};
        if (parsed->label.empty())
            continue;
        const std::string& n = parsed->label;
        // The label is exactly 4 bytes here, because parseLabelLine pads every non-empty label to
        // its width.
        const std::uint32_t value = mem_PackName(n[0], n[1], n[2], n[3]);
        writes.push_back({kind.first + parsed->number - 1, static_cast<std::int32_t>(value), line.number});
    }
    // A text whose lines are all blank or have empty labels is refused as a whole.
    if (writes.empty())
        return Refusal{0, "the text holds no name"};
    // A text is read whole or not at all: a name the memory refuses (a
    // locked console, say) takes back the names stored before it.
    CElement* element = elements[kind.source];
    // The snapshot covers the whole mixer, not just this element.
    const CMemorySnapshot before(*element->GetMixer());
    for (const NameWrite& write : writes) {
        // Values that already match are skipped, so they are neither dirtied nor offered to the
        // memory.
        if (element->GetIndParamCore(write.channel, 0, kPreviewStateAuto) == write.value)
            continue;
        if (refusedWrite(element->SetIndParamAndDirty(write.channel, 0, write.value, kDirtyAll, kPreviewStateAuto))) {
            before.Restore(*element->GetMixer());
            return Refusal{write.line, "the console memory refused this name"};
        }
    }
    return std::nullopt;
}

struct TitleWrite {
    std::uint16_t number;
    std::string title;
    unsigned line;
};

// Titles take no snapshot. Instead, each entry is checked while parsing for read-only, empty or
// protected state, so those refusals come before any title is set.
std::optional<Refusal> readTitles(CElement** elements, const Kind& kind, std::span<const Line> lines)
{
    CLibraryBase* library = libraryOf(elements, kind);
    if (!library)
        return Refusal{0, "the library is not available"};
    const std::uint32_t lowest = library->GetLibNumMin();
    const std::uint32_t highest = library->GetLibNumMax();
    std::vector<TitleWrite> writes;
    bool anyTitle = false;
    for (const Line& line : lines) {
        if (isBlankLine(line.text))
            continue;
        std::string why;
        // 0x7F replaces unprintable title bytes, where names use a blank.
        const auto parsed = parseLabelLine(line.text, 3, kTitleSize, '\x7F', why);
        if (!parsed)
            return Refusal{line.number, why};
        if (parsed->number < lowest || parsed->number > highest)
            return Refusal{line.number, "entry " + std::to_string(parsed->number) + " lies outside "
                                            + std::to_string(lowest) + " to " + std::to_string(highest)};
        if (parsed->label.empty())
            continue;
        anyTitle = true;
        const auto number = static_cast<std::uint16_t>(parsed->number);
        char stored[kTitleSize + 1] = {};
        library->GetTitle(number, stored);
        // Both sides are exactly 16 bytes: stored is zero-filled, and the parsed label is padded
        // to kTitleSize.
        if (library->HasValidData(number, false) && std::memcmp(stored, parsed->label.data(), kTitleSize) == 0)
            continue; // already so: nothing to write, even into a read-only entry
        // The order of the checks decides the message: read-only wins over empty, and empty wins
        // over protected.
        const char* refused = library->IsReadOnly(number)                ? "is read-only"
                              : !library->HasValidData(number, false)    ? "holds no data"
                              : library->GetProtect(number)              ? "is protected"
                                                                          : nullptr;
        if (refused)
            return Refusal{line.number, "entry " + std::to_string(number) + " " + refused + "; its title cannot change"};
        writes.push_back({number, parsed->label, line.number});
    }
    // anyTitle counts lines whose title already matches, so a text equal to the current titles
    // succeeds with nothing to write.
    if (!anyTitle)
        return Refusal{0, "the text holds no title"};
    for (const TitleWrite& write : writes) {
        const std::int32_t result = library->SetTitle(write.number, write.title.data(), kDirtyAll);
        if (result != MemResult::kOk)
            return Refusal{write.line, "entry " + std::to_string(write.number) + " refused its title"};
    }
    return std::nullopt;
}

struct PatchWrite {
    std::uint32_t element;
    std::uint32_t channel;
    std::uint32_t parameter;
    std::int32_t value;
    unsigned line;
};

std::string labelText(std::uint32_t packed)
{
    std::string t;
    // High byte first and unfiltered, the reverse of mem_PackName's order as used below.
    for (int shift = 24; shift >= 0; shift -= 8)
        t.push_back(static_cast<char>(packed >> shift));
    return t;
}

// Checks every line against the layout and finds every source before
// anything is written.
std::optional<Refusal> parsePatches(CElement** elements, const Kind& kind, std::span<const Line> lines, bool legacy,
                                    std::vector<PatchWrite>& writes)
{
    std::size_t next = 0;
    auto nextLine = [&]() -> const Line* {
        while (next < lines.size() && isBlankLine(lines[next].text))
            ++next;
        return next < lines.size() ? &lines[next++] : nullptr;
    };
    for (const PatchRecord& record : recordsOf(kind, legacy)) {
        CElement* element = elements[record.element];
        const std::uint32_t channels = channelsOf(elements, record, legacy);
        std::size_t label = 0;
        for (std::uint32_t ch = 0; ch < channels; ++ch) {
            for (std::uint32_t p = record.firstParam; p <= record.lastParam; ++p, ++label) {
                const std::string expected = labelText(record.labels[label]);
                const Line* line = nextLine();
                if (!line)
                    return Refusal{lines.empty() ? 1 : lines.back().number,
                                   "the text ends before the line \"" + expected + "\""};
                const std::string_view text = line->text;
                if (text.size() < 5 || text.substr(0, 4) != expected || text[4] != ',')
                    return Refusal{line->number, "expected a line \"" + expected + ",\""};
                std::string field(text.substr(5));
                if (field.size() > kLongestSourceField)
                    return Refusal{line->number, "the source is longer than 31 characters"};
                // Short sources are padded with blanks: "AB" is matched as "AB  ".
                field.resize(std::max<std::size_t>(field.size(), 4), ' ');
                const std::uint32_t wanted = mem_PackName(field[0], field[1], field[2], field[3]);
                // The parameter's maximum on channel 0 limits which sources count. A negative
                // maximum is clamped to 0, leaving only source 0, and the record's own list length
                // caps the count too.
                const auto highest = static_cast<std::size_t>(std::max(0, element->GetIndParamMax(p, 0)));
                const std::size_t count = std::min(highest + 1, record.sources.size());
                const auto found = std::find(record.sources.begin(), record.sources.begin() + count, wanted);
                if (found == record.sources.begin() + count)
                    return Refusal{line->number, "unknown source \"" + field.substr(0, 4) + "\" for "
                                                     + expected};
                writes.push_back({record.element, ch, p,
                                  static_cast<std::int32_t>(found - record.sources.begin()), line->number});
            }
        }
    }
    // Any non-blank line after the last expected one refuses the text.
    if (const Line* extra = nextLine())
        return Refusal{extra->number, "more lines than the patch holds"};
    return std::nullopt;
}

std::optional<Refusal> readPatches(CElement** elements, const Kind& kind, std::span<const Line> lines)
{
    std::vector<PatchWrite> writes;
    // The current layout is tried first, then the older one. If both fail, the current layout's
    // refusal is reported.
    auto refusal = parsePatches(elements, kind, lines, false, writes);
    if (refusal) {
        std::vector<PatchWrite> older;
        if (parsePatches(elements, kind, lines, true, older))
            return refusal; // the current layout's reason tells most
        writes = std::move(older);
    }
    // A text is read whole or not at all: a source the memory refuses (a
    // graphic EQ return on an input channel, a locked patch) takes back the
    // sources stored before it, with everything their procedures changed.
    const CMemorySnapshot before(*elements[0]->GetMixer());
    for (const PatchWrite& w : writes) {
        CElement* element = elements[w.element];
        if (element->GetIndParamCore(w.channel, w.parameter, kPreviewStateAuto) == w.value)
            continue;
        if (refusedWrite(element->SetIndParamAndDirty(w.channel, w.parameter, w.value, kDirtyAll))) {
            before.Restore(*elements[0]->GetMixer());
            return Refusal{w.line, "the console memory refused this source"};
        }
    }
    return std::nullopt;
}

} // namespace

std::int32_t mem_GetCSVFileSize(CElement** elements, std::uint16_t kind, unsigned long* size)
{
    unsigned long length = 0;
    std::int32_t result = MemResult::kOk;
    // A single kind reports its current length.
    if (kind < kNameCSVKinds) {
        length = currentSize(elements, kKinds[kind]);
    } else if (kind == kNameCSVKinds) {
        // The query kind gives the largest of fixed and current sizes over all kinds, so a buffer
        // of that length fits any kind. A null size pointer is allowed.
        for (const Kind& k : kKinds)
            length = std::max<unsigned long>(length, std::max(fixedSize(k), currentSize(elements, k)));
    } else {
        result = MemResult::kOutOfRange;
    }
    if (size)
        *size = length;
    return result;
}

std::int32_t mem_WriteNameCSV(CElement** elements, std::uint16_t kind, char* buffer, unsigned long* size)
{
    if (kind >= kNameCSVKinds || !elements || !size)
        return MemResult::kOutOfRange;
    const Kind& k = kKinds[kind];
    // The buffer must hold the larger of the fixed and current sizes, whichever family the kind
    // is.
    const std::size_t needed = std::max(fixedSize(k), currentSize(elements, k));
    if (!buffer || *size < needed)
        return MemResult::kBufferTooSmall;
    Writer w(buffer);
    w.text(k.header);
    w.endLine();
    std::int32_t result = MemResult::kOk;
    switch (k.family) {
    case Family::Name: result = writeNames(elements, k, w); break;
    case Family::Patch: result = writePatches(elements, k, w); break;
    case Family::Title: result = writeTitles(elements, k, w); break;
    }
    // On failure, *size is left as given and the buffer may hold a partial text.
    if (result != MemResult::kOk)
        return result;
    *size = static_cast<unsigned long>(w.size());
    return MemResult::kOk;
}

std::int32_t mem_ReadNameCSV(CElement** elements, std::uint16_t kind, const char* text, unsigned long length,
                             std::string* message)
{
    auto refuse = [message](std::int32_t code, const std::string& why) {
        if (message)
            *message = why;
        return code;
    };
    if (kind >= kNameCSVKinds || !elements)
        return refuse(MemResult::kOutOfRange, "unknown kind of name text");
    const Kind& k = kKinds[kind];
    // A null text reads as empty and is then refused at the header check.
    std::string_view all(text ? text : "", text ? length : 0);
    // A UTF-8 byte order mark before the header is skipped.
    if (all.substr(0, 3) == "\xEF\xBB\xBF")
        all.remove_prefix(3);
    std::vector<Line> lines = splitLines(all);
    const std::string_view header(k.header);
    if (lines.empty() || lines.front().text.substr(0, header.size()) != header)
        return refuse(MemResult::kBadText, "line 1: the text must begin with \"" + std::string(header) + "\"");
    // Whatever follows the header on its own line is read as the first label
    // line, so a text without a line break there loses nothing.
    lines.front().text.remove_prefix(header.size());
    std::span<const Line> body(lines);
    // The header's own line is dropped only when nothing but blanks follows the header.
    if (isBlankLine(lines.front().text))
        body = body.subspan(1);

    std::optional<Refusal> refusal;
    switch (k.family) {
    case Family::Name: refusal = readNames(elements, k, body); break;
    case Family::Patch: refusal = readPatches(elements, k, body); break;
    case Family::Title: refusal = readTitles(elements, k, body); break;
    }
    if (refusal)
        return refuse(MemResult::kBadText, describe(*refusal));
    if (message)
        message->clear();
    return MemResult::kOk;
}
