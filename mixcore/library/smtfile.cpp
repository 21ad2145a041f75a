/*
 * Builds the console file image as a tree: CSmtFile nodes own their children (data records or
 * sub-files) in order. AddRecord grows the tree and reports how many bytes the image gains, and
 * GetSize totals the bytes needed. Assemble writes each node depth-first into the caller's buffer
 * and returns the offset after it. Every node has an 8-byte record header, and each child also has
 * an 8-byte entry in its parent's table that points at that header. The buffer must hold GetSize()
 * bytes from the starting offset.
 */
#include "mixcore/library/smtfile.h"

#include "mixcore/library/smtcoder.h"
#include "mixcore/library/smtbytes.h"

#include <algorithm>
#include <cstring>

// ---------------------------------------------------------------- record header

unsigned long CSmtRecHdr::Assemble(unsigned char*, unsigned long offset, unsigned long) { return offset; }

// An entry is 8 bytes: the 16-bit id, two zero bytes and the 32-bit offset of the node's header.
// Entry offset 0 is the no-entry mark used for the root.
void CSmtRecHdr::WriteEntry(unsigned char* image, unsigned long entryOffset, unsigned long offset) const
{
    if (entryOffset == 0)
        return; // the root has no entry
    smtbytes::put16(image + entryOffset, m_entryId);
    smtbytes::put16(image + entryOffset + 2, 0);
    smtbytes::put32(image + entryOffset + 4, static_cast<std::uint32_t>(offset));
}

// The header is 8 bytes: type, pad flag, two zero bytes, then the 32-bit length of the body that
// follows it (padded data, or a file's body without its table).
void CSmtRecHdr::WriteHeader(unsigned char* image, unsigned long offset) const
{
    image[offset] = m_type;
    image[offset + 1] = m_pad;
    smtbytes::put16(image + offset + 2, 0);
    smtbytes::put32(image + offset + 4, m_length);
}

// ---------------------------------------------------------------- data record

CSmtMemRec::CSmtMemRec(short index, const void* data, unsigned long length)
{
    m_entryId = static_cast<std::uint16_t>(index);
    m_type = smtbytes::kDataRecord;
    // An odd length gets one zero pad byte, which the header records: length 5 gives pad 1,
    // m_length 6 and six stored bytes.
    m_pad = static_cast<std::uint8_t>(length & 1);
    m_length = static_cast<std::uint32_t>(length + m_pad);
    m_data.assign(m_length, 0); // the pad byte stays zero
    if (length != 0)
        std::memcpy(m_data.data(), data, length);
}

unsigned long CSmtMemRec::Assemble(unsigned char* image, unsigned long offset, unsigned long entryOffset)
{
    WriteEntry(image, entryOffset, offset);
    WriteHeader(image, offset);
    if (!m_data.empty())
        std::memcpy(image + offset + 8, m_data.data(), m_data.size());
    // The next node starts after the header and the padded data; for length 5 that is offset + 14.
    return offset + 8 + m_length;
}

// ---------------------------------------------------------------- file

CSmtFile::CSmtFile(unsigned short number, unsigned char category)
    : m_version(0x0100)
    , m_category(category)
    , m_flags(SmtCategory::isContainer(category) ? 0x80 : 0x00)
    , m_number(number)
    , m_current(category)
{
    // A file's entry in its parent's table carries its category as the id.
    m_entryId = category;
    m_type = smtbytes::kFileHeader;
    // The untitled body is 8 bytes: version, category, flags, child count and number.
    m_length = 8;
}

CSmtFile::CSmtFile(const char* title, unsigned long titleLength, unsigned char category)
    : m_version(0x0200)
    , m_category(category)
    , m_flags(SmtCategory::isContainer(category) ? 0xC0 : 0x40)
    , m_number(0)
    , m_current(category)
    , m_titled(true)
{
    m_entryId = category;
    m_type = smtbytes::kFileHeader;
    // The titled body adds the 32-byte title to those 8 bytes; a shorter title leaves the rest of
    // m_title zero, and a longer one is cut.
    m_length = 40;
    if (title)
        std::memcpy(m_title, title, std::min<unsigned long>(titleLength, sizeof m_title));
}

unsigned long long CSmtFile::GetSize() const
{
    // m_length plus 16 covers the file's own header and its table's header; each child adds its
    // 8-byte entry here plus its own GetSize, which excludes that entry. An untitled leaf with one
    // 5-byte record needs 8 + 16 + 8 + (8 + 6) = 46.
    unsigned long long size = m_length + 16ull + 8ull * m_children.size();
    for (const auto& child : m_children)
        size += child->GetSize();
    return size;
}

unsigned long CSmtFile::Assemble(unsigned char* image, unsigned long offset, unsigned long entryOffset)
{
    WriteEntry(image, entryOffset, offset);
    WriteHeader(image, offset);
    unsigned char* body = image + offset + 8;
    smtbytes::put16(body, m_version);
    body[2] = m_category;
    body[3] = m_flags;
    // The count field is 16-bit; Full refuses children beyond 65535 so the count fits.
    smtbytes::put16(body + 4, static_cast<std::uint16_t>(m_children.size()));
    smtbytes::put16(body + 6, m_number);
    if (m_titled)
        std::memcpy(body + 8, m_title, sizeof m_title);

    // The entry table follows the body directly, as its own record with a length of 8 per child.
    const unsigned long tableHeader = offset + 8 + m_length;
    image[tableHeader] = smtbytes::kEntryTable;
    image[tableHeader + 1] = 0;
    smtbytes::put16(image + tableHeader + 2, 0);
    smtbytes::put32(image + tableHeader + 4, static_cast<std::uint32_t>(8 * m_children.size()));

    const unsigned long table = tableHeader + 8;
    // Children are written back to back after the whole table, each filling its entry at table + 8
    // * i, so table order matches m_children.
    unsigned long next = table + 8 * m_children.size();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        next = m_children[i]->Assemble(image, next, table + 8 * i);
    return next;
}

unsigned long CSmtFile::AddData(short index, const void* data, unsigned long length)
{
    // A refused add and a zero-length record both return 0; AddRecord's grows tells the two apart.
    if (Full())
        return 0;
    m_children.push_back(std::make_unique<CSmtMemRec>(index, data, length));
    return length;
}

unsigned long CSmtFile::AddRecord(unsigned char category, short index, const void* data, unsigned long length,
                                  unsigned long long* grows)
{
    const unsigned long long record = 16ull + length + (length & 1); // entry, header, padded data
    *grows = 0;
    if (!IsContainer()) {
        // A leaf takes records only of its own category, and stores them directly in itself.
        if (category != m_category || Full())
            return 0;
        *grows = record;
        return AddData(index, data, length);
    }

    // Only the most recently opened sub-file is reused: adding categories A, B, A opens three
    // sub-files.
    CSmtFile* last = m_children.empty() ? nullptr : static_cast<CSmtFile*>(m_children.back().get());
    const bool opens = !last || category != m_current;
    // A new sub-file needs room in the container; a record added to the open sub-file needs room
    // in that sub-file.
    if (opens ? Full() : last->Full())
        return 0;
    if (opens) {
        // The sub-file takes the container's number, is untitled, and is itself a container when
        // its category is one.
        m_children.push_back(std::make_unique<CSmtFile>(m_number, category));
        m_current = category;
        last = static_cast<CSmtFile*>(m_children.back().get());
        *grows = record + 32; // the sub-file's headers, body and entry
    } else {
        *grows = record;
    }
    return last->AddData(index, data, length);
}
