// The library transfer of a total recall: the current data of the
// library-kind table's rows, then the stored entries of every library (with
// the console's usage when sending, or receiving everything), each entry in
// bulk blocks through TBulkTransfer.

#include "mixcore/link/totalrecalltask.h"

#include "mixcore/library/libkinds.h"
#include "mixcore/link/coding/functioncoding.h"
#include "mixcore/link/coding/linkresult.h"
#include "mixcore/link/functionreplies.h"
#include "mixcore/link/functionsend.h"
#include "platform/deskutil/nsutilities.h"

#include <algorithm>
#include <vector>

using namespace NS_SyncUtil;

namespace {

constexpr short kLibrary = 302;
constexpr short kLibLast = 1;
constexpr short kLibEditUndoStatus = 11;
// The usage query covers entry numbers 0 to 511.
constexpr int kUsageBits = 512;
// "LibClr__" among the library edits.
constexpr int kLibClearOperation = 2;

} // namespace

// With no selection nothing is left out. With one, an entry is left out when its kind has no bit
// array, when it lies outside that array, or when its bit is clear. For example, an array of 256
// bits and entry 300 leave the entry out.
bool TTotalRecallTask::exclude(int kind, int entry) const
{
    if (!m_hasSelection)
        return false;
    const auto it = m_selection.constFind(kind);
    return it == m_selection.constEnd() || entry < 0 || entry >= it->size() || !it->testBit(entry);
}

// The console kind name is taken as exactly 8 bytes, with no terminator looked for. The display
// name is read as Latin-1 up to its terminating zero.
TBulkTransfer::Row TTotalRecallTask::rowOf(const TCAT_ID_Plus_LibKind& row)
{
    return {QByteArray(row.consoleKindName, 8), row.bulkType, row.kindNumber, QString::fromLatin1(row.displayName)};
}

// Each call builds a new transfer that shares the task's API, device, compressor and bulk setup.
// Its hooks send cancellation, progress text, progress counts, storage and MIDI writes back
// through this task.
TBulkTransfer TTotalRecallTask::transfer()
{
    TBulkTransfer::Hooks hooks;
    hooks.cancelled = [this] { return m_terminated.load(); };
    hooks.setText = [this](const QString& text) { set_msg(text); };
    hooks.bump = [this](int n) { bumpProgress(n, nullptr, true); };
    hooks.text = [this] { return get_msg(); };
    hooks.store = [this](int kind, int index, const QByteArray& data) { return m_access->store(kind, index, data); };
    hooks.sendUnlessPaused = [this](const QByteArray& message, bool& paused) {
        return long(m_api->writeMIDIUnlessPaused(message.constData(), int(message.size()), paused, m_send));
    };
    return TBulkTransfer(*m_api, m_device, m_compressor, std::move(hooks), m_setup.bulk);
}

// With countOnly both passes only add up their jobs and transfer nothing. kCurrentDataOnly leaves
// out the stored entries.
int TTotalRecallTask::send_receive_libs(bool countOnly)
{
    int jobs = currentDataPass(countOnly);
    if (!(m_flags & kCurrentDataOnly))
        jobs += storedEntriesPass(countOnly);
    return jobs;
}

int TTotalRecallTask::currentDataPass(bool countOnly)
{
    int jobs = 0;
    TBulkTransfer bulk = transfer();
    // A row is taken only when its mask holds every bit of wanted. So a full sync needs both the
    // current bit and the entries bit.
    const std::uint32_t wanted = m_hasSelection ? LibTransfer::kCurrentInSelectiveSync
                                                : (LibTransfer::kCurrentInSync | LibTransfer::kEntriesInSync);
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
        // Stopping is checked only while working, so a countOnly call always counts every row.
        if (!countOnly && stopped())
            break;
        if ((row->transferMask & wanted) != wanted)
            continue;
        const bool plugin = row->kindNumber == LibKindTable::kPluginKindNumber;
        // Slot-card data is only sent: the console's current card data
        // comes with its scene.
        if (plugin && !m_toConsole)
            continue;
        const TBulkTransfer::Row bulkRow = rowOf(*row);
        const QString name = bulkRow.displayName;
        for (int i = 0; i < row->currentDataCount; ++i) {
            ++jobs;
            if (countOnly)
                continue;
            if (stopped())
                break;
            // Slot-card rows are offset by their index base. For example, index base 512, current
            // index 0 and i = 1 give 513.
            const int index = (plugin ? int(row->indexBase) : 0) + row->currentDataIndex + i;
            if (exclude(row->kindNumber, index)) {
                const QString text =
                    QStringLiteral("%1 %2... [%3]").arg(QStringLiteral("Skipping Current"), name).arg(index);
                // Skipped entries still advance the progress, so it matches the count from the
                // countOnly call.
                bumpProgress(1, &text, true);
                continue;
            }
            set_msg(TBulkTransfer::progressFormat().arg(
                m_toConsole ? QStringLiteral("Sending Current") : QStringLiteral("Receiving Current"), name));
            if (m_toConsole) {
                // Slot-card data: the entry the card's last recall left.
                const int source = plugin
                    ? int(row->indexBase) + m_api->MAPI_getIndParam(kLibrary, kLibLast, 0, false, nullptr)
                    : index;
                const QByteArray data = m_access->read(row->kindNumber, source);
                if (data.isEmpty())
                    bumpProgress(1, nullptr, true);
                setLibraryError(bulk.sendLib(index, bulkRow, data), row->displayName);
            } else {
                // A result of 0 means the entry came in.
                const long r = bulk.requestLib(index, bulkRow);
                if (r == 0)
                    continue;
                // No reply, a termination or an aborted result is kept as the library's error. Any
                // other failure is only recorded for the library, and the error is cleared so the
                // pass goes on.
                if (r == TBulkTransfer::kNoReply || m_terminated.load() || NS_Utilities::aborted(r)) {
                    setLibraryError(r, row->displayName);
                } else {
                    // Remembered with its library; the transfer goes on.
                    setReceptionResult(r, row->displayName);
                    setError(0);
                }
            }
        }
    }
    return jobs;
}

