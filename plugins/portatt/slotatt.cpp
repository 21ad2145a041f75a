/*
 * Builds and drives the page of one card slot. The constructor lays out the slot and card labels
 * and sixteen port rows over the background picture, and shows placeholder text until
 * postInitialize binds the page to a slot. A source change travels in a loop. A pop-up choice
 * reaches patchPopupRawSelectionChanged and is written to one side through chooseSource. The
 * memory's answer comes back through the source notifiers to patchOutSlotOutSrcChanged, which sets
 * the pop-up's selection and, when sourceChange asks for it, the name label. Everything
 * postInitialize makes is held in m_made and m_names, so that releaseBinding can drop it before a
 * new binding.
 */
#include "plugins/portatt/slotatt.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/ctextslider.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/slotcardinfo.h"
#include "plugins/portatt/patchconfirm.h"

#include <QLabel>
#include <QPalette>

using namespace OutputPortAttHelpers;
using namespace PortAttLayout;

namespace {

constexpr int kSlots = 4;
// The first output-port number of slot 1; each slot has 16.
constexpr int kFirstSlotPort = 41;

} // namespace

SlotAtt::SlotAtt(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    // A null name falls back to "SlotAtt".
    setObjectName(QString::fromLatin1(name ? name : "SlotAtt"));
    setFixedSize(223, 327);
    setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 1"), 8));
    NS_Form::setBackgroundPicture(this, NS_Form::picture("tarso_opa_bak_att_slot.png"));

    m_slotNameLabel = new QLabel(this);
    m_slotNameLabel->setObjectName(QStringLiteral("slotNameLabel"));
    m_slotNameLabel->setGeometry(kSlotNameLabel);
    m_slotNameLabel->setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Big Font"), 14, true));
    NS_Form::setColours(m_slotNameLabel, QColor(204, 204, 204), QColor(31, 32, 42));

    m_cardNameLabel = new QLabel(this);
    m_cardNameLabel->setObjectName(QStringLiteral("cardNameLabel"));
    m_cardNameLabel->setGeometry(kCardNameLabel);
    m_cardNameLabel->setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 3"), 10));
    m_cardNameLabel->setAlignment(Qt::AlignCenter);
    NS_Form::setColours(m_cardNameLabel, Qt::white, QColor(30, 20, 49));

    for (int port = 0; port < kPorts; ++port) {
        // Object names count from 1, so port 0's controls are patch1, chName1, phase1 and
        // outPortAttLevel1.
        const QString number = QString::number(port + 1);
        m_rows[port] = PortAttForm::makePortRow(
            this, kSlotColumns, kSlotRows.y(port),
            {QStringLiteral("patch") + number, QStringLiteral("chName") + number, QStringLiteral("phase") + number,
             QStringLiteral("outPortAttLevel") + number});
    }
    languageChange();
}

SlotAtt::~SlotAtt() = default;

void SlotAtt::languageChange()
{
    setWindowTitle(tr("SlotAtt"));
    // Once the page is bound, the slot name from postInitialize and the card name from the
    // notifier are kept across a language change.
    if (m_slot < 0) {
        m_slotNameLabel->setText(tr("SLOT n"));
        m_cardNameLabel->setText(tr("----"));
    }
    for (int port = 0; port < kPorts; ++port) {
        const PortAttForm::TPortRow& row = m_rows[port];
        // Every row here has all four controls, because all four names are given and kSlotColumns
        // has no empty rectangle, so the row pointers are used unchecked.
        row.patch->setText(QString());
        row.phase->setText(QString());
        // The form shows slot 1 until the page is bound to its slot.
        if (m_slot < 0)
            row.level->setNamedAddress(
                QString::asprintf("%02xkSetupOutPortAttLevel/kOutPortLevel", kFirstSlotPort + port));
        PortAttForm::setLevelFormats(row.level);
    }
}

IMemAPI* SlotAtt::memapi() const
{
    return m_api;
}

int SlotAtt::no() const
{
    return m_slot;
}

CPopup* SlotAtt::patchPopup(int port) const
{
    return port >= 0 && port < kPorts ? m_rows[port].patch : nullptr;
}

QLabel* SlotAtt::chNameLabel(int port) const
{
    return port >= 0 && port < kPorts ? m_rows[port].name : nullptr;
}

COnOffButton* SlotAtt::phaseButton(int port) const
{
    return port >= 0 && port < kPorts ? m_rows[port].phase : nullptr;
}

CTextSlider* SlotAtt::outPortAttLevelSlider(int port) const
{
    return port >= 0 && port < kPorts ? m_rows[port].level : nullptr;
}

QString SlotAtt::portAddress(const char* tail, int port) const
{
    // Port numbers run on across slots. Slot index 1, port 3 gives 41 + 16 + 3 = 60, written as
    // "3c" (two lowercase hex digits) in front of the tail.
    return QString::asprintf("%02x", kFirstSlotPort + 16 * m_slot + port) + QLatin1String(tail);
}

TSourcePort SlotAtt::sourcePort(int port) const
{
    // The port is the parameter and the slot is the channel, as TSourcePort expects for a slot
    // output.
    return {&kSlotSources, static_cast<short>(port), static_cast<short>(m_slot)};
}

