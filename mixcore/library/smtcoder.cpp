#include "mixcore/library/smtcoder.h"

#include "mixcore/library/smtbytes.h"
#include "mixcore/library/smtfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace {

// The categories the coder knows, in the order of the console's own table.
struct CategoryRow {
    unsigned char category;
    bool container;
};

constexpr std::array<CategoryRow, 30> kCategories{{
    {0, true},    {2, true},    {3, true},    {16, false},  {32, false},  {49, false},
    {50, false},  {51, false},  {52, false},  {53, false},  {54, false},  {55, false},
    {56, false},  {57, false},  {58, false},  {59, false},  {60, false},  {61, false},
    {65, false},  {66, false},  {67, false},  {68, false},  {80, false},  {96, false},
    {112, false}, {240, false}, {241, false}, {242, false}, {243, false}, {244, false},
}};

const CategoryRow* findCategory(unsigned category)
{
    const auto it = std::find_if(kCategories.begin(), kCategories.end(),
                                 [category](const CategoryRow& row) { return row.category == category; });
    return it == kCategories.end() ? nullptr : &*it;
}

// The largest image whose offsets fit the format's 32-bit fields.
constexpr unsigned long long kMaxImage = 0xFFFFFFFFull;

// A record's category and index as one key: an image holds each once.
std::uint32_t recordKey(unsigned category, std::uint16_t index) { return (std::uint32_t(category) << 16) | index; }

// A file as read from an image, every part of it checked to lie inside.
struct FileView {
    std::uint16_t version = 0;
    std::uint8_t category = 0;
    std::uint8_t flags = 0;
    std::uint16_t count = 0;
    std::uint16_t number = 0;
    unsigned long title = 0; // offset of the 32 title bytes, 0 when untitled
    unsigned long table = 0; // the first entry
    unsigned long tableEnd = 0;
    bool container() const { return (flags & 0x80) != 0; }
};

// Reads and checks a file's header and body (the first 16 bytes at h):
// a type 1 header of an untitled or titled body, a version the format
// knows, flags that fit the body and a container flag that matches the
// category. The body's length goes to bodyLength.
bool readHeader(const unsigned char* h, FileView& f, std::uint32_t* bodyLength)
{
    *bodyLength = smtbytes::get32(h + 4);
    if (h[0] != smtbytes::kFileHeader || (*bodyLength != 8 && *bodyLength != 40))
        return false;
    f.version = smtbytes::get16(h + 8);
    f.category = h[10];
    f.flags = h[11];
    f.count = smtbytes::get16(h + 12);
    f.number = smtbytes::get16(h + 14);
    if (f.version > 0x0200)
        return false;
    const bool titled = *bodyLength == 40;
    if (f.flags != (titled ? 0x40 : 0x00) && f.flags != (titled ? 0xC0 : 0x80))
        return false;
    return f.container() == SmtCategory::isContainer(f.category);
}

// Reads and checks the file at the offset: its header, body, title and the
// header of its entry table, the table lying wholly inside the image.
bool readFile(const unsigned char* image, unsigned long length, unsigned long offset, FileView& f)
{
    std::uint32_t bodyLength = 0;
    if (!image || offset > length || length - offset < 16 || !readHeader(image + offset, f, &bodyLength))
        return false;
    f.title = bodyLength == 40 ? offset + 16 : 0;

    const unsigned long tableHeader = offset + 8 + bodyLength;
    if (tableHeader > length || length - tableHeader < 8 || image[tableHeader] != smtbytes::kEntryTable)
        return false;
    const std::uint32_t tableLength = smtbytes::get32(image + tableHeader + 4);
    f.table = tableHeader + 8;
    if (tableLength % 8 != 0 || tableLength > length - f.table)
        return false;
    f.tableEnd = f.table + tableLength;
    return true;
}

// The data record at the offset: its data and its length without the pad
// byte, or null when it is no data record or runs past the image.
const unsigned char* readRecord(const unsigned char* image, unsigned long length, unsigned long offset,
                                unsigned long* dataLength)
{
    if (offset > length || length - offset < 8)
        return nullptr;
    const unsigned char* h = image + offset;
    const std::uint32_t padded = smtbytes::get32(h + 4);
    const unsigned pad = h[1];
    if (h[0] != smtbytes::kDataRecord || pad > 1 || pad > padded || padded > length - offset - 8)
        return nullptr;
    *dataLength = padded - pad;
    return h + 8;
}

