/*
 * std::atomic_ref makes the add atomic, with acquire-release order, on a plain long.
 */
#include "platform/deskutil/interlocked.h"

#include <atomic>

long InterlockedExchangeAdd(long* value, long amount)
{
    return std::atomic_ref<long>(*value).fetch_add(amount, std::memory_order_acq_rel);
}