bool TTotalRecallTask::takesEntriesOf(const TCAT_ID_Plus_LibKind& row) const
{
    // Unlike the current-data pass, a single matching bit of the mask is enough here.
    if (row.kindNumber < 0)
        return false;
    const std::uint32_t wanted = m_hasSelection ? LibTransfer::kEntriesInSelectiveSync : LibTransfer::kEntriesInSync;
    if (!(row.transferMask & wanted))
        return false;
    if (row.kindNumber == LibKindTable::kPluginKindNumber) {
        // Slot-card record kinds 241 to 244 give slots 0 to 3. Record kind 243, for example, tests
        // kLeaveOutSlot1 << 2.
        const int slot = int(row.recordKind) - 241;
        if (slot >= 0 && slot < 4 && (m_flags & (kLeaveOutSlot1 << slot)))
            return false;
    }
    return true;
}

// A set bit in the result marks an entry as unused. Each LibExist reply gives the first and last
// used entry from s on, and the query goes on after the last one. For example, s = 0 with a reply
// of 3 to 7 marks 0 to 2 as unused and goes on at 8. An encoding failure or no reply returns all
// bits clear, so every entry counts as used.
QBitArray TTotalRecallTask::usage(const TCAT_ID_Plus_LibKind& row, int highest)
{
    QBitArray unused(kUsageBits);
    const QByteArray kindName(row.consoleKindName, 8);
    const QString name = QString::fromLatin1(row.displayName);
    // Keeps the highest entry within 0 to 511.
    const int last = highest & 0x1FF;
    int s = 0;
    while (s < kUsageBits && !stopped()) {
        set_msg(QStringLiteral("%1 %2... [%3]").arg(QStringLiteral("Requesting Usage for"), name).arg(s));
        TFunctionMsg msg;
        msg.name = QByteArrayLiteral("LibExist");
        msg.kind = kindName;
        msg.pairs = {std::uint16_t(s)};
        QByteArray request;
        if (encodeFunction(request, m_device, TSender::Editor, msg) != kLinkOk)
            return QBitArray(kUsageBits);
        bool flag = false;
        int firstUsed = 0;
        int lastUsed = 0;
        TLibExistsResponseHandler handler(*m_api, kindName, &flag, &firstUsed, &lastUsed);
        if (handler.wait(request.constData(), int(request.size()), m_setup.usageMs) != 0)
            return QBitArray(kUsageBits); // everything counts as used
        if (!flag) {
            // With no entry in use from s on, every entry from s to the highest is unused. If s is
            // already past the highest, nothing is marked.
            for (int n = s; n <= last; ++n)
                unused.setBit(n);
            break;
        }
        // The console's numbers are outside input: a reply that does not
        // move on, or runs past the set, ends the query.
        for (int n = s; n < std::min(firstUsed, kUsageBits); ++n)
            unused.setBit(n);
        if (lastUsed + 1 <= s || firstUsed < s || lastUsed < firstUsed)
            break;
        s = lastUsed + 1;
    }
    return unused;
}

long TTotalRecallTask::sendOrClearEntry(const TCAT_ID_Plus_LibKind& row, int n, bool unused)
{
    // Data the editor holds is sent. Otherwise progress advances, and the console's entry is
    // cleared unless the usage already shows it unused, in which case 0 is returned.
    if (m_access->hasValidData(row.kindNumber, n))
        return transfer().sendLib(n, rowOf(row), m_access->read(row.kindNumber, n));
    bumpProgress(1, nullptr, true);
    if (unused)
        return 0;
    return ConsoleFunctions::sendLibEditCommand(m_api, kLibClearOperation, std::uint16_t(n), std::uint16_t(n),
                                                std::uint16_t(n), QByteArray(row.consoleKindName, 8));
}

