#include "plugins/muteassign/muteieditorextensions.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

namespace {

// The assign words the grids show, with the number of channels of each and
// the slot that repaints the grid showing them.
struct WatchedWords {
    const char* address;
    int channels;
    const char* slot;
};

const WatchedWords kWatchedWords[] = {
    {"FEkInputMute/kMuteAssign", 64, SLOT(updateMuteInputGrid( int ))},
    {"FEkMixGroup/kMuteAssign", 24, SLOT(updateMuteOutputGrid( int ))},
    {"FEkMatrixGroup/kMuteAssign", 8, SLOT(updateMuteOutputGrid( int ))},
    {"FEkStereoGroup/kMuteAssign", 4, SLOT(updateMuteOutputGrid( int ))},
};

} // namespace

MuteIEditorExtensions::MuteIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                             const char* name, Qt::WindowFlags fl)
    : MUTE_Group_Assign(parent, name, fl)
    , CEditorWindowExtensions(this, addOn)
{
}

MuteIEditorExtensions::~MuteIEditorExtensions() = default;

IMemAPI* MuteIEditorExtensions::memapi() const
{
    return boundMemApi();
}

HResult MuteIEditorExtensions::ppd_save(QVariant*)
{
    return kNotImplemented;
}

HResult MuteIEditorExtensions::ppd_load(const QVariant*)
{
    return kNotImplemented;
}

int MuteIEditorExtensions::notifierCount() const
{
    int count = 0;
    for (const auto& notifier : m_notifiers)
        count += notifier ? 1 : 0;
    return count;
}

HResult MuteIEditorExtensions::bindWindow(IMemAPI& api)
{
    dropNotifiers();
    return CEditorWindowExtensions::bindWindow(api);
}

void MuteIEditorExtensions::onPostInitialize(IMemAPI& api)
{
    for (const WatchedWords& words : kWatchedWords) {
        for (int channel = 0; channel < words.channels; ++channel)
            m_notifiers.append(CSimpleNotifier::Create(api, this, QString::fromLatin1(words.address), channel,
                                                       words.slot));
    }
}

void MuteIEditorExtensions::dropNotifiers()
{
    for (const auto& notifier : m_notifiers)
        delete notifier.data();
    m_notifiers.clear();
}
