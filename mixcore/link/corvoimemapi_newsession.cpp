// What a file that replaces the session takes from a new session's memory
// besides its console image.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/link/corvocmixermemory.h"
#include "mixcore/link/onlinestate.h"
#include "mixcore/link/recalllists.h"
#include "mixcore/memory/elementvalues.h"
#include "parambind/memapitask.h"

namespace {

bool listed(const TPrePostParams* list, std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)
{
    for (const TPrePostParams* r = list; r && r->element >= 0; ++r)
        if (std::uint32_t(r->element) == element
            && (r->parameter == OnlineState::kAll || std::uint32_t(r->parameter) == parameter)
            && (r->channel == OnlineState::kAll || std::uint32_t(r->channel) == channel))
            return true;
    return false;
}

// The console's own state, which no session holds: what the link asks the
// console for after every load (the initial synchronisation: its load
// lock, sampling frequency, battery, file access and cascade) and before
// every total recall (its codec, start-up synchronisation and loading).
// The link acts on these (a load-locked console takes no library data, a
// console in file access holds the link offline): until the console
// answers again they stay what it last said.
bool consoleState(std::uint32_t element, std::uint32_t parameter, std::uint32_t channel)
{
    return listed(OnlineState::initialSyncList(), element, parameter, channel)
        || listed(RecallLists::consoleInformation(), element, parameter, channel);
}

// Everything but the console is told, as of every record a file brings:
// the console takes the session by other means.
unsigned int fileFlags(const CorvoIMemAPI& api)
{
    return api.MAPI_dirtyAllFlags(nullptr) & ~api.MAPI_dkxFlags(nullptr);
}

} // namespace

void CorvoIMemAPI::takeNewSessionState(const CElementValues& values)
{
    Locker locker(*this);
    if (!m_memory)
        return;
    values.Restore(*m_memory, fileFlags(*this), consoleState);
    if (MemAPITask* worker = MAPI_memApiTaskObject(nullptr))
        worker->alert(true);
}

void CorvoIMemAPI::endLibraryUndo()
{
    {
        Locker locker(*this);
        if (!m_memory)
            return;
        const unsigned int flags = fileFlags(*this);
        for (std::uint32_t kind = 0; kind < m_memory->GetLibraryCount(); ++kind)
            if (CLibraryBase* library = m_memory->GetLibrary(kind))
                library->ClearEditUndo(flags);
        if (MemAPITask* worker = MAPI_memApiTaskObject(nullptr))
            worker->alert(true);
    }
    clearAllLibUndo();
}
