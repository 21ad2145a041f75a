/*
 * Builds the System Setup dialog in code and runs it against the console's memory API.
 * postInitialize attaches one API, once; it watches four preference channels and fills the colour
 * list. execute shows the stored preferences, the colour and both port lists, then runs the dialog
 * modally. On OK it stores the choices; on either answer it reapplies the ports, the association
 * and the level meter, then schedules its own deletion. m_storing, set on OK, stops preference
 * notifications from overwriting the check boxes. The port lists live in a PortLists guard on
 * execute's stack.
 */
#include "plugins/setup/systemsetup.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapixtnd.h"
#include "platform/deskutil/nsutilities.h"
#include "platform/host/hostinterfaces.h"
#include "platform/porttransport/tmiditransport.h"
#include "plugins/setup/colorlistboxitem.h"
#include "plugins/setup/setupportlist.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// The console's store, recall, patch and steal-patch confirmations.
constexpr int kWatchedPreferences[] = {9, 10, 11, 12};
// Each channel of kWatchedPreferences is watched at this one address.
constexpr const char* kPreferenceAddress = "FEkSetupPreference/kPreference";

constexpr int kHeight = 370;
// The height is fixed at 370; the width starts at no less than 400.
constexpr QSize kStartSize {400, kHeight};

// Port lists that are released however the dialog ends, also when it is
// deleted while it runs.
struct PortLists {
    // Value-initialised, so it stays empty when obtainPortLists finds no accessor and fills
    // nothing.
    tagMPPORTDATA data {};
    PortLists() = default;
    // Not copyable: each copy's destructor would hand the same port data to releasePorts.
    PortLists(const PortLists&) = delete;
    PortLists& operator=(const PortLists&) = delete;
    // Runs when execute's frame ends, also on the early return after the dialog was deleted during
    // exec().
    ~PortLists() { TMIDITransport::releasePorts(&data); }
};

// Untitled here; languageChange sets every title.
QGroupBox* titledGroup(QWidget* parent, const char* name)
{
    auto* group = new QGroupBox(parent);
    group->setObjectName(QLatin1String(name));
    return group;
}

// A group's one check box; the group is only 50 high.
QCheckBox* checkBoxIn(QGroupBox* group, const char* name)
{
    auto* box = new QCheckBox(group);
    box->setObjectName(QLatin1String(name));
    // Margins of 4 above and below keep the check box within the 50-high groups.
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(11, 4, 11, 4);
    column->addWidget(box);
    return box;
}

// The swatch the closed colour list shows for an entry.
QIcon swatch(const QColor& color, const QSize& size)
{
    // Drawn at the combo's icon size, 60×10, so the closed list's icon fills its slot.
    QPixmap pixmap(size);
    pixmap.fill(color);
    return QIcon(pixmap);
}

bool isOn(IPrefsQuery* prefs, int id)
{
    // Any non-zero value counts as on; a value that does not convert reads as 0, which means off.
    return prefs->PQ_value(id).toInt() != 0;
}

} // namespace

const std::array<QColor, SystemSetup::kSystemColorCount>& SystemSetup::systemColors()
{
    // Row i of the colour list is entry i. The stored preference is the entry's RGB, and showColor
    // finds the row again by exact colour.
    static const std::array<QColor, kSystemColorCount> colors {
        QColor(172, 168, 153), QColor(1, 0, 253),   QColor(255, 102, 0),   QColor(153, 102, 0),
        QColor(102, 0, 153),   QColor(0, 153, 255), QColor(255, 102, 153), QColor(102, 0, 0),
    };
    return colors;
}

SystemSetup::SystemSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    // A null name gives the object name "SystemSetup".
    setObjectName(name ? QLatin1String(name) : QLatin1String("SystemSetup"));
    setModal(modal);
    setSizeGripEnabled(true);
    buildForm();
    // Texts are set before sizing, so the size hint accounts for them.
    languageChange();
    setFixedHeight(kHeight);
    // Width is the larger of the hint's width and 400; for example, a hint 350 wide gives 400, and
    // one 460 wide gives 460.
    resize(minimumSizeHint().expandedTo(kStartSize).width(), kHeight);
    connect(buttonOk, SIGNAL(clicked()), this, SLOT(accept()));
    connect(buttonCancel, SIGNAL(clicked()), this, SLOT(reject()));
    // The tab chain runs Cancel, input port, output port, first device radio, the check boxes and
    // colour list, slots 1 to 4, window control, Set Default, then OK.
    setTabOrder(buttonCancel, combobox_inp_item);
    setTabOrder(combobox_inp_item, combobox_iout_tem);
    setTabOrder(combobox_iout_tem, radio[0]);
    setTabOrder(radio[0], sync_fast_mode);
    setTabOrder(sync_fast_mode, level_meter_mode);
    setTabOrder(level_meter_mode, systemColorCombo);
    setTabOrder(systemColorCombo, item_plug_slot[0]);
    // Links each slot to the next; stopping one short keeps i + 1 inside the array.
    for (std::size_t i = 0; i + 1 < item_plug_slot.size(); ++i)
        setTabOrder(item_plug_slot[i], item_plug_slot[i + 1]);
    setTabOrder(item_plug_slot[3], window_control_from_console);
    setTabOrder(window_control_from_console, buttonSetDefault);
    setTabOrder(buttonSetDefault, buttonOk);
    // Runs last and clears the memory API and the storing flag.
    init();
}

