/*
 * Encodes and decodes function messages by walking the field-letter string of the function's
 * layout row. layoutFor picks the sent or the read direction from the sender. encodeFunction uses
 * up msg.pairs, msg.bytes, msg.text and msg.result in layout order through TByteWriter.
 * decodeFunction first splits the name, kind and payload with decodeFunctionHead, then reads the
 * same letters back into a fresh TFunctionMsg through TByteReader. A name without a row gives an
 * empty TDirectionLayout whose null fields pointer leads to refusal.
 */
#include "mixcore/link/coding/functioncoding.h"

#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/coding/msgio.h"

#include <algorithm>
#include <cstring>

namespace NS_SyncUtil {
namespace {

struct TDirectionLayout {
    std::uint8_t msgClass = 0;
    const char* fields = nullptr;
    bool exact = true;
};

TDirectionLayout layoutFor(const TFunctionLayout& row, TSender sender)
{
    // Messages the editor sends always end directly after their fields.
    if (sender == TSender::Editor)
        return {row.sentClass, row.sent, true};
    return {row.readClass, row.read, row.readExact};
}

int widthOf(char field)
{
    switch (field) {
    case 'K': return kNameWidth;
    case 'T': return kTitleWidth;
    case 'C': return kCommentWidth;
    default: return 0;
    }
}

// Exactly eight bytes, each below 80.
bool isName8(const QByteArray& a)
{
    if (a.size() != kNameWidth)
        return false;
    for (char c : a)
        if (static_cast<std::uint8_t>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

std::int32_t decodeFunctionHead(const TMessageView& view, TFunctionHead& out)
{
    if (view.msgClass != kClassSend && view.msgClass != kClassRequest)
        return kLinkWrongClass;
    if (view.type != kTypeFunction)
        return kLinkWrongType;
    // At least the name and kind, 16 bytes; the payload may be empty.
    if (view.body.size() < 2 * kNameWidth)
        return kLinkBadLength;
    out.name = toByteArray(view.body.first(kNameWidth));
    out.kind = toByteArray(view.body.subspan(kNameWidth, kNameWidth));
    // A view into view.body, valid only while those message bytes live.
    out.payload = view.body.subspan(2 * kNameWidth);
    return kLinkOk;
}

std::int32_t encodeFunction(QByteArray& out, int device, TSender sender, const TFunctionMsg& msg)
{
    const TFunctionLayout* row = findFunctionLayout(msg.name);
    const TDirectionLayout layout = row ? layoutFor(*row, sender) : TDirectionLayout{};
    // A missing row, or a direction whose fields are null, refuses before anything is written.
    if (!layout.fields || !isName8(msg.kind)) {
        out.clear();
        return kLinkRefused;
    }
    TByteWriter w(out);
    w.head(layout.msgClass, device, kTypeFunction);
    w.name8(msg.name);
    w.name8(msg.kind);
    std::size_t pair = 0, byte = 0;
    bool textUsed = false, resultUsed = false;
    // The pair and byte counters advance separately. For "PFW" with pairs {5, 1, 2} and bytes {1}:
    // P writes 5, F writes flag 1, W writes 1 and 2.
    for (const char* f = layout.fields; *f; ++f) {
        switch (*f) {
        case 'P':
            if (pair < msg.pairs.size())
                w.pair(msg.pairs[pair++]);
            else
                w.refuse();
            break;
        case 'W': {
            // W takes every pair still left and refuses more than twenty.
            const std::size_t words = msg.pairs.size() - std::min(pair, msg.pairs.size());
            if (words > kMaxMidiWords)
                w.refuse();
            while (pair < msg.pairs.size())
                w.pair(msg.pairs[pair++]);
            break;
        }
        case 'B':
            if (byte < msg.bytes.size())
                w.byte(msg.bytes[byte++]);
            else
                w.refuse();
            break;
        case 'F':
            if (byte < msg.bytes.size())
                w.flag(msg.bytes[byte++]);
            else
                w.refuse();
            break;
        case 'K':
            if (!isName8(msg.text))
                w.refuse();
            w.name8(msg.text);
            textUsed = true;
            break;
        case 'T':
        case 'C':
            w.text(msg.text, widthOf(*f));
            textUsed = true;
            break;
        case 'R':
            w.value(msg.result);
            resultUsed = true;
            break;
        }
    }
    // Every supplied value must be used up. With "PF", two pairs leave pair at 1, not 2, and the
    // message is refused; so does a text or non-zero result that has no field.
    if (pair != msg.pairs.size() || byte != msg.bytes.size() || (!textUsed && !msg.text.isEmpty())
        || (!resultUsed && msg.result != 0))
        w.refuse();
    w.end();
    return w.finish();
}

std::int32_t decodeFunction(const TMessageView& view, TSender sender, TFunctionMsg& out)
{
    TFunctionHead head;
    if (const std::int32_t rc = decodeFunctionHead(view, head); rc != kLinkOk)
        return rc;
    const TFunctionLayout* row = findFunctionLayout(head.name);
    const TDirectionLayout layout = row ? layoutFor(*row, sender) : TDirectionLayout{};
    if (!layout.fields)
        return kLinkUnknownFunction;
    // The class must match the chosen direction's class.
    if (view.msgClass != layout.msgClass)
        return kLinkWrongClass;

    TFunctionMsg m;
    m.name = head.name;
    m.kind = head.kind;
    TByteReader r(head.payload);
    for (const char* f = layout.fields; *f; ++f) {
        bool ok = true;
        switch (*f) {
        case 'P': {
            std::uint16_t v = 0;
            ok = r.pair(v);
            m.pairs.push_back(v);
            break;
        }
        case 'W':
            // Every pair to the end (the editor sends at most twenty).
            if (r.remaining() % 2 != 0 || r.remaining() / 2 > kMaxMidiWords)
                return kLinkBadLength;
            while (!r.atEnd()) {
                std::uint16_t v = 0;
                r.pair(v);
                m.pairs.push_back(v);
            }
            break;
        case 'B': {
            std::uint8_t b = 0;
            ok = r.byte(b);
            m.bytes.push_back(b);
            break;
        }
        case 'F': {
            std::uint8_t b = 0;
            ok = r.flag(b);
            m.bytes.push_back(b);
            break;
        }
        case 'K':
        case 'T':
        case 'C':
            // K, T and C are all read raw into m.text at their width.
            ok = r.bytes(static_cast<std::size_t>(widthOf(*f)), m.text);
            break;
        case 'R':
            ok = r.value(m.result);
            break;
        }
        if (!ok)
            return kLinkBadLength;
    }
    if (layout.exact && !r.atEnd())
        return kLinkBadLength;
    // out is changed only on success.
    out = std::move(m);
    return kLinkOk;
}

} // namespace NS_SyncUtil
