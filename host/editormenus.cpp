#include "host/editormenus.h"

#include "host/mainwindow.h"
#include "platform/host/editorids.h"
#include "platform/host/editorplugin.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace {

// A menu text without its mnemonic marks, for comparing levels.
QString plainText(QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

bool sameLevel(const QString& a, const QString& b)
{
    return plainText(a).compare(plainText(b), Qt::CaseInsensitive) == 0;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The run of digits, or of other characters, that starts at from.
QStringView runAt(const QString& text, qsizetype from)
{
    const bool digits = isDigit(text[from]);
    qsizetype end = from;
    while (end < text.size() && isDigit(text[end]) == digits)
        ++end;
    return QStringView(text).sliced(from, end - from);
}

// Texts in the order a reader expects: numbers by their values, so that
// "GEQ Editor (2)" comes before "GEQ Editor (10)", and the text between
// them as the locale orders it. (The toolkit's collator orders numbers so
// only in some locales, and not in the C locale.)
int naturalCompare(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        const QStringView runA = runAt(a, i);
        const QStringView runB = runAt(b, j);
        int order = 0;
        if (isDigit(runA.front()) && isDigit(runB.front())) {
            // Without leading zeros the longer number is the larger.
            const auto value = [](QStringView digits) {
                while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
                    digits = digits.sliced(1);
                return digits;
            };
            const QStringView valueA = value(runA);
            const QStringView valueB = value(runB);
            order = valueA.size() != valueB.size() ? (valueA.size() < valueB.size() ? -1 : 1)
                                                   : valueA.compare(valueB);
        } else {
            order = QString::localeAwareCompare(runA, runB);
        }
        if (order != 0)
            return order;
        i += runA.size();
        j += runB.size();
    }
    return int(i < a.size()) - int(j < b.size());
}

} // namespace

EditorMenus::EditorMenus(MainWindow* window, OpenFunction open)
    : m_window(window)
    , m_open(std::move(open))
{
}

EditorMenus::~EditorMenus()
{
    clear();
}

QStringList EditorMenus::levels(const QString& menuPath)
{
    QStringList parts = menuPath.split(QLatin1String(kEditorMenuSeparator), Qt::SkipEmptyParts);
    for (QString& part : parts)
        part = part.trimmed();
    parts.removeAll(QString());
    return parts;
}

bool EditorMenus::listedInAllEditors(const EditorInfo& editor)
{
    // The library-list pages have no entry of their own: the library
    // manager hosts them, the console's scene and library keys open them,
    // and the two that stand alone have entries of the host's own under
    // Windows > Library.
    if (editor.editor == libraryListEditorGuid)
        return false;
    return (editor.flags & kOpenedByWindowFlags) != kOpenedByWindowFlags;
}

QStringList EditorMenus::allEditorsTexts(const QList<EditorInfo>& editors)
{
    QStringList texts;
    for (const EditorInfo& editor : editors)
        texts.append(editor.title.trimmed().isEmpty() ? editor.plugin : editor.title.trimmed());
    QStringList result = texts;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.count(texts[i]) < 2)
            continue;
        const QStringList path = levels(editors[i].menuPath);
        const QString detail = path.size() > 1 ? plainText(path.last()) : QString::number(editors[i].number);
        result[i] = QStringLiteral("%1 (%2)").arg(texts[i], detail);
    }
    return result;
}

void EditorMenus::clear()
{
    for (const QPointer<QAction>& action : std::as_const(m_actions))
        delete action.data();
    m_actions.clear();
    // Menus made here, the deepest last made first.
    for (qsizetype i = m_menus.size() - 1; i >= 0; --i)
        delete m_menus[i].data();
    m_menus.clear();
    m_anchors.clear();
    if (m_window)
        m_window->allEditorsMenu()->setEnabled(!m_window->allEditorsMenu()->actions().isEmpty());
}

QAction* EditorMenus::makeAction(const QString& text, const EditorInfo& editor, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QStringLiteral("editor_%1_%2").arg(editor.editor.toString(QUuid::WithoutBraces)).arg(editor.number));
    const QUuid id = editor.editor;
    const int subId = editor.number;
    QObject::connect(action, &QAction::triggered, action, [this, id, subId] {
        if (m_open)
            m_open(id, subId);
    });
    m_actions.append(action);
    return action;
}