SystemSetup::~SystemSetup() = default;

void SystemSetup::init()
{
    // A null m_memApi is what lets postInitialize attach, and lets execute show the dialog.
    m_memApi = nullptr;
    m_storing = 0;
}

void SystemSetup::buildForm()
{
    SystemSetupLayout = new QGridLayout(this);
    SystemSetupLayout->setObjectName(QStringLiteral("SystemSetupLayout"));
    SystemSetupLayout->setContentsMargins(11, 11, 11, 11);
    SystemSetupLayout->setSpacing(6);

    textLabel2 = new QLabel(this);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    SystemSetupLayout->addWidget(textLabel2, 0, 0);
    combobox_inp_item = new QComboBox(this);
    combobox_inp_item->setObjectName(QStringLiteral("combobox_inp_item"));
    combobox_inp_item->setEditable(false);
    SystemSetupLayout->addWidget(combobox_inp_item, 0, 1);
    textLabel2_2 = new QLabel(this);
    textLabel2_2->setObjectName(QStringLiteral("textLabel2_2"));
    SystemSetupLayout->addWidget(textLabel2_2, 1, 0);
    combobox_iout_tem = new QComboBox(this);
    combobox_iout_tem->setObjectName(QStringLiteral("combobox_iout_tem"));
    combobox_iout_tem->setEditable(false);
    SystemSetupLayout->addWidget(combobox_iout_tem, 1, 1);

    // Device ID: eight radio buttons in one row, group identifiers 0 to 7.
    console_device_id = titledGroup(this, "console_device_id");
    auto* idColumn = new QVBoxLayout(console_device_id);
    idColumn->setSpacing(6);
    idColumn->setContentsMargins(11, 11, 11, 11);
    auto* idRow = new QHBoxLayout;
    idColumn->addLayout(idRow);
    // The button's group id equals its index, so checkedId() is the stored device number directly:
    // radio_3 has id 2 and shows "3".
    m_deviceIds = new QButtonGroup(console_device_id);
    m_deviceIds->setObjectName(QStringLiteral("console_device_id_buttons"));
    for (int i = 0; i < int(radio.size()); ++i) {
        radio[std::size_t(i)] = new QRadioButton(console_device_id);
        radio[std::size_t(i)]->setObjectName(QStringLiteral("radio_%1").arg(i + 1));
        m_deviceIds->addButton(radio[std::size_t(i)], i);
        idRow->addWidget(radio[std::size_t(i)]);
    }
    // One button is checked from the start, so the group reports a choice even before the stored
    // one is shown.
    radio[0]->setChecked(true);
    SystemSetupLayout->addWidget(console_device_id, 2, 0, 1, 2);

    layout5 = new QGridLayout;
    layout5->setObjectName(QStringLiteral("layout5"));
    layout5->setSpacing(6);

    buttonGroup5 = titledGroup(this, "buttonGroup5");
    buttonGroup5->setMinimumSize(160, 50);
    sync_fast_mode = checkBoxIn(buttonGroup5, "sync_fast_mode");
    layout5->addWidget(buttonGroup5, 0, 0);

    ss_lv_group = titledGroup(this, "ss_lv_group");
    ss_lv_group->setMinimumSize(160, 50);
    level_meter_mode = checkBoxIn(ss_lv_group, "level_meter_mode");
    layout5->addWidget(ss_lv_group, 1, 0, 2, 1);

    groupBox2 = titledGroup(this, "groupBox2");
    groupBox2->setMinimumSize(160, 50);
    groupBox2->setMaximumSize(178, 50);
    systemColorCombo = new QComboBox(groupBox2);
    systemColorCombo->setObjectName(QStringLiteral("systemColorCombo"));
    systemColorCombo->setEditable(false);
    // Placed by coordinates, with no layout, inside a group at most 178×50.
    systemColorCombo->setGeometry(30, 20, 100, 20);
    // swatch() draws at this size in postInitialize, so this setting must come first.
    systemColorCombo->setIconSize(QSize(60, 10));
    layout5->addWidget(groupBox2, 3, 0, 2, 1);

    buttonGroup11 = titledGroup(this, "buttonGroup11");
    buttonGroup11->setMaximumSize(178, 72);
    auto* slotGrid = new QGridLayout(buttonGroup11);
    slotGrid->setContentsMargins(11, 4, 11, 4);
    for (int i = 0; i < int(item_plug_slot.size()); ++i) {
        item_plug_slot[std::size_t(i)] = new QCheckBox(buttonGroup11);
        item_plug_slot[std::size_t(i)]->setObjectName(QStringLiteral("item_plug_slot%1").arg(i + 1));
        // Slots 1 and 2 in the first column, 3 and 4 in the second.
        slotGrid->addWidget(item_plug_slot[std::size_t(i)], i % 2, i / 2);
    }
    layout5->addWidget(buttonGroup11, 0, 2, 2, 1);

    ss_wc_group = titledGroup(this, "ss_wc_group");
    window_control_from_console = checkBoxIn(ss_wc_group, "window_control_from_console");
    layout5->addWidget(ss_wc_group, 2, 2, 2, 1);

    // This expanding spacer in column 1 pushes the slot and window-control groups to the right.
    layout5->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 5, 1);
    layout5->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 2);
    SystemSetupLayout->addLayout(layout5, 3, 0, 1, 2);

    SystemSetupLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0, 1, 2);

    layout9 = new QHBoxLayout;
    layout9->setObjectName(QStringLiteral("layout9"));
    layout9->setSpacing(6);
    buttonSetDefault = new QPushButton(this);
    buttonSetDefault->setObjectName(QStringLiteral("buttonSetDefault"));
    // Never reached by Return: it overwrites the user's default preferences,
    // so only a click (or Space on it) runs it. With the focus on any other
    // control Return goes to OK, or to Cancel while that has the focus.
    buttonSetDefault->setAutoDefault(false);
    layout9->addWidget(buttonSetDefault);
    layout9->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonOk = new QPushButton(this);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(false);
    layout9->addWidget(buttonOk);
    buttonCancel = new QPushButton(this);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setAutoDefault(true);
    layout9->addWidget(buttonCancel);
    // The button row sits in column 1 only, under the port lists.
    SystemSetupLayout->addLayout(layout9, 5, 1);
}

