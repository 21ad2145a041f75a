#pragma once
// CNameEditor: the line edit for channel, library and other names. It takes
// only the console's name characters, trims white space as configured and
// ends an edit exactly once: accepted on Return, Enter or leaving the field,
// aborted on Escape.

#include <QLineEdit>
#include <QPointer>

#include <QMenu>

class CNameEditor : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)

public:
    enum TrancateMode { TrancateNone = 0, TrancateLeading = 1, TrancateTrailing = 2, TrancateBoth = 3 };
    Q_ENUM(TrancateMode)

    // The characters a name may hold.
    static const char* const kNamePattern;

    explicit CNameEditor(QWidget* parent = nullptr, const char* name = nullptr);

    TrancateMode trancateMode() const { return m_trancateMode; }
    bool isEditing() const { return m_editing; }
    // The text trimmed by a truncate mode.
    static QString trimmed(const QString& text, TrancateMode mode);
    // The context menu last opened; not owned.
    QMenu* contextMenu() const { return m_contextMenu; }

    // A focus change into the editor's own context menu does not end the edit.
    bool keepEditingInMenu = false;

public slots:
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void setTrancateMode(TrancateMode mode) { m_trancateMode = mode; }

signals:
    void abortEdit();
    void acceptEdit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void passFocusToParent();

    TrancateMode m_trancateMode = TrancateNone;
    bool m_editing = false;
    QPointer<QMenu> m_contextMenu;
};
