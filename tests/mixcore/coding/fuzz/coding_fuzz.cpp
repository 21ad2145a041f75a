// Fuzz target for the console message readers. Every input is one message
// (with or without its leading F0). Each reader that accepts it must yield a
// record that builds again and reads back to the same record.
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/coding/msgio.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace NS_SyncUtil;

namespace {

// A memory shape with all the channel-count cases: few channels, more than
// 126, the extra-channel element and elements without channels.
class TFuzzCounts : public IElementCounts {
public:
    int numElements() const override { return 402; }
    // Element 287 has 43 parameters, every multiple of three has one and the rest have 16, so the
    // readers meet single-parameter elements, wide ones and one outsized element.
    int numParams(int e) const override { return e == 287 ? 43 : e % 3 == 0 ? 1 : 16; }
    // The checks run in order, so the extra-channel element wins first and the every-fifty rule
    // beats the bands. Element 57 has no channels though it is below 100, 250 has 1, 320 has 200
    // and 360 has 400, both above 126.
    int numChannels(int e) const override
    {
        if (e == kExtraChannelsElement)
            return 10;
        if (e % 50 == 7)
            return 0;
        return e < 100 ? 64 : e < 200 ? 8 : e < 300 ? 1 : e < 350 ? 200 : 400;
    }
};

// Aborting rather than returning lets the fuzzing engine record the input whose round trip broke.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "coding fuzz: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what)
{
    if (!ok)
        fail(what);
}

// Builds again with encode, reads back with decode, and compares.
template <typename T, typename Encode, typename Decode>
void roundTrip(const T& first, const char* what, Encode encode, Decode decode)
{
    // The record is built anew, framed again with parseMessage accepting any device, read back
    // into a value-initialised record and compared with operator==. Any failed step stops the run
    // with the given label.
    QByteArray again;
    check(encode(again, first) == kLinkOk, what);
    TMessageView v;
    check(parseMessage(again, kAnyDevice, v) == kLinkOk, what);
    T second{};
    check(decode(v, second) == kLinkOk, what);
    check(second == first, what);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    TMessageView view;
    // Input that does not start with F0, and empty input, is read as a message whose F0 was
    // already taken; input that starts with F0 is read whole.
    const bool afterF0 = size == 0 || data[0] != kSysExStart;
    // Bytes that fail the frame check end the run quietly, so only frames that pass reach the
    // readers.
    if (parseMessage(bytes, afterF0, kAnyDevice, view) != kLinkOk)
        return 0;
    // The device taken from the frame is reused for every rebuild, so each round trip keeps the
    // same device number.
    const int dev = view.device;
    if (dev > 7)
        return 0; // the builders only know devices 0 to 7
    // Built once and shared by every run, since the counts never change.
    static const TFuzzCounts counts;

    // Parameter changes and function messages are read once per sender because their layouts
    // depend on direction. The same bytes may be accepted for one sender, for both or for neither.
    for (TSender sender : {TSender::Console, TSender::Editor}) {
        TParamChange pc;
        if (decodeParamChange(view, counts, sender, pc) == kLinkOk)
            roundTrip(pc, "parameter change",
                      [&](QByteArray& o, const TParamChange& m) { return encodeParamChange(o, dev, m); },
                      [&](const TMessageView& v, TParamChange& m) { return decodeParamChange(v, counts, sender, m); });
        TFunctionMsg fm;
        if (decodeFunction(view, sender, fm) == kLinkOk)
            roundTrip(fm, "function message",
                      [&](QByteArray& o, const TFunctionMsg& m) { return encodeFunction(o, dev, sender, m); },
                      [&](const TMessageView& v, TFunctionMsg& m) { return decodeFunction(v, sender, m); });
    }
    TParamRequest pr;
    if (decodeParamRequest(view, counts, pr) == kLinkOk)
        roundTrip(pr, "parameter request",
                  [&](QByteArray& o, const TParamRequest& m) { return encodeParamRequest(o, dev, m); },
                  [&](const TMessageView& v, TParamRequest& m) { return decodeParamRequest(v, counts, m); });
    TFunctionHead head;
    // A function head has no builder, so only its shape is checked: an accepted head must carry an
    // eight-byte name and an eight-byte kind.
    if (decodeFunctionHead(view, head) == kLinkOk)
        check(head.name.size() == 8 && head.kind.size() == 8, "function head");

    TBulkBlock bb;
    if (decodeBulkBlock(view, bb) == kLinkOk) {
        roundTrip(bb, "bulk block",
                  [&](QByteArray& o, const TBulkBlock& m) { return encodeBulkBlockPacked(o, dev, m); }, decodeBulkBlock);
        // Beyond the round trip, unpacking must give exactly unpackedLength of the packed size.
        const QByteArray unpacked = unpackBulkData(bb.packed);
        check(unpacked.size() == unpackedLength(static_cast<int>(bb.packed.size())), "bulk unpack length");
    }
    TBulkRequest br;
    if (decodeBulkRequest(view, br) == kLinkOk)
        roundTrip(br, "bulk request",
                  [&](QByteArray& o, const TBulkRequest& m) { return encodeBulkRequest(o, dev, m.letter, m.index); },
                  decodeBulkRequest);

    TMeterSelector sel{};
    if (decodeMeterRequest(view, sel) == kLinkOk)
        roundTrip(sel, "meter request",
                  [&](QByteArray& o, const TMeterSelector& m) { return encodeMeterRequest(o, dev, m); },
                  decodeMeterRequest);
    TMeterData md;
    if (decodeMeterData(view, md) == kLinkOk)
        roundTrip(md, "meter data", [&](QByteArray& o, const TMeterData& m) { return encodeMeterData(o, dev, m); },
                  decodeMeterData);

    // A time-code request carries only a start-or-stop flag, so a bool serves as its record.
    bool start = false;
    if (decodeTimeCodeRequest(view, start) == kLinkOk)
        roundTrip(start, "time-code request",
                  [&](QByteArray& o, const bool& m) { return encodeTimeCodeRequest(o, dev, m); },
                  decodeTimeCodeRequest);
    TTimeCode tc;
    if (decodeTimeCode(view, tc) == kLinkOk)
        roundTrip(tc, "time code", [&](QByteArray& o, const TTimeCode& m) { return encodeTimeCode(o, dev, m); },
                  decodeTimeCode);

    // Warning requests carry no fields, so the only check is that one can be built again for the
    // same device.
    if (decodeWarningRequest(view) == kLinkOk) {
        QByteArray again;
        check(encodeWarningRequest(again, dev) == kLinkOk, "warning request");
    }
    TConsoleWarning w;
    if (decodeWarning(view, w) == kLinkOk)
        roundTrip(w, "warning", [&](QByteArray& o, const TConsoleWarning& m) { return encodeWarning(o, dev, m); },
                  decodeWarning);

    int unit = 0;
    if (decodeVersionRequest(view, unit) == kLinkOk)
        roundTrip(unit, "version request",
                  [&](QByteArray& o, const int& m) { return encodeVersionRequest(o, dev, m); }, decodeVersionRequest);
    TSoftwareVersion sv;
    if (decodeVersion(view, sv) == kLinkOk)
        roundTrip(sv, "software version",
                  [&](QByteArray& o, const TSoftwareVersion& m) { return encodeVersion(o, dev, m); }, decodeVersion);

    // A sign of life has no fields either, so only building it again is checked.
    if (isSignOfLife(view)) {
        QByteArray again;
        check(encodeSignOfLife(again, dev) == kLinkOk, "sign of life");
    }
    return 0;
}
