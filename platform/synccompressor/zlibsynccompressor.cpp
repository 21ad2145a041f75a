/*
 * Wraps zlib's one-shot compress2 and uncompress in a reference-counted, COM-style compressor.
 * Callers size the packed buffer with bound, then pass its capacity in and receive the written
 * length out. The object deletes itself when Release takes the count to zero.
 */
#include "platform/synccompressor/zlibsynccompressor.h"

#include <zlib.h>

HResult ZlibSyncCompressor::QueryInterface(CFUUIDBytes iid, void** out)
{
    if (!out)
        return kNullPointer;
    // Both identities answer the same interface pointer, with a reference added for the caller.
    if (iid == CFUUIDBytes::fromUuid(IID_IUnknown) || iid == CFUUIDBytes::fromUuid(syncCompressorGuid)) {
        AddRef();
        *out = static_cast<ISyncCompressor*>(this);
        return kOk;
    }
    *out = nullptr;
    return kNoInterface;
}

long ZlibSyncCompressor::AddRef()
{
    // fetch_add returns the old value, so one is added to report the new count: 1 becomes 2.
    return m_count.fetch_add(1) + 1;
}

long ZlibSyncCompressor::Release()
{
    const long count = m_count.fetch_sub(1) - 1;
    // Only the call that takes the count from 1 to 0 deletes. The value returned is the local
    // copy, so the object is not read after deletion.
    if (count == 0)
        delete this;
    return count;
}

HResult ZlibSyncCompressor::bound(unsigned int length, unsigned int* packedMax)
{
    if (!packedMax)
        return kNullPointer;
    *packedMax = static_cast<unsigned int>(compressBound(length));
    return kOk;
}

HResult ZlibSyncCompressor::codecId(std::uint32_t* id)
{
    if (!id)
        return kNullPointer;
    *id = kCodecZlib;
    return kOk;
}

HResult ZlibSyncCompressor::pack(const void* source, unsigned int length, void* destination,
                                 unsigned int* inCapacityOutLength)
{
    if (!source || !destination || !inCapacityOutLength)
        return kNullPointer;
    // The capacity is read before the out value is cleared, so any failure leaves 0 behind.
    uLongf written = *inCapacityOutLength;
    *inCapacityOutLength = 0;
    if (compress2(static_cast<Bytef*>(destination), &written, static_cast<const Bytef*>(source), length,
                  Z_DEFAULT_COMPRESSION)
        != Z_OK)
        return kFailure;
    *inCapacityOutLength = static_cast<unsigned int>(written);
    return kOk;
}

HResult ZlibSyncCompressor::unpack(const void* source, unsigned int length, void* destination,
                                   unsigned int* inCapacityOutLength)
{
    if (!source || !destination || !inCapacityOutLength)
        return kNullPointer;
    uLongf written = *inCapacityOutLength;
    *inCapacityOutLength = 0;
    // With no room at all zlib decodes into a scratch byte of its own and
    // answers success: refuse that here.
    if (written == 0)
        return kFailure;
    // uncompress answers Z_BUF_ERROR both for a stream cut short and for a
    // destination too small: either way the data is refused.
    if (uncompress(static_cast<Bytef*>(destination), &written, static_cast<const Bytef*>(source), length) != Z_OK)
        return kFailure;
    *inCapacityOutLength = static_cast<unsigned int>(written);
    return kOk;
}
