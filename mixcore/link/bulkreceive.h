#pragma once
// TBulkRcvResponseHandler: the reception of one library entry in bulk
// blocks. Every bulk block the console sends while the wait runs is offered
// to it; it takes the blocks of its entry in order, checks each before use,
// and hands the entry to the memory only when the last block has arrived and
// checked, so a failed or cancelled reception never leaves an entry
// half-written.

#include "parambind/tresponsehandler.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class ISyncCompressor;

class TBulkRcvResponseHandler : public TResponseHandler {
    Q_OBJECT
public:
    // Results that end the wait.
    static constexpr long kTooShort = static_cast<long>(0x80000005u); // fewer than 7 bytes offered
    static constexpr long kMalformed = 9;                            // model byte, byte count or fields wrong
    static constexpr long kBadChecksum = 23;                         // checksum or decompression failed
    static constexpr long kNoData = -108;                            // the entry came without data
    // The index of a handler that only drains the line: no entry has it.
    static constexpr std::uint16_t kDrainIndex = 1965;

    // Called for every accepted block with the handler's text filled in (%3
    // the index, %4 the block counting from 1, %5 the number of blocks);
    // last is true for the entry's last block (the progress advances by one).
    using Progress = std::function<void(const QString& text, bool last)>;
    // Stores the complete entry; answers 0 or the failure code.
    using Apply = std::function<long(const QByteArray& data)>;
    // A run of entries under one handler: once an entry has been stored,
    // next (on the thread that delivered its last block) sends the request
    // of the run's next entry and answers that entry's index; the handler
    // then takes its blocks, with the time limit started afresh. Without an
    // index the run ends there and the wait answers 0.
    using Next = std::function<std::optional<std::uint16_t>()>;

    // With compressor, blocks that arrive while the console's codec is active
    // (kCodecActive) are read as Fast Sync blocks. Without apply the entry
    // goes to MAPI_setLibData(libraryKind, index, 0, data, length, true).
    TBulkRcvResponseHandler(IMemAPI& api, const QString& text, std::uint16_t index, std::uint8_t letter,
                            std::int16_t libraryKind, ISyncCompressor* compressor = nullptr,
                            Progress progress = {}, Apply apply = {});

    void match(const unsigned char* bytes, int length) override;
    using TResponseHandler::match;

    // Set before the wait.
    void setNext(Next next) { m_next = std::move(next); }

    // The bytes collected so far (for tests).
    int collected() const { return static_cast<int>(m_data.size()); }

private:
    bool fastSync() const;
    long appendBlock(const QByteArray& packed, bool fast);
    long applyEntry(bool fast);
    // After a stored entry: goes on with the run's next entry; false when
    // the run (or the wait) has ended.
    bool goOn();

    QString m_text;
    std::uint16_t m_index;
    std::uint8_t m_letter;
    std::int16_t m_kind;
    std::uint8_t m_blockCounter = 0;
    int m_lastBlock = -1; // the last block number the first block announced
    QByteArray m_data;
    ISyncCompressor* m_compressor;
    Progress m_progress;
    Apply m_apply;
    Next m_next;
    bool m_done = false;
};
