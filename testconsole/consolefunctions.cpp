#include "testconsole/consolefunctions.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/memory/mixermemory.h"
#include "testconsole/consolelibraries.h"

using namespace NS_SyncUtil;

namespace TestConsoleFunctions {
namespace {

// The console's reply in the layout the editor reads.
void add(QList<QByteArray>& replies, int device, TFunctionMsg reply)
{
    QByteArray bytes;
    if (encodeFunction(bytes, device, TSender::Console, reply) == kLinkOk)
        replies.append(bytes);
}

TFunctionMsg replyTo(const TFunctionMsg& request, const char* name, std::int32_t result = 0)
{
    TFunctionMsg reply;
    reply.name = QByteArray(name);
    reply.kind = request.kind;
    reply.result = result;
    return reply;
}

} // namespace

bool answer(const TMessageView& view, int device, CMixerMemory& memory, CPlugin* cards, QList<QByteArray>& replies)
{
    TFunctionMsg request;
    if (decodeFunction(view, TSender::Editor, request) != kLinkOk)
        return false;

    std::int32_t result = 0;
    TestConsoleLibraries::apply(request, memory, cards, result);
    if (request.name == "LibStr__") {
        // Number, the console channel it was stored from, result.
        TFunctionMsg reply = replyTo(request, "RLibStr_", result);
        reply.pairs = {request.pairs.at(0), request.pairs.at(1)};
        add(replies, device, reply);
    } else if (request.name == "LibClr__") {
        // The three numbers, result.
        TFunctionMsg reply = replyTo(request, "RLibClr_", result);
        reply.pairs = request.pairs;
        add(replies, device, reply);
    } else if (request.name == "LibPrtc_") {
        TFunctionMsg reply = replyTo(request, "RLibPrtc", result);
        reply.pairs = {request.pairs.at(0)};
        add(replies, device, reply);
    } else if (request.name == "LibRdMax") {
        const CLibraryBase* scenes = memory.GetLibrary(LibKind::kScene);
        TFunctionMsg reply = replyTo(request, "LibRdMax");
        reply.pairs = {static_cast<std::uint16_t>(scenes ? scenes->GetUserReadOnlyMax() : 0)};
        add(replies, device, reply);
    } else if (request.name == "LibExist") {
        // Whether an entry from the asked one on holds data, with the first
        // that does and the last of the run of used entries it begins.
        CLibraryBase* library = TestConsoleLibraries::usageLibraryOf(request.kind, memory);
        const auto inUse = [&](std::uint32_t n) {
            return n > library->GetReadOnlyMax() && library->HasValidData(static_cast<std::uint16_t>(n), false);
        };
        std::uint16_t first = 0;
        std::uint16_t last = 0;
        bool used = false;
        for (std::uint32_t n = request.pairs.empty() ? 0 : request.pairs[0];
             library && n <= library->GetLibNumMax(); ++n) {
            if (!inUse(n)) {
                if (used)
                    break;
                continue;
            }
            first = used ? first : static_cast<std::uint16_t>(n);
            last = static_cast<std::uint16_t>(n);
            used = true;
        }
        TFunctionMsg reply = replyTo(request, "LibExist");
        reply.bytes = {static_cast<std::uint8_t>(used ? 1 : 0)};
        reply.pairs = {0, first, last};
        add(replies, device, reply);
    }
    // Every other function changes the console's libraries without a reply.
    return true;
}

} // namespace TestConsoleFunctions
