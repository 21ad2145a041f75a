#pragma once
// The editor plug-in protocol between the host and every editor plug-in:
// the exported factory, the add-on's interface, the editor description and
// the interface that every editor window carries as its second base.
// Operations are declared in slot order. Nothing throws across these
// interfaces; object-returning calls write their code to a trailing long*,
// which may be null.

#include "platform/host/com.h"
#include "platform/host/hostinterfaces.h"

#include <QUuid>
#include <cstddef>
#include <cstdint>

class IMemAPI;
class QKeySequence;
class QString;
class QVariant;
class QWidget;

// 6E5CB24E-A0BB-400D-9B75-042334A0C76A: the add-on's interface.
inline const QUuid IID_IGenericEditorPluginInterface {0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75,
                                                      0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6A};
// IID_IUnknown (00000000-0000-0000-C000-000000000046) comes with com.h.

// The exported C entry of every editor plug-in. It makes the add-on with a
// use count of 1 and answers it as IUnknown; the caller owns that reference.
inline constexpr const char* kEditorPluginFactoryName = "rx8c2_factory";
using Rx8c2FactoryFunction = IUnknown* (*)();

// Editor-description defaults and the flag bit that every description carries.
inline constexpr std::uint16_t kEditorMenuDefault = 2900;
inline constexpr std::uint16_t kEditorFlagsDefault = 0x8000;
// Menu groups the host knows: entries under "&Windows" and under "&File".
inline constexpr std::uint16_t kEditorMenuGroupWindows = 300;
inline constexpr std::uint16_t kEditorMenuGroupFile = 100;
// Levels of a menu path are joined by this text.
inline constexpr const char* kEditorMenuSeparator = "[/]";

// One editor description. The plug-in allocates it in GP_inforamtion, the
// host reads it directly and hands it back to GP_releaseInformation, which
// frees the strings and the record. The strings are owned by the record.
//
// Field order and types are fixed. With 4-byte pointers the record is 72
// bytes with the offsets noted below; on a 64-bit build the pointers are
// wider and the offsets after them move, so host and plug-ins share this one
// declaration instead of byte offsets.
struct TGP_Information {
    CFUUIDBytes editorGuid {};                     //  0: the plug-in's editor identifier
    std::uint32_t hostWord16 = 0;                  // 16: host field, 0 from every plug-in
    std::uint32_t hostWord20 = 0;                  // 20: host field, 0 from every plug-in
    QString* title = nullptr;                      // 24: editor title
    QKeySequence* shortcut = nullptr;              // 28: menu shortcut, null for none
    QString* menuPath = nullptr;                   // 32: "[/]" between levels, "&" mnemonics; null: no entry
    std::uint16_t menuGroup = kEditorMenuDefault;  // 36: 300 "&Windows", 100 "&File"
    std::uint16_t menuOrder = kEditorMenuDefault;  // 38: position within the group
    std::uint16_t flags = kEditorFlagsDefault;     // 40: flag bits read by the host
    char winCtrlName[10] = {};                     // 42: eight-character window code + NUL, or empty
    std::uint16_t hostWord52 = 0;                  // 52: host field
    std::uint32_t hostWord56 = 0;                  // 56: host field
    std::uint32_t hostWord60 = 0;                  // 60: host field, 1 from the library manager
    std::int32_t hostWord64 = -1;                  // 64: host field
    std::int32_t hostWord68 = -1;                  // 68: host field

    QUuid editorId() const { return editorGuid.toUuid(); }
};

// The 32-bit layout, checked where pointers are 4 bytes.
static_assert(sizeof(void*) != 4 || sizeof(TGP_Information) == 72);
static_assert(sizeof(void*) != 4 || offsetof(TGP_Information, menuGroup) == 36);
static_assert(sizeof(void*) != 4 || offsetof(TGP_Information, winCtrlName) == 42);
static_assert(sizeof(void*) != 4 || offsetof(TGP_Information, hostWord64) == 64);
static_assert(sizeof(CFUUIDBytes) == 16);

class IEditorExtensions;

// Slots 0 to 2 are IUnknown's.
class IGenericEditorPluginInterfaceBase : public IUnknown {
public:
    // Once, after the factory and before any window: the memory API and the
    // host's client services.
    virtual HResult GP_initialize(IMemAPI* api, IClientServices* services) = 0;  //  3
    // Before the last Release.
    virtual HResult GP_terminate() = 0;                                          //  4
    virtual HResult GP_uiEvent(unsigned int event) = 0;                          //  5
    // Editors are numbered from 1 to the count.
    virtual long GP_editorCount(long* error) = 0;                                //  6
    // A new description of editor 1..count; null with 0x80000008 otherwise.
    virtual TGP_Information* GP_inforamtion(int editor, long* error) = 0;        //  7
    virtual TGP_Information* GP_rawInformation(int editor, long* error) = 0;     //  8
    // Frees a description's strings and the description.
    virtual HResult GP_releaseInformation(TGP_Information* info) = 0;            //  9
    // A new, unbound window of the editor.
    virtual QWidget* GP_create(int editor, long* error) = 0;                     // 10
    // The window's IEditorExtensions part; null for a foreign widget.
    virtual IEditorExtensions* GP_extension(QWidget* window, long* error) = 0;   // 11
};

class IGenericEditorPluginInterface : public IGenericEditorPluginInterfaceBase {
public:
    // Turns a window to a page or unit; 0x80000001 when the plug-in has none.
    virtual HResult GP_selectSubId(QWidget* window, int subId) = 0;              // 12
    // Further interfaces of the add-on; null when none.
    virtual void* GP_queryInterface(const QUuid& iid) = 0;                       // 13
    // The destructor's slots are IUnknown's, which is declared in com.h.
};

// The window's private state for the host's session.
class IPersistPrivateData {
public:
    // Writes the window's state into the variant; a window without state
    // leaves it untouched.
    virtual HResult ppd_save(QVariant* state) = 0;                               //  0
    // Restores from a variant that ppd_save produced; unusable values are
    // ignored.
    virtual HResult ppd_load(const QVariant* state) = 0;                         //  1

protected:
    // No destructor slot: windows are deleted as widgets, never through this.
    ~IPersistPrivateData() = default;
};

class IEditorExtensionsBase : public IPersistPrivateData {
public:
    // Binds the window to the memory API; a second call with the same API
    // binds nothing again.
    virtual HResult EX_postInitialize(IMemAPI* api) = 0;                         //  2
    // A modal dialog runs and answers its result; a modeless window answers
    // 0x80000001 and the host shows it.
    virtual HResult EX_execute() = 0;                                            //  3

protected:
    ~IEditorExtensionsBase() = default;
};

class IEditorExtensions : public IEditorExtensionsBase {
public:
    // The add-on that made the window, without a reference.
    virtual HResult EX_module(IGenericEditorPluginInterface** out) = 0;          //  4

protected:
    ~IEditorExtensions() = default;
};
