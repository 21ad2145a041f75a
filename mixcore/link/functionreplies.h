#pragma once
// The reply handlers of the console's function messages: each recognises one
// reply of the console and ends its wait with the reply's result. A reply is
// recognised only when it is whole: type 00, its name, the request's kind
// name, the request's number, and F7 directly after the reply's last field.

#include "mixcore/link/consolesend.h"
#include "parambind/tresponsehandler.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CorvoIMemAPI;

// A parameter change of one address (the total recall's parameter queries).
class TParmResponseHandler : public TResponseHandler {
    Q_OBJECT
public:
    TParmResponseHandler(IMemAPI& api, short element, short parameter, short channel);
    void match(short element, short parameter, short channel) override;
    using TResponseHandler::match;

private:
    short m_element;
    short m_parameter;
    short m_channel;
};

// Parameter requests sent one after the other, each once the reply of the
// one before has arrived, under one handler: the thread that delivers a
// reply sends the next request at once, so a run of requests costs the
// waiting thread no wake per reply. When the send pacing wants its pause
// before a request, the run ends there; the waiting thread goes on with a
// new chain from that request, and its send takes the pause.
class TParmQueryChain : public TResponseHandler {
    Q_OBJECT
public:
    struct Query {
        short element = 0;
        short parameter = 0;
        short channel = 0;
        QByteArray request; // the whole message
    };
    struct Hooks {
        // Whether the run is to end before the next request (any thread).
        std::function<bool()> stop;
        // A request has been sent (its index; on the thread that sent it).
        std::function<void(std::size_t)> sent;
    };

    // queries must outlive the chain; the run starts at first.
    TParmQueryChain(CorvoIMemAPI& api, const std::vector<Query>& queries, std::size_t first, Hooks hooks);

    // Sends the first request and waits; each reply sends the next request.
    // 0 when the run ended after a reply (the last query's, or before a
    // pause or a stop); kNoReply when a reply did not come within limitMs
    // of its request, or a send failed; the abort code when the wait was
    // aborted.
    long run(int limitMs);
    // The first query whose reply has not arrived: where a following run starts.
    std::size_t next() const { return m_current; }

    void match(short element, short parameter, short channel) override;
    using TResponseHandler::match;

private:
    CorvoIMemAPI& m_link;
    const std::vector<Query>& m_queries;
    // The query whose reply is awaited; changed only under the API lock,
    // by the thread that offers the replies.
    std::size_t m_current;
    Hooks m_hooks;
    // What its requests are, as the port's gate checks them: what the
    // constructing thread writes (a request made then outside any scope),
    // also for those sent from the thread that delivers the replies.
    TConsoleSend m_send;
};

// Base of the replies that carry a kind name and an entry number.
class TLibReplyHandler : public TResponseHandler {
    Q_OBJECT
public:
    // The reply name and kind name are eight characters each.
    TLibReplyHandler(IMemAPI& api, const QByteArray& replyName, const QByteArray& kindName, std::uint16_t number);
    void match(const unsigned char* bytes, int length) override;
    using TResponseHandler::match;

protected:
    QByteArray m_replyName;
    QByteArray m_kindName;
    std::uint16_t m_number;
};

// "RLibPrtc" with its kind and number.
class TLibAttributeResponseHandler : public TLibReplyHandler {
    Q_OBJECT
public:
    TLibAttributeResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t number);
};

// "RLibClr_" with its kind and first number.
class TLibEditResponseHandler : public TLibReplyHandler {
    Q_OBJECT
public:
    TLibEditResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t number);

protected:
    TLibEditResponseHandler(IMemAPI& api, const QByteArray& replyName, const QByteArray& kindName,
                            std::uint16_t number);
};

// "RLibStr_" with its kind and number.
class TLibStoreRecallResponseHandler : public TLibEditResponseHandler {
    Q_OBJECT
public:
    TLibStoreRecallResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t number);
};

// The console's "LibRdMax" with its kind; result 0.
class TLibReadOnlyMaxResponseHandler : public TResponseHandler {
    Q_OBJECT
public:
    TLibReadOnlyMaxResponseHandler(IMemAPI& api, const QByteArray& kindName);
    void match(const unsigned char* bytes, int length) override;
    using TResponseHandler::match;

private:
    QByteArray m_kindName;
};

// The console's "LibExist" with its kind: stores the flag and the first and
// last used entry numbers where its creator says; result 0.
class TLibExistsResponseHandler : public TResponseHandler {
    Q_OBJECT
public:
    TLibExistsResponseHandler(IMemAPI& api, const QByteArray& kindName, bool* flag, int* firstUsed, int* lastUsed);
    void match(const unsigned char* bytes, int length) override;
    using TResponseHandler::match;

private:
    QByteArray m_kindName;
    bool* m_flag;
    int* m_firstUsed;
    int* m_lastUsed;
};

// The acknowledgement of one sent bulk block: "RBulkPkt" with the same
// index, block number and last block number for every block but the last
// (result 0), "RBulkRcv" with the index for the last (the console's result).
class TBulkResponseHandler : public TResponseHandler {
    Q_OBJECT
public:
    TBulkResponseHandler(IMemAPI& api, const QByteArray& kindName, std::uint16_t index, std::uint8_t block,
                         std::uint8_t lastBlock);
    void match(const unsigned char* bytes, int length) override;
    using TResponseHandler::match;

private:
    QByteArray m_kindName;
    std::uint16_t m_index;
    std::uint8_t m_block;
    std::uint8_t m_lastBlock;
};