void SlotAtt::releaseBinding()
{
    // Objects already deleted elsewhere give null through QPointer, and deleting null does
    // nothing.
    for (const QPointer<QObject>& made : std::as_const(m_made))
        delete made.data();
    m_made.clear();
    m_names.clear();
    for (const PortAttForm::TPortRow& row : m_rows) {
        // Cuts the page's connections from each pop-up and removes its confirmation;
        // postInitialize connects and sets them again.
        disconnect(row.patch, nullptr, this, nullptr);
        row.patch->setUserConfirmAction(nullptr);
    }
}

void SlotAtt::postInitialize(IMemAPI* api, int slot)
{
    // A null API or a slot outside 0 to 3 returns before releaseBinding, so any earlier binding
    // stays as it was.
    if (!api || slot < 0 || slot >= kSlots)
        return;
    releaseBinding();
    m_api = api;
    m_slot = slot;
    m_slotNameLabel->setText(tr("SLOT %1").arg(slot + 1));

    // The card notifier's address carries the slot as two hex digits, and its reports reach
    // changedSlotCardID.
    m_made.append(CSimpleNotifier::Create(*api, this, QString::asprintf("%02xkBackupDIOSlot/kSlotCardID", slot), 0,
                                          SLOT(changedSlotCardID( int ))));

    for (int port = 0; port < kPorts; ++port) {
        // Through portAddress, each slot's phase and level addresses start 16 ports further on.
        m_rows[port].phase->setNamedAddress(portAddress("kSetupOutPortPhase/kPhase", port));
        m_rows[port].level->setNamedAddress(portAddress("kSetupOutPortAttLevel/kOutPortLevel", port));
    }

    for (int port = 0; port < kPorts; ++port) {
        const PortAttForm::TPortRow& row = m_rows[port];
        // Bound by the host together with the phase switches and levels.
        for (const char* side : {"kPatchOutSlotOutSrc", "kPatchInSlotOutSrc"})
            m_made.append(CSimpleNotifier::Create(
                *api, this, QString::asprintf("%02x%s/kSlotOut%d", slot, side, port + 1), -1,
                SLOT(patchOutSlotOutSrcChanged( int, CSimpleNotifier* ))));

        CPopup* popup = row.patch;
        api->MAPI_assignServerChannel(popup, 0);
        setSourceList(*popup, true);
        // Each pop-up gets its own confirmation for this slot, kept in m_made so that the next
        // binding deletes it.
        auto* confirm = new PatchConfirm(api, this, slot);
        m_made.append(confirm);
        popup->setUserConfirmAction(confirm);
        // No channel: the pop-up never writes by itself; the page writes
        // what it shows, with the slot as the channel.
        popup->element = kSlotSources.outputSide;
        // The parameter holds the port index, which patchPopupRawSelectionChanged reads back
        // through ownAddress to find the row.
        popup->parameter = static_cast<short>(port);
        popup->channel = -1;
        connect(popup, SIGNAL(rawSelectionChanged(int,CPopup*)), this, SLOT(patchPopupRawSelectionChanged(int,CPopup*)),
                Qt::UniqueConnection);

        // Shows the source the port holds now; for a port with no source, the name label is left
        // untouched.
        const int source = currentSource(*api, sourcePort(port));
        popup->setRawSelection(source);
        if (source != 0)
            createChNameObserver(source, row.name);
    }
}

void SlotAtt::patchPopupRawSelectionChanged(int value, CPopup* popup)
{
    if (!m_api || !popup)
        return;
    const int port = popup->ownAddress().parameter;
    // Ignores a pop-up whose parameter does not lead back to this page's own pop-up for that port.
    if (patchPopup(port) != popup)
        return;
    TRefusal refusal;
    if (chooseSource(*m_api, *popup, sourcePort(port), value, refusal))
        patchOutSlotOutSrcChanged(refusal.element, port, m_slot, refusal.stored);
}

void SlotAtt::patchOutSlotOutSrcChanged(int value, CSimpleNotifier* notifier)
{
    if (!notifier)
        return;
    const IMemAPI::TSingleAddress& address = notifier->ownAddress();
    patchOutSlotOutSrcChanged(address.element, address.parameter, address.channel, value);
}

void SlotAtt::patchOutSlotOutSrcChanged(int element, int port, int slot, int value)
{
    // Reports for another slot, for a port outside 0 to 15, or before binding are ignored.
    if (!m_api || slot != m_slot || port < 0 || port >= kPorts)
        return;
    const TSourceChange change = sourceChange(*m_api, sourcePort(port), element, value);
    if (change.renewName)
        createChNameObserver(value, m_rows[port].name);
    // The pop-up follows the side that counts even when the name is left alone.
    m_rows[port].patch->setRawSelection(change.shown);
}

void SlotAtt::createChNameObserver(int value, QLabel* label)
{
    if (m_api)
        m_names.show(*m_api, value, label);
}

void SlotAtt::changedSlotCardID(int id)
{
    m_cardNameLabel->setText(NSSlotCardInfo::cardInfo(id).name());
}
