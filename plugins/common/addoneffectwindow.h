#pragma once
// AddOnEffect_IEditorExtensions<T>: the window template of the add-on effect
// editors. It turns an add-on effect form T (an AddOnEffectForm) into an
// editor window bound to one effect unit, and deletes the window (later,
// through the toolkit) as soon as the unit no longer runs the plug-in's
// effect type, that type is no longer enabled on the console, the unit's
// effect does not work, or the unit is beyond the number of active units.
//
// The window's object name is the effect type string ("TONESHAPER7"); its
// row in the effect type table is the window's own type. The check runs 5 ms
// after binding, at every report of the unit's type, utility and enable
// notifiers, when the window is shown, and after every rebinding to a unit.

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/editorplugin.h"
#include "plugins/common/addoneffectform.h"
#include "plugins/common/addoneffectsymbols.h"

#include <QPointer>
#include <QShowEvent>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <type_traits>

template <class T>
class AddOnEffect_IEditorExtensions : public T, public IEditorExtensions {
    static_assert(std::is_base_of_v<AddOnEffectForm, T>);

public:
    // The window without a parent, named after the effect type and deleted
    // when it is closed; not yet bound.
    AddOnEffect_IEditorExtensions(IGenericEditorPluginInterface* owner, const char* effectType)
        : T(nullptr, effectType, Qt::Window)
        , m_owner(owner)
    {
        this->setAttribute(Qt::WA_DeleteOnClose);
    }

    // The unit as an integer; 0 (also without a variant).
    HResult ppd_save(QVariant* state) override
    {
        if (state)
            *state = QVariant(this->unit());
        return kOk;
    }

    // Takes a unit 0 .. 7 from the variant and binds nothing. A session
    // file is outside input: any other value is refused (0x80000003) and
    // the unit stays.
    HResult ppd_load(const QVariant* state) override
    {
        if (!state)
            return kOk;
        bool ok = false;
        const int unit = state->toInt(&ok);
        if (!ok || unit < 0 || unit >= AddOnEffectForm::kUnits)
            return kInvalidArg;
        this->setUnit(unit);
        return kOk;
    }

    // Binds the window to its unit (0 in every case): the unit's type and
    // utility notifiers follow the unit, the enable notifier watches the own
    // type's row; the form adds its active-count notifier; the check runs
    // 5 ms later. The same memory API again changes nothing; one that is not
    // an extended memory API leaves the window unbound. A window whose name
    // is not in the effect type table binds nothing and closes at its first
    // check.
    HResult EX_postInitialize(IMemAPI* api) override
    {
        if (api == static_cast<IMemAPI*>(m_api))
            return kOk;
        m_api = dynamic_cast<IMemAPIxtnd*>(api);
        if (!m_api)
            return kOk;
        module_init(m_api);
        long error = kOk;
        m_ownType = m_api->MAPI_fxTypeName2Index(this->objectName().toLatin1().constData(), nullptr, &error);
        const int unit = this->unit();
        if (m_ownType >= 0) {
            m_typeNotifier = CSimpleNotifier::Create(*m_api, this, QStringLiteral("FEkEffect/kEffectType"), -1,
                                                     SLOT(effectTypeChanged(int)), m_typeNotifier.data());
            m_utilityNotifier = CSimpleNotifier::Create(*m_api, this, QStringLiteral("FEkEffect/kEffectUtility"), -1,
                                                        SLOT(effectUtilityChanged(int)), m_utilityNotifier.data());
            m_enableNotifier = CSimpleNotifier::Create(*m_api, this, enableAddress(m_ownType), -1,
                                                       SLOT(addOnEnableChanged(int)), m_enableNotifier.data());
        }
        this->postInitialize(m_api);
        if (m_ownType >= 0)
            m_api->MAPI_assignServer(this, unit);
        QTimer::singleShot(5, this, SLOT(effectChanged()));
        return kOk;
    }