QMenu* EditorMenus::topMenu(const QString& level, quint16 group)
{
    QMenuBar* bar = m_window->menuBar();
    for (QAction* action : bar->actions())
        if (action->menu() && sameLevel(action->text(), level))
            return action->menu();
    // A path that names no menu of the host: a new menu before Help, unless
    // its group places it under Windows or File.
    if (group == kEditorMenuGroupFile)
        return m_window->fileMenu();
    if (group == kEditorMenuGroupWindows)
        return m_window->windowsMenu();
    auto* menu = new QMenu(level, bar);
    bar->insertMenu(m_window->helpMenu()->menuAction(), menu);
    m_menus.append(menu);
    return menu;
}

QMenu* EditorMenus::subMenu(QMenu* parent, const QString& level)
{
    for (QAction* action : parent->actions())
        if (action->menu() && sameLevel(action->text(), level))
            return action->menu();
    auto* menu = new QMenu(level, parent);
    insert(parent, menu->menuAction());
    m_menus.append(menu);
    return menu;
}

void EditorMenus::insert(QMenu* menu, QAction* action)
{
    // The host's own entries of a menu stay below the editors', after a
    // separator; menus made here simply grow.
    if (std::any_of(m_menus.cbegin(), m_menus.cend(), [menu](const QPointer<QMenu>& m) { return m == menu; })) {
        menu->addAction(action);
        return;
    }
    for (const auto& [anchored, anchor] : std::as_const(m_anchors)) {
        if (anchored == menu) {
            menu->insertAction(anchor, action);
            return;
        }
    }
    QAction* first = menu->actions().value(0);
    if (first) {
        QAction* separator = menu->insertSeparator(first);
        m_actions.append(separator);
        first = separator;
    }
    m_anchors.append({menu, first});
    menu->insertAction(first, action);
}

void EditorMenus::build(const QList<EditorInfo>& editors)
{
    clear();
    if (!m_window)
        return;

    QList<const EditorInfo*> placed;
    for (const EditorInfo& editor : editors)
        if (!levels(editor.menuPath).isEmpty())
            placed.append(&editor);
    std::stable_sort(placed.begin(), placed.end(), [](const EditorInfo* a, const EditorInfo* b) {
        if (a->menuGroup != b->menuGroup)
            return a->menuGroup < b->menuGroup;
        return a->menuOrder < b->menuOrder;
    });
    for (const EditorInfo* editor : std::as_const(placed)) {
        const QStringList path = levels(editor->menuPath);
        QMenu* menu = nullptr;
        qsizetype first = 1;
        if (path.size() == 1) {
            // Only an entry: it goes under the menu of its group.
            menu = editor->menuGroup == kEditorMenuGroupFile ? m_window->fileMenu() : m_window->windowsMenu();
            first = 0;
        } else {
            menu = topMenu(path.first(), editor->menuGroup);
            // A path whose first level names no menu of the host lies whole
            // under the menu of its group.
            if (!sameLevel(menu->title(), path.first()))
                first = 0;
        }
        for (qsizetype i = first; i + 1 < path.size(); ++i)
            menu = subMenu(menu, path[i]);
        QAction* action = makeAction(path.last(), *editor, menu);
        if (!editor->shortcut.isEmpty())
            action->setShortcut(editor->shortcut);
        insert(menu, action);
    }

    // Every editor by title, sorted (numbers by their values); dialogs that
    // another window opens stay out.
    QList<EditorInfo> listed;
    for (const EditorInfo& editor : editors) {
        if (listedInAllEditors(editor))
            listed.append(editor);
    }
    const QStringList texts = allEditorsTexts(listed);
    QList<qsizetype> order;
    for (qsizetype i = 0; i < listed.size(); ++i)
        order.append(i);
    std::stable_sort(order.begin(), order.end(), [&texts](qsizetype a, qsizetype b) {
        return naturalCompare(texts[a], texts[b]) < 0;
    });
    for (qsizetype i : std::as_const(order)) {
        QString text = texts[i];
        text.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction* action = makeAction(text, listed[i], m_window->allEditorsMenu());
        // An editor without a menu entry keeps its shortcut here.
        if (levels(listed[i].menuPath).isEmpty() && !listed[i].shortcut.isEmpty())
            action->setShortcut(listed[i].shortcut);
        m_window->addEditorAction(action);
    }
}
