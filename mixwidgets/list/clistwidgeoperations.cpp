// The operations of the library list: Store, Recall, Clear, Protect, Undo,
// the operation buttons and the rules that allow them.

#include "mixwidgets/list/clistwidge.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/imemapi.h"
#include "platform/host/hostinterfaces.h"

#include <QPointer>
#include <QProgressDialog>
#include <QVariant>

namespace {

// These are the preference ids passed to PQ_value to ask whether storing or recalling needs
// confirmation.
constexpr int kStoreConfirmPreference = 6;
constexpr int kRecallConfirmPreference = 7;

const QString kConfirmation = QStringLiteral("Confirmation");

QString rowQuestion(const char* format, const CListWidgeItem* row)
{
    // The library name is passed as local 8-bit text for %s. With the store format, row number 7
    // prints as #007.
    return QString::asprintf(format, row->getMyLibName().toLocal8Bit().constData(), row->getItemNo());
}

void setButton(COnOffButton* button, bool enabled, bool on)
{
    // Null buttons are skipped, and the on state is applied only to checkable buttons.
    if (!button)
        return;
    button->setEnabled(enabled);
    if (button->isCheckable())
        button->setChecked(on);
}

} // namespace

// Registers a row list in m_activeRowLists for the scope of an operation and removes it on exit.
// Only a pointer is kept, so each operation declares its list before the guard, which keeps the
// list alive for the guard's whole life.
class CListWidge::ActiveRows {
public:
    ActiveRows(CListWidge& list, QList<CListWidgeItem*>& rows) : m_list(&list), m_rows(&rows)
    {
        list.m_activeRowLists.push_back(m_rows);
    }
    ~ActiveRows()
    {
        // The list may have gone while the operation waited for the user.
        if (m_list)
            std::erase(m_list->m_activeRowLists, m_rows);
    }
    ActiveRows(const ActiveRows&) = delete;
    ActiveRows& operator=(const ActiveRows&) = delete;

private:
    QPointer<CListWidge> m_list;
    QList<CListWidgeItem*>* m_rows;
};

// ---------------------------------------------------------------- rules

bool CListWidge::confirmationWanted(const CListWidgeItem* row, int id)
{
    if (!row)
        return false;
    IMemAPI* api = row->getMemApi();
    if (!api)
        return false;
    IPrefsQuery* prefs = api->MAPI_prefs();
    if (!prefs)
        return false;
    const QVariant value = prefs->PQ_value(id);
    // The answer is false unless the row, its memory API and the prefs query all exist and the
    // stored value is non-null and true.
    return !value.isNull() && value.toBool();
}

void CListWidge::setDragCopyAllowPred(OperationAllowPred* pred)
{
    // Each setter takes ownership through reset. Passing the pointer already held does nothing, so
    // it is not deleted. Passing null removes the rule, after which the operation or button is not
    // restricted by it.
    if (m_dragCopyPred.get() != pred)
        m_dragCopyPred.reset(pred);
}

void CListWidge::setDragMoveAllowPred(OperationAllowPred* pred)
{
    if (m_dragMovePred.get() != pred)
        m_dragMovePred.reset(pred);
}

void CListWidge::setStoreAllowPred(StoreAllowPred* pred)
{
    if (m_storePred.get() != pred)
        m_storePred.reset(pred);
}

void CListWidge::setClearAllowPred(ClearAllowPred* pred)
{
    if (m_clearPred.get() != pred)
        m_clearPred.reset(pred);
}

void CListWidge::setUndoAllowPred(UndoAllowPred* pred)
{
    if (m_undoPred.get() != pred)
        m_undoPred.reset(pred);
}

void CListWidge::setRecallButtonEnablePred(ButtonEnablePred* pred)
{
    if (m_recallButtonPred.get() != pred)
        m_recallButtonPred.reset(pred);
}

void CListWidge::setStoreButtonEnablePred(ButtonEnablePred* pred)
{
    if (m_storeButtonPred.get() != pred)
        m_storeButtonPred.reset(pred);
}

// ---------------------------------------------------------------- buttons

