#include "plugins/dcagroup/dcaieditorextensions.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "parambind/imemapi.h"
#include "parambind/tnameobserver.h"

#include <QLineEdit>

namespace {

constexpr int kShortNameLength = 4;

// The assign words the grids show, with the number of channels of each and
// the slot that repaints the grid showing them.
const NS_Form::WatchedWords kWatchedWords[] = {
    {"FEkInputDCA/kDCAAssign", 64, SLOT(updateDcaInputGrid( int ))},
    {"FEkMixDCA/kDCAAssign", 24, SLOT(updateDcaOutputGrid( int ))},
    {"FEkMatrixDCA/kDCAAssign", 8, SLOT(updateDcaOutputGrid( int ))},
    {"FEkStereoDCA/kDCAAssign", 4, SLOT(updateDcaOutputGrid( int ))},
};

} // namespace

void bindDcaNameLabel(QObject* field, int group)
{
    if (!field)
        return;
    // A field names one group: an earlier observer, bound to an earlier
    // memory API, would go on writing and showing names.
    qDeleteAll(field->findChildren<TNameObserver*>(QString(), Qt::FindDirectChildrenOnly));
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->setMaxLength(kShortNameLength);
    TNameObserver::CreateAndConnect(field, QStringLiteral("0%1kDCAName/kNameShort").arg(group - 1), false);
}

DCAIEditorExtensions::DCAIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                                           Qt::WindowFlags fl)
    : DCA_Group_Assign(parent, name, fl)
    , CAssignWindowExtensions(this, addOn, kWatchedWords)
{
}

DCAIEditorExtensions::~DCAIEditorExtensions() = default;

IMemAPI* DCAIEditorExtensions::memapi() const
{
    return boundMemApi();
}

int DCAIEditorExtensions::nameObserverCount() const
{
    return int(findChildren<TNameObserver*>().size());
}

HResult DCAIEditorExtensions::bindWindow(IMemAPI& api)
{
    CNameEditor* const inputNames[] = {dcag_in_name1, dcag_in_name2, dcag_in_name3, dcag_in_name4,
                                       dcag_in_name5, dcag_in_name6, dcag_in_name7, dcag_in_name8};
    for (int group = 1; CNameEditor* field : inputNames)
        bindDcaNameLabel(field, group++);
    bindDcaNameLabel(dcag_out_name1, 7);
    bindDcaNameLabel(dcag_out_name2, 8);
    // Binds the grids, the pair-mode header and the name observers.
    return CAssignWindowExtensions::bindWindow(api);
}
