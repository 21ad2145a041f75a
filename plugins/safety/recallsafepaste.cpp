/*
 * Builds the list of scene-to-setup parameter copies once from a table of blocks, then performs
 * the paste. The setup side's current values go into one undo step, then each scene value is read
 * and written unchanged to its setup counterpart and posted to the console. PasteConfirm is the
 * modal OK/Cancel question that the paste button asks first.
 */
#include "plugins/safety/recallsafepaste.h"

#include "parambind/imemapi.h"
#include "parambind/tundostep.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace NSRecallSafePaste {

namespace {

// Parameter numbers within each channel: the switch and the mode.
constexpr short kRecallSafeOn = 0;
constexpr short kRecallSafeMode = 1;

// One block of the copy: scene element, setup element, channels and
// whether the mode is copied after each channel's switch.
struct Block {
    short from;
    short to;
    short firstChannel;
    short lastChannel;
    bool withMode;
};
// The order of this table sets the order of copies(). Mute master shows twice: channel 0 in the
// middle, channel 1 last. Blocks with the mode give two entries per channel, so (64+24+8+4)×2 =
// 200, plus 8+1+20+8+8+1 = 46 single entries, which makes 246.
constexpr Block kBlocks[] = {
    {6, 251, 0, 63, true},   // kSceneRecallSafeIn -> kSetupRecallSafeIn
    {7, 252, 0, 23, true},   // kSceneRecallSafeMix -> kSetupRecallSafeMix
    {8, 253, 0, 7, true},    // kSceneRecallSafeMatrix -> kSetupRecallSafeMatrix
    {9, 254, 0, 3, true},    // kSceneRecallSafeStereo -> kSetupRecallSafeStereo
    {12, 257, 0, 7, false},  // kSceneRecallSafeDCA -> kSetupRecallSafeDCA
    {13, 258, 0, 0, false},  // kSceneRecallSafeMuteMaster -> kSetupRecallSafeMuteMaster
    {11, 256, 0, 19, false}, // kSceneRecallSafeGEQ -> kSetupRecallSafeGEQ
    {10, 255, 0, 7, false},  // kSceneRecallSafeEffect -> kSetupRecallSafeEffect
    {14, 259, 0, 7, false},  // kSceneRecallSafeMIDIRemote -> kSetupRecallSafeMIDIRemote
    {13, 258, 1, 1, false},  // kSceneRecallSafeMuteMaster -> kSetupRecallSafeMuteMaster
};

QList<Copy> makeCopies()
{
    QList<Copy> list;
    for (const Block& block : kBlocks) {
        // Both ends are included, so the last block {13, 258, 1, 1} yields channel 1 only.
        for (short channel = block.firstChannel; channel <= block.lastChannel; ++channel) {
            list.append({block.from, block.to, channel, kRecallSafeOn});
            if (block.withMode)
                list.append({block.from, block.to, channel, kRecallSafeMode});
        }
    }
    return list;
}

} // namespace

const QList<Copy>& copies()
{
    // Built on the first call and kept for the program's life; the language makes this
    // initialisation happen once, even with concurrent first calls.
    static const QList<Copy> list = makeCopies();
    return list;
}

int paste(IMemAPI* api)
{
    if (!api)
        return 0;
    QList<TParamInfo> targets;
    for (const Copy& c : copies())
        targets.append(TParamInfo {.element = c.to, .channel = c.channel, .parameter = c.parameter, .value = 0});
    // The whole paste is taken back by one undo.
    TUndoStep::pushCurrentValues(*api, targets);
    // The flags are asked for once and used for every write of the paste.
    const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
    int writes = 0;
    for (const Copy& c : copies()) {
        const int value = api->MAPI_getIndParam(c.from, c.parameter, c.channel, false, nullptr);
        api->MAPI_setIndParam(c.to, c.parameter, c.channel, value, flags, IMemAPI::ePostToConsole);
        // Counts every write made, so with a memory API the answer is always copies().size(),
        // which is 246.
        ++writes;
    }
    return writes;
}

} // namespace NSRecallSafePaste

PasteConfirm::PasteConfirm(QWidget* parent)
    : m_parent(parent)
{
}

PasteConfirm::~PasteConfirm() = default;

bool PasteConfirm::confirm(COnOffButton*)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("PasteConfirm", "Confirmation"),
                    QCoreApplication::translate("PasteConfirm", "Paste SELECTIVE RECALL Parameters to RECALL SAFE?"),
                    QMessageBox::Ok | QMessageBox::Cancel, m_parent, Qt::Dialog);
    // Return or Escape without a choice answers Cancel, so an accidental key press never pastes.
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    box.setModal(true);
    // Only Ok gives true; Escape or closing the box gives false.
    return box.exec() == QMessageBox::Ok;
}
