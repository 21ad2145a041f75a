// Name, patch and title texts through the memory API.

#include "mixcore/link/corvoimemapi.h"

#include "mixcore/memory/names/namecsv.h"
#include "parambind/memapitask.h"

#include <string>

HResult CorvoIMemAPI::MAPI_getCSVFileSize(unsigned short kind, unsigned int* size)
{
    unsigned long length = 0;
    std::int32_t result = -1;
    {
        Locker locker(*this);
        if (CElement** e = elements())
            result = mem_GetCSVFileSize(e, kind, &length);
    }
    if (size)
        *size = result == 0 ? static_cast<unsigned int>(length) : 0;
    return result == 0 ? kOk : kFailure;
}

HResult CorvoIMemAPI::MAPI_writeNameCSV(unsigned short kind, unsigned char* buffer, unsigned int* length)
{
    if (!length)
        return kFailure;
    unsigned long size = *length;
    std::int32_t result = -1;
    {
        // The memory is read under the API lock, so the worker never changes
        // a name half-way through the text.
        Locker locker(*this);
        if (CElement** e = elements())
            result = mem_WriteNameCSV(e, kind, reinterpret_cast<char*>(buffer), &size);
    }
    if (result != 0)
        return kFailure;
    *length = static_cast<unsigned int>(size);
    return kOk;
}

HResult CorvoIMemAPI::MAPI_readNameCSV(unsigned short kind, unsigned char* buffer, unsigned int length)
{
    std::int32_t result = -1;
    std::string message = "The memory is not available.";
    {
        Locker locker(*this);
        if (CElement** e = elements())
            result = mem_ReadNameCSV(e, kind, reinterpret_cast<const char*>(buffer), length, &message);
        m_nameCSVMessage = result == 0 ? QString() : QString::fromStdString(message);
        // The names are written straight into the memory, past the
        // parameter writes that mark the session.
        if (result == 0)
            markSessionModified();
    }
    // The changed names reach the console and the windows through the worker.
    if (MemAPITask* task = MAPI_memApiTaskObject(nullptr))
        task->alert(true);
    return result == 0 ? kOk : kFailure;
}

QString CorvoIMemAPI::nameCSVMessage() const
{
    Locker locker(*this);
    return m_nameCSVMessage;
}