// The sub-file category an entry of a container names (its low byte).
unsigned char entryCategory(const unsigned char* entry) { return entry[1]; }

} // namespace

// ---------------------------------------------------------------- categories

bool SmtCategory::isListed(unsigned category) { return findCategory(category) != nullptr; }

bool SmtCategory::isContainer(unsigned category)
{
    const CategoryRow* row = findCategory(category);
    return row && row->container;
}

// ---------------------------------------------------------------- encoder

CSmtDataEncoder::CSmtDataEncoder() = default;
CSmtDataEncoder::~CSmtDataEncoder() = default;

int CSmtDataEncoder::Start(unsigned short number, unsigned char category)
{
    m_root.reset();
    m_image.clear();
    m_keys.clear();
    m_refusals = 0;
    if (!SmtCategory::isListed(category))
        return 0;
    m_root = std::make_unique<CSmtFile>(number, category);
    m_size = m_root->GetSize();
    return 1;
}

int CSmtDataEncoder::Start(const char* title, unsigned long titleLength, unsigned char category)
{
    m_root.reset();
    m_image.clear();
    m_keys.clear();
    m_refusals = 0;
    if (!SmtCategory::isListed(category))
        return 0;
    m_root = std::make_unique<CSmtFile>(title, titleLength, category);
    m_size = m_root->GetSize();
    return 1;
}

bool CSmtDataEncoder::Takes(unsigned char category, short index, const void* data, unsigned long length) const
{
    if (!m_root || SmtCategory::isContainer(category) || (!data && length != 0))
        return false;
    // The largest growth a record can cause: a new sub-file with its entry,
    // and the record with its entry.
    const unsigned long long most = 32ull + 16ull + length + 1;
    if (most > kMaxImage - m_size)
        return false;
    // The records of one category may stand in several sub-files (given
    // apart, they open a sub-file each), but an index only once among them.
    return !m_keys.contains(recordKey(category, static_cast<std::uint16_t>(index)));
}

unsigned long CSmtDataEncoder::SetData(unsigned char category, short index, const void* data, unsigned long length)
{
    unsigned long long grows = 0; // stays 0 when the tree refuses the record
    if (Takes(category, index, data, length))
        m_root->AddRecord(category, index, data, length, &grows);
    if (grows == 0) {
        ++m_refusals;
        return 0;
    }
    m_size += grows;
    m_keys.insert(recordKey(category, static_cast<std::uint16_t>(index)));
    return length;
}

const unsigned char* CSmtDataEncoder::End(unsigned long* length)
{
    if (!m_root) {
        if (length)
            *length = 0;
        return nullptr;
    }
    m_image.assign(static_cast<std::size_t>(m_root->GetSize()), 0);
    const unsigned long end = m_root->Assemble(m_image.data(), 0, 0);
    if (length)
        *length = end;
    return m_image.data();
}

unsigned long long CSmtDataEncoder::Size() const { return m_root ? m_root->GetSize() : 0; }

unsigned long CSmtDataEncoder::End(unsigned char* image, unsigned long long capacity)
{
    if (!m_root || !image || capacity < m_root->GetSize())
        return 0;
    return m_root->Assemble(image, 0, 0);
}

// ---------------------------------------------------------------- decoder

CSmtDataDecoder::CSmtDataDecoder() = default;
CSmtDataDecoder::~CSmtDataDecoder() = default;

int CSmtDataDecoder::Start(unsigned short number, char* title, const void* image, unsigned long length,
                           unsigned int offset)
{
    return StartFile(number, title, static_cast<const unsigned char*>(image), length, offset, false);
}

int CSmtDataDecoder::Start(unsigned short number, const void* image, unsigned long length, unsigned int offset)
{
    char scratch[kSmtTitleSize];
    return Start(number, scratch, image, length, offset);
}

int CSmtDataDecoder::Start(char* title, const void* image, unsigned long length, unsigned int offset)
{
    return Start(0, title, image, length, offset);
}

