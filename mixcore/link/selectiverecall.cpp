// Selective recall: library entries that went out of step with the console
// between two full synchronisations are collected in two request sets, the
// entries to fetch from the console (download) and those to send to it
// (upload). 1500 ms after the last request one set is handed to the host's
// selective bulk reception dialog, which synchronises just those entries;
// downloads go first, uploads follow in a later hand-over.

#include "mixcore/link/corvoimemapi.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixcore/link/corvoimemapiqobject.h"
#include "mixcore/link/functionlink.h"
#include "mixcore/link/recallentrynames.h"
#include "mixcore/link/totalrecalltask.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/editorplugin.h"

#include <QApplication>
#include <QMutexLocker>
#include <QPointer>
#include <QRecursiveMutex>
#include <QWidget>

#include <utility>

namespace {

constexpr int kDownload = 0;
constexpr int kUpload = 1;
// A request's bit array grows by this many bits beyond the index.
constexpr int kGrowBits = 256;
// No entry numbering of the console goes beyond this.
constexpr int kLastIndex = 0xFFFF;
constexpr unsigned int kFullyOnline = 3u;

void restartSelRecallTimer_bridge(QObject* target)
{
    if (auto* qself = qobject_cast<CorvoIMemAPIQObject*>(target))
        qself->restart_selRecallTimer();
}

} // namespace

// 86188FFD-1AD8-4BC1-92B0-B39A689EBFC7
const QUuid CorvoIMemAPI::kDialogEditor {0x86188FFD, 0x1AD8, 0x4BC1, 0x92, 0xB0, 0xB3, 0x9A, 0x68, 0x9E, 0xBF, 0xC7};

void CorvoIMemAPI::pushSelectiveRecall(int kind, int index, bool upload)
{
    {
        Locker locker(*this);
        TSelection*& set = m_selection[upload ? kUpload : kDownload];
        if (!set)
            set = new TSelection;
        if (index >= 0 && index <= kLastIndex) {
            QBitArray& bits = (*set)[kind];
            if (bits.size() <= index)
                bits.resize(index + kGrowBits);
            bits.setBit(index);
            // The hand-over follows 1500 ms after the last request.
            if (QObject* qself = MAPI_qself())
                CMarshallDispatcher::post(new TMarshallEvent(qself, &restartSelRecallTimer_bridge));
        }
    }
    if (TFunctionLink* link = functionLink()) {
        if (const auto observe = link->neighbours().pushSelectiveRecall)
            observe(kind, index);
    }
}

CorvoIMemAPI::TSelection* CorvoIMemAPI::selectiveBulkRequests(bool take, bool upload)
{
    Locker locker(*this);
    TSelection*& set = m_selection[upload ? kUpload : kDownload];
    return take ? std::exchange(set, nullptr) : set;
}

bool CorvoIMemAPI::totalRecallInProgress() const
{
    // The recall's owner deletes its task and clears the pointer, under the
    // recall-task lock, once the recall is over.
    if (!m_recallTaskLock)
        return false;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    return m_recallTask != nullptr;
}

bool CorvoIMemAPI::settleFinishedRecall()
{
    if (!m_recallTaskLock)
        return false;
    QMutexLocker<QRecursiveMutex> locker(m_recallTaskLock);
    // A recall that has ended is concluded (and its task deleted) here,
    // by the same routine as its owner's, under the recall-task lock.
    if (m_recallTask && m_recallTask->isFinished())
        concludeRecall(m_recallTask, true);
    return m_recallTask != nullptr;
}

void CorvoIMemAPI::startSelectiveBulkReception()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    CorvoIMemAPIQObject* qself = companion();
    TSelection* set = nullptr;
    bool upload = false;
    {
        // A total recall's task is never deleted here: only the recall
        // that owns it does that. While one runs, the requests wait.
        const bool recalling = settleFinishedRecall();
        Locker locker(*this);
        if (recalling || QApplication::activeModalWidget()) {
            if (qself)
                qself->restart_selRecallTimer();
        } else {
            set = selectiveBulkRequests(true, false);
            if (!set) {
                set = selectiveBulkRequests(true, true);
                upload = true;
            } else if (selectiveBulkRequests(false, true) && qself) {
                // The uploads follow in a hand-over of their own.
                qself->restart_selRecallTimer();
            }
        }
    }
    if (!set)
        return;

    IClientServices* services = MAPI_cs();
    if ((MAPI_online() & kFullyOnline) == kFullyOnline && services) {
        QWidget* made = nullptr;
        if (services->CS_startWidget(&kDialogEditor, kSelectiveDialogSubId, &made, 0, 0) == kOk && made) {
            QPointer<QWidget> window(made);
            // The set's address travels whole, never cut to 32 bits.
            window->setProperty(kRecallSelectiveProperty, QVariant::fromValue(reinterpret_cast<quintptr>(set)));
            window->setProperty(kRecallUploadProperty, upload ? 1 : 0);
            window->setProperty(kRecallEntriesProperty, RecallEntryNames::describe(*set));
            if (auto* extensions = dynamic_cast<IEditorExtensions*>(made))
                extensions->EX_execute();
            if (window)
                window->deleteLater();
        }
    }
    // Also when the console was not online or the dialog did not open:
    // those requests are dropped.
    delete set;
}

void CorvoIMemAPIQObject::startSelectiveBulkReception()
{
    if (CorvoIMemAPI* api = m_api.load())
        api->startSelectiveBulkReception();
}
