#pragma once
// Atomic addition on a plain long, for reference and pending counts.

// Adds the amount to *value atomically and answers the value before the
// addition.
long InterlockedExchangeAdd(long* value, long amount);