int CSmtDataDecoder::StartFile(unsigned short number, char* title, const unsigned char* image, unsigned long length,
                               unsigned int offset, bool subFile)
{
    m_child.reset();
    m_started = false;
    m_cursor = m_tableEnd = 0;
    m_number = number;
    m_image = image;
    m_length = length;

    FileView f;
    if (!readFile(image, length, offset, f))
        return 0;
    m_version = f.version;
    m_category = f.category;
    m_flags = f.flags;
    if (f.title && title)
        std::memcpy(title, image + f.title, kSmtTitleSize);
    m_cursor = f.table;
    m_tableEnd = f.tableEnd;

    if (!f.container()) {
        m_started = true;
        return 1;
    }
    // A container holds leaf sub-files only, so a walk is two levels deep
    // at most.
    if (subFile)
        return 0;
    if (m_cursor == m_tableEnd) { // an empty container holds no records
        m_started = true;
        return 1;
    }
    const unsigned char* entry = image + m_cursor;
    m_cursor += 8;
    if (SmtCategory::isContainer(entryCategory(entry)))
        return 0;
    m_started = StartChild(smtbytes::get32(entry + 4));
    return m_started ? 1 : 0;
}

bool CSmtDataDecoder::StartChild(unsigned int offset)
{
    m_child = std::make_unique<CSmtDataDecoder>();
    char scratch[kSmtTitleSize];
    return m_child->StartFile(m_number, scratch, m_image, m_length, offset, true) == 1;
}

const unsigned char* CSmtDataDecoder::GetData(unsigned short* category, short* index, unsigned long* length)
{
    unsigned short c = 0;
    short i = 0;
    unsigned long n = 0;
    const unsigned char* data = nullptr;
    if (m_started) {
        if ((m_flags & 0x80) == 0) {
            data = NextLeafRecord(&c, &i, &n);
        } else {
            if (m_child)
                data = m_child->GetData(&c, &i, &n);
            while (!data && m_tableEnd - m_cursor >= 8) {
                const unsigned char* entry = m_image + m_cursor;
                m_cursor += 8;
                if (SmtCategory::isContainer(entryCategory(entry)) || !StartChild(smtbytes::get32(entry + 4)))
                    break; // the walk ends here
                data = m_child->GetData(&c, &i, &n);
            }
        }
    }
    if (data) {
        if (category)
            *category = c;
        if (index)
            *index = i;
        if (length)
            *length = n;
    }
    return data;
}

const unsigned char* CSmtDataDecoder::NextLeafRecord(unsigned short* category, short* index, unsigned long* length)
{
    if (m_tableEnd - m_cursor < 8)
        return nullptr;
    const unsigned char* entry = m_image + m_cursor;
    m_cursor += 8; // a broken record is passed over by the next call
    *category = m_category;
    *index = static_cast<short>(smtbytes::get16(entry));
    return readRecord(m_image, m_length, smtbytes::get32(entry + 4), length);
}

// ---------------------------------------------------------------- whole-image check

namespace {

bool damaged(std::string* error, const std::string& what)
{
    if (error)
        *error = "The console file is damaged: " + what;
    return false;
}

// What the whole-image check gathers of an image: the bytes each file's
// head and each record take, and the category and index of each record.
// The encoder writes every file and record once, one after the other, so
// in a sound image every byte belongs to one of them, and no two records
// stand under one category and index.
struct ImageParts {
    std::vector<std::pair<unsigned long, unsigned long>> spans; // from, to (not included)
    std::vector<std::uint32_t> keys;                             // recordKey of each record
};

// A file's head: the entry count of its body must be that of its table.
bool checkHead(const FileView& f, unsigned long offset, ImageParts& parts, std::string* error)
{
    const unsigned long entries = (f.tableEnd - f.table) / 8;
    if (f.count != entries)
        return damaged(error, "the part at byte " + std::to_string(offset) + " counts " + std::to_string(f.count)
                                  + " entries, its table holds " + std::to_string(entries) + ".");
    parts.spans.emplace_back(offset, f.tableEnd);
    return true;
}

bool checkRecords(const unsigned char* image, unsigned long length, const FileView& f, ImageParts& parts,
                  std::string* error)
{
    for (unsigned long e = f.table; e < f.tableEnd; e += 8) {
        const unsigned long offset = smtbytes::get32(image + e + 4);
        unsigned long size = 0;
        if (!readRecord(image, length, offset, &size))
            return damaged(error, "the record at byte " + std::to_string(offset)
                                      + " is broken or runs past the end of the file.");
        parts.spans.emplace_back(offset, offset + 8 + smtbytes::get32(image + offset + 4));
        parts.keys.push_back(recordKey(f.category, smtbytes::get16(image + e)));
    }
    return true;
}

// Every byte taken once, no record named twice.
bool checkParts(ImageParts& parts, unsigned long length, std::string* error)
{
    std::sort(parts.spans.begin(), parts.spans.end());
    unsigned long taken = 0; // the bytes before this are taken
    for (const auto& [from, to] : parts.spans) {
        if (from < taken)
            return damaged(error, "the part at byte " + std::to_string(from) + " lies over another one.");
        if (from > taken)
            return damaged(error, "the bytes from byte " + std::to_string(taken) + " to byte " + std::to_string(from)
                                      + " belong to no part of it.");
        taken = to;
    }
    if (taken != length)
        return damaged(error, "the bytes from byte " + std::to_string(taken) + " to its end belong to no part of it.");
    std::sort(parts.keys.begin(), parts.keys.end());
    const auto twice = std::adjacent_find(parts.keys.begin(), parts.keys.end());
    if (twice != parts.keys.end())
        return damaged(error, "it holds entry " + std::to_string(static_cast<std::int16_t>(*twice & 0xFFFF))
                                  + " of category " + std::to_string(*twice >> 16) + " twice.");
    return true;
}

} // namespace

