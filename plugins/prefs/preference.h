#pragma once
// Preference: the preference window's form. Ten console preferences
// (channels of kSetupPreference) on eleven bound controls, each a write to
// the console without an undo step; the software version of each of the
// console's twelve units; and the backup battery's level, shown while the
// console is online (the background reads OFFLINE under it otherwise). All
// headings and labels are printed in the background pictures.

#include <QWidget>

#include <array>

class COnOffButton;
class CPopup;
class CLabelDisplay;
class CSimpleNotifier;
class IMemAPI;
class QFrame;
class QStackedWidget;
class StateDisplayWidget;

class Preference : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize {374, 380};
    static constexpr int kVersionUnits = 12;

    explicit Preference(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~Preference() override;

    // The memory API the window is bound to: none in the form itself.
    virtual IMemAPI* memapi() const;
    // The battery level (0 to 3) of a raw reading.
    static int batteryLevel(int raw);

    COnOffButton* linkLibProtectBtn = nullptr;
    COnOffButton* storeConfBtn = nullptr;
    COnOffButton* recallConfBtn = nullptr;
    COnOffButton* patchConfBtn = nullptr;
    COnOffButton* stealPatchConfBtn = nullptr;
    COnOffButton* GRMeterLinkBtn = nullptr;
    CPopup* dcaMuteTargetPopup = nullptr;
    COnOffButton* timeCodeDropBtn = nullptr;
    COnOffButton* digitalIoErrorBtn = nullptr;
    COnOffButton* midiIoErrotBtn = nullptr;
    COnOffButton* digitalIoErrorBtn2 = nullptr;

    QStackedWidget* pageStack = nullptr;
    QWidget* warningDispPage1 = nullptr;
    QFrame* warningDispPage1Frame = nullptr;
    QWidget* warningDispPage2 = nullptr;
    QFrame* warningDispPage2Frame = nullptr;

    // The system version (unit 0's text), then units 0 to 11.
    CLabelDisplay* system_versionLabel = nullptr;
    std::array<CLabelDisplay*, kVersionUnits> unitVersionLabels {};
    StateDisplayWidget* batteryDisplay = nullptr;

public slots:
    virtual void init();
    // Connects the companion's signals and makes the two notifiers (bound by
    // the window's later assignment), then fills the version labels.
    virtual void postInitialize();
    // Shows the level of a raw battery reading.
    virtual void slotUpdateBattery(int raw, CSimpleNotifier* notifier);
    virtual void slotSystemVersionChanged(int value, CSimpleNotifier* notifier);
    virtual void slotSoftVersionChanged();
    // Shows the battery display online, hides it (and shows "----" for
    // every version) offline; a state that holds already changes nothing.
    virtual void slotOnlineChanged(bool online);
    virtual void languageChange();

public:
    // Each unit's version from the memory API while the console is present,
    // "----" otherwise; nothing without a memory API or its extension.
    virtual void updateVersion();

protected:
    CSimpleNotifier* m_batteryNotifier = nullptr;
    CSimpleNotifier* m_systemVersionNotifier = nullptr;
};
