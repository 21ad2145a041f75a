/*
 * Moves library entries to and from the console as bulk blocks, with retries. sendLib splits an
 * entry into blocks and sends them through sendTry, which waits for each block's acknowledgement.
 * requestFrom sends a bulk request and lets a TBulkRcvResponseHandler collect and store the reply.
 * requestLibs repeats requestFrom until every index is stored or one fails. Progress,
 * cancellation, storing and off-thread sends all go through the optional Hooks, each checked
 * before use. When Fast Sync was active, both directions switch the console's codec off at their
 * first retry and back on before returning.
 */
#include "mixcore/link/bulktransfer.h"

#include "mixcore/link/bulkreceive.h"
#include "mixcore/link/coding/bulkcoding.h"
#include "mixcore/link/functionreplies.h"
#include "mixcore/link/paramrules.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/hostinterfaces.h"

using namespace NS_SyncUtil;

namespace {

constexpr short kCodecActive = 1;

// These are the results after which sendLib tries no more: success, either cancellation, no reply
// and the load lock. Any other failure, such as a refused encoding or a failure code from an
// acknowledgement, starts a fresh try from the first block while tries remain.
bool endsSending(long result)
{
    return result == 0 || result == TBulkTransfer::kUserCancelled || result == TBulkTransfer::kNoReply
        || result == TBulkTransfer::kCancelled || result == TBulkTransfer::kLoadLocked;
}

} // namespace

TBulkTransfer::TBulkTransfer(IMemAPIxtnd& api, int device, ISyncCompressor* compressor, Hooks hooks)
    : TBulkTransfer(api, device, compressor, std::move(hooks), Timing())
{
}

TBulkTransfer::TBulkTransfer(IMemAPIxtnd& api, int device, ISyncCompressor* compressor, Hooks hooks, Timing timing)
    : m_api(api)
    , m_device(device)
    , m_compressor(compressor)
    , m_hooks(std::move(hooks))
    , m_timing(timing)
{
}

bool TBulkTransfer::codecActive() const
{
    return m_compressor && m_api.MAPI_getIndParam(paramrules::kCodec, kCodecActive, 0, false, nullptr) != 0;
}

void TBulkTransfer::writeCodecActive(int value)
{
    // Stored for the editor's windows and sent here, not by the worker.
    const unsigned int flags = m_api.MAPI_dirtyAllFlags(nullptr) & ~m_api.MAPI_dkxFlags(nullptr);
    m_api.MAPI_setIndParam(paramrules::kCodec, kCodecActive, 0, value, flags, IMemAPI::ePostNone);
    m_api.MAPI_postParamChangeMIDImsg(paramrules::kCodec, kCodecActive, 0, value);
}

void TBulkTransfer::setText(const QString& text) const
{
    if (m_hooks.setText)
        m_hooks.setText(text);
}

QByteArray TBulkTransfer::blockData(const QByteArray& bytes, bool fast) const
{
    return fast ? fastSyncBlockData(bytes, m_compressor) : bytes;
}

long TBulkTransfer::sendTry(int index, const Row& row, const QByteArray& data, bool fast, bool retry)
{
    // The count rounds up: data one byte longer than two full blocks needs 3 blocks, numbered 0 to
    // 2, and 2 is sent as the last block number in each.
    const int blocks = static_cast<int>((data.size() + kBulkBlockData - 1) / kBulkBlockData);
    const QString format = progressFormat();
    for (int k = 0; k < blocks; ++k) {
        // Cancellation is checked before each block, so a cancel takes effect between blocks.
        if (cancelled())
            return kCancelled;
        // On a retry, every block is preceded by the retryPauseMs pause.
        if (retry)
            NS_Utilities::milisecondDelay(m_timing.retryPauseMs);
        // Fast Sync is applied to each slice after slicing, so its flag byte and compression stay
        // within one block.
        const QByteArray bytes = blockData(data.mid(qsizetype(k) * kBulkBlockData, kBulkBlockData), fast);
        QByteArray message;
        if (encodeBulkBlock(message, m_device, row.letter, index, blocks - 1, k,
                            std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())))
            != 0)
            return kRefused;
        // %1 is the verb and %2 the library; index, block counting from 1 and block count fill the
        // %3:%4:%5 places.
        setText(format.arg(QStringLiteral("Sending"), row.displayName).arg(index).arg(k + 1).arg(blocks));
        TBulkResponseHandler handler(m_api, row.kindName, static_cast<std::uint16_t>(index),
                                     static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(blocks - 1));
        // Each block waits up to ackMs for its own acknowledgement; any nonzero result ends this
        // try and leaves the decision to sendLib.
        const long result = handler.wait(message.constData(), static_cast<int>(message.size()), m_timing.ackMs);
        if (result != 0)
            return result;
    }
    return 0;
}

long TBulkTransfer::sendLib(int index, const Row& row, const QByteArray& data)
{
    // Empty data sends nothing and does not advance the progress.
    if (data.size() < 1)
        return 0;
    if (index < 0 || data.size() > qsizetype(kMaxBulkBlocks) * kBulkBlockData)
        return kRefused;
    bool fast = codecActive();
    bool codecChanged = false;
    const QString start = text();
    // The progress bumps once per entry, before the tries, so retries never bump it again.
    if (m_hooks.bump)
        m_hooks.bump(1);
    long result = 0;
    for (int attempt = 0; attempt < kMaxSendTries; ++attempt) {
        // The load lock is checked before every try and ends the sending with kLoadLocked.
        if (m_api.MAPI_isLoadLock()) {
            result = kLoadLocked;
            break;
        }
        if (attempt > 0) {
            setText(start + QStringLiteral(" [retry #%1]").arg(attempt));
            // Fast Sync goes off at the first retry only, fast stays false for the remaining
            // tries, and the codec is restored after the loop whatever the result.
            if (fast && !codecChanged) {
                writeCodecActive(0);
                codecChanged = true;
                fast = false;
            }
        }
        result = sendTry(index, row, data, fast, attempt > 0);
        if (endsSending(result))
            break;
    }
    if (codecChanged)
        writeCodecActive(1);
    return result;
}

