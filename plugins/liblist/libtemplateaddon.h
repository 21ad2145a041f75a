#pragma once
// LibTemplateAddOn: the add-on of the library-list plug-in. It makes the
// library pages on request, by sub-identifier: 1 the scene memory page, 2 to
// 12 the page of library kind sub-identifier - 1 (which the library manager
// places in its tabs), 13 the time-code event list. Its thirteen descriptions
// are alike and carry no title, menu path or window code, and it counts one
// editor: the plug-in puts nothing into the host's menus. Pages are made only
// once GP_initialize has given the memory API, which every page is set up
// with.

#include "plugins/common/ceditoraddon.h"

class IClientServices;
class IMemAPI;

class LibTemplateAddOn : public CEditorAddOn {
public:
    // 8FF5A98A-6E8D-4BBD-B919-CEF6DB362535
    static const Vx_GUID guid;

    // The sub-identifiers of the pages.
    static constexpr int kScenePage = 1;
    static constexpr int kFirstLibraryPage = 2;
    static constexpr int kLastLibraryPage = 12;
    static constexpr int kEventListPage = 13;
    // The list number the event list is set up with.
    static constexpr int kEventListNumber = 12;

    LibTemplateAddOn();

    // Keeps both; 0.
    HResult GP_initialize(IMemAPI* api, IClientServices* services) override;
    // Releases the pictures the list cells keep (the half-picture cache):
    // no picture may outlive the application object, which goes before the
    // plug-in is unloaded. 0.
    HResult GP_terminate() override;
    // 1, whatever the number of descriptions.
    long GP_editorCount(long* error) override;
    // Null and 0x80000008 before GP_initialize has given a memory API.
    QWidget* GP_create(int subId, long* error) override;

    IMemAPI* memApi() const { return m_memApi; }

protected:
    HResult init() override;
    // A new page set up for its sub-identifier; null outside 1 to 13.
    QWidget* createWindow(int subId) override;

private:
    IMemAPI* m_memApi = nullptr;
};
