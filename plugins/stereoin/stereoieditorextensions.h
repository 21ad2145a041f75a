#pragma once
// StereoIEditorExtensions: the "ST IN" window, the four stereo inputs as four
// CStin1_4 strips in a layer window. Strip s is bound to server index
// 2 (s - 1). Besides binding the strips it asks before a source change as the
// patch editors do and marks the mix sends that serve as surround buses.

#include "plugins/common/layereditorwindow.h"
#include "plugins/stereoin/cstin1_4.h"

#include <QList>
#include <QPointer>

class CSimpleNotifier;

class StereoIEditorExtensions : public TLayerEditorWindow<CStin1_4> {
    Q_OBJECT

public:
    StereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                            const char* name = nullptr, Qt::WindowFlags flags = {});
    ~StereoIEditorExtensions() override;

    // mode: the console's surround mode; group: its surround bus group.
    // Marks the surround buses among sends 1-16 of every strip.
    void updateMixSurrMode(int mode, int group);
    QList<CStin1_4*> strips() const;

public slots:
    // Each needs the other notifier: nothing while it does not exist yet.
    void handle_surrModeChange(int mode);
    void handle_surrBusAllocChange(int group);

protected:
    void onPostInitialize(IMemAPI& api) override;
    void releaseBindings() override;

private:
    CSimpleNotifier* m_surrMode = nullptr;
    CSimpleNotifier* m_surrBusGroup = nullptr;
    QList<QPointer<QObject>> m_confirmations;
};
