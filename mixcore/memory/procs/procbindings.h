#pragma once
// Procedure tables built from bindings by name. Each binding gives the table
// index that the procedure sheet assigns to a procedure (procedureindex.h),
// the procedure and its name, so that a table can never put a procedure at
// another procedure's index and can be checked against the sheet.

#include <array>
#include <cstddef>

template <typename Proc>
struct ProcBinding {
    unsigned index;
    Proc proc;
    const char* name;
};

// A binding by the sheet's index name: RX8C_BIND(RelatedProcIndex, GEQProc).
#define RX8C_BIND(family, procedure) {family::procedure, procedure, #procedure}

namespace procbind {

// True when every binding has its own index below the table size. (That each
// binds its own procedure cannot be told at compile time; the tests check it.)
template <std::size_t N, typename Proc, std::size_t B>
constexpr bool valid(const ProcBinding<Proc> (&bindings)[B])
{
    for (std::size_t i = 0; i < B; ++i) {
        if (bindings[i].index >= N)
            return false;
        for (std::size_t j = i + 1; j < B; ++j)
            if (bindings[i].index == bindings[j].index)
                return false;
    }
    return true;
}

// The table of N entries: each binding's procedure at its index, null elsewhere.
template <std::size_t N, typename Proc, std::size_t B>
constexpr std::array<Proc, N> table(const ProcBinding<Proc> (&bindings)[B])
{
    std::array<Proc, N> t{};
    for (const ProcBinding<Proc>& b : bindings)
        if (b.index < N)
            t[b.index] = b.proc;
    return t;
}

} // namespace procbind
