#pragma once
// The reply handlers of the console's function messages: each recognises one
// reply of the console and ends its wait with the reply's result. A reply is
// recognised only when it is whole: type 00, its name, the request's kind
// name, the request's number, and F7 directly after the reply's last field.

#include "parambind/tresponsehandler.h"

#include <QByteArray>

#include <cstdint>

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
