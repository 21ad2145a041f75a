#pragma once
// Offered by a host service (the preference store, the client services)
// whose section of a session file can be checked without being applied; the
// session reader finds it by dynamic_cast on the service and checks the
// whole file before it applies any of it.

class QDataStream;

class ISessionSectionCheck {
public:
    virtual ~ISessionSectionCheck() = default;
    // Reads one section as the load would and applies nothing: true when
    // the load would accept it. flag as for the load.
    virtual bool checkSessionSection(QDataStream& stream, int flag) = 0;
};
