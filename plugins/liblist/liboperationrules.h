#pragma once
// The operation rules of the library pages' console-side lists. While the
// console is load locked or cascaded with its DSP engine, the bulk
// operations on its libraries are refused: drag copy and drag move, a store
// of more than one row, clear and undo. A refusal is told in a critical box
// with one OK button, and the widget that had the keyboard focus before the
// rule was asked has it again afterwards, box or not.
//
// A page installs a new rule object on each list (the list owns it). The
// boxes go through the library list's dialog functions
// (CListUserDialogs::defaults()), so a test can answer them.

#include "mixwidgets/list/clistwidge.h"

#include <QString>

class IMemAPIxtnd;
class QWidget;

// The refusal texts.
namespace NSLibRules {
inline constexpr const char* kCaption = "RX8CV2";
inline constexpr const char* kCopyMoveUndoRefused =
    "Can't copy/move/undo scene/library data while RX8C and DPU7E are cascaded or load locked.";
inline constexpr const char* kMultipleStoreRefused =
    "Can't multiple store scene/library data while RX8C and DPU7E are cascaded or load locked.";
inline constexpr const char* kClearRefused =
    "Can't clear scene/library data while RX8C and DPU7E are cascaded or load locked.";
} // namespace NSLibRules

class LoadLockPred {
public:
    // The extended memory API (not owned; null allows every operation
    // without asking anything), the page that parents the box (not owned)
    // and the text of the refusal.
    LoadLockPred(IMemAPIxtnd* api, QWidget* parent, const QString& message);
    virtual ~LoadLockPred();

    // True when the operation may go ahead: the console is neither load
    // locked nor cascaded. Otherwise the refusal is shown first.
    virtual bool isAllowed() const;

    const QString& message() const { return m_message; }

private:
    QWidget* m_parent;
    IMemAPIxtnd* m_api;
    QString m_message;
};

// Drag copy and drag move.
class BulkSendOperationAllowPred : public CListWidge::OperationAllowPred {
public:
    BulkSendOperationAllowPred(IMemAPIxtnd* api, QWidget* page);
    ~BulkSendOperationAllowPred() override;
    bool isAllowed() const override;

private:
    LoadLockPred m_pred;
};

// Store: one row is always stored, with nothing asked; more only while
// the console is not locked.
class StoreAllowPred : public CListWidge::StoreAllowPred {
public:
    StoreAllowPred(IMemAPIxtnd* api, QWidget* page);
    ~StoreAllowPred() override;
    bool isAllowed(const QList<QTreeWidgetItem*>& selection) const override;

private:
    LoadLockPred m_pred;
};

class UndoAllowPred : public CListWidge::UndoAllowPred {
public:
    UndoAllowPred(IMemAPIxtnd* api, QWidget* page);
    ~UndoAllowPred() override;
    bool isAllowed() const override;

private:
    LoadLockPred m_pred;
};

// Clear: asked before the list's own clear question.
class ClearAllowPred : public CListWidge::ClearAllowPred {
public:
    ClearAllowPred(IMemAPIxtnd* api, QWidget* page);
    ~ClearAllowPred() override;
    bool isAllowed() const override;

private:
    LoadLockPred m_pred;
};

namespace NSLibRules {
// The extended interface of a memory API, as the pages hand it to the
// rules; null for a null memory API or one without it.
IMemAPIxtnd* extendedInterface(IMemAPI* api);
// Installs the five operation rules on a console-side list, in the order
// drag copy, drag move, store, clear, undo.
void installOperationRules(CListWidge& list, IMemAPIxtnd* api, QWidget* page);
} // namespace NSLibRules
