#pragma once
// AddOnEffectForm: what every add-on effect form shares with the window
// template that wraps it (addoneffectwindow.h): the effect unit it shows,
// the memory API the window hands it, the slots through which the unit's
// effect notifiers reach the window's effect check, and the active-count
// notifier that closes the window once its unit is no longer in use.
//
// A form derives from it, builds its widgets in its constructor and calls
// init() there; the window template overrides memapi() and effectChanged().

#include <QPointer>
#include <QRect>
#include <QWidget>

class CPixmapMeter;
class CSimpleNotifier;
class IMemAPI;

namespace NS_AddOnEffect {

// One image meter of an effect form: object name, place, image strip and
// named address (marked for translation with the form's class name).
struct MeterRow {
    const char* name;
    QRect geometry;
    const char* picture;
    const char* address;
};

// A meter of the row with its strip of `images` pictures, fixed to its place;
// the console model's table tableId moves it through them (the form's own
// bound list stays empty). Its address is set with setMeterAddress.
CPixmapMeter* makeMeter(QWidget* parent, const MeterRow& row, int images, int tableId);
// The row's address (already translated) and an empty bound list.
void setMeterAddress(QWidget* parent, const MeterRow& row, const QString& address);

} // namespace NS_AddOnEffect

class AddOnEffectForm : public QWidget {
    Q_OBJECT

public:
    // The number of effect units, and so of unit indexes 0 .. 7.
    static constexpr int kUnits = 8;

    AddOnEffectForm(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~AddOnEffectForm() override;

    // The memory API of the window; the form alone has none.
    virtual IMemAPI* memapi() const;
    // The effect unit 0 .. 7 the form shows.
    int unit() const { return m_unit; }
    // Written by the window template before it binds the form to a unit.
    void setUnit(int unit) { m_unit = unit; }

    // Runs the active-count check again with the count in the memory (after
    // the window was bound to another unit). Nothing before postInitialize.
    void recheckActiveCount();

public slots:
    // The effect check; the form's own does nothing.
    virtual void effectChanged();
    // Each ignores its value and runs the effect check.
    virtual void effectTypeChanged(int);
    virtual void addOnEnableChanged(int);
    virtual void effectUtilityChanged(int);
    // Makes the active-count notifier ("00kNumActiveFx/kActiveFx"), bound
    // at once.
    virtual void postInitialize(IMemAPI* api);
    // A unit at or beyond the count is not in use: the window goes (later).
    virtual void numActiveFxChanged(int count);

protected:
    // Unit 0.
    virtual void init();

private:
    int m_unit = 0;
    QPointer<CSimpleNotifier> m_activeFx;
};