void SystemSetup::languageChange()
{
    setWindowTitle(tr("System Setup"));
    textLabel2->setText(tr("Input port"));
    textLabel2_2->setText(tr("Output port"));
    console_device_id->setTitle(tr("Console Device ID"));
    for (std::size_t i = 0; i < radio.size(); ++i)
        radio[i]->setText(QString::number(i + 1));
    buttonGroup5->setTitle(tr("Fast Sync"));
    sync_fast_mode->setText(tr("Enable"));
    ss_lv_group->setTitle(tr("Level Meter"));
    level_meter_mode->setText(tr("Enable"));
    groupBox2->setTitle(tr("System Color"));
    buttonGroup11->setTitle(tr("Synchronize Plug-in Boards"));
    for (std::size_t i = 0; i < item_plug_slot.size(); ++i)
        item_plug_slot[i]->setText(tr("SLOT %1").arg(i + 1));
    ss_wc_group->setTitle(tr("Window Control From Console"));
    window_control_from_console->setText(tr("Enable"));
    buttonSetDefault->setText(tr("Set Default"));
    buttonOk->setText(tr("&OK"));
    // Alt+O works besides the & mnemonic; Alt+C for Cancel likewise.
    buttonOk->setShortcut(QKeySequence(tr("Alt+O")));
    buttonCancel->setText(tr("&Cancel"));
    buttonCancel->setShortcut(QKeySequence(tr("Alt+C")));
}

void SystemSetup::postInitialize(IMemAPI& api)
{
    // A second call, with any API, does nothing, so notifiers and colour entries are made once.
    if (m_memApi)
        return;
    m_memApi = &api;
    // One notifier per watched channel, each calling reloadPrefsFromMemAPI when that preference
    // changes.
    for (int channel : kWatchedPreferences)
        CSimpleNotifier::Create(api, this, QLatin1String(kPreferenceAddress), channel,
                                SLOT(reloadPrefsFromMemAPI(int)));
    // Parented to the combo, so the delegate is deleted with it.
    auto* delegate = new colorListBoxItem(systemColorCombo);
    systemColorCombo->setItemDelegate(delegate);
    // An icon only, with no text; the entry's index is its colour's index.
    for (const QColor& color : systemColors())
        systemColorCombo->addItem(swatch(color, systemColorCombo->iconSize()), QString());
}

