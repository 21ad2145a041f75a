#pragma once
// CLibTemplateMemApi: fills a library page's console list with one row per
// entry number of the console's library, read-only entries included, in
// ascending order.

class CListWidge;
class IMemAPI;

class CLibTemplateMemApi {
public:
    // Neither is owned.
    IMemAPI* memApi = nullptr;
    CListWidge* list = nullptr;

    // Fills the list (refilled when it held rows) with the rows of the kind;
    // answers the number of rows. Nothing without a memory API or a list.
    int getValues(int kind);
};
