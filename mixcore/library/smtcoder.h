#pragma once
// The console file (".RQ8"): the console's big-endian exchange format for
// library entries and current memory data. The encoder builds a tree of
// files and records and assembles it into one image; the decoder validates
// an image and hands out its records one by one. The coder stores opaque
// byte blocks under a one-byte category and a signed 16-bit index; it knows
// nothing of libraries.
//
// Every offset and length the decoder reads is checked against the image:
// a broken image ends the walk or is refused, never read outside its bounds.
// SmtCheckImage checks a whole image (every file and record) before a
// caller stores anything from it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

// The categories the coder knows (30 of them): containers hold sub-files,
// leaves hold records. A category not in the table is unlisted and counts
// as a leaf.
namespace SmtCategory {
inline constexpr unsigned char kAll = 0;          // the editor's whole data set
inline constexpr unsigned char kSceneFile = 3;    // a scene library file
inline constexpr unsigned char kScene = 16;
inline constexpr unsigned char kPluginSlot1 = 241; // slots 1..4 are 241..244
inline constexpr unsigned char kEndMark = 255;     // ends the table, no category

bool isListed(unsigned category);
bool isContainer(unsigned category);
} // namespace SmtCategory

// The title every file of the editor carries.
inline constexpr const char* kSmtFileTitle = "RX8CV2 [OSX, 2.2.5.20]";
inline constexpr unsigned kSmtTitleSize = 32;
inline constexpr unsigned kSmtMaxEntries = 65535;

class CSmtFile;

class CSmtDataEncoder {
public:
    CSmtDataEncoder();
    ~CSmtDataEncoder();
    CSmtDataEncoder(const CSmtDataEncoder&) = delete;
    CSmtDataEncoder& operator=(const CSmtDataEncoder&) = delete;

    // An untitled root (number handed on to sub-files): 1, or 0 for an
    // unlisted category (the encoder stays empty).
    int Start(unsigned short number, unsigned char category);
    // A titled root: the title is cut to 32 bytes, or padded with zeros.
    int Start(const char* title, unsigned long titleLength, unsigned char category);
    // Adds a copy of the data: the data length when added, 0 when refused
    // (container category, a category a leaf root does not hold, a category
    // and index the image already holds, a file already holding 65535
    // entries, an image that would pass 4 GB). A refused record changes
    // nothing: the encoder assembles no image that SmtCheckImage refuses.
    unsigned long SetData(unsigned char category, short index, const void* data, unsigned long length);
    // How many records SetData refused since Start. A record of length 0
    // answers 0 whether it was added or not: a caller that must write every
    // record it gives asks this before it takes the image.
    unsigned long Refusals() const { return m_refusals; }
    // Assembles the image, owned by the encoder until the next Start; null
    // (length 0) when no root exists.
    const unsigned char* End(unsigned long* length);
    // The length the image will have (0 when no root exists).
    unsigned long long Size() const;
    // Assembles the image into the caller's memory, every byte of it
    // written: its length, or 0 when no root exists or the memory holds
    // fewer than Size() bytes.
    unsigned long End(unsigned char* image, unsigned long long capacity);

private:
    bool Takes(unsigned char category, short index, const void* data, unsigned long length) const;

    std::unique_ptr<CSmtFile> m_root;
    std::vector<unsigned char> m_image;
    unsigned long long m_size = 0;            // the size the image will have
    std::unordered_set<std::uint32_t> m_keys; // the category and index of every record added
    unsigned long m_refusals = 0;
};

class CSmtDataDecoder {
public:
    CSmtDataDecoder();
    ~CSmtDataDecoder();
    CSmtDataDecoder(const CSmtDataDecoder&) = delete;
    CSmtDataDecoder& operator=(const CSmtDataDecoder&) = delete;

    // 1 when the file at the offset is readable, else 0. A titled file's 32
    // title bytes go to the title buffer unterminated; an untitled file
    // leaves it untouched.
    int Start(unsigned short number, char* title, const void* image, unsigned long length, unsigned int offset);
    int Start(unsigned short number, const void* image, unsigned long length, unsigned int offset);
    int Start(char* title, const void* image, unsigned long length, unsigned int offset);
    // A literal number (Start(0, image, ...)) would be as near the title
    // pointer as the number: this takes it as the number.
    int Start(int number, const void* image, unsigned long length, unsigned int offset)
    {
        return Start(static_cast<unsigned short>(number), image, length, offset);
    }
    // The next record: a pointer into the caller's image, the category of
    // its file, its index and its length without the pad byte; null when no
    // record remains or the walk met a broken part.
    const unsigned char* GetData(unsigned short* category, short* index, unsigned long* length);

    // The file's body as read by the last successful Start.
    unsigned short Version() const { return m_version; }
    unsigned char Category() const { return m_category; }
    unsigned char Flags() const { return m_flags; }

private:
    int StartFile(unsigned short number, char* title, const unsigned char* image, unsigned long length,
                  unsigned int offset, bool subFile);
    bool StartChild(unsigned int offset);
    const unsigned char* NextLeafRecord(unsigned short* category, short* index, unsigned long* length);

    const unsigned char* m_image = nullptr;
    unsigned long m_length = 0;
    unsigned long m_cursor = 0;   // the next entry
    unsigned long m_tableEnd = 0; // the end of the entry table
    unsigned short m_number = 0;
    unsigned short m_version = 0;
    unsigned char m_category = 0;
    unsigned char m_flags = 0;
    bool m_started = false;
    std::unique_ptr<CSmtDataDecoder> m_child;
};

// The head of an image: its root file's header, body, title and entry
// table, the image's first bytes. It names the categories of the records
// the image holds, so a reader can tell a file's kind before it reads the
// rest. SmtHeadLength takes the image's first kSmtHeadProbe bytes (or all
// of a shorter image) and answers the length of the head, or 0 when they
// do not begin a console file (or announce an entry table longer than any
// file has). SmtHeadCategories answers, from the head alone, the root's
// category for a leaf file and the categories its entry table names for a
// container; false when the head is not a console file's.
inline constexpr unsigned long kSmtHeadProbe = 56;
unsigned long SmtHeadLength(const void* start, unsigned long length);
// The root's header alone, the image's first 16 bytes: true, with the
// root's category and whether it is a container, when they are a console
// file's; so a file cut inside its head is still told from another file.
bool SmtHeadRoot(const void* start, unsigned long length, unsigned char* category, bool* container);
bool SmtHeadCategories(const void* head, unsigned long length, std::vector<unsigned char>* categories);

// Checks the structure of a whole image: the root and every sub-file
// readable, each with as many entries as its body counts, every entry
// inside the image, every container entry naming a leaf sub-file of its
// category and every leaf entry a data record that lies wholly inside the
// image; every byte of the image in one file's head or one record, and no
// two records under one category and index. Returns true, or false with a
// message for the user.
bool SmtCheckImage(const void* image, unsigned long length, std::string* error);
