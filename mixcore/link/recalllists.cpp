#include "mixcore/link/recalllists.h"

#include "mixcore/library/libstatus.h"
#include "mixcore/link/coding/consolecoding.h"
#include "parambind/imemapi.h"

#include <utility>

using OnlineState::kAll;

namespace {

constexpr std::int16_t kEnd = static_cast<std::int16_t>(0x8000);

constexpr TPrePostParams kConsoleInformation[] = {
    {398, 0, 0}, // kCodec: kCodecType
    {398, 1, 0}, //         kCodecActive
    {399, 2, 0}, // kConsoleInfo: kStartupSyncStatus
    {399, 3, 0}, //               kLoadingStatus
    {kEnd, 0, 0},
};

constexpr TPrePostParams kPrologue[] = {
    {143, 0, 0},                                     // kKA316Host: kKA316HostID
    {307, kAll, kAll},                               // kBackupDIOSlot
    {308, 0, kAll},                                  // kBackupIntClock: kInternalStatus
    {309, 0, kAll},                                  // kBackupWCIn: kWCInStatus
    {310, 0, kAll},                                  // kBackupCascadeIn: kCascadeInStatus
    {321, kAll, kAll},                               // kBackupOutTrimParam
    {322, kAll, kAll},                               // kBackupOutTrimLevel
    {371, kAll, kAll},                               // kBackupAD3Param
    {372, kAll, kAll},                               // kBackupAD3FactoryParam
    {332, 0, kAll},                                  // kBackupPhantomMaster: kPhantomMaster
    {354, 0, 0},                                     // kNXBSetup: kNXBConnect
    {318, 2, kAll},                                  // kBackupEffect: kEffectPlayFlag
    {318, 3, kAll},                                  //   kEffectRecFlag
    {318, 4, kAll},                                  //   kEffectRecTimer
    {318, 6, kAll},                                  //   kEffectGRSelect
    {318, 0, kAll},                                  //   kEffectMidiClkFlag
    {328, kAll, 0},                                  // kBackupOperationLock
    {206, kAll, 0},                                  // kSetupCue
    {207, 0, kAll},                                  // kSetupCueInput
    {208, 0, kAll},                                  // kSetupCueMix
    {209, 0, kAll},                                  // kSetupCueMatrix
    {210, 0, kAll},                                  // kSetupCueStereo
    {211, 0, kAll},                                  // kSetupCueDCA
    {212, 0, kAll},                                  // kSetupCueKeyIn
    {213, 0, kAll},                                  // kSetupCueEffect
    {214, 0, kAll},                                  // kSetupCueExternal
    {215, 0, kAll},                                  // kSetupCueStack
    {216, 0, kAll},                                  // kSetupCueStackInput
    {217, 0, kAll},                                  // kSetupCueStackMix
    {218, 0, kAll},                                  // kSetupCueStackMatrix
    {219, 0, kAll},                                  // kSetupCueStackStereo
    {220, 0, kAll},                                  // kSetupCueStackDCA
    {233, 0, 0}, {233, 1, 0}, {233, 2, 0},           // kSetupTolvaneHostPort
    {230, 0, 0}, {230, 1, 0}, {230, 2, 0},           // kSetupMIDIRx
    {231, 0, 0}, {231, 1, 0}, {231, 2, 0},           // kSetupMIDITx
    {232, 0, kAll}, {232, 1, kAll},                  // kSetupMIDIThruPort
    {179, 7, kAll}, {179, 8, kAll},                  // kSetupRemote
    {177, 0, kAll}, {177, 1, kAll}, {177, 2, kAll},  // kSetupMachineConfig
    {177, 3, kAll}, {177, 4, kAll}, {177, 5, kAll}, {177, 6, kAll},
    {278, 0, kAll},                                  // kEffectAddOnEnable
    {197, 0, 0}, {197, 1, 0}, {197, 2, 0}, {197, 3, 0}, // kSetupDIOCascade, 6 (cascade on) last
    {197, 4, 0}, {197, 5, 0}, {197, 7, 0}, {197, 8, 0}, {197, 6, 0},
    {266, 0, 0},                                     // kSetupOscSetting
    {273, kAll, kAll},                               // kSetupNetwork
    {274, 0, 0},                                     // kSetupOutputIsolate
    {275, kAll, kAll},                               // kSetupOutputIsolateMix
    {276, kAll, kAll},                               // kSetupOutputIsolateMatrix
    {277, kAll, kAll},                               // kSetupOutputIsolateStereo
    {kEnd, 0, 0},
};

constexpr TPrePostParams kEpilogue[] = {
    {202, 0, kAll}, {203, 0, kAll}, {204, 0, kAll}, {205, 0, kAll}, // solo safe
    {225, 0, kAll}, {226, 0, kAll}, {227, 0, kAll}, {228, 0, kAll}, // mute safe
    {291, 0, kAll}, {291, 1, kAll}, {291, 2, kAll}, {291, 3, kAll}, // kBackupLibraryTitle
    {302, kAll, 0}, {302, kAll, 1}, {302, kAll, 2}, {302, kAll, 3}, // kBackupLibrary, channel by channel
    {302, kAll, 4}, {302, kAll, 5}, {302, kAll, 6}, {302, kAll, 7},
    {302, kAll, 8}, {302, kAll, 9}, {302, kAll, 10}, {302, kAll, 11},
    {318, 44, kAll}, {318, 45, kAll},                               // kEffectVUType, kEffectVUAdjust
    {287, 15, 0}, {287, 16, 0}, {287, 17, 0}, {287, 18, 0},         // kBackupKeySelect 15 to 37
    {287, 19, 0}, {287, 20, 0}, {287, 21, 0}, {287, 22, 0},
    {287, 23, 0}, {287, 24, 0}, {287, 25, 0}, {287, 26, 0},
    {287, 27, 0}, {287, 28, 0}, {287, 29, 0}, {287, 30, 0},
    {287, 31, 0}, {287, 32, 0}, {287, 33, 0}, {287, 34, 0},
    {287, 35, 0}, {287, 36, 0}, {287, 37, 0},
    {kEnd, 0, 0},
};

} // namespace

