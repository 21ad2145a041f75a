#include "plugins/common/addoneffectform.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

AddOnEffectForm::AddOnEffectForm(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

AddOnEffectForm::~AddOnEffectForm() = default;

IMemAPI* AddOnEffectForm::memapi() const
{
    return nullptr;
}

void AddOnEffectForm::init()
{
    m_unit = 0;
}

void AddOnEffectForm::effectChanged()
{
}

void AddOnEffectForm::effectTypeChanged(int)
{
    effectChanged();
}

void AddOnEffectForm::addOnEnableChanged(int)
{
    effectChanged();
}

void AddOnEffectForm::effectUtilityChanged(int)
{
    effectChanged();
}

void AddOnEffectForm::postInitialize(IMemAPI* api)
{
    if (!api)
        return;
    m_activeFx = CSimpleNotifier::Create(*api, this, QStringLiteral("00kNumActiveFx/kActiveFx"), 0,
                                         SLOT(numActiveFxChanged(int)), m_activeFx.data());
}

void AddOnEffectForm::numActiveFxChanged(int count)
{
    if (m_unit >= count)
        deleteLater();
}

void AddOnEffectForm::recheckActiveCount()
{
    if (m_activeFx)
        numActiveFxChanged(m_activeFx->getValue());
}
