/*
 * Implements a modal dialog that plug-ins get as an editor extension. It shows and sets the pair
 * flag of two neighbouring channels. The caller sets the dynamic properties and passes the memory
 * API through EX_postInitialize before EX_execute. pairChannel() turns the properties into the
 * pair's even first channel. readFlag() and writeFlag() reach the flag through a notifier bound to
 * the named address, and channelName() labels both channels. The dialog deletes itself after each
 * run.
 */
#include "host/pairingdialog.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Display table 23: the channel names.
constexpr short kChannelNameTable = 23;
// The highest channel number the "channel" property may hold.
constexpr int kLastChannel = 255;

} // namespace

PairingDialog::PairingDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pairingDialog"));
    setWindowTitle(tr("Pairing"));
    m_channels = new QLabel(this);
    m_pair = new QCheckBox(tr("Pair"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_channels);
    layout->addWidget(m_pair);
    layout->addWidget(buttons);
}

PairingDialog::~PairingDialog() = default;

// The dialog keeps no state between runs, so saving and loading succeed without doing anything.
HResult PairingDialog::ppd_save(QVariant*)
{
    return kOk;
}

HResult PairingDialog::ppd_load(const QVariant*)
{
    return kOk;
}

HResult PairingDialog::EX_postInitialize(IMemAPI* api)
{
    m_api = api;
    return kOk;
}

HResult PairingDialog::EX_module(IGenericEditorPluginInterface** out)
{
    if (out)
        *out = nullptr;
    return kNotImplemented;
}

int PairingDialog::pairChannel() const
{
    if (property("pairAddress").toString().isEmpty())
        return -1;
    bool ok = false;
    const int channel = property("channel").toInt(&ok);
    if (!ok || channel < 0 || channel > kLastChannel)
        return -1;
    // Clearing bit 0 gives the pair's even channel: channel 7 and channel 6 both give 6, so the
    // pair is 6 and 7.
    return channel & ~1;
}

int PairingDialog::readFlag() const
{
    const int first = pairChannel();
    if (!m_api || first < 0)
        return -1;
    // The notifier lives only for this call; its value is read right after it is bound to the
    // pair's first channel.
    CSimpleNotifier notifier;
    notifier.setNamedAddress(property("pairAddress").toString());
    // A failed assignment or an unconnected notifier gives -1, which EX_execute treats as no pair.
    if (m_api->MAPI_assignServerChannel(&notifier, first) != kOk || !notifier.isConnected())
        return -1;
    return notifier.getValue();
}

bool PairingDialog::writeFlag(bool paired)
{
    const int first = pairChannel();
    if (!m_api || first < 0)
        return false;
    CSimpleNotifier notifier;
    notifier.setNamedAddress(property("pairAddress").toString());
    if (m_api->MAPI_assignServerChannel(&notifier, first) != kOk || !notifier.isConnected())
        return false;
    notifier.setValue(paired ? 1 : 0);
    return true;
}

QString PairingDialog::channelName(int index) const
{
    QString name;
    if (m_api)
        m_api->MAPI_getDisplayStringForValue(0, kChannelNameTable, &name, nullptr, index, 0, 0, 0);
    // Fallback names count from 1: index 4 becomes "CH5".
    return name.isEmpty() ? QStringLiteral("CH%1").arg(index + 1) : name;
}

HResult PairingDialog::EX_execute()
{
    const int first = pairChannel();
    const int flag = readFlag();
    HResult result = kFailure;
    if (first >= 0 && flag >= 0) {
        // A missing property converts to 0, so the channel numbers are used as table indices
        // directly.
        const int offset = property("chNameTableOffs").toInt();
        m_channels->setText(tr("%1 and %2").arg(channelName(offset + first), channelName(offset + first + 1)));
        m_pair->setChecked(flag == 1);
        // The flag is written only when the user accepts, and a failed write still gives kFailure.
        if (exec() == QDialog::Accepted && writeFlag(m_pair->isChecked()))
            result = kOk;
    }
    // deleteLater keeps the object alive until this method returns; the event loop frees it
    // afterwards.
    deleteLater();
    return result;
}
