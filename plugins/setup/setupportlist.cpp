#include "plugins/setup/setupportlist.h"

#include "platform/porttransport/tmiditransport.h"

#include <QComboBox>
#include <QCoreApplication>

namespace SetupPortList {

namespace {

// Item data: the index of the entry's port in the list, or one of these.
constexpr int kRoleIndex = Qt::UserRole;
constexpr int kRoleUuid = Qt::UserRole + 1;
constexpr int kNotAssigned = -1;
constexpr int kStored = -2;

// The usable part of a list: no more ports than a list may hold, none when
// the entries are missing.
std::uint32_t usableCount(const tagMPPORTLIST& ports)
{
    if (!ports.entries)
        return 0;
    return std::min<std::uint32_t>(ports.count, TMIDITransport::kMaxPorts);
}

// A name as the transport gave it, read no further than a name may reach.
QString portName(const tagMPPORTENTRY& entry)
{
    if (!entry.name)
        return {};
    int length = 0;
    while (length < TMIDITransport::kMaxPortNameLength && entry.name[length])
        ++length;
    return QString::fromUtf16(entry.name, length);
}

} // namespace

QString directionTag(bool outputs)
{
    return outputs ? QStringLiteral("<[Out]>") : QStringLiteral("<[Inp]>");
}

void fill(QComboBox& combo, const tagMPPORTLIST& ports, bool outputs, const QUuid& current, const QString& storedName)
{
    combo.clear();
    combo.addItem(QCoreApplication::translate("SystemSetup", "Not Assigned"));
    combo.setItemData(0, kNotAssigned, kRoleIndex);
    combo.setCurrentIndex(0);
    bool matched = false;
    const std::uint32_t count = usableCount(ports);
    for (std::uint32_t i = 0; i < count; ++i) {
        QString shown = portName(ports.entries[i]);
        shown.remove(directionTag(outputs));
        // A name that is only the tag names nothing: left out, and the ports
        // after it are still listed.
        if (shown.isEmpty())
            continue;
        const QUuid uuid = ports.entries[i].uuid.toUuid();
        combo.addItem(shown);
        const int item = combo.count() - 1;
        combo.setItemData(item, int(i), kRoleIndex);
        combo.setItemData(item, uuid, kRoleUuid);
        if (!matched && !current.isNull() && uuid == current) {
            combo.setCurrentIndex(item);
            matched = true;
        }
    }
    if (!matched && !current.isNull()) {
        const QString shown = storedName.isEmpty() ? current.toString(QUuid::WithBraces) : storedName;
        combo.addItem(QCoreApplication::translate("SystemSetup", "N/A - ") + shown);
        const int item = combo.count() - 1;
        combo.setItemData(item, kStored, kRoleIndex);
        combo.setCurrentIndex(item);
    }
}

Choice chosen(const QComboBox& combo, const tagMPPORTLIST& ports, QUuid* uuid, QString* name)
{
    *uuid = QUuid();
    *name = QString();
    const int item = combo.currentIndex();
    if (item < 0)
        return Choice::NoPort;
    bool ok = false;
    const int index = combo.itemData(item, kRoleIndex).toInt(&ok);
    if (!ok)
        return Choice::NoPort;
    if (index == kStored)
        return Choice::StoredPort;
    if (index < 0 || std::uint32_t(index) >= usableCount(ports))
        return Choice::NoPort;
    const tagMPPORTENTRY& entry = ports.entries[index];
    if (entry.uuid.toUuid() != combo.itemData(item, kRoleUuid).toUuid())
        return Choice::NoPort;
    *uuid = entry.uuid.toUuid();
    *name = portName(entry);
    return Choice::Port;
}

} // namespace SetupPortList
