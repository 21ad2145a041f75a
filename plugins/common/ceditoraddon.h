#pragma once
// CEditorAddOn: the add-on object of an editor plug-in, with the protocol
// that every plug-in shares. A plug-in derives its add-on from it, passes its
// class name, its editor identifier and its table of editor descriptions,
// makes its windows in createWindow and overrides only what it does
// differently. RX8C_EDITOR_PLUGIN(AddOnClass) exports the factory.

#include "platform/deskutil/vx_guid.h"
#include "platform/host/editorplugin.h"
#include "plugins/common/editordescription.h"

#include <new>
#include <span>
#include <type_traits>

class CEditorAddOn : public IGenericEditorPluginInterface {
public:
    CEditorAddOn(const CEditorAddOn&) = delete;
    CEditorAddOn& operator=(const CEditorAddOn&) = delete;

    // IUnknown: the IUnknown and the plug-in interface identifiers answer
    // the add-on with one more reference; others null and 0x80000004.
    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    // Deletes the add-on when the count reaches 0.
    long Release() override;

    // Keeps the client services (not the memory API); 0. Plug-ins that need
    // the memory API keep it in their override.
    HResult GP_initialize(IMemAPI* api, IClientServices* services) override;
    HResult GP_terminate() override;
    HResult GP_uiEvent(unsigned int event) override;
    // The size of the description table.
    long GP_editorCount(long* error) override;
    // A new record from the table for editor 1..count.
    TGP_Information* GP_inforamtion(int editor, long* error) override;
    // GP_inforamtion through the interface.
    TGP_Information* GP_rawInformation(int editor, long* error) override;
    HResult GP_releaseInformation(TGP_Information* info) override;
    // createWindow(editor); a window without a parent is deleted when it
    // closes. No window (an unknown editor): null and 0x80000008.
    QWidget* GP_create(int editor, long* error) override;
    // The window's IEditorExtensions part by cross cast; null and 0x80000008
    // for a null or foreign widget.
    IEditorExtensions* GP_extension(QWidget* window, long* error) override;
    // No pages: 0x80000001.
    HResult GP_selectSubId(QWidget* window, int subId) override;
    // No further interfaces: null.
    void* GP_queryInterface(const QUuid& iid) override;

    // The query entry that QueryInterface answers through.
    static HResult NonDelegatingQueryInterface(CEditorAddOn* addOn, CFUUIDBytes iid, void** out);

    // The client services handed to GP_initialize; null before.
    IClientServices* clientServices() const { return m_clientServices; }

    const char* className() const { return m_className; }
    const Vx_GUID& editorGuid() const { return m_guid; }
    // The current use count, for inspection.
    long useCount() const;

    // The factory's work: makes the add-on with use count 1, traces its
    // construction, runs its init hook and answers it as IUnknown (null when
    // it cannot be made or its init hook fails).
    template <class AddOn>
    static IUnknown* construct() noexcept;

protected:
    // className names the add-on in the traces; editors is the table of
    // editor descriptions (it must outlive the add-on).
    CEditorAddOn(const char* className, const Vx_GUID& guid, std::span<const EditorDescription> editors = {});
    ~CEditorAddOn() override;

    // The init hook run by the factory: puts the add-on's own fields into
    // their empty state; anything but 0 drops the add-on.
    virtual HResult init() { return kOk; }
    // A new window of the editor (the host passes the sub-identifier it was
    // asked for), not yet bound to the memory API; null for an editor the
    // plug-in does not have.
    virtual QWidget* createWindow(int editor) = 0;

    std::span<const EditorDescription> editors() const { return m_editors; }

private:
    void traceConstructed() const;

    const char* m_className;
    Vx_GUID m_guid;
    std::span<const EditorDescription> m_editors;
    long m_useCount = 1;
    IClientServices* m_clientServices = nullptr;
};

// The add-on of a plug-in whose windows have no pages or units to select:
// the host's GP_selectSubId changes nothing and succeeds (0).
class CPagelessEditorAddOn : public CEditorAddOn {
public:
    HResult GP_selectSubId(QWidget* window, int subId) override;

protected:
    using CEditorAddOn::CEditorAddOn;
};

template <class AddOn>
IUnknown* CEditorAddOn::construct() noexcept
{
    static_assert(std::is_base_of_v<CEditorAddOn, AddOn>);
    try {
        CEditorAddOn* addOn = new AddOn;
        addOn->traceConstructed();
        if (addOn->init() != kOk) {
            addOn->Release();
            return nullptr;
        }
        return static_cast<IUnknown*>(addOn);
    } catch (...) {
        return nullptr;
    }
}

// Exports rx8c2_factory making AddOnClass. Use once per plug-in, at file scope.
#define RX8C_EDITOR_PLUGIN(AddOnClass)                                                                       \
    extern "C" __attribute__((visibility("default"))) IUnknown* rx8c2_factory()                              \
    {                                                                                                        \
        return CEditorAddOn::construct<AddOnClass>();                                                        \
    }                                                                                                        \
    static_assert(std::is_same_v<decltype(&rx8c2_factory), Rx8c2FactoryFunction>)