int TTotalRecallTask::storedEntriesPass(bool countOnly)
{
    int jobs = 0;
    TBulkTransfer bulk = transfer();
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row) {
        if (!countOnly && stopped())
            break;
        if (!takesEntriesOf(*row))
            continue;
        const int kind = row->kindNumber;
        const bool plugin = kind == LibKindTable::kPluginKindNumber;
        IMemAPI::TLibData info;
        // A library whose limits cannot be read adds no jobs. Its error is reported only when
        // working.
        const long limits = m_access->limits(kind, row->recordKind, info);
        if (limits != 0) {
            if (!countOnly)
                setLibraryError(limits, row->displayName);
            continue;
        }
        // The read-only entries are passed over, and so is entry 0 of a non-slot-card library that
        // starts at 0. For example, lowest 0 and read-only maximum 1 give first = 2. The job count
        // is clamped at 0 when highest lies below first.
        const int first = info.lowest + info.readOnlyMax + (info.lowest == 0 && !plugin ? 1 : 0);
        const int highest = info.highest;
        jobs += std::max(0, highest - first + 1);
        if (countOnly)
            continue;

        const QString name = QString::fromLatin1(row->displayName);
        const TBulkTransfer::Row bulkRow = rowOf(*row);
        QBitArray unused(kUsageBits);
        // A selective receive asks for no usage, so every entry counts as used there.
        if (m_toConsole || !m_hasSelection)
            unused = usage(*row, highest);
        // The usage counts entry numbers within a library; slot-card entries
        // (slot * 512 + scene) are counted by their scene, as the console
        // answers for them.
        const auto isUnused = [&unused](int n) { return n >= 0 && unused.testBit(n % kUsageBits); };
        // The user read-only maximum is 0 for the whole pass and is restored after it.
        m_api->setLibUserReadOnlyMax(kind, 0, true);

        // Entries received one after the other go as one run: the reply
        // that completes an entry sends the next request at once. Anything
        // else the pass does waits for the run before it.
        std::vector<int> run;
        const auto receiveRun = [&] {
            if (run.empty())
                return;
            set_msg(TBulkTransfer::progressFormat().arg(QStringLiteral("Receiving"), name));
            std::size_t stored = 0;
            setLibraryError(bulk.requestLibs(run, bulkRow, stored), row->displayName);
            run.clear();
        };
        for (int n = first; n <= highest && !stopped(); ++n) {
            // An entry is skipped when the selection leaves it out. When sending, it is also
            // skipped when it lies within the user read-only range and updating that data is off.
            const bool skip = exclude(kind, n)
                || (m_toConsole && n <= info.userReadOnlyMax && !m_api->isUpdateLibUserReadOnlyData());
            // When sending, entries up to the user read-only maximum are fetched from the console
            // instead. When receiving, every entry the usage does not mark as unused is fetched.
            const bool receive = !skip && (!m_toConsole || n <= info.userReadOnlyMax)
                && (m_toConsole || !isUnused(n));
            if (receive) {
                run.push_back(n);
                continue;
            }
            // The pending run is received before anything else, so entries keep their order.
            receiveRun();
            if (stopped())
                break;
            if (skip) {
                const QString text = QStringLiteral("%1 %2... [%3]").arg(QStringLiteral("Skipping"), name).arg(n);
                bumpProgress(1, &text, true);
                continue;
            }
            if (!m_toConsole) {
                const QString text = QStringLiteral("%1 %2... [%3]").arg(QStringLiteral("Clearing"), name).arg(n);
                bumpProgress(1, &text, true);
                // Receiving an entry the console does not use clears the editor's entry by storing
                // empty data.
                setLibraryError(m_access->store(kind, n, QByteArray()), row->displayName);
            } else {
                set_msg(TBulkTransfer::progressFormat().arg(QStringLiteral("Sending"), name));
                setLibraryError(sendOrClearEntry(*row, n, isUnused(n)), row->displayName);
            }
        }
        // The last run is received unless the pass was stopped.
        if (!stopped())
            receiveRun();

        m_api->setLibUserReadOnlyMax(kind, info.userReadOnlyMax, true);
        // After library kind 0, its edit-undo status is written as 0 and sent.
        if (kind == 0)
            writeAndSend(kLibrary, kLibEditUndoStatus, 0, 0);
    }
    return jobs;
}

long TTotalRecallTask::request_current_library(int kind)
{
    // An unknown kind returns kFailure without touching the message.
    const TCAT_ID_Plus_LibKind* row = findLibInfo(static_cast<unsigned short>(kind));
    if (!row)
        return kFailure;
    set_msg(TBulkTransfer::progressFormat().arg(QStringLiteral("Receiving Current"),
                                                QString::fromLatin1(row->displayName)));
    // The current data index is used as it stands, with no index base added for slot cards.
    const long result = transfer().requestLib(row->currentDataIndex, rowOf(*row));
    setLibraryError(result, row->displayName);
    return result;
}
