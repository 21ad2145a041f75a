/*
 * Wraps the port transport's naming, and finds a stored port again in the current port list by its
 * name or by its identifier.
 */
#include "host/portid.h"

#include "platform/porttransport/tmiditransport.h"

namespace PortId {

QString stableName(const QString& portName)
{
    return TMIDITransport::stableName(portName);
}

QUuid uuidForName(const QString& portName)
{
    return TMIDITransport::portUuid(portName);
}

int findPort(const QStringList& names, const QString& wanted)
{
    // Surrounding spaces are ignored. An empty name matches nothing, since otherwise the substring
    // pass below would find it in every name.
    const QString want = wanted.trimmed();
    if (want.isEmpty())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == want)
            return i;
    // Second pass: names compared without their client:port address, so a port whose address
    // changed is still found.
    const QString stableWant = stableName(want);
    for (int i = 0; i < names.size(); ++i)
        if (stableName(names[i]) == stableWant)
            return i;
    // Last pass: a substring match that must be unique. Looking for "mix" in "Mix A" and "Mix B"
    // gives -1 at the second hit.
    int found = -1;
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].contains(want, Qt::CaseInsensitive)) {
            if (found >= 0)
                return -1;
            found = i;
        }
    }
    return found;
}

int findPort(const QStringList& names, const QUuid& id)
{
    // A null identifier is rejected first, because empty names also map to the null identifier and
    // would match.
    if (id.isNull())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (uuidForName(names[i]) == id)
            return i;
    return -1;
}

} // namespace PortId
