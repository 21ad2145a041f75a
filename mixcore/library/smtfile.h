#pragma once
// The build side of the console file: a tree of files and data records that
// the encoder sizes and assembles into one image. A file owns its children
// in order; destroying the root frees the whole tree.

#include <cstdint>
#include <memory>
#include <vector>

// The base of every node: the node's entry in its parent's table and its
// own record header.
class CSmtRecHdr {
public:
    virtual ~CSmtRecHdr() = default;
    // The bytes the node takes in the image.
    virtual unsigned long long GetSize() const { return 8; }
    // Writes the node at the offset (and its entry at the entry offset, when
    // not 0) and returns the offset after it.
    virtual unsigned long Assemble(unsigned char* image, unsigned long offset, unsigned long entryOffset);

protected:
    void WriteEntry(unsigned char* image, unsigned long entryOffset, unsigned long offset) const;
    void WriteHeader(unsigned char* image, unsigned long offset) const;

    std::uint16_t m_entryId = 0;
    std::uint8_t m_type = 0;
    std::uint8_t m_pad = 0;
    std::uint32_t m_length = 0;
};

// One data record: type 3, the data padded to an even length.
class CSmtMemRec : public CSmtRecHdr {
public:
    CSmtMemRec(short index, const void* data, unsigned long length);
    unsigned long long GetSize() const override { return 8ull + m_length; }
    unsigned long Assemble(unsigned char* image, unsigned long offset, unsigned long entryOffset) override;

private:
    std::vector<unsigned char> m_data; // the padded copy
};

// One file or sub-file: its body, title and children.
class CSmtFile : public CSmtRecHdr {
public:
    // Untitled: version 0x0100, the caller's number.
    CSmtFile(unsigned short number, unsigned char category);
    // Titled: version 0x0200, number 0, the title cut or padded to 32 bytes.
    CSmtFile(const char* title, unsigned long titleLength, unsigned char category);

    unsigned long long GetSize() const override;
    unsigned long Assemble(unsigned char* image, unsigned long offset, unsigned long entryOffset) override;

    // Adds a record under the category: a container opens a sub-file when
    // the category differs from the one most recently opened; a leaf takes
    // only its own category. The data length, or 0 when refused. The
    // second out-value tells how many bytes the image grows by: 0 when
    // refused, so that it tells a record of length 0 added from one refused.
    unsigned long AddRecord(unsigned char category, short index, const void* data, unsigned long length,
                            unsigned long long* grows);
    // Appends a data record to this file.
    unsigned long AddData(short index, const void* data, unsigned long length);

    bool IsContainer() const { return (m_flags & 0x80) != 0; }
    unsigned char Category() const { return m_category; }

private:
    bool Full() const { return m_children.size() >= 65535; }

    std::uint16_t m_version = 0;
    std::uint8_t m_category = 0;
    std::uint8_t m_flags = 0;
    std::uint16_t m_number = 0;
    std::uint8_t m_current = 0; // the category of the sub-file most recently opened
    bool m_titled = false;
    unsigned char m_title[32] = {};
    std::vector<std::unique_ptr<CSmtRecHdr>> m_children;
};
