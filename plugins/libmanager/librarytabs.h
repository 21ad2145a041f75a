#pragma once
// The library manager's tabs as data: for each tab, in tab order, the
// library kind it shows, the menu path of the editor that opens it and the
// name the close warning gives the library. Editor index i (the manager's
// sub-identifier) always means tab i - 1; the tab's page is the library-list
// plug-in's page of sub-identifier kind + 1. The scene memory (kind 0) has
// no tab.

#include <array>

namespace NSLibraryTabs {

struct LibraryTab {
    int kind;
    const char* menuPath;
    const char* warningName;
};

inline constexpr int kTabCount = 11;

inline constexpr std::array<LibraryTab, kTabCount> kTabs = {{
    {3, "&Windows[/]Library[/]Input CH Library", "Input Channel"},
    {4, "&Windows[/]Library[/]Output CH Library", "Output Channel"},
    {7, "&Windows[/]Library[/]Gate Library", "Gate"},
    {8, "&Windows[/]Library[/]Comp Library", "Comp"},
    {5, "&Windows[/]Library[/]Input EQ Library", "Input EQ"},
    {6, "&Windows[/]Library[/]Output EQ Library", "Output EQ"},
    {1, "&Windows[/]Library[/]Input Patch Library", "Input Patch"},
    {2, "&Windows[/]Library[/]Output Patch Library", "Output Patch"},
    {10, "&Windows[/]Library[/]Effect Library", "Effect"},
    {9, "&Windows[/]Library[/]GEQ Library", "GEQ"},
    {11, "&Windows[/]Library[/]HA Library", "HA"},
}};

// The tab labels, as the tab widget takes them.
inline constexpr const char* kTabLabels =
    "INPUT CH;OUTPUT CH;GATE;COMP;INPUT EQ;OUTPUT EQ;INPUT PATCH;OUTPUT PATCH;EFFECT;GEQ;HA";

// Whether a number names a tab; negative numbers and numbers above the last
// tab do not (compared as unsigned).
constexpr bool isTab(long long tab)
{
    return tab >= 0 && tab < kTabCount;
}

} // namespace NSLibraryTabs
