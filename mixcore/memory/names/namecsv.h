#pragma once
// Names, patch sources and library titles as CSV text: one label a line
// after a fixed header line, every line ended by CR LF.
//
// Kinds 0-20 each name one set of labels (input, mix, matrix, stereo and DCA
// names, the input and output patch, the titles of every library); kind 21
// asks the size query for the largest kind.
//
// Reading is reading outside input: the whole text is parsed and checked
// first and then applied as a whole, or refused with a message naming the
// line; a refused text changes nothing. A line that the memory itself turns
// away while the text is applied (an exception procedure's refusal) refuses
// the text too: what was stored before it is taken back, and nothing of the
// text stays marked for the editors or the console.

#include <cstdint>
#include <string>

class CElement;

inline constexpr std::uint16_t kNameCSVKinds = 21;

// The length of the text of a kind: 0, or -1 (and 0) above kind 21.
std::int32_t mem_GetCSVFileSize(CElement** elements, std::uint16_t kind, unsigned long* size);

// Writes the text of a kind into a buffer; *size gives the capacity on entry
// and the length written on return. -1 for an unknown kind, -16 (size
// unchanged) when the buffer is smaller than the kind needs. The buffer is
// not terminated by a zero byte.
std::int32_t mem_WriteNameCSV(CElement** elements, std::uint16_t kind, char* buffer, unsigned long* size);

// Reads a text of a kind into the memory: 0, -1 for an unknown kind, -17 when
// the text is refused (nothing changed; the message names the line and why).
std::int32_t mem_ReadNameCSV(CElement** elements, std::uint16_t kind, const char* text, unsigned long length,
                             std::string* message = nullptr);
