// The test console's libraries as a test works them: operations on the
// console's own entries, and library changes made on the console.
#include "testconsole/testconsole.h"

#include "mixcore/library/librarybase.h"
#include "mixcore/memory/mixermemory.h"
#include "testconsole/consolelibraries.h"

using namespace NS_SyncUtil;

// Runs a test's operation on the library of a kind number, under the console lock. It returns
// kNotAvailable when there is no memory, the kind is negative or has no library, or the operation
// is empty; otherwise it returns the operation's own result.
std::int32_t TestConsole::consoleLibrary(int kind, const std::function<std::int32_t(CLibraryBase&)>& operation)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    CMixerMemory* memory = m_memory.mixer();
    CLibraryBase* library = memory && kind >= 0 ? memory->GetLibrary(static_cast<std::uint32_t>(kind)) : nullptr;
    if (!library || !operation)
        return MemResult::kNotAvailable;
    return operation(*library);
}

std::int32_t TestConsole::libraryChangeOnConsole(const TFunctionMsg& message)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    CMixerMemory* memory = m_memory.mixer();
    QByteArray bytes;
    // The message is encoded before it is applied, so one that cannot be encoded changes nothing.
    // It goes to the editor only when the library returned kOk.
    if (!memory || encodeFunction(bytes, m_device.load(), TSender::Console, message) != kLinkOk)
        return MemResult::kNotAvailable;
    std::int32_t result = MemResult::kNotAvailable;
    if (!TestConsoleLibraries::apply(message, *memory, m_memory.plugins(), result))
        return MemResult::kNotAvailable;
    if (result == MemResult::kOk)
        reply(bytes);
    return result;
}
