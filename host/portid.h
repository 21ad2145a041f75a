#pragma once
// How the host names and identifies MIDI ports: the port transport's one
// identity (TMIDITransport::portUuid), derived from the name without the
// sequencer's client:port address, so a stored port is found again.

#include <QString>
#include <QStringList>
#include <QUuid>

namespace PortId {

// The port name without a trailing " <client>:<port>" address.
QString stableName(const QString& portName);

// The identifier of a port; null for an empty name.
QUuid uuidForName(const QString& portName);

// The index in names of the port meant by wanted: the exact name, else the
// name without its address, else the only name that contains wanted (case
// ignored). -1 when there is none or the choice is ambiguous.
int findPort(const QStringList& names, const QString& wanted);

// The index of the port whose identifier is id, -1 when none.
int findPort(const QStringList& names, const QUuid& id);

} // namespace PortId
