#pragma once
// TBulkTransfer: one library entry out to the console or in from it in bulk
// blocks, with the retries of the console link. The total recall runs it on
// its own thread; it never holds the API lock while it waits.
//
// Sending: blocks of at most 3556 bytes, each acknowledged ("RBulkPkt", and
// "RBulkRcv" with the console's result for the last); up to 6 tries, each
// from the first block. Receiving: a bulk request and the entry's blocks
// (TBulkRcvResponseHandler); up to 10 tries, the line drained before each
// retry. With Fast Sync (a compressor and the console's codec active) the
// blocks carry a flag byte and, where it pays, compressed bytes; the codec is
// switched off for the retries and on again at the end.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class IMemAPIxtnd;
class ISyncCompressor;

class TBulkTransfer {
public:
    // Results of the transfer besides the console's and the handlers' codes.
    static constexpr long kLoadLocked = -664;
    static constexpr long kCancelled = static_cast<long>(0x80000007u);
    static constexpr long kUserCancelled = 1223;
    static constexpr long kNoReply = 1460;
    // A negative index, or an entry that needs more blocks than a transfer
    // may have.
    static constexpr long kRefused = static_cast<long>(0x80000008u);

    static constexpr int kMaxSendTries = 6;
    static constexpr int kMaxRequestTries = 10;
    static constexpr int kMaxDrainWaits = 16;

    // A step's progress text: what is done and to which library, then the
    // entry, the block and the block count, which the transfer fills in.
    static QString progressFormat() { return QStringLiteral("%1 %2...") + blockCounterPlaces(); }
    // The entry and block counter's places, as a step's text holds them
    // before the transfer fills them in.
    static QString blockCounterPlaces() { return QStringLiteral(" [%3:%4:%5]"); }

    // The row of the library-kind table an entry belongs to.
    struct Row {
        QByteArray kindName;    // eight characters
        std::uint8_t letter = 0;
        std::int16_t libraryKind = 0;
        QString displayName;
    };
    struct Timing {
        int ackMs = 30000;
        int entryMs = 15000;
        int drainMs = 1500;
        int retryPauseMs = 10;
    };
    struct Hooks {
        // True once the transfer is to stop (cancelled or terminated).
        std::function<bool()> cancelled;
        // The progress text and the progress by n.
        std::function<void(const QString&)> setText;
        std::function<void(int)> bump;
        // The text in force (a retry adds " [retry #n]" to it).
        std::function<QString()> text;
        // Stores a received entry; without it MAPI_setLibData.
        std::function<long(int libraryKind, int index, const QByteArray& data)> store;
        // Sends a request from the thread that delivers the console's
        // messages, which must not sleep: as MAPI_writeMIDI, except that
        // when the send pacing wants its pause first, nothing is sent and
        // paused is set. Without it every request leaves from the waiting
        // thread.
        std::function<long(const QByteArray& message, bool& paused)> sendUnlessPaused;
    };

    // device: the console's device number (0 to 15) of the messages.
    TBulkTransfer(IMemAPIxtnd& api, int device, ISyncCompressor* compressor, Hooks hooks);
    TBulkTransfer(IMemAPIxtnd& api, int device, ISyncCompressor* compressor, Hooks hooks, Timing timing);

    // Sends the entry's data for the index (block index on the wire).
    long sendLib(int index, const Row& row, const QByteArray& data);
    // Requests the entry and stores it through the reception handler.
    long requestLib(int index, const Row& row);
    // Requests the entries one after the other, each once the one before
    // has been stored, as requestLib each: the thread that delivers an
    // entry's last block sends the next request at once (with
    // sendUnlessPaused), and an entry that does not arrive whole at the
    // first try is retried by the waiting thread before the run goes on.
    // Ends at the first entry whose transfer fails, with requestLib's
    // result; stored counts the entries stored before it.
    long requestLibs(const std::vector<int>& indexes, const Row& row, std::size_t& stored);

    // The blocks (flag byte and bytes, compressed where it pays) of one
    // block's data with Fast Sync; the data as it is without.
    QByteArray blockData(const QByteArray& bytes, bool fast) const;

private:
    bool codecActive() const;
    void writeCodecActive(int value);
    bool cancelled() const { return m_hooks.cancelled && m_hooks.cancelled(); }
    QString text() const { return m_hooks.text ? m_hooks.text() : QString(); }
    void setText(const QString& text) const;
    long sendTry(int index, const Row& row, const QByteArray& data, bool fast, bool retry);
    long drainLine();
    // The request of the entry indexes[stored] and its tries (with the
    // entries after it chained to its first try); stored moves past every
    // entry stored.
    long requestFrom(const std::vector<int>& indexes, std::size_t& stored, const Row& row);

    IMemAPIxtnd& m_api;
    int m_device;
    ISyncCompressor* m_compressor;
    Hooks m_hooks;
    Timing m_timing;
};
