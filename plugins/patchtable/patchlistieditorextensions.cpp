/*
 * Ties the patch list form to the editor host. memapi answers the API the window is bound to.
 * bindWindow attaches every row to that API before handing on to
 * CEditorWindowExtensions::bindWindow, and onPostInitialize then runs the form's postInitialize,
 * which needs that API.
 */
#include "plugins/patchtable/patchlistieditorextensions.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/patchconfirmations.h"
#include "plugins/common/patchlabels.h"

namespace {

// Output rows from this index on (the monitor, talkback, oscillator and cue
// buses) have no name.
constexpr int kFirstUnnamedRow = 100;

} // namespace

PatchListIEditorExtensions::PatchListIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                       const char* name, Qt::WindowFlags fl)
    : PatchList(parent, name, fl)
    , CEditorWindowExtensions(this, addOn)
{
}

PatchListIEditorExtensions::~PatchListIEditorExtensions() = default;

IMemAPI* PatchListIEditorExtensions::memapi() const
{
    return boundMemApi();
}

// Output index i is row 64 + i. Index 35 (row 99) gets an editor bound under number 99; index 36
// (row 100) is made read-only.
HResult PatchListIEditorExtensions::bindWindow(IMemAPI& api)
{
    for (int i = 0; i < inputRows().size(); ++i) {
        QWidget* cell = inputRows().at(i);
        NSPatchCommon::name_edit_helper(cell->findChild<CNameEditor*>(), i, &api);
        if (auto* popup = cell->findChild<CPopup*>()) {
            // A confirmation of this memory API, in place of one made before.
            delete dynamic_cast<QObject*>(popup->userConfirmAction());
            popup->setUserConfirmAction(new NSPatchCommon::InPatchIConfirmUserAction(&api, this, popup));
        }
    }
    for (int i = 0; i < outputRows().size(); ++i) {
        const int row = PatchList::kInputRows + i;
        auto* name = outputRows().at(i)->findChild<CNameEditor*>();
        if (row >= kFirstUnnamedRow) {
            if (name)
                name->setReadOnly(true);
        } else {
            NSPatchCommon::name_edit_helper(name, row, &api);
        }
    }
    // Any old notifier is deleted before the new one is made. On the first bind the pointer is
    // null, and deleting null does nothing.
    delete m_pairMode.data();
    m_pairMode = CSimpleNotifier::Create(api, this, QStringLiteral("00kSetupPairMode/kPairMode"), 0,
                                         SLOT(handle_VerticalChange(int)));
    return CEditorWindowExtensions::bindWindow(api);
}

void PatchListIEditorExtensions::onPostInitialize(IMemAPI&)
{
    postInitialize();
}
