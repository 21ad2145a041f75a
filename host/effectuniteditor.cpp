/*
 * Maps effect-unit sub-identifiers to unit numbers and back, and finds the editor for a unit's
 * current effect. It reads the unit's effect-type row through the memory API, turns the row into a
 * type name and then a type number through the extended interface, and asks for the editor
 * associated with that number. The Effect Units menu holds one action per unit and re-enables them
 * through the caller's check each time it opens.
 */
#include "host/effectuniteditor.h"

#include "host/mainwindow.h"
#include "parambind/imemapixtnd.h"

#include <QAction>
#include <QMenu>

namespace NS_EffectUnitEditor {

const QUuid kEditorGuid {0xBDCCE7BE, 0x08B7, 0x4E95, 0xA5, 0xB7, 0xA2, 0x96, 0x5B, 0xC8, 0xF3, 0xDD};

namespace {
// The unit's effect type: kEffect/kEffectType, the key of the associations.
constexpr short kEffectElement = 118;
constexpr short kEffectTypeParameter = 10;
} // namespace

int unitOfSubId(int subId)
{
    // Example: 0x4003 loses the console bit and gives 3 - 1 = 2, so unit 2. A sub-identifier of 0
    // gives -1, and 9 gives 8, which is out of range, so both answer -1.
    const int unit = (subId & ~kConsoleRequest) - 1;
    return unit >= 0 && unit < kUnits ? unit : -1;
}

int subIdOfUnit(int unit)
{
    // The inverse of unitOfSubId: unit 2 gives 3 | 0x4000 = 0x4003. The unit is not range-checked
    // here.
    return (unit + 1) | kConsoleRequest;
}

Target editorOfUnit(IMemAPI& api, int unit)
{
    if (unit < 0 || unit >= kUnits)
        return {};
    // Without the extended interface no type name can be read, so the target stays empty with a
    // null editor.
    IMemAPIxtnd* effects = api.MAPI_xtndInterface(nullptr);
    if (!effects)
        return {};
    // The unit's row in the effect type table, its name there, and the type
    // number that the row gives that name.
    const int row = api.MAPI_getIndParam(kEffectElement, kEffectTypeParameter, short(unit), false, nullptr) & 0xFF;
    QString name;
    if (effects->MAPI_effectTypeName(&name, row) != kOk || name.isEmpty())
        return {};
    int typeNumber = -1;
    long error = kOk;
    // The name must lead back to the same row; on a mismatch the unit counts as having no editor.
    if (effects->MAPI_fxTypeName2Index(name.toLatin1().constData(), &typeNumber, &error) != row)
        return {};
    Target target;
    if (api.MAPI_getAssociatedEditor(kEffectElement, kEffectTypeParameter, short(unit), typeNumber, target.editor,
                                     target.subId)
        != kOk)
        return {};
    return target;
}

} // namespace NS_EffectUnitEditor

EffectUnitMenu::EffectUnitMenu(MainWindow* window, HasEditor hasEditor, Open open)
    : m_hasEditor(std::move(hasEditor))
{
    if (!window)
        return;
    // The submenu hangs under the window's Windows menu. The destructor deletes it explicitly.
    m_menu = window->windowsMenu()->addMenu(QObject::tr("Effect Units"));
    m_menu->setObjectName(QStringLiteral("effectUnitsMenu"));
    for (int unit = 0; unit < NS_EffectUnitEditor::kUnits; ++unit) {
        QAction* action = m_menu->addAction(QObject::tr("Unit %1").arg(unit + 1));
        // Each action captures its own unit and a copy of open. Using the action as context ends
        // the connection when the action goes.
        QObject::connect(action, &QAction::triggered, action, [open, unit] {
            if (open)
                open(unit);
        });
        m_units.append(action);
    }
    // Enabled states are recomputed each time the menu is about to show. They are also set once
    // now, before the first opening.
    QObject::connect(m_menu, &QMenu::aboutToShow, m_menu, [this] { refresh(); });
    refresh();
}

EffectUnitMenu::~EffectUnitMenu()
{
    // The QPointer reads null if Qt already deleted the menu, and deleting null does nothing.
    delete m_menu.data();
}

void EffectUnitMenu::refresh()
{
    for (int unit = 0; unit < m_units.size(); ++unit)
        if (QAction* action = m_units[unit])
            action->setEnabled(m_hasEditor && m_hasEditor(unit));
}
