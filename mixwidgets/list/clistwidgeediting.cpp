// In-place editing of library-list cells: a name editor for titles and
// comments, a number field for numeric values and a pop-up for values chosen
// from a string table of the memory API.

#include "mixwidgets/list/clistwidge.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/imemapi.h"

#include <QFont>
#include <QFrame>
#include <QList>
#include <QStringList>

// ---------------------------------------------------------------- names

void CListWidge::doEditBox(CListWidgeItem* row, int column, QString& text, QRect& rectangle, int maximumLength)
{
    // The editor and its connections are made once, so later edits reuse them without connecting
    // twice.
    if (!m_nameEditor) {
        m_nameEditor = new CNameEditor(this, "Edit");
        m_nameEditor->setAttribute(Qt::WA_InputMethodEnabled, false);
        m_nameEditor->keepEditingInMenu = true;
        QPalette palette = m_nameEditor->palette();
        palette.setColor(QPalette::Base, m_colSelectBack);
        m_nameEditor->setPalette(palette);
        connect(m_nameEditor, &CNameEditor::acceptEdit, this, &CListWidge::editDoneUpd);
        // Scrolling the list commits the edit in progress.
        connect(this, &CListWidge::contentsMoving, this, &CListWidge::editDoneUpd);
        connect(m_nameEditor, &CNameEditor::abortEdit, this, &CListWidge::editDoneCan);
    }
    m_nameEditor->move(rectangle.topLeft());
    m_nameEditor->resize(qMax(0, rectangle.width() - 1), qMax(0, rectangle.height() - 1));
    // A limit of 0 or less falls back to 32767, the line-edit default.
    m_nameEditor->setMaxLength(maximumLength > 0 ? maximumLength : 32767);
    m_nameEditor->setText(text);
    m_nameEditor->selectAll();
    m_nameEditor->show();
    m_nameEditor->setFocus(Qt::OtherFocusReason);
    m_nameEditor->setFrame(false);

    m_editRow = row;
    m_editColumn = column;
    // m_editFinished keeps editDoneUpd from committing twice, since both acceptEdit and
    // contentsMoving reach it.
    m_editFinished = false;
    setEditing(true);
}

void CListWidge::editDoneUpd()
{
    // It returns at once after a commit or a cancel, or when the editor is hidden.
    if (m_editFinished || !m_nameEditor || !m_nameEditor->isVisible())
        return;
    m_editFinished = true;
    setEditing(false);
    CListWidgeItem* row = m_editRow;
    if (row) {
        const QString text = m_nameEditor->text();
        // Only a changed text is written, so the undo history is cleared only when something
        // changes.
        if (text != row->getText(m_editColumn, 0)) {
            goClearAllUndo(true);
            row->setVal(m_editColumn, text);
        }
    }
    // Focus returns to the list only if the editor still holds it, so focus that went elsewhere
    // stays there.
    if (m_nameEditor->hasFocus())
        setFocus();
    m_nameEditor->hide();
    if (m_editRow)
        repaintItem_Polymorphic(m_editRow);
    announceSelectionChange();
}

void CListWidge::editDoneCan()
{
    if (!m_nameEditor)
        return;
    // A cancel writes nothing but still marks the edit as finished.
    m_editFinished = true;
    setEditing(false);
    setFocus();
    m_nameEditor->hide();
    announceSelectionChange();
}

// ---------------------------------------------------------------- numbers

void CListWidge::doNumEditBox(CListWidgeItem* row, QObject* receiver, const QString& text, const QString& format,
                              QRect& rectangle)
{
    m_editRow = row;
    // Each number edit builds a new frame owned by the list, and numEditDone hides it and deletes
    // it later.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::NoFrame);
    frame->move(rectangle.topLeft());
    frame->resize(qMax(0, rectangle.width() - 1), qMax(0, rectangle.height() - 1));
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    frame->setPalette(palette);
    frame->setAutoFillBackground(true);
    frame->show();
    m_numFrame = frame;

    auto* field = new NS_Utilities::CNumEdit(frame);
    if (receiver)
        connect(field, SIGNAL(numberProposed(double)), receiver, SLOT(acceptNum(double)));
    connect(field, &NS_Utilities::CNumEdit::inputAccepted, this, &CListWidge::numEditDone);
    connect(field, &NS_Utilities::CNumEdit::inputAborted, this, &CListWidge::numEditDone);
    // Connections fire in the order they were made, so on scroll the input is accepted before the
    // frame is closed.
    connect(this, &CListWidge::contentsMoving, field, &NS_Utilities::CNumEdit::acceptInput);
    connect(this, &CListWidge::contentsMoving, this, &CListWidge::numEditDone);
    QWidget* entry = field->doEdit(text, format.isEmpty() ? QStringLiteral("%.1f") : format);
    if (entry) {
        QPalette entryPalette = entry->palette();
        entryPalette.setColor(QPalette::Base, m_colSelectBack);
        entry->setPalette(entryPalette);
    }
}

