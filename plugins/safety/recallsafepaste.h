#pragma once
// The copy of the current scene's selective-recall marks into the
// console-wide recall-safe settings ("paste" of the recall-safe window), and
// the question that guards it.

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/tparaminfo.h"

#include <QList>
#include <QPointer>

class IMemAPI;
class QWidget;

namespace NSRecallSafePaste {

// One copied parameter: the scene-side (from) and setup-side (to) element
// with the same channel and parameter.
struct Copy {
    short from;
    short to;
    short channel;
    short parameter;
};

// Every copied parameter in the order of the copy: the inputs, mixes,
// matrices and stereo outputs (switch, then mode, of each channel), the
// DCAs, mute master 0, the GEQs, the effects, the MIDI remotes, then mute
// master 1. 246 entries.
const QList<Copy>& copies();

// Copies every parameter of copies(), reading the scene side and writing
// the value unchanged to the setup side, after handing the setup side's
// current values to the memory API as one undo step. Nothing without a
// memory API. Answers the number of writes.
int paste(IMemAPI* api);

} // namespace NSRecallSafePaste

// The question before the paste, owned by the "paste" button: true when the
// user answers OK.
class PasteConfirm : public COnOffButton::COnOffConfirm {
public:
    explicit PasteConfirm(QWidget* parent);
    bool confirm(COnOffButton* button) override;
    ~PasteConfirm() override;

private:
    QPointer<QWidget> m_parent;
};
