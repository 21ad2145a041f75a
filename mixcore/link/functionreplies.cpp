/*
 * Matches replies from the console against what one waiting handler expects, and ends that
 * handler's wait through msgReceived. Byte-level handlers decode the offered bytes with readReply,
 * then compare the reply name, kind name, leading pair and field counts. Parameter handlers
 * compare an element, parameter and channel address instead. TParmQueryChain keeps an index into a
 * query list owned by its caller: run sends the request at that index and waits. Each matching
 * reply moves the index on and sends the next request from the thread that delivered the reply.
 * The library handlers share TLibReplyHandler's match and differ only in the reply name they pass
 * to it.
 */
#include "mixcore/link/functionreplies.h"

#include "mixcore/link/coding/consolecoding.h"
#include "mixcore/link/corvoimemapi.h"

using namespace NS_SyncUtil;

namespace {

// Reads a function message sent by the console from the bytes a handler is
// offered (type byte, body, F7). False for anything that is not a whole
// function message of a known layout.
bool readReply(const unsigned char* bytes, int length, TFunctionMsg& out)
{
    // At least the type byte and F7 must be present. For length 2 the body is empty, and
    // decodeFunction decides whether that layout is known.
    if (!bytes || length < 2 || bytes[0] != kTypeFunction || bytes[length - 1] != kSysExEnd)
        return false;
    TMessageView view;
    // The view is labelled as a send-class function message, and TSender::Console is passed, so
    // the bytes are decoded as the console's side of the exchange.
    view.msgClass = kClassSend;
    view.type = kTypeFunction;
    view.body = std::span<const std::uint8_t>(bytes + 1, static_cast<std::size_t>(length - 2));
    return decodeFunction(view, TSender::Console, out) == kLinkOk;
}

} // namespace

TParmResponseHandler::TParmResponseHandler(IMemAPI& api, short element, short parameter, short channel)
    : TResponseHandler(api)
    , m_element(element)
    , m_parameter(parameter)
    , m_channel(channel)
{
}

void TParmResponseHandler::match(short element, short parameter, short channel)
{
    // All three must match, so a change on another channel of the same element and parameter does
    // not end the wait.
    if (element == m_element && parameter == m_parameter && channel == m_channel)
        msgReceived(0);
}

TParmQueryChain::TParmQueryChain(CorvoIMemAPI& api, const std::vector<Query>& queries, std::size_t first,
                                 Hooks hooks)
    : TResponseHandler(api)
    , m_link(api)
    , m_queries(queries)
    , m_current(first)
    , m_hooks(std::move(hooks))
    , m_send(api.sendNow())
{
}

long TParmQueryChain::run(int limitMs)
{
    // A chain whose first index is already past the end sends nothing and reports 0.
    if (m_current >= m_queries.size())
        return 0;
    const Query& query = m_queries[m_current];
    // The hook runs before wait writes the request, on the calling thread.
    if (m_hooks.sent)
        m_hooks.sent(m_current);
    return wait(query.request.constData(), int(query.request.size()), limitMs);
}

void TParmQueryChain::match(short element, short parameter, short channel)
{
    // Any reply that arrives after the last query was answered is ignored.
    if (m_current >= m_queries.size())
        return;
    const Query& awaited = m_queries[m_current];
    if (element != awaited.element || parameter != awaited.parameter || channel != awaited.channel)
        return;
    // The lambda's value ends the run: 0 after the last query, a stop or a pause, and kNoReply
    // after a failed send. A nullopt means the next request went out and the wait goes on.
    continueWith([this]() -> std::optional<long> {
        // The index advances before the checks, so next() already points past the answered query.
        // For example, with 3 queries a reply to index 2 sets it to 3 and ends with 0.
        ++m_current;
        if (m_current >= m_queries.size() || (m_hooks.stop && m_hooks.stop()))
            return 0;
        const Query& query = m_queries[m_current];
        bool paused = false;
        if (m_link.writeMIDIUnlessPaused(query.request.constData(), int(query.request.size()), paused, m_send)
            != kOk)
            return kNoReply;
        // The paused request was not written, and m_current still names it, so a new run starts
        // with it.
        if (paused)
            return 0; // the waiting thread goes on from here
        if (m_hooks.sent)
            m_hooks.sent(m_current);
        return std::nullopt;
    });
}

