#include "host/portid.h"

#include <QRegularExpression>

namespace {
// A fixed name space for the name-based identifiers of MIDI ports.
const QUuid kPortNamespace {0x5C2D7E41, 0x8A0B, 0x4F6E, 0x9D, 0x31, 0x2B, 0x7A, 0x55, 0x0E, 0xC4, 0x19};
} // namespace

namespace PortId {

QString stableName(const QString& portName)
{
    static const QRegularExpression address(QStringLiteral("\\s+\\d+:\\d+$"));
    QString name = portName.trimmed();
    name.remove(address);
    return name;
}

QUuid uuidForName(const QString& portName)
{
    const QString name = stableName(portName);
    if (name.isEmpty())
        return {};
    return QUuid::createUuidV5(kPortNamespace, name);
}

int findPort(const QStringList& names, const QString& wanted)
{
    const QString want = wanted.trimmed();
    if (want.isEmpty())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == want)
            return i;
    const QString stableWant = stableName(want);
    for (int i = 0; i < names.size(); ++i)
        if (stableName(names[i]) == stableWant)
            return i;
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
    if (id.isNull())
        return -1;
    for (int i = 0; i < names.size(); ++i)
        if (uuidForName(names[i]) == id)
            return i;
    return -1;
}

} // namespace PortId
