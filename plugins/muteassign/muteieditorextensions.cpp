#include "plugins/muteassign/muteieditorextensions.h"

#include "parambind/imemapi.h"

namespace {

// The assign words the grids show, with the number of channels of each and
// the slot that repaints the grid showing them.
const NS_Form::WatchedWords kWatchedWords[] = {
    {"FEkInputMute/kMuteAssign", 64, SLOT(updateMuteInputGrid( int ))},
    {"FEkMixGroup/kMuteAssign", 24, SLOT(updateMuteOutputGrid( int ))},
    {"FEkMatrixGroup/kMuteAssign", 8, SLOT(updateMuteOutputGrid( int ))},
    {"FEkStereoGroup/kMuteAssign", 4, SLOT(updateMuteOutputGrid( int ))},
};

} // namespace

MuteIEditorExtensions::MuteIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                             const char* name, Qt::WindowFlags fl)
    : MUTE_Group_Assign(parent, name, fl)
    , CAssignWindowExtensions(this, addOn, kWatchedWords)
{
}

MuteIEditorExtensions::~MuteIEditorExtensions() = default;

IMemAPI* MuteIEditorExtensions::memapi() const
{
    return boundMemApi();
}
