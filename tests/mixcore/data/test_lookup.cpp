// Element and parameter names: the lookup of named addresses and its map.

#include "mixcore/memory/names/lookuputility.h"
#include "mixcore/memory/names/nametable.h"
#include "mixcore/memory/tableglobal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

using NS_LookupUtility::element_s;

TEST(Lookup, ResolvesElementAndParameterNames)
{
    // group and index locate the element, and param is the parameter's position within that
    // element's row.
    struct Case {
        const char* element;
        const char* parameter;
        int group, index, param;
    };
    // A null parameter name resolves to parameter 0, the same as naming kFader.
    const Case cases[] = {
        {"kInputFader", "kFader", 1, 39, 0},
        {"kInputFader", nullptr, 1, 39, 0},
        {"kBackupKeySelect", "kKeySelectSelCh", 6, 8, 15},
        {"kBackupKeySelect", "kKeySelectPreview", 6, 8, 42},
        {"kSetupDIOCascadeLink", "kCascadeLinkDCA1", 5, 50, 12},
        {"kSetupDIOCascadeLink", "kCascadeLinkMute8", 5, 50, 27},
        {"kBackupCommIndicator", "kIndicatorUSB", 6, 36, 4},
        {"kNXBDisplayName", "kNXBSceneLastName2", 6, 81, 2},
        {"kPatchInInput", "kPatchIn", 2, 0, 0},
        {"kVersionString", "kVersionAD3_8_2", 6, 121, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.element) + "/" + (c.parameter ? c.parameter : "-"));
        element_s out;
        ASSERT_TRUE(NS_LookupUtility::lookup(out, c.element, c.parameter));
        EXPECT_EQ(out.group, c.group);
        EXPECT_EQ(out.element, c.index);
        EXPECT_EQ(out.parameter, c.param);
    }
}

TEST(Lookup, RefusesNamesOfOtherElementsAndUnknownNames)
{
    element_s out;
    // Lookup is case-sensitive, an element name's prefix is not enough, and a parameter name only
    // resolves under its own element. An empty or null element name also fails.
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "kInputFader", "kKeySelectSelCh"));
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "kInputFader", "kfader"));
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "kInput", "kFader"));
    EXPECT_FALSE(NS_LookupUtility::lookup(out, "", nullptr));
    EXPECT_FALSE(NS_LookupUtility::lookup(out, nullptr, "kFader"));
}

TEST(Lookup, ReverseLookupGivesTheNamesBack)
{
    element_s in;
    in.group = 1;
    in.element = 39;
    in.parameter = 0;
    QString element, parameter;
    ASSERT_TRUE(NS_LookupUtility::reverselookup(in, element, parameter));
    EXPECT_EQ(element, "kInputFader");
    EXPECT_EQ(parameter, "kFader");
    // Parameter 1 of the fader element has no name, so reverse lookup fails. So does group 7 at
    // element 39.
    in.parameter = 1; // the fader element has one named parameter
    EXPECT_FALSE(NS_LookupUtility::reverselookup(in, element, parameter));
    in.group = 7;
    in.parameter = 0;
    EXPECT_FALSE(NS_LookupUtility::reverselookup(in, element, parameter));
}

TEST(Lookup, UsersShareOneMap)
{
    // AddRef and Release return the new count, so each step can be checked against the count found
    // at the start.
    const int base = NS_LookupUtility::AddRef();
    EXPECT_EQ(NS_LookupUtility::AddRef(), base + 1);
    EXPECT_EQ(NS_LookupUtility::Release(), base);
    element_s out;
    EXPECT_TRUE(NS_LookupUtility::lookup(out, "kSceneComment", "kComment8"));
    // The lookup in between does not change the count.
    EXPECT_EQ(NS_LookupUtility::Release(), base - 1);
    // A later lookup builds the map again.
    EXPECT_TRUE(NS_LookupUtility::lookup(out, "kSceneComment", "kComment8"));
    EXPECT_EQ(out.parameter, 7);
    EXPECT_EQ(NS_LookupUtility::Release(), 0); // never below 0
}

TEST(NameTable, EveryNameMatchesTheDescriptorRows)
{
    std::set<std::string> elementNames;
    const ElementDesc* row = gElementDesc + 1;
    // The walk over the name table keeps row in step with entry e, so the parameter indexes are
    // checked against that element's own row.
    for (int e = 0; e < NS_NameTable::kElementCount; ++e, row = ElementRow::next(row)) {
        const auto& entry = NS_NameTable::gElementNames[e];
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(elementNames.insert(entry.name).second) << "element name given twice";
        const int group = NS_NameTable::groupOfElement(e);
        int last = -1;
        std::set<std::string> paramNames;
        // A parameter list ends at an entry with a null name. The named parameters must rise
        // strictly, stay under the row's parameter count and carry the element's group.
        for (const auto* p = entry.params; p->name; ++p) {
            EXPECT_EQ(p->group, group);
            EXPECT_EQ(NS_NameTable::elementOfGroupIndex(p->group, p->elementIndex), e);
            EXPECT_GT(static_cast<int>(p->parameter), last) << p->name;
            EXPECT_LT(p->parameter, ElementRow::params(row)) << p->name;
            EXPECT_TRUE(paramNames.insert(p->name).second) << p->name;
            last = p->parameter;
        }
        EXPECT_GE(last, 0) << "element without named parameters";
    }
}
