#pragma once
// The host's effect-unit editor: opening it for an effect unit opens the
// editor of whichever add-on effect the unit runs, on that unit. The memory
// API asks for it when the console asks for a unit's editor (sub-identifier
// (unit + 1) OR 0x4000), and Windows > Effect Units > Unit 1 .. Unit 8 opens
// it. A unit that runs a built-in effect has no editor: nothing opens, and
// its menu entry is disabled.

#include "parambind/imemapi.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QUuid>

#include <functional>

class MainWindow;

namespace NS_EffectUnitEditor {

// BDCCE7BE-08B7-4E95-A5B7-A2965BC8F3DD
extern const QUuid kEditorGuid;
// The bit of a sub-identifier that marks the console's request.
inline constexpr int kConsoleRequest = 0x4000;
inline constexpr int kUnits = 8;

// The unit (0 .. 7) of a sub-identifier (unit + 1, with or without the
// console's bit); -1 for any other.
int unitOfSubId(int subId);
// The sub-identifier under which the effect-unit editor of a unit opens.
int subIdOfUnit(int unit);

// The editor of the effect that a unit runs: the editor that the effect's
// plug-in associated with (kEffect, kEffectType, unit, the effect's type
// number). A null identifier when the unit runs an effect no plug-in edits.
struct Target {
    QUuid editor;
    int subId = 0;
};
Target editorOfUnit(IMemAPI& api, int unit);

} // namespace NS_EffectUnitEditor

// Windows > Effect Units: one entry per unit, each enabled while its unit
// runs an effect that has an editor (checked when the menu opens and on
// refresh()).
class EffectUnitMenu {
public:
    using HasEditor = std::function<bool(int unit)>;
    using Open = std::function<void(int unit)>;

    EffectUnitMenu(MainWindow* window, HasEditor hasEditor, Open open);
    ~EffectUnitMenu();
    EffectUnitMenu(const EffectUnitMenu&) = delete;
    EffectUnitMenu& operator=(const EffectUnitMenu&) = delete;

    QMenu* menu() const { return m_menu; }
    // Enables the entries of the units that have an editor now.
    void refresh();

private:
    QPointer<QMenu> m_menu;
    QList<QPointer<QAction>> m_units;
    HasEditor m_hasEditor;
};
