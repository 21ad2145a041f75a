#pragma once
// NSLibraryCommon::libHelper: ties one library button of an editor window to
// the host's editor-opening service. A click opens the library manager on
// the page kind names (the manager's sub-identifier, LibraryPage in
// platform/host/editorids.h). Receivers of aboutToShowPage may change kind
// first, for a window whose page depends on what it shows.

#include <QObject>

class COnOffButton;
class IClientServices;

namespace NSLibraryCommon {

class libHelper : public QObject {
    Q_OBJECT

public:
    // A helper as a child of parent (which deletes it), with the click of
    // button connected to doLibrary.
    static libHelper* createAndConnect(QObject* parent, IClientServices* services, COnOffButton* button,
                                       unsigned char kind);

    COnOffButton* button = nullptr;      // not owned
    unsigned char kind = 0;              // the library page to open
    IClientServices* services = nullptr; // not owned; may be null

public slots:
    // With services: emits aboutToShowPage, then opens the library manager
    // on the page kind now names (a failure is ignored). In every case the
    // button's pressed look is released.
    void doLibrary();

signals:
    void aboutToShowPage(QObject* helper);

private:
    explicit libHelper(QObject* parent);
};

} // namespace NSLibraryCommon
