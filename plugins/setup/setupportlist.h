#pragma once
// The port lists of the System Setup dialog: the transport's ports of one
// direction shown without their direction tag after "Not Assigned", and the
// current port's "N/A - " entry when the transport does not list it. Each
// entry remembers what it stands for (a port of the list, no port, or the
// stored port), so that no entry can stand for a neighbour's port.

#include <QString>
#include <QUuid>

class QComboBox;
struct tagMPPORTLIST;

namespace SetupPortList {

// What the chosen entry stands for.
enum class Choice { NoPort, Port, StoredPort };

// Tags the transport may put into names: "<[Inp]>", "<[Out]>".
QString directionTag(bool outputs);

// Fills the list: "Not Assigned" (current), then every port whose name is not
// empty once the tag is removed (the first whose identifier is current
// becomes the current entry), then, when none is current and current is not
// null, "N/A - " with the stored name (or the identifier in braces).
// Names, counts and pointers of the list are checked.
void fill(QComboBox& combo, const tagMPPORTLIST& ports, bool outputs, const QUuid& current,
          const QString& storedName);

// The current entry: what it stands for and, for a port, the port's
// identifier and its name as the transport gave it. An entry whose port is
// no longer at its place in the list stands for no port.
Choice chosen(const QComboBox& combo, const tagMPPORTLIST& ports, QUuid* uuid, QString* name);

} // namespace SetupPortList