TLibReplyHandler::TLibReplyHandler(IMemAPI& api, const QByteArray& replyName, const QByteArray& kindName,
                                   std::uint16_t number)
    : TResponseHandler(api)
    , m_replyName(replyName)
    , m_kindName(kindName)
    , m_number(number)
{
}

void TLibReplyHandler::match(const unsigned char* bytes, int length)
{
    TFunctionMsg reply;
    // The first pair carries the entry number. An empty pair list is rejected before front() is
    // read.
    if (!readReply(bytes, length, reply) || reply.name != m_replyName || reply.kind != m_kindName
        || reply.pairs.empty() || reply.pairs.front() != m_number)
        return;
    msgReceived(reply.result);
}

TLibAttributeResponseHandler::TLibAttributeResponseHandler(IMemAPI& api, const QByteArray& kindName,
                                                           std::uint16_t number)
    : TLibReplyHandler(api, QByteArrayLiteral("RLibPrtc"), kindName, number)
{
}

TLibEditResponseHandler::TLibEditResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t number)
    : TLibReplyHandler(api, QByteArrayLiteral("RLibClr_"), kindName, number)
{
}

TLibEditResponseHandler::TLibEditResponseHandler(IMemAPI& api, const QByteArray& replyName,
                                                 const QByteArray& kindName, std::uint16_t number)
    : TLibReplyHandler(api, replyName, kindName, number)
{
}

TLibStoreRecallResponseHandler::TLibStoreRecallResponseHandler(IMemAPI& api, const QByteArray& kindName,
                                                               std::uint16_t number)
    : TLibEditResponseHandler(api, QByteArrayLiteral("RLibStr_"), kindName, number)
{
}

TLibReadOnlyMaxResponseHandler::TLibReadOnlyMaxResponseHandler(IMemAPI& api, const QByteArray& kindName)
    : TResponseHandler(api)
    , m_kindName(kindName)
{
}

void TLibReadOnlyMaxResponseHandler::match(const unsigned char* bytes, int length)
{
    TFunctionMsg reply;
    if (readReply(bytes, length, reply) && reply.name == "LibRdMax" && reply.kind == m_kindName)
        msgReceived(0);
}

TLibExistsResponseHandler::TLibExistsResponseHandler(IMemAPI& api, const QByteArray& kindName, bool* flag,
                                                     int* firstUsed, int* lastUsed)
    : TResponseHandler(api)
    , m_kindName(kindName)
    , m_flag(flag)
    , m_firstUsed(firstUsed)
    , m_lastUsed(lastUsed)
{
}

void TLibExistsResponseHandler::match(const unsigned char* bytes, int length)
{
    TFunctionMsg reply;
    // Flag, a pair that is not read, first used, last used.
    if (!readReply(bytes, length, reply) || reply.name != "LibExist" || reply.kind != m_kindName
        || reply.bytes.size() != 1 || reply.pairs.size() != 3)
        return;
    // The outputs are written only through the lambda handed to msgReceived, and null pointers are
    // skipped. Pair 0 is left unread.
    msgReceived(0, [&] {
        if (m_flag)
            *m_flag = reply.bytes[0] != 0;
        if (m_firstUsed)
            *m_firstUsed = reply.pairs[1];
        if (m_lastUsed)
            *m_lastUsed = reply.pairs[2];
    });
}

TBulkResponseHandler::TBulkResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t index,
                                           std::uint8_t block, std::uint8_t lastBlock)
    : TResponseHandler(api)
    , m_kindName(kindName)
    , m_index(index)
    , m_block(block)
    , m_lastBlock(lastBlock)
{
}

void TBulkResponseHandler::match(const unsigned char* bytes, int length)
{
    TFunctionMsg reply;
    if (!readReply(bytes, length, reply) || reply.kind != m_kindName || reply.pairs.empty()
        || reply.pairs.front() != m_index)
        return;
    // For the final block only RBulkRcv ends the wait, with the console's result; an RBulkPkt is
    // ignored.
    if (m_block == m_lastBlock) {
        if (reply.name == "RBulkRcv")
            msgReceived(reply.result);
        return;
    }
    // Block number, then last block number: the other order than the block's.
    if (reply.name == "RBulkPkt" && reply.bytes.size() == 2 && reply.bytes[0] == m_block
        && reply.bytes[1] == m_lastBlock)
        msgReceived(0);
}
