#pragma once
// SystemSetup: the form of the modal "System Setup" dialog. The user picks
// the console's MIDI input and output port, its device ID (1 to 8), Fast
// Sync, which plug-in slots a total synchronisation includes, window control
// from the console, level metering and the system colour. Everything it
// stores lives in the host's preference store; OK writes the choices and
// then, like Cancel, applies what the store holds: the ports go to the MIDI
// proxy, the memory API renews its association (and so re-reads the device
// number) and the meter stream follows the level-meter choice.

#include "parambind/imemapi.h"

#include <QColor>
#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
struct tagMPPORTDATA;

class SystemSetup : public QDialog {
    Q_OBJECT

public:
    // The system colours the colour list offers, in its order.
    static constexpr int kSystemColorCount = 8;
    static const std::array<QColor, kSystemColorCount>& systemColors();

    // A null name gives the object name "SystemSetup".
    explicit SystemSetup(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                         Qt::WindowFlags fl = {});
    ~SystemSetup() override;

    // Keeps the memory API (once), watches the console's four confirmation
    // preferences and fills the colour list.
    virtual void postInitialize(IMemAPI& api);
    // Writes the dialog's choices into the store (nothing without one). The
    // chosen port entries name their ports in the lists.
    virtual void getPrefsFromUI(IPrefsQuery* prefs, tagMPPORTDATA* lists);

    IMemAPI* memApi() const { return m_memApi; }
    bool isStoring() const { return m_storing != 0; }

    // The controls, for the window's own code and for tests.
    QComboBox* inputPorts() const { return combobox_inp_item; }
    QComboBox* outputPorts() const { return combobox_iout_tem; }
    QButtonGroup* deviceIds() const { return m_deviceIds; }
    QComboBox* colorList() const { return systemColorCombo; }
    QPushButton* setDefaultButton() const { return buttonSetDefault; }
    QPushButton* okButton() const { return buttonOk; }
    QPushButton* cancelButton() const { return buttonCancel; }

public slots:
    // Shows the stored Fast Sync, level meter and slot choices (not while the
    // dialog stores them).
    virtual void reloadPrefsFromMemAPI(int value);
    // Fills the dialog from the store, runs it and applies the store (see
    // the class comment); the dialog then deletes itself.
    virtual void execute();
    virtual void languageChange();

protected:
    // The MIDI proxy's port lists (empty without a port accessor).
    static void obtainPortLists(TMIDIProxyInOut* proxy, tagMPPORTDATA* lists);
    // Stores an integer under the identifier.
    static void setPrefFromInt(IPrefsQuery* prefs, int value, int id);

    // 1 while the dialog writes into the store.
    int m_storing = 0;

private:
    void buildForm();
    void init();
    void showStoredChoices(IPrefsQuery* prefs);
    void showColor(IPrefsQuery* prefs);

    QGridLayout* SystemSetupLayout = nullptr;
    QLabel* textLabel2 = nullptr;
    QComboBox* combobox_inp_item = nullptr;
    QLabel* textLabel2_2 = nullptr;
    QComboBox* combobox_iout_tem = nullptr;
    QGroupBox* console_device_id = nullptr;
    QButtonGroup* m_deviceIds = nullptr;
    std::array<QRadioButton*, 8> radio {};
    QGridLayout* layout5 = nullptr;
    QGroupBox* buttonGroup5 = nullptr;
    QCheckBox* sync_fast_mode = nullptr;
    QGroupBox* ss_lv_group = nullptr;
    QCheckBox* level_meter_mode = nullptr;
    QGroupBox* groupBox2 = nullptr;
    QComboBox* systemColorCombo = nullptr;
    QGroupBox* buttonGroup11 = nullptr;
    std::array<QCheckBox*, 4> item_plug_slot {};
    QGroupBox* ss_wc_group = nullptr;
    QCheckBox* window_control_from_console = nullptr;
    QHBoxLayout* layout9 = nullptr;
    QPushButton* buttonSetDefault = nullptr;
    QPushButton* buttonOk = nullptr;
    QPushButton* buttonCancel = nullptr;

    IMemAPI* m_memApi = nullptr;
};
