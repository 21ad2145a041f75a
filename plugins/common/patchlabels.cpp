/*
 * Helpers for patch windows that work straight on the widgets and memory API they are given.
 * name_edit_helper ties a name editor to one channel's short-name parameter through a name
 * observer, or makes it read-only for outputs with no name parameter. setChannelLabel builds a
 * channel label, from the name table for inputs and from fixed texts for outputs, and
 * updateChLabels writes it into a header's labels. The header title state follows the cascade
 * setup or, without one, the linked engine's port.
 */
#include "plugins/common/patchlabels.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/tnameobserver.h"

#include <QPalette>

#include <iterator>

namespace NSPatchCommon {

namespace {

constexpr int kChannelNameTable = 23;
constexpr int kShortNameLength = 4;

// The short-name parameters: channels first .. last are index 0 .. of the
// element.
struct TNameRange {
    int first;
    int last;
    const char* tail;
    bool input;
};
// Disjoint ranges: channel 70 lies in the mix range and becomes index 70 - 64 = 6 of the mix
// element.
constexpr TNameRange kNameRanges[] = {
    {0, 63, "kNameInputChannel/kNameShort", true},
    {64, 87, "kNameMixModule/kNameShort", false},
    {88, 95, "kNameMatrixModule/kNameShort", false},
    {96, 99, "kNameStereoOutModule/kNameShort", false},
};
// The outputs without a name parameter.
constexpr int kFirstUnnamedOutput = 100;
constexpr int kLastUnnamedOutput = 106;

// Output labels from output 25 on (talkback before the oscillator here).
const char* const kOutputLabels[] = {
    "MTRX 1", "MTRX 2", "MTRX 3", "MTRX 4", "MTRX 5", "MTRX 6", "MTRX 7", "MTRX 8", "ST AL", "ST AR",
    "ST BL", "ST BR", "MONITOR L", "MONITOR R", "MONITOR C", "TALKBACK", "OSC", "CUE L", "CUE R",
};
constexpr int kFirstTableOutput = 25;
constexpr int kFirstNarrowMix = 10; // "MIX10": no blank from two digits on
constexpr int kLastMix = 24;

// The header title states: from the cascade machine id and type, or
// without a cascade from the linked engine's port.
constexpr short kSetupDIOCascade = 197;
constexpr short kDIOCascadeType = 7;
constexpr short kDIOMachineID = 8;
constexpr short kNXBSetup = 354;
constexpr short kNXBInPort = 1;
constexpr short kNXBOutPort = 8;
struct TCascadeCase {
    int type;
    int machine;
    int outputState;
    int inputState;
};
constexpr TCascadeCase kCascadeCases[] = {
    {2, 1, 0, 0}, {3, 1, 1, 1}, {4, 1, 2, 1}, {5, 1, 2, 1}, {6, 1, 2, 2},
    {4, 2, 2, 2}, {5, 2, 2, 2}, {6, 2, 1, 1},
};
constexpr int kOtherCascadeState = 2;

// Maps the linked engine's port value to a title state: 1, 2 and 6 give 0, 5 gives 1, any other
// value 2.
int linkedPortState(int port)
{
    switch (port) {
    case 1:
    case 2:
    case 6:
        return 0;
    case 5:
        return 1;
    default:
        return 2;
    }
}

void colourLabel(CLabelDisplay& label, const QColor& text, const QColor& background)
{
    QPalette colours = label.palette();
    colours.setColor(QPalette::Window, background);
    colours.setColor(QPalette::WindowText, text);
    label.setPalette(colours);
    label.updateErasePixmap(nullptr);
}

} // namespace

void name_edit_helper(CNameEditor* editor, int channel, IMemAPI* api)
{
    if (!editor)
        return;
    const bool unnamed = channel >= kFirstUnnamedOutput && channel <= kLastUnnamedOutput;
    const TNameRange* range = nullptr;
    for (const TNameRange& r : kNameRanges)
        if (channel >= r.first && channel <= r.last)
            range = &r;
    if (!range && !unnamed)
        return;
    // The editor names one channel at a time: an earlier binding would write
    // the typed name to its channel too.
    qDeleteAll(editor->findChildren<TNameObserver*>(QString(), Qt::FindDirectChildrenOnly));
    if (unnamed) {
        editor->setReadOnly(true);
        return;
    }
    editor->setMaxLength(kShortNameLength);
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Text, range->input ? kInputNameColour : kOutputNameColour);
    editor->setPalette(colours);
    // Two hex digits of the index within the element, then the range's tail: input channel 30
    // gives "1e" and mix channel 70 gives "06".
    const QString address =
        QStringLiteral("%1").arg(channel - range->first, 2, 16, QLatin1Char('0')) + QLatin1String(range->tail);
    TNameObserver* observer = TNameObserver::CreateAndConnect(editor, address, false);
    if (observer && api) {
        observer->setMemAPI(api);
        api->MAPI_assignServerChannel(observer, 0);
    }
}