namespace RecallLists {

const TPrePostParams* consoleInformation()
{
    return kConsoleInformation;
}

const TPrePostParams* prologue()
{
    return kPrologue;
}

const TPrePostParams* epilogue()
{
    return kEpilogue;
}

std::vector<TPrePostParams> libraryStatus(const std::vector<ReceivedLibrary>& libraries)
{
    // kBackupLibrary: the parameters every library has, and those of each
    // undo: kLibNow, kLibLast, kLibEditFlag, kLibEditTitleFlag,
    // kLibUndoStatus; kLibStoreUndoNum; kLibRecallUndoNum, kLibRecallUndoCh,
    // kLibRecallUndoVariant; kLibClearUndoNum; kLibEditCopyStatus,
    // kLibEditUndoStatus, kLibEditUndoNum; kLibEditFlagAll. The numbers of
    // an undo a library does not keep have no range to hold the console's.
    constexpr std::pair<std::int16_t, std::uint32_t> kStatus[] = {
        {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0},
        {5, LibUndo::kStore},
        {6, LibUndo::kRecall}, {7, LibUndo::kRecall}, {8, LibUndo::kRecall},
        {9, LibUndo::kClear},
        {10, LibUndo::kEdit}, {11, LibUndo::kEdit}, {12, LibUndo::kEdit},
        {13, 0},
    };
    // The effect library, whose units keep their name and last entry apart.
    constexpr int kEffectLibrary = 10;
    // The libraries a scene links, whose recall moves the scene's link to
    // the entry recalled: kSceneInPatchLink, kSceneOutPatchLink and
    // kSceneHALink by library kind, and their kLinkNo.
    constexpr std::pair<int, std::int16_t> kSceneLinks[] = {{1, 15}, {2, 16}, {11, 17}};
    constexpr std::int16_t kLinkNo = 1;
    std::vector<TPrePostParams> list;
    for (const ReceivedLibrary& library : libraries) {
        const auto channel = static_cast<std::int16_t>(library.kind);
        for (const auto& [parameter, undo] : kStatus) {
            if (undo == 0 || (library.undo & undo) != 0)
                list.push_back({302, parameter, channel});
        }
        // kBackupLibraryTitle: every word.
        list.push_back({291, kAll, channel});
        if (library.kind == kEffectLibrary) {
            // kEffect: kTitle1 to kTitle4 of every unit; kBackupEffectLibrary:
            // kEffectLibLast of every unit.
            for (std::int16_t p = 0; p < 4; ++p)
                list.push_back({118, p, kAll});
            list.push_back({303, 0, kAll});
        }
        for (const auto& [linked, element] : kSceneLinks) {
            if (library.kind == linked)
                list.push_back({element, kLinkNo, 0});
        }
    }
    list.push_back({kEnd, 0, 0});
    return list;
}

int recordCount(const TPrePostParams* list)
{
    int n = 0;
    for (const TPrePostParams* r = list; r && r->element >= 0; ++r)
        ++n;
    return n;
}

int countJobs(const IMemAPI& api, const TPrePostParams* list, bool oneChannel)
{
    int jobs = 0;
    for (const TPrePostParams* r = list; r && r->element >= 0; ++r) {
        const int parameters = r->parameter == kAll ? api.MAPI_getNumParams(r->element, nullptr) : 1;
        int channels = 1;
        if (r->channel == kAll && !oneChannel) {
            channels = api.MAPI_getNumChannels(r->element, nullptr);
            // Its all-channel requests cover four channels more than the memory has.
            if (r->element == NS_SyncUtil::kExtraChannelsElement)
                channels += NS_SyncUtil::kExtraChannels;
        }
        jobs += parameters * channels;
    }
    return jobs;
}

} // namespace RecallLists