void CListWidge::numEditDone()
{
    if (m_numFrame) {
        // The field may still be in the middle of its own signal.
        for (QObject* child : m_numFrame->children())
            QObject::disconnect(this, nullptr, child, nullptr);
        m_numFrame->hide();
        m_numFrame->deleteLater();
        m_numFrame = nullptr;
    }
    // Each doNumEditBox adds this connection again, so it is removed here.
    disconnect(this, &CListWidge::contentsMoving, this, &CListWidge::numEditDone);
    if (m_editRow)
        setCurrentItem(m_editRow, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_editRow = nullptr;
    setFocus();
    viewport()->update();
}

// ---------------------------------------------------------------- choices

void CListWidge::doPopup(CListWidgeItem* row, int column, int currentValue, QRect& rectangle, int tableId,
                         IMemAPI* memApi, int extra, QSize labelSize, const QString& groupText, PreparePopup* hook)
{
    // No popup opens without a memory API.
    if (!memApi)
        return;
    if (!m_popup) {
        m_popup = new CPopup(this, "popup");
        QFont font(QStringLiteral("Tolvane Dot Font 1"));
        font.setPointSize(NS_Utilities::adjustFontSizeForMac(8));
        connect(m_popup, SIGNAL(closePopup(bool)), this, SLOT(popupDoneUpd(bool)));
        m_popup->setMemAPI(memApi);
        m_popup->setColumnsCount(10);
        m_popup->hide();
        m_popup->setFont(font);
    }
    // The API is set on every call, since each call may pass a different one.
    m_popup->setMemAPI(memApi);
    QStringList strings;
    memApi->MAPI_stringList(tableId, &strings);
    // Without group text, the count of strings is shown, for example "12" for twelve strings.
    m_popup->setGroupOverride(groupText.isEmpty() ? QString::number(strings.size()) : groupText);

    m_popup->setGeometry(QRect(rectangle.left(), rectangle.top() + 10, 0, 0));
    // The choices are this table's, loaded now and trimmed by the hook, before
    // the current value is looked up among them: a value is marked where it
    // stands after the trimming, and a value that is not among the choices
    // marks none.
    m_popup->setTableId(tableId);
    m_popup->createDynamicStringList();
    if (hook)
        hook->prepare(m_popup);
    const QList<int>* values = m_popup->valueList();
    // With a value list, the current value must be among the values. Otherwise it is read as a
    // label index: with 5 labels, 0 to 4 are offered and 5 is not.
    const bool offered = values ? values->contains(currentValue)
                                : currentValue >= 0 && currentValue < m_popup->labelList().size();
    m_popup->setSelectText(offered ? currentValue : -1, true);
    m_popup->show();
    m_popup->setFocus(Qt::OtherFocusReason);
    m_popup->setLabelSize(labelSize);
    m_popup->dynamicPopup();
    m_popup->show();
    m_popup->update();

    m_editRow = row;
    m_editColumn = column;
    m_editExtra = extra;
    setEditing(true);
}

void CListWidge::popupDoneUpd(bool chosen)
{
    // Editing ends even when the popup is missing.
    setEditing(false);
    if (!m_popup)
        return;
    // When nothing was chosen, nothing is written, but the popup is still closed and the row
    // reselected.
    if (m_editRow && chosen)
        m_editRow->setVal(m_editColumn, m_popup->currentRawSelection(), m_editExtra);
    m_popup->hide();
    setFocus();
    if (m_editRow)
        setCurrentItem(m_editRow, 0, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    viewport()->update();
}
