#pragma once
// TAddOnEffectAddOn<T>: the add-on shell of an add-on effect plug-in. It
// offers eight editors, one per effect unit, all titled with the effect
// type string; registers each with the memory API as the editor of its unit
// and the plug-in's effect type; makes AddOnEffect_IEditorExtensions<T>
// windows and binds them to a unit with GP_selectSubId. A plug-in states
// only its values:
//
//   class TSH7_AddOn : public TAddOnEffectAddOn<TSH7> {
//   public:
//       static const Vx_GUID guid;
//       TSH7_AddOn() : TAddOnEffectAddOn({"TSH7_AddOn", guid, "TONESHAPER7", 52}) {}
//   };

#include "plugins/common/addoneffectwindow.h"
#include "plugins/common/ceditoraddon.h"

#include <array>

// What differs between the add-on effect plug-ins.
struct AddOnEffectValues {
    // The add-on's class name, for the traces.
    const char* addOnClass;
    Vx_GUID guid;
    // The window's object name and the editors' title: the effect's name in
    // the effect type table.
    const char* effectType;
    // The effect type number that the editor associations carry.
    int associationValue;
};

namespace NS_AddOnEffect {

// The unit's effect type: kEffect/kEffectType, the key of the associations.
inline constexpr short kEffectElement = 118;
inline constexpr short kEffectTypeParameter = 10;
// Result of GP_extension for a widget that is no editor window.
inline constexpr HResult kNoEditorSide = HResult(0x8000FFFFu);

} // namespace NS_AddOnEffect

template <class T>
class TAddOnEffectAddOn : public CEditorAddOn {
public:
    using Window = AddOnEffect_IEditorExtensions<T>;

    // Keeps the memory API and, with one, associates editor u (1 .. 8) with
    // (kEffect, kEffectType, unit u - 1, the association value). 0.
    HResult GP_initialize(IMemAPI* api, IClientServices*) override
    {
        m_api = api;
        if (api)
            for (int u = 1; u <= AddOnEffectForm::kUnits; ++u)
                api->MAPI_associateEditor(NS_AddOnEffect::kEffectElement, NS_AddOnEffect::kEffectTypeParameter,
                                          short(u - 1), m_values.associationValue, editorGuid(), u);
        return kOk;
    }

    // The window's editor side; null and 0x8000FFFF for a null widget or one
    // without it.
    IEditorExtensions* GP_extension(QWidget* window, long* error) override
    {
        IEditorExtensions* extensions = dynamic_cast<IEditorExtensions*>(window);
        setResult(error, extensions ? kOk : NS_AddOnEffect::kNoEditorSide);
        return extensions;
    }

    // Binds a window of this plug-in to unit subId - 1 (subId 1 .. 8); a
    // null or foreign widget, another subId or no memory API: 0x80000008.
    HResult GP_selectSubId(QWidget* window, int subId) override
    {
        auto* effectWindow = dynamic_cast<Window*>(window);
        if (!effectWindow || subId < 1 || subId > AddOnEffectForm::kUnits || !m_api)
            return kFailure;
        effectWindow->selectUnit(subId, *m_api);
        return kOk;
    }

    IMemAPI* memApi() const { return m_api; }
    const AddOnEffectValues& values() const { return m_values; }

protected:
    explicit TAddOnEffectAddOn(const AddOnEffectValues& values)
        : CEditorAddOn(values.addOnClass, values.guid, descriptions(values.effectType))
        , m_values(values)
    {
    }

    // Editors 1 .. 8 make the same window; the unit is chosen afterwards.
    QWidget* createWindow(int editor) override
    {
        if (editor < 1 || editor > AddOnEffectForm::kUnits)
            return nullptr;
        return new Window(this, m_values.effectType);
    }

private:
    // Eight descriptions with the record's defaults and the title; one table
    // per plug-in, made on first use.
    static std::span<const EditorDescription> descriptions(const char* title)
    {
        static const std::array<EditorDescription, AddOnEffectForm::kUnits> table = [title] {
            std::array<EditorDescription, AddOnEffectForm::kUnits> made {};
            for (EditorDescription& d : made)
                d.title = title;
            return made;
        }();
        return table;
    }

    AddOnEffectValues m_values;
    IMemAPI* m_api = nullptr;
};