    // Not modal: 0x80000001.
    HResult EX_execute() override { return kNotImplemented; }

    HResult EX_module(IGenericEditorPluginInterface** out) override
    {
        if (!out)
            return kFailure;
        *out = m_owner;
        return m_owner ? kOk : kFailure;
    }

    IMemAPI* memapi() const override { return m_api; }

    // The effect check. Off the GUI thread it posts itself there; on it, a
    // hidden window is left alone, and a window whose unit no longer runs
    // its enabled, working effect is deleted later.
    void effectChanged() override
    {
        if (!m_api)
            return;
        if (!NS_Utilities::mainThreadRunning()) {
            CMarshallDispatcher::post(new TMarshallEvent(this, &effectChanged_bridge));
            return;
        }
        if (this->isHidden())
            return;
        if (!effectRuns())
            this->deleteLater();
    }

    // The marshalled call's bridge: nothing for a window deleted meanwhile.
    static void effectChanged_bridge(QObject* target)
    {
        if (auto* window = dynamic_cast<AddOnEffect_IEditorExtensions*>(target))
            window->effectChanged();
    }

    // Binds the window to unit subId - 1 with the memory API; the first time
    // on the GUI thread the caption takes the unit ("%1 [Unit %2] [Locked]").
    // Both checks run again for the new unit.
    void selectUnit(int subId, IMemAPI& api)
    {
        this->setUnit(subId - 1);
        api.MAPI_assignServer(this, subId - 1);
        if (NS_Utilities::mainThreadRunning() && !m_captionLocked) {
            m_captionLocked = 1;
            const int n = ((subId - 1) % AddOnEffectForm::kUnits) + 1;
            this->setWindowTitle(QStringLiteral("%1 [Unit %2] [Locked]").arg(this->windowTitle(), QString::number(n)));
        }
        effectChanged();
        this->recheckActiveCount();
    }

    // The enable of an effect type row: two upper-case hexadecimal digits,
    // zero-padded ("38kEffectAddOnEnable/kAddOnEnable" for row 56). Rows are
    // 0 .. 127; nothing is made for a row below 0.
    static QString enableAddress(int row)
    {
        return QString::asprintf("%02XkEffectAddOnEnable/kAddOnEnable", unsigned(row) & 0xFFu);
    }

    // The row of the window's name in the effect type table; -1 until bound.
    int ownType() const { return m_ownType; }
    bool captionLocked() const { return m_captionLocked != 0; }
    const CSimpleNotifier* enableNotifier() const { return m_enableNotifier; }

protected:
    void showEvent(QShowEvent* event) override
    {
        T::showEvent(event);
        effectChanged();
        this->recheckActiveCount();
    }

private:
    // The unit runs the own type (compared by its low 8 bits), that type is
    // enabled, and the unit's effect works.
    bool effectRuns() const
    {
        using namespace NS_AddOnEffect;
        const short unit = short(this->unit());
        const IMemAPI::TSymbolQuery& type = s_symbols[kSymEffectType];
        const IMemAPI::TSymbolQuery& enable = s_symbols[kSymAddOnEnable];
        const IMemAPI::TSymbolQuery& utility = s_symbols[kSymEffectUtility];
        const int t = m_api->MAPI_getIndParam(type.element, type.parameter, unit, false, nullptr) & 0xFF;
        const int e = m_api->MAPI_getIndParam(enable.element, enable.parameter, short(t), false, nullptr);
        const int w = m_api->MAPI_getIndParam(utility.element, utility.parameter, unit, false, nullptr);
        return e != 0 && t == m_ownType && w != 0;
    }

    IMemAPIxtnd* m_api = nullptr;
    IGenericEditorPluginInterface* m_owner = nullptr;
    int m_ownType = -1;
    int m_captionLocked = 0;
    QPointer<CSimpleNotifier> m_typeNotifier;
    QPointer<CSimpleNotifier> m_utilityNotifier;
    QPointer<CSimpleNotifier> m_enableNotifier;
};
