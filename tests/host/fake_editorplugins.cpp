// Malformed editor plug-ins for the host's plug-in loading, one per variant:
// FAKE_PLUGIN_NOFACTORY exports no factory, FAKE_PLUGIN_REFUSING makes an
// object that refuses the plug-in interface, FAKE_PLUGIN_NULLRECORDS gives
// no description of its second editor. The last two count the objects they
// made and those still alive.
#include "platform/host/editorplugin.h"

#include <atomic>

namespace {
std::atomic<int> g_made {0};
std::atomic<int> g_live {0};
} // namespace

extern "C" __attribute__((visibility("default"))) int rx8c_fake_made()
{
    return g_made.load();
}

extern "C" __attribute__((visibility("default"))) int rx8c_fake_live()
{
    return g_live.load();
}

#if defined(FAKE_PLUGIN_REFUSING)

namespace {
class RefusingObject : public IUnknown {
public:
    RefusingObject()
    {
        ++g_made;
        ++g_live;
    }
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return ++m_count; }
    long Release() override
    {
        const long count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }

protected:
    ~RefusingObject() override { --g_live; }

private:
    std::atomic<long> m_count {1};
};
} // namespace

extern "C" __attribute__((visibility("default"))) IUnknown* rx8c2_factory()
{
    return new RefusingObject;
}

#elif defined(FAKE_PLUGIN_NULLRECORDS)

#include "plugins/common/ceditoraddon.h"

namespace {
const EditorDescription kEditors[] = {{.title = "Broken One"}, {.title = "Broken Two"}};

class NullRecordsAddOn : public CEditorAddOn {
public:
    NullRecordsAddOn()
        : CEditorAddOn("NullRecordsAddOn", Vx_GUID(0x5C4E1A90, 0x7D2B, 0x4F31, 0x8A, 0x6E, 0x13, 0x57, 0x9B, 0xDF, 0x02, 0x46),
                       kEditors)
    {
        ++g_made;
        ++g_live;
    }
    TGP_Information* GP_inforamtion(int editor, long* error) override
    {
        if (editor == 2) {
            setResult(error, kOk);
            return nullptr;
        }
        return CEditorAddOn::GP_inforamtion(editor, error);
    }

protected:
    ~NullRecordsAddOn() override { --g_live; }
    QWidget* createWindow(int) override { return nullptr; }
};
} // namespace

RX8C_EDITOR_PLUGIN(NullRecordsAddOn);

#endif
