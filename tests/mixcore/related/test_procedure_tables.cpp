// Every index of the related, exception, limit, default and computed-value
// tables: each either holds the procedure that the procedure sheet names for
// it (a procedure of its own, bound under that name) or is one of the
// documented empty entries.
#include "relatedfixture.h"

#include "mixcore/memory/data/procedureindex.h"
#include "mixcore/memory/procs/proctables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>

using namespace reltest;

namespace {

// Entry 0 of every table is "none": a procedure that changes nothing.
// Related entries 151 to 153 are free: the table has 154 entries and the
// sheet numbers 150 related procedures.
const std::map<std::string, std::set<unsigned>> kDocumentedEmpty = {
    {"related", {151, 152, 153}},
};

// Checks that table is the one the built-in set points at, then walks every index from 0 to N-1
// against the bindings and the procedure sheet. seen makes sure that no two non-empty entries
// share a procedure.
template <typename Proc, std::size_t N>
void walk(const char* family, const std::array<Proc, N>& table, std::span<const ProcBinding<Proc>> bindings,
          std::span<const ProcedureSheet::Named> sheet, const Proc* tableInUse)
{
    SCOPED_TRACE(family);
    EXPECT_EQ(tableInUse, table.data()) << "the built-in table set uses this table";

    // Maps each bound index to its binding; an index bound twice fails the emplace.
    std::map<unsigned, const ProcBinding<Proc>*> bound;
    for (const ProcBinding<Proc>& b : bindings) {
        EXPECT_TRUE(bound.emplace(b.index, &b).second) << "index " << b.index << " bound twice";
    }
    std::map<unsigned, std::string> named;
    for (const ProcedureSheet::Named& n : sheet)
        named.emplace(n.index, n.name);
    const auto documented = kDocumentedEmpty.find(family);

    std::set<Proc> seen;
    for (unsigned i = 0; i < N; ++i) {
        const auto b = bound.find(i);
        // Entry 0 must be bound and non-null, and no sheet name may claim it.
        if (i == 0) {
            ASSERT_NE(b, bound.end()) << "entry 0";
            EXPECT_EQ(table[0], b->second->proc);
            EXPECT_NE(table[0], nullptr);
            EXPECT_EQ(named.count(0), 0u);
            seen.insert(table[0]);
            continue;
        }
        const auto n = named.find(i);
        // An index with no sheet name must be null and unbound, and it must be listed in
        // kDocumentedEmpty (for example related 151). Any other gap fails.
        if (n == named.end()) {
            EXPECT_EQ(table[i], nullptr) << "index " << i << " is named by no procedure";
            EXPECT_EQ(b, bound.end()) << "index " << i;
            EXPECT_TRUE(documented != kDocumentedEmpty.end() && documented->second.count(i))
                << "index " << i << " is empty but not documented as such";
            continue;
        }
        // A named index must be bound under the same name to the procedure the table holds,
        // non-null and used by no earlier entry.
        ASSERT_NE(b, bound.end()) << n->second << " (index " << i << ") is not bound";
        EXPECT_EQ(n->second, b->second->name) << "index " << i;
        EXPECT_EQ(table[i], b->second->proc) << n->second;
        ASSERT_NE(table[i], nullptr) << n->second;
        EXPECT_TRUE(seen.insert(table[i]).second) << n->second << " shares its procedure with another entry";
    }
    // Besides entry 0, every binding must match one sheet entry, so a binding that the sheet does
    // not name makes the counts differ.
    EXPECT_EQ(bound.size(), named.size() + 1) << "every binding is an entry of the sheet or entry 0";
}

TEST(ProcedureTables, EveryIndexIsBoundToItsOwnProcedureOrIsADocumentedEmptyEntry)
{
    const TableGlobal& tables = builtinTableGlobal();
    // The same walk is run for each of the five table families.
    walk("related", gRelatedProcTable, relatedProcBindings(), std::span(ProcedureSheet::kRelated),
         tables.relatedProcTable);
    walk("exception", gExceptionProcTable, exceptionProcBindings(), std::span(ProcedureSheet::kException),
         tables.exceptionProcTable);
    walk("limit", gMinMaxProcTable, minMaxProcBindings(), std::span(ProcedureSheet::kMinMax),
         tables.minMaxProcTable);
    walk("default", gDefaultProcTable, defaultProcBindings(), std::span(ProcedureSheet::kDefault),
         tables.defaultProcTable);
    walk("computed value", gGetProcTable, getProcBindings(), std::span(ProcedureSheet::kGet), tables.getProcTable);
}

// Every procedure index that a descriptor names reaches a bound procedure,
// and every related procedure of the sheet is named by some element.
TEST(ProcedureTables, DescriptorsNameOnlyBoundProceduresAndEveryRelatedProcedureIsUsed)
{
    Memory m;
    ASSERT_TRUE(m.ok());
    const TableGlobal& tables = builtinTableGlobal();
    std::set<unsigned> usedRelated;
    for (std::uint32_t e = 0; e < m.mixer().GetElementCount(); ++e) {
        const CElement* element = m.e(e);
        // Each element's related procedure index must lie inside the table, and a non-zero index
        // must be filled. The set also records which indices are used at all.
        const unsigned related = ElementRow::relatedProc(element->GetDescriptor());
        usedRelated.insert(related);
        ASSERT_LT(related, ProcTableSize::kRelated) << "element " << e;
        if (related != 0)
            EXPECT_NE(gRelatedProcTable[related], nullptr) << "element " << e;
        for (std::uint32_t p = 0; p < element->GetNumParams(); ++p) {
            const ParamDesc& d = tables.paramDesc[element->GetIndParamDescIndex(p)];
            // check asserts the index is in range, and that a non-zero index is bound under its
            // family.
            const auto check = [&](unsigned index, unsigned size, bool bound, const char* family) {
                ASSERT_LT(index, size) << family << " of element " << e << " parameter " << p;
                if (index != 0)
                    EXPECT_TRUE(bound) << family << " " << index << " of element " << e << " parameter " << p;
            };
            // Each bound test checks the range before reading the table, so an out-of-range index
            // fails the range check instead of reading past the end.
            check(d.exceptionProc, ProcTableSize::kException,
                  d.exceptionProc < ProcTableSize::kException && gExceptionProcTable[d.exceptionProc], "exception");
            check(d.limitProc, ProcTableSize::kMinMax,
                  d.limitProc < ProcTableSize::kMinMax && gMinMaxProcTable[d.limitProc], "limit");
            check(d.defaultProc, ProcTableSize::kDefault,
                  d.defaultProc < ProcTableSize::kDefault && gDefaultProcTable[d.defaultProc], "default");
            check(d.getProc, ProcTableSize::kGet, d.getProc < ProcTableSize::kGet && gGetProcTable[d.getProc],
                  "computed value");
        }
    }
    // Every related procedure on the sheet must be named by at least one element.
    for (const ProcedureSheet::Named& n : ProcedureSheet::kRelated)
        EXPECT_TRUE(usedRelated.count(n.index)) << n.name << " is named by no element";
}

} // namespace
