// The four store and recall procedure tables of the libraries and
// collections, indexed by the procedure numbers of their columns.
#include "mixcore/memory/procs/libprocs.h"

#include "mixcore/memory/procs/libprocs_other.h"

namespace {

// These fill slot 0 of each table. They touch nothing and return 0.
std::int32_t DummyPreStoreProc(CElement**, LibParamRec*, unsigned long) { return 0; }
std::int32_t DummyPostStoreProc(CElement**, LibParamRec*, unsigned long) { return 0; }
std::int32_t DummyPreRecallProc(CElement**, LibParamRec*, unsigned long, bool, bool) { return 0; }
std::int32_t DummyPostRecallProc(CElement**, LibParamRec*, unsigned long, bool, bool) { return 0; }

} // namespace

// A procedure's position is its procedure number. Inserting or reordering an entry shifts every
// later number, so columns would call the wrong procedure. Each array size must match its
// initialiser count, or the trailing slots would be null.
const std::array<StoreProc, 10> gPreStoreProcTable{
    DummyPreStoreProc, InPatchPreStoreProc, OutPatchPreStoreProc, InChPreStoreProc, OutChPreStoreProc,
    OutEQPreStoreProc, CompPreStoreProc,    EffectPreStoreProc,   HAPreStoreProc,   MIDIRemotePreStoreProc,
};

const std::array<StoreProc, 4> gPostStoreProcTable{
    DummyPostStoreProc, ScenePostStoreProc, InPatchPostStoreProc, OutPatchPostStoreProc,
};

const std::array<RecallProc, 8> gPreRecallProcTable{
    DummyPreRecallProc, ScenePreRecallProc, InPatchPreRecallProc, OutPatchPreRecallProc,
    InChPreRecallProc,  OutChPreRecallProc, HAPreRecallProc,      SetupPreRecallProc,
};

// Slots 8 to 15 hold the HA, setup, event list and collection procedures defined in
// libproc_setup.cpp.
const std::array<RecallProc, 16> gPostRecallProcTable{
    DummyPostRecallProc,       ScenePostRecallProc,       InPatchPostRecallProc,     OutPatchPostRecallProc,
    InChPostRecallProc,        OutChPostRecallProc,       OutEQPostRecallProc,       EffectPostRecallProc,
    HAPostRecallProc,          SetupPostRecallProc,       TCEventPostRecallProc,     InEQColPostRecallProc,
    MixEQColPostRecallProc,    MatrixEQColPostRecallProc, StereoEQColPostRecallProc, EffectColPostRecallProc,
};
