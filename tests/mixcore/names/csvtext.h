#pragma once
// A powered-on memory with helpers to write and read name texts.

#include "tests/mixcore/library/librarytest.h"

#include "mixcore/memory/names/namecsv.h"

#include <string>
#include <vector>

namespace csvtest {

inline constexpr std::uint32_t kNameInputChannel = 132;
inline constexpr std::uint32_t kDCAName = 113;
inline constexpr std::uint32_t kNameStereoOutModule = 142;
inline constexpr std::uint32_t kPatchInInput = 125;
inline constexpr std::uint32_t kPatchInGEQSrc = 130;
inline constexpr std::uint32_t kPatchOutOMNIOutSrc = 135;

struct Memory : libtest::Memory {
    CElement** elements() const { return memory->GetElements(); }

    // The text of a kind as the writer gives it (empty when it refuses),
    // written into a buffer of the largest kind's size.
    std::string write(std::uint16_t kind) const
    {
        unsigned long size = 0;
        mem_GetCSVFileSize(elements(), kNameCSVKinds, &size);
        std::string out(size, '\0');
        if (mem_WriteNameCSV(elements(), kind, out.data(), &size) != 0)
            return {};
        out.resize(size);
        return out;
    }
    std::int32_t read(std::uint16_t kind, const std::string& text, std::string* message = nullptr) const
    {
        return mem_ReadNameCSV(elements(), kind, text.data(), text.size(), message);
    }
    void setName(std::uint32_t element, std::uint32_t channel, const char* four) const
    {
        put(element, channel, 0, static_cast<std::int32_t>(mem_PackName(four[0], four[1], four[2], four[3])));
    }
    std::string name(std::uint32_t element, std::uint32_t channel) const
    {
        const auto v = static_cast<std::uint32_t>(get(element, channel, 0));
        return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    }
};

// The lines of a text split at CR LF.
inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    if (start < text.size())
        out.push_back(text.substr(start));
    return out;
}

inline std::string joinLines(const std::vector<std::string>& lines, const char* end = "\r\n")
{
    std::string out;
    for (const std::string& l : lines)
        out += l + end;
    return out;
}

} // namespace csvtest