void SystemSetup::reloadPrefsFromMemAPI(int)
{
    IPrefsQuery* prefs = m_memApi ? m_memApi->MAPI_prefs() : nullptr;
    // After OK sets m_storing, notifications raised by the values being stored no longer reload
    // the boxes.
    if (m_storing || !prefs)
        return;
    // Only fast sync, level meter and the four slots are reloaded here; the device ID and window
    // control come from showStoredChoices.
    sync_fast_mode->setChecked(isOn(prefs, Pref::FastSyncA));
    level_meter_mode->setChecked(Pref::levelMeterOn(prefs));
    for (std::size_t i = 0; i < item_plug_slot.size(); ++i)
        item_plug_slot[i]->setChecked(isOn(prefs, Pref::SyncSlot1 + int(i)));
}

void SystemSetup::showStoredChoices(IPrefsQuery* prefs)
{
    // A stored number with no button, outside 0 to 7, leaves the current choice, so radio 1 stays
    // checked.
    if (QAbstractButton* button = m_deviceIds->button(prefs->PQ_value(Pref::DeviceNumber).toInt()))
        button->setChecked(true);
    // The argument is not used.
    reloadPrefsFromMemAPI(0);
    window_control_from_console->setChecked(isOn(prefs, Pref::ObeyWindowControl));
}

void SystemSetup::showColor(IPrefsQuery* prefs)
{
    // Entry 0 is shown when there are no preferences or the stored colour matches no entry.
    int entry = 0;
    if (prefs) {
        // Masking keeps each component within 0 to 255; a stored 256 reads as 0.
        const QColor stored(prefs->PQ_value(Pref::SystemColorRed).toInt() & 0xFF,
                            prefs->PQ_value(Pref::SystemColorGreen).toInt() & 0xFF,
                            prefs->PQ_value(Pref::SystemColorBlue).toInt() & 0xFF);
        const auto& colors = systemColors();
        for (std::size_t i = 0; i < colors.size(); ++i) {
            // An exact match only: a stored (1, 0, 253) gives entry 1, while (1, 0, 252) falls
            // back to 0.
            if (colors[i] == stored) {
                entry = int(i);
                break;
            }
        }
    }
    systemColorCombo->setCurrentIndex(entry);
}

void SystemSetup::obtainPortLists(TMIDIProxyInOut* proxy, tagMPPORTDATA* lists)
{
    // A null proxy, or one without the accessor interface, leaves both lists empty.
    auto* accessor = dynamic_cast<IMIDIPortAccessor*>(proxy);
    if (!accessor)
        return;
    // false asks for inputs and true for outputs, the same flag that SetupPortList::fill takes.
    TMIDITransport::MIDIPorts(accessor, false, &lists->inputs);
    TMIDITransport::MIDIPorts(accessor, true, &lists->outputs);
}

void SystemSetup::setPrefFromInt(IPrefsQuery* prefs, int value, int id)
{
    prefs->PQ_setValue(id, QVariant(value));
}

