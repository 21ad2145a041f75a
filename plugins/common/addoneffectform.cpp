/*
 * Holds the effect unit a form shows and routes the unit's effect notifiers into one effect check,
 * which does nothing here and is overridden by the window template. postInitialize creates an
 * active-count notifier whose reports go to numActiveFxChanged; that method deletes the form later
 * once its unit index reaches the count. recheckActiveCount re-runs that test and has an effect
 * only after postInitialize has made the notifier. Two helpers build and address the image meters
 * of the effect forms.
 */
#include "plugins/common/addoneffectform.h"

#include "mixwidgets/meters/cpixmapmeter.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/formbuilder.h"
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
    // Units are 0-based: with a count of 3, units 0 to 2 stay and unit 3 is deleted later; a count
    // of 0 removes every form.
    if (m_unit >= count)
        deleteLater();
}

void AddOnEffectForm::recheckActiveCount()
{
    // The QPointer is null before postInitialize, and also if the notifier has been destroyed.
    if (m_activeFx)
        numActiveFxChanged(m_activeFx->getValue());
}

namespace NS_AddOnEffect {

CPixmapMeter* makeMeter(QWidget* parent, const MeterRow& row, int images, int tableId)
{
    auto* meter = NS_Form::namedChild<CPixmapMeter>(parent, row.name);
    meter->setGeometry(row.geometry);
    meter->setFixedSize(row.geometry.size());
    meter->setCombinedImage(NS_Form::picture(row.picture));
    meter->setnSubImages(images);
    meter->setSubDirection(CPixmapMeter::ColImages);
    meter->setMeterTableId(tableId);
    return meter;
}

void setMeterAddress(QWidget* parent, const MeterRow& row, const QString& address)
{
    if (auto* meter = parent->findChild<CPixmapMeter*>(QString::fromLatin1(row.name))) {
        // The bound list is emptied before the address is set; a parent with no meter of that name
        // is left unchanged.
        meter->setBoundList(QString());
        meter->setNamedAddress(address);
    }
}

} // namespace NS_AddOnEffect
