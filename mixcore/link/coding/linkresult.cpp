/*
 * Maps each result code of the console message coding to a short English text for traces and test
 * output. The texts are string literals, so the pointer stays valid and the caller must not free
 * it. Any code without its own case, success or refusal, reads as "unknown result".
 */
#include "mixcore/link/coding/linkresult.h"

namespace NS_SyncUtil {

const char* linkResultText(std::int32_t code)
{
    switch (code) {
    case kLinkOk: return "ok";
    case kLinkNothingToSend: return "nothing to send";
    case kLinkMalformedBulk: return "malformed bulk block";
    case kLinkBadChecksum: return "bad bulk checksum";
    case kLinkRefused: return "argument refused";
    case kLinkNotSysEx: return "not a system-exclusive message";
    case kLinkBadDataByte: return "status byte inside the message";
    case kLinkForeign: return "not a message of this console model";
    case kLinkOtherDevice: return "message for another device number";
    case kLinkWrongClass: return "wrong message class";
    case kLinkWrongType: return "wrong message type";
    case kLinkBadLength: return "end byte not where the layout ends";
    case kLinkBadField: return "field out of range";
    case kLinkUnknownFunction: return "unknown function name";
    default: return "unknown result";
    }
}

} // namespace NS_SyncUtil