void SystemSetup::execute()
{
    // Tells, after exec(), whether the dialog was deleted while it ran.
    QPointer<SystemSetup> self(this);
    // Without a memory API, or when the main thread is not running, no dialog is shown and the
    // object only schedules its deletion.
    if (m_memApi && NS_Utilities::mainThreadRunning()) {
        IMemAPI* api = m_memApi;
        TMIDIProxyInOut* proxy = api->MAPI_ioProxy(0);
        IPrefsQuery* prefs = api->MAPI_prefs();
        if (prefs)
            showStoredChoices(prefs);

        IClientServices* services = api->MAPI_cs();
        bool compressor = false;
        if (services) {
            // Only the component's presence matters, so the reference is released at once.
            if (IUnknown* component = services->CS_queryComponent(syncCompressorGuid)) {
                compressor = true;
                component->Release();
            }
        }
        // Without the compressor the box still shows and stores its state.
        sync_fast_mode->setEnabled(compressor);

        PortLists lists;
        obtainPortLists(proxy, &lists.data);

        // The proxy's current ports come first; a null one falls back to the identifier stored in
        // the preferences.
        QUuid currentInput = proxy ? proxy->MP_port(0) : QUuid();
        QUuid currentOutput = proxy ? proxy->MP_port(1) : QUuid();
        if (prefs) {
            if (currentInput.isNull())
                currentInput = prefs->PQ_portUuid(0);
            if (currentOutput.isNull())
                currentOutput = prefs->PQ_portUuid(1);
        }
        // The stored names label the "N/A - " entry of a port the transport no longer lists.
        const QString inputName = prefs ? prefs->PQ_value(Pref::InputPortName).toString() : QString();
        const QString outputName = prefs ? prefs->PQ_value(Pref::OutputPortName).toString() : QString();

        showColor(prefs);
        // The list data stay valid until execute returns, which chosen() needs when OK is pressed.
        SetupPortList::fill(*combobox_inp_item, lists.data.inputs, false, currentInput, inputName);
        SetupPortList::fill(*combobox_iout_tem, lists.data.outputs, true, currentOutput, outputName);

        const int result = exec();
        // The dialog may have been deleted while it ran: the lists go with
        // this frame, and nothing else is touched then.
        if (!self)
            return;
        if (result == QDialog::Accepted) {
            // Set before the writes, so the notifications they raise do not reload the boxes
            // mid-store.
            m_storing = 1;
            getPrefsFromUI(prefs, &lists.data);
        }
        // Runs on either answer: after Cancel the stored ports are reapplied unchanged.
        if (proxy && prefs)
            proxy->MP_setPorts(prefs->PQ_portUuid(0), prefs->PQ_portUuid(1), 0);
        // The association is renewed whatever the answer.
        api->MAPI_associate(proxy, prefs, 0, services);
        long code = 0;
        // The level meter is applied only when the extended interface is there; the returned code
        // is not used.
        if (IMemAPIxtnd* extended = api->MAPI_xtndInterface(&code))
            extended->MAPI_setLevelMeter(Pref::levelMeterOn(prefs));
    }
    // Also reached when no dialog was shown, so every path ends with the object scheduled for
    // deletion.
    if (self)
        self->deleteLater();
}

void SystemSetup::getPrefsFromUI(IPrefsQuery* prefs, tagMPPORTDATA* lists)
{
    if (!prefs)
        return;
    // checkedId() gives -1 when no button is checked; max turns that into device 0.
    setPrefFromInt(prefs, std::max(0, m_deviceIds->checkedId()), Pref::DeviceNumber);
    setPrefFromInt(prefs, sync_fast_mode->isChecked() ? 1 : 0, Pref::FastSyncA);
    setPrefFromInt(prefs, level_meter_mode->isChecked() ? 1 : 0, Pref::LevelMeter);
    for (std::size_t i = 0; i < item_plug_slot.size(); ++i)
        setPrefFromInt(prefs, item_plug_slot[i]->isChecked() ? 1 : 0, Pref::SyncSlot1 + int(i));
    setPrefFromInt(prefs, window_control_from_console->isChecked() ? 1 : 0, Pref::ObeyWindowControl);

    // Stands in for the port lists when none were passed, so chosen() sees an empty list and any
    // port entry answers NoPort.
    const tagMPPORTLIST none {};
    struct Direction {
        QComboBox* combo;
        // Bound to the passed lists or to none, both of which outlive the loop.
        const tagMPPORTLIST& ports;
        int uuidId;
        int nameId;
    };
    const Direction directions[] = {
        {combobox_inp_item, lists ? lists->inputs : none, Pref::InputPort, Pref::InputPortName},
        {combobox_iout_tem, lists ? lists->outputs : none, Pref::OutputPort, Pref::OutputPortName},
    };
    for (const Direction& d : directions) {
        QUuid uuid;
        QString name;
        // The "N/A" entry keeps the stored port and its name.
        if (SetupPortList::chosen(*d.combo, d.ports, &uuid, &name) == SetupPortList::Choice::StoredPort)
            continue;
        // NoPort, such as "Not Assigned", stores the null identifier in braces and clears the
        // name, because an empty name becomes a null QVariant.
        prefs->PQ_setValue(d.uuidId, uuid.toString(QUuid::WithBraces));
        prefs->PQ_setValue(d.nameId, name.isEmpty() ? QVariant() : QVariant(name));
    }

    // An empty combo answers -1, which the clamp turns into entry 0.
    const int entry = std::clamp(systemColorCombo->currentIndex(), 0, kSystemColorCount - 1);
    const QColor& color = systemColors()[std::size_t(entry)];
    setPrefFromInt(prefs, color.red(), Pref::SystemColorRed);
    setPrefFromInt(prefs, color.green(), Pref::SystemColorGreen);
    setPrefFromInt(prefs, color.blue(), Pref::SystemColorBlue);
}
