#pragma once
// TLayerEditorWindow: the editor side of a layer window (ST IN, MATRIX,
// DCA masters). It keeps the visibility mask as the window's saved state,
// binds strip k to server index first + k * step, and lets a window add its
// own notifiers after the binding (onPostInitialize) and drop them before it
// is bound to another memory API (releaseBindings).

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/common/layerwindow.h"

#include <QVariant>

template <class T>
class TLayerEditorWindow : public TLayerWindow<T>, public CEditorWindowExtensions {
public:
    // The strips' channels: strip k takes server index first + k * step.
    struct TChannels {
        std::uint16_t first = 0;
        int step = 1;
    };

    TLayerEditorWindow(IGenericEditorPluginInterface* addOn, QWidget* parent, const char* name,
                       Qt::WindowFlags flags, int count, const QString& caption, int firstStrip, TChannels channels)
        : TLayerWindow<T>(parent, name, flags, count, caption, firstStrip)
        , CEditorWindowExtensions(this, addOn)
        , m_channels(channels)
    {
    }

    // The visibility mask as an unsigned number (0xFFFFFFFF while no layer
    // was changed). Null: 0x80000008.
    HResult ppd_save(QVariant* state) override
    {
        if (!state)
            return kFailure;
        *state = QVariant::fromValue(this->getVisibility());
        return kOk;
    }

    // The saved mask (a value that does not convert gives 0), set on the GUI
    // thread. Null: 0x80000008.
    HResult ppd_load(const QVariant* state) override
    {
        if (!state)
            return kFailure;
        bool ok = false;
        unsigned int mask = state->toUInt(&ok);
        if (!ok)
            mask = 0;
        TLayerWindow<T>::safe_setVisibility_bridge(this, mask);
        return kOk;
    }

    // A null memory API: nothing, 0. The one already bound: nothing. Another
    // one: the bindings made for the old one go first.
    HResult EX_postInitialize(IMemAPI* api) override
    {
        if (!api)
            return kOk;
        if (boundMemApi() && api != boundMemApi())
            releaseBindings();
        return CEditorWindowExtensions::EX_postInitialize(api);
    }

    IMemAPI* memapi() const { return boundMemApi(); }

protected:
    HResult bindWindow(IMemAPI& api) override
    {
        EX_postInitializeHelper(this, &api, T::staticMetaObject.className(), m_channels.first, m_channels.step);
        return kOk;
    }

    // Drops what onPostInitialize made for the memory API bound before.
    virtual void releaseBindings() {}

private:
    TChannels m_channels;
};