unsigned long SmtHeadLength(const void* start, unsigned long length)
{
    const auto* image = static_cast<const unsigned char*>(start);
    if (!image || length < 16 || image[0] != smtbytes::kFileHeader)
        return 0;
    const std::uint32_t bodyLength = smtbytes::get32(image + 4);
    if (bodyLength != 8 && bodyLength != 40)
        return 0;
    const unsigned long tableHeader = 8 + bodyLength;
    if (length < tableHeader + 8 || image[tableHeader] != smtbytes::kEntryTable)
        return 0;
    const std::uint32_t tableLength = smtbytes::get32(image + tableHeader + 4);
    if (tableLength % 8 != 0 || tableLength / 8 > kSmtMaxEntries)
        return 0;
    return tableHeader + 8 + tableLength;
}

bool SmtHeadRoot(const void* start, unsigned long length, unsigned char* category, bool* container)
{
    FileView root;
    std::uint32_t bodyLength = 0;
    if (!start || length < 16 || !readHeader(static_cast<const unsigned char*>(start), root, &bodyLength))
        return false;
    if (category)
        *category = root.category;
    if (container)
        *container = root.container();
    return true;
}

bool SmtHeadCategories(const void* head, unsigned long length, std::vector<unsigned char>* categories)
{
    const auto* image = static_cast<const unsigned char*>(head);
    FileView root;
    if (!categories || !image || !readFile(image, length, 0, root))
        return false;
    categories->clear();
    if (!root.container()) {
        categories->push_back(root.category);
        return true;
    }
    for (unsigned long e = root.table; e < root.tableEnd; e += 8)
        categories->push_back(entryCategory(image + e));
    return true;
}

bool SmtCheckImage(const void* data, unsigned long length, std::string* error)
{
    const auto* image = static_cast<const unsigned char*>(data);
    FileView root;
    if (!image || length == 0) {
        if (error)
            *error = "The file is empty.";
        return false;
    }
    if (!readFile(image, length, 0, root)) {
        if (error)
            *error = "The file is not a console file, or its header is damaged.";
        return false;
    }
    ImageParts parts;
    if (!checkHead(root, 0, parts, error))
        return false;
    if (!root.container())
        return checkRecords(image, length, root, parts, error) && checkParts(parts, length, error);

    for (unsigned long e = root.table; e < root.tableEnd; e += 8) {
        const unsigned long offset = smtbytes::get32(image + e + 4);
        FileView sub;
        if (SmtCategory::isContainer(entryCategory(image + e)) || !readFile(image, length, offset, sub)
            || sub.container())
            return damaged(error, "the part at byte " + std::to_string(offset) + " is not readable.");
        if (sub.category != entryCategory(image + e))
            return damaged(error, "the part at byte " + std::to_string(offset)
                                      + " is not of the category its entry names.");
        if (!checkHead(sub, offset, parts, error) || !checkRecords(image, length, sub, parts, error))
            return false;
    }
    return checkParts(parts, length, error);
}