long TBulkTransfer::drainLine()
{
    // Waits for silence: a receive handler for an index no entry has, until
    // one wait passes without a block of it (which never comes).
    for (int i = 0; i < kMaxDrainWaits && !cancelled(); ++i) {
        // Each wait that ends with anything but kNoReply leads to another, up to kMaxDrainWaits;
        // the result is always 0.
        TBulkRcvResponseHandler drain(m_api, QString(), TBulkRcvResponseHandler::kDrainIndex, 0, 0);
        if (drain.wait(nullptr, 0, m_timing.drainMs) == kNoReply)
            break;
    }
    return 0;
}

long TBulkTransfer::requestLib(int index, const Row& row)
{
    std::size_t stored = 0;
    // A single index has no following entry, so this run never chains.
    return requestFrom({index}, stored, row);
}

long TBulkTransfer::requestLibs(const std::vector<int>& indexes, const Row& row, std::size_t& stored)
{
    stored = 0;
    long result = 0;
    // Every run starts from the step's text, whose entry and block places
    // the blocks before have filled in.
    const QString start = text();
    // Each requestFrom resumes from stored, so a run that ended on a paused send is picked up here
    // by the waiting thread. For example, with {4, 7, 9}, if 9's send was paused after 7 was
    // stored, the first call returns 0 with stored 2 and the second call requests 9.
    while (result == 0 && stored < indexes.size() && !cancelled()) {
        if (stored > 0)
            setText(start);
        result = requestFrom(indexes, stored, row);
    }
    return result;
}

long TBulkTransfer::requestFrom(const std::vector<int>& indexes, std::size_t& stored, const Row& row)
{
    // The position of the entry the handler takes, and its index: the first
    // try may go on to the run's following entries (on the delivering thread).
    std::size_t awaited = stored;
    // Callers keep stored below indexes.size().
    int current = indexes[awaited];
    QByteArray request;
    // A negative index or a failed encoding is refused before any try is made.
    if (current < 0 || encodeBulkRequest(request, m_device, row.letter, current) != 0)
        return kRefused;
    const QString start = text();
    bool codecChanged = false;
    long result = kNoReply;
    long earlierFailure = 0;
    QByteArray nextRequest;
    for (int attempt = 0; attempt < kMaxRequestTries; ++attempt) {
        if (attempt > 0) {
            setText(start + QStringLiteral(" [retry #%1]").arg(attempt));
            // The codec is read again here because the first try may have run with it on.
            if (!codecChanged && codecActive()) {
                writeCodecActive(0);
                codecChanged = true;
            }
        }
        TBulkRcvResponseHandler handler(
            m_api, text(), static_cast<std::uint16_t>(current), row.letter, row.libraryKind, m_compressor,
            [this](const QString& blockText, bool last) {
                setText(blockText);
                if (last && m_hooks.bump)
                    m_hooks.bump(1);
            },
            m_hooks.store ? TBulkRcvResponseHandler::Apply([this, &current, &row](const QByteArray& data) {
                return m_hooks.store(row.libraryKind, current, data);
            })
                          : TBulkRcvResponseHandler::Apply());
        // Only the first try chains; each retry takes just the awaited entry.
        const bool chained = attempt == 0 && m_hooks.sendUnlessPaused && awaited + 1 < indexes.size();
        if (chained) {
            handler.setNext([&]() -> std::optional<std::uint16_t> {
                ++awaited; // the entry before is stored
                if (awaited >= indexes.size() || cancelled())
                    return std::nullopt;
                const int next = indexes[awaited];
                bool paused = false;
                if (next < 0 || encodeBulkRequest(nextRequest, m_device, row.letter, next) != 0
                    || m_hooks.sendUnlessPaused(nextRequest, paused) != 0 || paused)
                    return std::nullopt; // the waiting thread goes on from this entry
                // current moves before the next entry's blocks arrive, so both the store lambda
                // and a later retry use the new index.
                current = next;
                return static_cast<std::uint16_t>(next);
            });
        }
        result = handler.wait(request.constData(), static_cast<int>(request.size()), m_timing.entryMs);
        if (chained && awaited != stored) {
            // The entries before the awaited one are stored. Their run ended
            // without a failure, or the awaited entry's tries go on.
            stored = awaited;
            if (result == 0)
                break;
            // Encoded once already, for its send from the delivering thread.
            encodeBulkRequest(request, m_device, row.letter, current);
        } else if (result == 0) {
            // Without chaining, a success stores exactly the awaited entry.
            stored = awaited + 1;
            break;
        }
        if (result == kCancelled || result == kUserCancelled)
            break;
        // No reply ends the tries at once. After an earlier failure, that failure is returned
        // instead, so the caller sees what caused the retry rather than the silence after it.
        if (result == kNoReply) {
            if (earlierFailure != 0)
                result = earlierFailure;
            break;
        }
        // Cancellation or an aborted result code also ends the tries, without draining the line.
        if (cancelled() || NS_Utilities::aborted(result))
            break;
        earlierFailure = result;
        // The line is drained before the next try, so late blocks of the failed try are not taken
        // as the retry's blocks.
        drainLine();
    }
    // The codec is restored on every exit from the loop, whether the request succeeded or not.
    if (codecChanged)
        writeCodecActive(1);
    return result;
}
