#pragma once
// The layouts of the function messages (type 00): one row per function
// name, with the payload after the kind field as the editor sends it and as
// the editor reads it from the console.
//
// Payload field letters:
//   P  a 7-bit pair (number, channel, year, MIDI-message word)
//   B  one byte (0 to 7F)
//   F  a flag byte: written 0 or 1, any non-zero byte reads as set
//   K  an eight-character name (linked library kind)
//   T  a title, 16 bytes      C  a comment, 32 bytes
//   R  a result, five bytes (value coding)
//   W  up to twenty 7-bit pairs, to the end of the message (sent only)

#include <QByteArray>
#include <cstdint>
#include <span>

namespace NS_SyncUtil {

struct TFunctionLayout {
    const char* name;       // eight characters
    int code;               // code of the function-handler table (1 to 26), 0 for none
    std::uint8_t sentClass; // class the editor sends it in (1 or 3), 0: the editor never sends it
    const char* sent;       // payload as the editor sends it (F7 directly after)
    std::uint8_t readClass; // class the console sends it in, 0: the editor does not read it
    const char* read;       // payload fields the editor reads from the console
    bool readExact;         // F7 must stand directly after the read fields (replies, window control)
};

std::span<const TFunctionLayout> functionLayouts();
// The row of a function name (eight bytes); null when there is none.
const TFunctionLayout* findFunctionLayout(const QByteArray& name);
// The function-handler code of a name (1 to 26), 0 when it has none.
int functionCode(const QByteArray& name);

inline constexpr int kMaxMidiWords = 20;
inline constexpr int kTitleWidth = 16;
inline constexpr int kCommentWidth = 32;
inline constexpr int kNameWidth = 8;

} // namespace NS_SyncUtil