void CListWidge::setStore(COnOffButton* button)
{
    // Each button starts disabled until applyButtons enables it.
    m_store = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge::setRecall(COnOffButton* button)
{
    m_recall = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge::setClear(COnOffButton* button)
{
    m_clear = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge::setUndo(COnOffButton* button)
{
    m_undo = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge::setProtect(COnOffButton* button)
{
    m_protect = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge::disableAllButtons()
{
    for (COnOffButton* button : {m_store.data(), m_recall.data(), m_clear.data(), m_undo.data(), m_protect.data()})
        if (button)
            button->setEnabled(false);
}

void CListWidge::setEditing(bool editing)
{
    m_editing = editing;
    if (editing)
        disableAllButtons();
}

void CListWidge::slotSelectionChanged()
{
    // While editing, every selection change keeps the buttons off. A centred list leaves its
    // buttons as they are.
    if (m_editing) {
        disableAllButtons();
        return;
    }
    if (m_centreSel)
        return;
    applyButtons();
}

void CListWidge::applyButtons()
{
    int n = 0, readOnly = 0, isProtected = 0, valid = 0;
    std::vector<CListWidgeItem*> selection;
    for (CListWidgeItem* row : selectedRows()) {
        ++n;
        if (row->isReadOnly())
            ++readOnly;
        if (row->isProtect())
            ++isProtected;
        if (row->isValid())
            ++valid;
        selection.push_back(row);
    }
    if (m_store) {
        // Store needs a non-empty selection with no read-only or protected row, and the store
        // predicate if one is set.
        const bool enable = readOnly == 0 && isProtected == 0 && n > 0
                            && (!m_storeButtonPred || (*m_storeButtonPred)(selection));
        setButton(m_store, enable, false);
    }
    if (m_recall) {
        // Recall needs exactly one valid selected row, the predicate and a nonzero recallEnabled.
        // When enabled and checkable, it is also shown on.
        const bool enable = valid == 1 && (!m_recallButtonPred || (*m_recallButtonPred)(selection))
                            && recallEnabled != 0;
        setButton(m_recall, enable, true);
    }
    if (m_clear)
        setButton(m_clear, readOnly == 0 && isProtected == 0 && valid > 0, false);
    if (m_undo)
        setButton(m_undo, isUndoAvailable(true), false);
    if (m_protect) {
        // Protect is enabled when valid rows outnumber read-only ones. It shows on only when every
        // selected row is valid and protected. Three valid rows with one read-only and two
        // protected give Protect enabled (3 > 1) but off (2 ≠ 3).
        const bool enable = valid > readOnly;
        setButton(m_protect, enable, enable && isProtected == valid && valid == n);
    }
}

void CListWidge::clearSelection()
{
    // The saved focus-out selection is dropped too, so a later focus-in cannot bring back rows
    // cleared here.
    m_savedSelection.clear();
    QTreeWidget::clearSelection();
}

// ---------------------------------------------------------------- undo

void CListWidge::goClearAllUndo(bool withLinked)
{
    // The linked list is called with false, so two lists linked to each other do not recurse.
    if (withLinked && linkedList && linkedList != this)
        linkedList->goClearAllUndo(false);
    QList<CListWidgeItem*> all = rows();
    ActiveRows active(*this, all);
    for (CListWidgeItem* row : all)
        if (row)
            row->goClearUndo();
}

bool CListWidge::isUndoAvailable(bool withLinked) const
{
    if (withLinked && linkedList && linkedList != this && linkedList->isUndoAvailable(false))
        return true;
    for (CListWidgeItem* row : rows(true))
        if (row->hasUndo())
            return true;
    return false;
}

void CListWidge::Undo(bool withLinked)
{
    // A refused undo stops both lists. self guards against this list being destroyed while the
    // linked list undoes, and the loop checks it again before each row.
    if (m_undoPred && !m_undoPred->isAllowed())
        return;
    QPointer<CListWidge> self(this);
    if (withLinked && linkedList && linkedList != this)
        linkedList->Undo(false);
    if (!self)
        return;
    QList<CListWidgeItem*> all = rows(true);
    ActiveRows active(*this, all);
    for (CListWidgeItem* row : all) {
        if (!self)
            return;
        if (!row)
            continue;
        row->Undo();
        repaintItem_Polymorphic(row);
    }
    viewport()->update();
    // Only the outer call announces, so one announcement covers both lists.
    if (withLinked)
        announceSelectionChange();
}

// ---------------------------------------------------------------- operations

QProgressDialog* CListWidge::makeProgress(int steps)
{
    // The dialog has no parent, is application modal, and is neither closed nor reset at its
    // maximum. Callers size it n + 1 and delete it themselves.
    auto* progress = new QProgressDialog(QString(), QStringLiteral("Stop"), 0, steps, nullptr,
                                         Qt::Dialog | Qt::WindowTitleHint);
    progress->setWindowModality(Qt::ApplicationModal);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    return progress;
}

void CListWidge::showRowError(const QString& title, const QString& text)
{
    // A copy: the list may go while the box is open.
    const auto critical = m_dialogs.critical;
    if (critical)
        critical(this, title, text);
}

bool CListWidge::ask(const QString& text)
{
    const auto question = m_dialogs.question;
    // With no question callback the answer is no. Clear always asks, so without the callback it
    // never clears.
    return question && question(this, kConfirmation, text);
}

void CListWidge::Store()
{
    QList<CListWidgeItem*> selection = selectedRows();
    const int n = static_cast<int>(selection.size());
    const QList<QTreeWidgetItem*> asItems(selection.begin(), selection.end());
    if (m_storePred && !m_storePred->isAllowed(asItems))
        return;
    // Store clears the undo state of both lists before any row is stored.
    goClearAllUndo(true);

    ActiveRows active(*this, selection);
    QPointer<CListWidge> self(this);
    QPointer<QProgressDialog> progress = makeProgress(n + 1);
    // Painting stays off during the loop. It is switched back on before the first question, so the
    // list can be seen behind the box; when nothing was asked it comes back on at the end.
    setUpdatesEnabled(false);
    bool asked = false;
    int k = 0;
    for (int i = 0; i < n; ++i) {
        if (!self || !progress || progress->wasCanceled())
            break;
        CListWidgeItem* row = selection[i];
        if (!row)
            continue;
        bool go = true;
        if (confirmationWanted(row, kStoreConfirmPreference)) {
            if (!asked) {
                asked = true;
                setUpdatesEnabled(true);
            }
            go = ask(rowQuestion("Store to %s #%03d?", row));
            // After each call that can run other code (question box, storing signal, row Store),
            // the list, the dialog and the entry are checked again, and the loop stops if any is
            // gone.
            if (!self || !progress || progress->wasCanceled() || !selection[i])
                break;
        }
        // k counts every row reached, declined ones included, but the progress value is set only
        // for rows that are stored.
        ++k;
        if (!go)
            continue;
        progress->setLabelText(QStringLiteral("Storing library slot #%1").arg(row->getItemNo()));
        progress->setValue(k);
        if (!self || !selection[i])
            break;
        emit storing(row);
        if (!self || !selection[i])
            break;
        const QString result = row->Store();
        if (!self)
            break;
        // On success the row is repainted, the selection announced and stored emitted. A failed
        // row shows its error text and the loop goes on.
        if (result.isEmpty()) {
            if (!selection[i])
                continue;
            repaintItem_Polymorphic(row);
            announceSelectionChange();
            if (self && selection[i])
                emit stored(row);
        } else {
            showRowError(QStringLiteral("Error"), result);
        }
    }
    if (progress) {
        progress->setValue(n + 1);
        delete progress;
    }
    if (self) {
        if (!asked) {
            setUpdatesEnabled(true);
            viewport()->update();
        }
        setFocus();
    }
}

void CListWidge::Recall()
{
    // Undo state is cleared even when the selection is empty. Only the first selected row is
    // recalled.
    goClearAllUndo(true);
    const QList<CListWidgeItem*> selection = selectedRows();
    if (selection.isEmpty())
        return;
    QList<CListWidgeItem*> one{selection.first()};
    ActiveRows active(*this, one);
    QPointer<CListWidge> self(this);
    if (confirmationWanted(one[0], kRecallConfirmPreference)) {
        const bool yes = ask(rowQuestion("Recall from %s #%03d?", one[0]));
        if (!yes || !self || !one[0])
            return;
    }
    const QString result = one[0]->Recall();
    if (!self)
        return;
    if (result.isEmpty()) {
        if (one[0])
            repaintItem_Polymorphic(one[0]);
        announceSelectionChange();
    } else {
        showRowError(QStringLiteral("RX8CV2"), result);
    }
}

void CListWidge::Clear()
{
    if (m_clearPred && !m_clearPred->isAllowed())
        return;
    QList<CListWidgeItem*> selection = selectedRows();
    ActiveRows active(*this, selection);
    QPointer<CListWidge> self(this);
    // One question covers the whole selection and is asked before the undo state is cleared.
    const bool yes = ask(QStringLiteral("Are you sure you want to clear selection?"));
    if (!yes || !self)
        return;
    goClearAllUndo(true);
    const int n = static_cast<int>(selection.size());
    QPointer<QProgressDialog> progress = makeProgress(n + 1);
    for (int i = 0; i < n; ++i) {
        if (!self || !progress || progress->wasCanceled())
            break;
        CListWidgeItem* row = selection[i];
        if (!row)
            continue;
        // Progress text and value are set only when more than one row is selected.
        if (n > 1) {
            progress->setLabelText(QStringLiteral("Clearing library slot #%1").arg(row->getItemNo()));
            progress->setValue(i + 1);
            if (!self || !selection[i])
                break;
        }
        // Invalid and protected rows are passed over without a message.
        if (row->isValid() && !row->isProtect()) {
            const QString result = row->Clear();
            if (!self)
                break;
            // A failed clear is told, as a failed store is.
            if (!result.isEmpty())
                showRowError(QStringLiteral("Error"), result);
            if (!self)
                break;
            if (selection[i])
                repaintItem_Polymorphic(row);
            announceSelectionChange();
        }
    }
    if (progress) {
        if (n > 1)
            progress->setValue(n + 1);
        delete progress;
    }
    if (self)
        setFocus();
}

void CListWidge::ClearAll()
{
    QList<CListWidgeItem*> all = rows(true);
    ActiveRows active(*this, all);
    QPointer<CListWidge> self(this);
    // Every valid, unprotected row is cleared without asking. Undo state is not cleared and no row
    // is repainted.
    for (CListWidgeItem*& row : all) {
        if (!self)
            return;
        if (!row || !row->isValid() || row->isProtect())
            continue;
        const QString result = row->Clear();
        if (!result.isEmpty() && self)
            showRowError(QStringLiteral("Error"), result);
    }
}

void CListWidge::Protect()
{
    QList<CListWidgeItem*> selection = selectedRows();
    ActiveRows active(*this, selection);
    // The flags look only at valid, writable rows. A selection whose skipped rows are all invalid
    // or read-only counts as both all and none protected, so it is not mixed.
    bool allProtected = true;
    bool noneProtected = true;
    for (CListWidgeItem* row : selection) {
        if (!row->isValid() || row->isReadOnly())
            continue;
        if (row->isProtect())
            noneProtected = false;
        else
            allProtected = false;
    }
    const bool mixed = !allProtected && !noneProtected;
    goClearAllUndo(true);

    const int n = static_cast<int>(selection.size());
    QPointer<CListWidge> self(this);
    QPointer<QProgressDialog> progress = makeProgress(n + 1);
    for (int i = 0; i < n; ++i) {
        if (!self || !progress || progress->wasCanceled())
            break;
        CListWidgeItem* row = selection[i];
        if (!row)
            continue;
        if (n > 1) {
            progress->setLabelText(QStringLiteral("Protecting library slot #%1").arg(row->getItemNo()));
            progress->setValue(i + 1);
            if (!self || !selection[i])
                break;
        }
        if (!row->isValid() || row->isReadOnly())
            continue;
        // A mixed selection ends wholly protected.
        if (mixed && n > 1 && row->isProtect())
            continue;
        const QString result = row->Protect();
        if (!self)
            break;
        if (!result.isEmpty())
            showRowError(QStringLiteral("Error"), result);
        if (!self)
            break;
        if (selection[i])
            repaintItem_Polymorphic(row);
        announceSelectionChange();
    }
    if (progress) {
        if (n > 1)
            progress->setValue(n + 1);
        delete progress;
    }
    if (self)
        setFocus();
}
