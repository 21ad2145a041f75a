#include "testconsole/consolefunctions.h"

#include "mixcore/link/coding/consolecoding.h"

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

TFunctionMsg replyTo(const TFunctionMsg& request, const char* name)
{
    TFunctionMsg reply;
    reply.name = QByteArray(name);
    reply.kind = request.kind;
    return reply;
}

} // namespace

bool answer(const TMessageView& view, int device, QList<QByteArray>& replies)
{
    TFunctionMsg request;
    if (decodeFunction(view, TSender::Editor, request) != kLinkOk)
        return false;

    if (request.name == "LibStr__") {
        // Number, the console channel it was stored from, result 0.
        TFunctionMsg reply = replyTo(request, "RLibStr_");
        reply.pairs = {request.pairs.at(0), request.pairs.at(1)};
        add(replies, device, reply);
    } else if (request.name == "LibClr__") {
        // The three numbers, result 0.
        TFunctionMsg reply = replyTo(request, "RLibClr_");
        reply.pairs = request.pairs;
        add(replies, device, reply);
    } else if (request.name == "LibPrtc_") {
        TFunctionMsg reply = replyTo(request, "RLibPrtc");
        reply.pairs = {request.pairs.at(0)};
        add(replies, device, reply);
    } else if (request.name == "LibRdMax") {
        TFunctionMsg reply = replyTo(request, "LibRdMax");
        reply.pairs = {static_cast<std::uint16_t>(kSceneUserReadOnlyMax)};
        add(replies, device, reply);
    } else if (request.name == "LibExist") {
        // No entry from the asked one on is in use: flag clear.
        TFunctionMsg reply = replyTo(request, "LibExist");
        reply.bytes = {0};
        reply.pairs = {0, 0, 0};
        add(replies, device, reply);
    }
    // Every other function changes the console's libraries without a reply.
    return true;
}

} // namespace TestConsoleFunctions
