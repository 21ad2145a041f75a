/*
 * Implements a line edit that accepts only the name characters in kNamePattern, trims text given
 * to setText by the truncate mode, and reports the end of an edit once through acceptEdit or
 * abortEdit. Gaining focus starts an edit. Return, Enter, Escape or losing focus end it, and each
 * of these clears m_editing first. Because of that, the focus-out that follows passFocusToParent
 * finds no edit open and does not accept a second time.
 */
#include "mixwidgets/controls/cnameeditor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// Letters, digits, white space, / ! $ % & * + , - . : ; < = > ? @ ^ _ ' `,
// parentheses, square brackets, the double quote, the number sign and the
// backslash (the last three written as hexadecimal escapes).
const char* const CNameEditor::kNamePattern =
    R"(([A-Z]|[a-z]|[0-9]|[\s]|[/!$%&*+\-.,:;<=>?@^_'`]|[\(]|[\)]|[\[]|[\]]|[\x22]|[\x23]|[\x5C])*)";

CNameEditor::CNameEditor(QWidget* parent, const char* name)
    : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The validator is a child of the editor, so Qt deletes it with the editor. The pattern ends
    // in *, so any run of the listed characters is valid, including an empty text.
    setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kNamePattern)), this));
}

// Example with "  ab  ": leading mode gives "ab  ", trailing mode gives "  ab", both gives "ab". A
// text that is empty or all white space has no match (index -1), so the leading and trailing cases
// return it unchanged; the both case returns an empty string.
QString CNameEditor::trimmed(const QString& text, TrancateMode mode)
{
    static const QRegularExpression nonWhite(QStringLiteral("\\S"));
    switch (mode) {
    case TrancateLeading: {
        const qsizetype first = text.indexOf(nonWhite);
        return first < 0 ? text : text.mid(first);
    }
    case TrancateTrailing: {
        const qsizetype last = text.lastIndexOf(nonWhite);
        // lastIndexOf gives the position of the last non-white character, and left(last + 1) keeps
        // it. Example: "ab  " gives last = 1 and "ab".
        return last < 0 ? text : text.left(last + 1);
    }
    case TrancateBoth:
        return text.trimmed();
    default:
        return text;
    }
}

void CNameEditor::setText(const QString& text)
{
    // Only text set through this slot is trimmed; typed input reaches QLineEdit without passing
    // here.
    QLineEdit::setText(trimmed(text, m_trancateMode));
}

void CNameEditor::forceAbort()
{
    m_editing = false;
    emit abortEdit();
}

void CNameEditor::finishEditing()
{
    m_editing = false;
    emit acceptEdit();
}

void CNameEditor::passFocusToParent()
{
    clearFocus();
    if (QWidget* parent = parentWidget())
        parent->setFocus();
}

void CNameEditor::keyPressEvent(QKeyEvent* event)
{
    // Keys act on the edit only while one is open. The event is passed on to QLineEdit in every
    // case.
    if (m_editing) {
        const int key = event->key();
        if (key == Qt::Key_Escape) {
            forceAbort();
            passFocusToParent();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            finishEditing();
            passFocusToParent();
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CNameEditor::focusInEvent(QFocusEvent* event)
{
    m_editing = true;
    QLineEdit::focusInEvent(event);
}

void CNameEditor::focusOutEvent(QFocusEvent* event)
{
    // Focus moving into the editor's own open context menu keeps the edit open and skips even
    // QLineEdit's focus-out handling.
    if (keepEditingInMenu && m_contextMenu && QApplication::activePopupWidget() == m_contextMenu)
        return;
    if (m_editing)
        finishEditing();
    QLineEdit::focusOutEvent(event);
}

void CNameEditor::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    // The menu deletes itself when closed; m_contextMenu is a QPointer, so it then reads null.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    m_contextMenu = menu;
    menu->popup(event->globalPos());
    event->accept();
}
