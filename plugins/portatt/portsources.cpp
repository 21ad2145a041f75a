/*
 * Reads and writes the two source parameters of a patchable output port, and turns a change of
 * either one into what the port's pop-up and name label show. side reads one side through the
 * memory API, and currentSource prefers the input side. targetElement picks the side a choice is
 * written to, chooseSource writes it and, on refusal, reports the value the memory still holds.
 * sourceChange decides whether the label's name is renewed. SourceNameLabels keeps at most one
 * name observer per label and deletes the old one before making the next.
 */
#include "plugins/portatt/portsources.h"

#include "mixwidgets/popup/cpopup.h"
#include "parambind/tnameobserver.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/prmtable17info.h"

#include <QLabel>
#include <QPalette>

namespace OutputPortAttHelpers {

namespace {

constexpr int kSourceTable = 17;
constexpr int kFirstCue = 193;
constexpr int kLastCue = 194;
constexpr int kFirstDirectOut = 37;
constexpr int kLastDirectOut = 92;
// The group sizes, in source order: none, mixes, matrices, stereo, direct
// outputs (48 and 8), insert outputs of the input channels (48 and 8), of the
// mixes, matrices and stereo outputs, monitor inserts, monitor outputs,
// oscillator and talkback.
const char* const kGroupsWithDirectOuts = "1;24;8;4;48;8;48;8;24;8;4;3;3;2";
const char* const kGroupsWithoutDirectOuts = "1;24;8;4;48;8;24;8;4;3;3;2";

int side(IMemAPI& api, short element, const TSourcePort& port)
{
    return api.MAPI_getIndParam(element, port.parameter, port.channel, false, nullptr);
}

} // namespace

void setSourceList(CPopup& popup, bool directOuts)
{
    popup.setTableId(kSourceTable);
    // The higher range first, so that positions still equal values.
    popup.removeMenuRange(kFirstCue, kLastCue);
    // Without direct outputs, values 37 to 92 (56 entries) go, and the second group list drops the
    // matching "48;8" pair that follows stereo.
    if (!directOuts)
        popup.removeMenuRange(kFirstDirectOut, kLastDirectOut);
    popup.setGroupOverride(QString::fromLatin1(directOuts ? kGroupsWithDirectOuts : kGroupsWithoutDirectOuts));
}

int inputSide(IMemAPI& api, const TSourcePort& port)
{
    return side(api, port.pair->inputSide, port);
}

int outputSide(IMemAPI& api, const TSourcePort& port)
{
    return side(api, port.pair->outputSide, port);
}

int currentSource(IMemAPI& api, const TSourcePort& port)
{
    const int input = inputSide(api, port);
    // For example, an input side of 0 and an output side of 5 give 5, while an input side of 40
    // gives 40 whatever the output side holds.
    return input != 0 ? input : outputSide(api, port);
}

short targetElement(IMemAPI& api, const TSourcePort& port, int value)
{
    const TSourcePair& pair = *port.pair;
    if (value != 0)
        return PrmTable17Info::isInput(value) ? pair.inputSide : pair.outputSide;
    // With the OMNI pair (clearedFirst 135, its output side), a port whose output side holds a
    // source gets 0 written to 135; if 135 already holds 0, the 0 goes to 127.
    const short other = pair.clearedFirst == pair.inputSide ? pair.outputSide : pair.inputSide;
    return side(api, pair.clearedFirst, port) != 0 ? pair.clearedFirst : other;
}

bool chooseSource(IMemAPI& api, CPopup& popup, const TSourcePort& port, int value, TRefusal& refusal)
{
    const short element = targetElement(api, port, value);
    // The pop-up's own address keeps its unset part, so that it never
    // writes by itself; it names the side last written.
    popup.element = element;
    const HResult result = api.MAPI_setIndParam(element, port.parameter, port.channel, value,
                                                api.MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
    // A non-negative result counts as accepted, and nothing more is reported.
    if (result >= 0)
        return false;
    refusal.element = element;
    // The refused side is read again so that the caller can show what the memory kept.
    refusal.stored = side(api, element, port);
    return true;
}

TSourceChange sourceChange(IMemAPI& api, const TSourcePort& port, int element, int value)
{
    const int input = inputSide(api, port);
    const int output = outputSide(api, port);
    TSourceChange change;
    const bool inputSideChanged = element == port.pair->inputSide;
    // The input side holds 40 and the output side reports 0: inputSideChanged is false and input
    // != 0 is true, so the third test fails, value is 0 and not both sides are 0, so the name of
    // 40 stays.
    change.renewName = (input == 0 && output == 0) || value != 0 || inputSideChanged == (input != 0);
    change.shown = input != 0 ? input : output;
    return change;
}

void SourceNameLabels::show(IMemAPI& api, int value, QLabel* label)
{
    if (!label)
        return;
    const QString address = PrmTable17Info::shortNameAddress(value);
    // The previous observer is deleted first, so a source without a name leaves the label with
    // none.
    drop(label);
    if (address.isEmpty()) {
        label->setText(QString());
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PrmTable17Info::isInput(value) ? NSPatchCommon::kInputNameColour
                                                                          : NSPatchCommon::kOutputNameColour);
    label->setPalette(palette);
    TNameObserver* observer = TNameObserver::CreateAndConnect(label, address, false);
    // When no observer can be made, the label keeps its new colour but gets no entry in the map.
    if (!observer)
        return;
    m_observers.insert(label, observer);
    api.MAPI_assignServerChannel(observer, PrmTable17Info::valueToCh(value));
}

TNameObserver* SourceNameLabels::observer(QLabel* label) const
{
    // Through QPointer, an observer already deleted elsewhere yields null rather than a dangling
    // pointer.
    return m_observers.value(label).data();
}

void SourceNameLabels::clear()
{
    for (const QPointer<TNameObserver>& observer : std::as_const(m_observers))
        delete observer.data();
    m_observers.clear();
}

void SourceNameLabels::drop(QLabel* label)
{
    if (QPointer<TNameObserver> observer = m_observers.take(label))
        delete observer.data();
}

} // namespace OutputPortAttHelpers