QString setChannelLabel(IMemAPI* api, bool input, signed char index, bool paired)
{
    if (input) {
        QString text;
        if (api)
            api->MAPI_getDisplayStringForValue(0, kChannelNameTable, &text, nullptr, index - 1, paired ? 1 : 0, 0, 0);
        return text;
    }
    if (index >= 1 && index < kFirstNarrowMix)
        return QStringLiteral("MIX %1").arg(int(index));
    if (index >= kFirstNarrowMix && index <= kLastMix)
        return QStringLiteral("MIX%1").arg(int(index));
    // Outputs from 25 index kOutputLabels: 25 is MTRX 1, 40 TALKBACK, 43 CUE R; 44 and above, or 0
    // and below, fall outside the list.
    const int row = index - kFirstTableOutput;
    if (row >= 0 && row < int(std::size(kOutputLabels)))
        return QLatin1String(kOutputLabels[row]);
    // Outputs past the last one have no label.
    return QString();
}

void removeGraphicEQOutputs(CPopup& popup)
{
    // The higher range first, so the lower one keeps its entry numbers.
    popup.removeMenuRange(159, 166);
    popup.removeMenuRange(137, 148);
}

void setRowHeaderColour(QWidget* widget, const QColor& text, const QColor& background, bool all)
{
    if (!widget)
        return;
    if (!all) {
        if (auto* label = qobject_cast<CLabelDisplay*>(widget))
            colourLabel(*label, text, background);
        return;
    }
    // With all set only the descendants are coloured, not the widget itself; without it only the
    // widget, and only when it is a label.
    for (CLabelDisplay* label : widget->findChildren<CLabelDisplay*>())
        colourLabel(*label, text, background);
}

void updateChLabels(IMemAPI* api, QWidget& header, int channel, bool paired)
{
    // The zero-based channel becomes a one-based index here and setChannelLabel takes 1 off again,
    // so the name table is read at the channel itself.
    const QString text = setChannelLabel(api, true, static_cast<signed char>(channel + 1), paired);
    for (CLabelDisplay* label : header.findChildren<CLabelDisplay*>()) {
        label->setText(text);
        label->updateErasePixmap(nullptr);
    }
}

int connectMultiAddressGrid(CGrid* grid, IMemAPI::TSymbolQuery* queries, TSymbolInfo* infos, int rows)
{
    if (!grid || !queries || !infos || !grid->memAPI())
        return 0;
    int named = 0;
    // The queries end at the first entry with no text; rows past that count or past rows are not
    // used.
    while (queries[named].text)
        ++named;
    int appended = 0;
    for (int i = 0; i < rows && i < named; ++i) {
        const TSymbolInfo& row = infos[i];
        // Channels outer, parameters inner: a row of 2 channels and 3 parameters appends
        // parameters p, p+1, p+2 for channel 0, then the same for channel 1, six addresses.
        for (int c = 0; c < row.channelCount; ++c) {
            for (int k = 0; k < row.parameterCount; ++k) {
                grid->appendAddress(queries[i].element, static_cast<short>(queries[i].parameter + k),
                                    static_cast<short>(c), row.offset, row.alternativeOffset);
                ++appended;
            }
        }
    }
    return appended;
}

void slot34HedderTitleChange(IMemAPI* api, StateDisplayWidget* title, bool input)
{
    if (!api || !title)
        return;
    const int machine = api->MAPI_getIndParam(kSetupDIOCascade, kDIOMachineID, 0, false, nullptr);
    // Machine id 0 means no cascade: the title follows the linked engine's port, its out port for
    // an input header and its in port for an output one.
    if (machine == 0) {
        const short port = input ? kNXBOutPort : kNXBInPort;
        title->setValue(linkedPortState(api->MAPI_getIndParam(kNXBSetup, port, 0, false, nullptr)));
        return;
    }
    const int type = api->MAPI_getIndParam(kSetupDIOCascade, kDIOCascadeType, 0, false, nullptr);
    int state = kOtherCascadeState;
    for (const TCascadeCase& c : kCascadeCases) {
        if (c.type == type && c.machine == machine) {
            // Type 3 on machine 1 gives 1 either way; type 4 on machine 1 gives 2 for outputs and
            // 1 for inputs.
            state = input ? c.inputState : c.outputState;
            break;
        }
    }
    title->setValue(state);
}

} // namespace NSPatchCommon
