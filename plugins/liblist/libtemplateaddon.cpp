/*
 * Implements the add-on that registers thirteen page descriptions and creates the scene, library
 * and event list pages on request. init clears the memory API, and GP_initialize stores it before
 * the base class runs. GP_create refuses to build any page until the API is set. createWindow
 * picks the page class by sub-identifier and sets each page up with that API and its column titles
 * and widths. GP_terminate releases the list cells' picture cache before the base class
 * terminates.
 */
#include "plugins/liblist/libtemplateaddon.h"

#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/libtemplateextensions.h"

#include <array>

namespace {

// Thirteen alike descriptions: the record's defaults with the top flag bit
// cleared (flags 0), no title, no menu entry, no window code.
constexpr EditorDescription kPage {.flags = 0};
// Makes thirteen copies of kPage, because kEventListPage serves as both the last sub-identifier
// and the array size.
constexpr std::array<EditorDescription, LibTemplateAddOn::kEventListPage> kPages = [] {
    std::array<EditorDescription, LibTemplateAddOn::kEventListPage> pages {};
    pages.fill(kPage);
    return pages;
}();

// The scene page's number and title list, then its scrolling list.
const char* const kSceneTitles = "No.;TITLE";
// Holds fourteen semicolon-separated columns, matching the fourteen entries of kSceneColumnSizes.
// The GPI column's twelve colon-separated sub-titles pair with its twelve sizes.
const char* const kSceneColumnTitles =
    " ; ;PROTECT;SEL.,RECALL;INPUT?INPUT PATCH LIBRARY;OUTPUT?OUTPUT PATCH LIBRARY;HA?HA LIBRARY;COMMENT;"
    "TIME STAMP;MIDI EVENT;TX;DELAY TIME;GPI OUT CONTROL,1:2:3:4:5:6:7:8:9:10:11:12;REMOTE TRANSPORT";
const char* const kSceneSizes = "35.3;115.6";
const char* const kSceneColumnSizes =
    "0;0;55.6;48.6;48.6?140.6:36.3;48.6?140.6:36.3;48.6?140.6:36.3;230.6;130.6;480.6;36.6;58.6:80.3;"
    "20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6:20.6;50.6:130.6";
// A library page's list columns.
const char* const kLibraryTitles = "No.;TITLE; ; ";
// Four widths, one for each of the four titles in kLibraryTitles.
const char* const kLibrarySizes = "35.3;115.0;36.0;110.0";

} // namespace

const Vx_GUID LibTemplateAddOn::guid {0x8FF5A98A, 0x6E8D, 0x4BBD, 0xB9, 0x19, 0xCE, 0xF6, 0xDB, 0x36, 0x25, 0x35};

LibTemplateAddOn::LibTemplateAddOn()
    : CEditorAddOn("LibTemplateAddOn", guid, kPages)
{
}

HResult LibTemplateAddOn::init()
{
    // Ensures GP_create refuses to make pages until GP_initialize supplies an API.
    m_memApi = nullptr;
    return kOk;
}

HResult LibTemplateAddOn::GP_initialize(IMemAPI* api, IClientServices* services)
{
    m_memApi = api;
    return CEditorAddOn::GP_initialize(api, services);
}

HResult LibTemplateAddOn::GP_terminate()
{
    CItemElemPix::m_sPixCache.releasePictures();
    return CEditorAddOn::GP_terminate();
}

long LibTemplateAddOn::GP_editorCount(long* error)
{
    if (error)
        *error = kOk;
    return 1;
}

QWidget* LibTemplateAddOn::GP_create(int subId, long* error)
{
    // Returns null with kFailure for as long as no memory API is stored, for example before
    // GP_initialize.
    if (!m_memApi) {
        if (error)
            *error = kFailure;
        return nullptr;
    }
    return CEditorAddOn::GP_create(subId, error);
}

QWidget* LibTemplateAddOn::createWindow(int subId)
{
    if (subId == kScenePage) {
        auto* page = new LibTemplateExtensionsScene(this, clientServices(), nullptr, "SceneWindow");
        page->goSetupWindow(m_memApi, 0, QString::fromLatin1(kSceneTitles), QString::fromLatin1(kSceneColumnTitles),
                            QString::fromLatin1(kSceneSizes), QString::fromLatin1(kSceneColumnSizes), false, true);
        return page;
    }
    if (subId >= kFirstLibraryPage && subId <= kLastLibraryPage) {
        auto* page = new LibTemplateExtensions(this, clientServices(), nullptr, "Library list window");
        // The library number is the sub-identifier minus one, so subId 2 gives library 1 and subId
        // 12 gives library 11.
        page->goSetupWindow(m_memApi, subId - 1, QString::fromLatin1(kLibraryTitles),
                            QString::fromLatin1(kLibrarySizes), true, false);
        return page;
    }
    if (subId == kEventListPage) {
        auto* page = new EventTemplateExtensions(this, clientServices(), nullptr, "Event list window");
        page->goSetupWindow(m_memApi, kEventListNumber);
        return page;
    }
    return nullptr;
}

RX8C_EDITOR_PLUGIN(LibTemplateAddOn);
