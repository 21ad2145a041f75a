/*
 * Implements the operation rules: each rule class wraps one LoadLockPred with its own refusal
 * text. LoadLockPred asks the extended memory API for the load lock, shows the refusal through the
 * list's dialog functions and gives the focus back. installOperationRules hands a fresh object of
 * each rule to the list.
 */
#include "plugins/liblist/liboperationrules.h"

#include "parambind/imemapixtnd.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

LoadLockPred::LoadLockPred(IMemAPIxtnd* api, QWidget* parent, const QString& message)
    : m_parent(parent), m_api(api), m_message(message)
{
}

LoadLockPred::~LoadLockPred() = default;

bool LoadLockPred::isAllowed() const
{
    // The box takes the focus; whoever had it gets it back, also when no
    // box was shown (it may go while the box is open).
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const bool locked = m_api && m_api->MAPI_isLoadLock();
    if (locked) {
        const CListUserDialogs dialogs = CListUserDialogs::defaults();
        // The box is shown only when the default dialogs provide a critical function; without one,
        // the operation is still refused.
        if (dialogs.critical)
            dialogs.critical(m_parent, QString::fromLatin1(NSLibRules::kCaption), m_message);
    }
    if (focus)
        focus->setFocus(Qt::OtherFocusReason);
    return !locked;
}

BulkSendOperationAllowPred::BulkSendOperationAllowPred(IMemAPIxtnd* api, QWidget* page)
    : m_pred(api, page, QString::fromLatin1(NSLibRules::kCopyMoveUndoRefused))
{
}

BulkSendOperationAllowPred::~BulkSendOperationAllowPred() = default;

bool BulkSendOperationAllowPred::isAllowed() const
{
    return m_pred.isAllowed();
}

StoreAllowPred::StoreAllowPred(IMemAPIxtnd* api, QWidget* page)
    : m_pred(api, page, QString::fromLatin1(NSLibRules::kMultipleStoreRefused))
{
}

StoreAllowPred::~StoreAllowPred() = default;

bool StoreAllowPred::isAllowed(const QList<QTreeWidgetItem*>& selection) const
{
    // A selection of one row or none short-circuits, so the lock is not read and no box appears.
    // Two rows on a locked console show the refusal and return false.
    return selection.size() <= 1 || m_pred.isAllowed();
}

UndoAllowPred::UndoAllowPred(IMemAPIxtnd* api, QWidget* page)
    : m_pred(api, page, QString::fromLatin1(NSLibRules::kCopyMoveUndoRefused))
{
}

UndoAllowPred::~UndoAllowPred() = default;

bool UndoAllowPred::isAllowed() const
{
    return m_pred.isAllowed();
}

ClearAllowPred::ClearAllowPred(IMemAPIxtnd* api, QWidget* page)
    : m_pred(api, page, QString::fromLatin1(NSLibRules::kClearRefused))
{
}

ClearAllowPred::~ClearAllowPred() = default;

bool ClearAllowPred::isAllowed() const
{
    return m_pred.isAllowed();
}

namespace NSLibRules {

IMemAPIxtnd* extendedInterface(IMemAPI* api)
{
    return api ? api->MAPI_xtndInterface(nullptr) : nullptr;
}

void installOperationRules(CListWidge& list, IMemAPIxtnd* api, QWidget* page)
{
    // Copy and move each get their own rule object, because the list takes ownership of every
    // object it is given.
    list.setDragCopyAllowPred(new BulkSendOperationAllowPred(api, page));
    list.setDragMoveAllowPred(new BulkSendOperationAllowPred(api, page));
    list.setStoreAllowPred(new StoreAllowPred(api, page));
    list.setClearAllowPred(new ClearAllowPred(api, page));
    list.setUndoAllowPred(new UndoAllowPred(api, page));
}

} // namespace NSLibRules
