#pragma once
// PatchListIEditorExtensions: the patch list window. Binds the rows of its
// form once the memory API is known: the short names, a confirmation on
// every input pop-up, the read-only names of the fixed buses, the pair mode
// that labels the input rows, the controls, and then the output pop-ups'
// look-ups (PatchList::postInitialize). GUI thread only.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/patchtable/patchlist.h"

#include <QPointer>

class CSimpleNotifier;

class PatchListIEditorExtensions : public PatchList, public CEditorWindowExtensions {
    Q_OBJECT

public:
    PatchListIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent = nullptr,
                               const char* name = nullptr, Qt::WindowFlags fl = {});
    ~PatchListIEditorExtensions() override;

    IMemAPI* memapi() const override;

protected:
    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;

private:
    QPointer<CSimpleNotifier> m_pairMode;
};
