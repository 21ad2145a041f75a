#pragma once
// A built plug-in module as the host loads it: the module stays loaded for
// the whole test program (windows and add-ons of every test run its code),
// and its factory makes an add-on that is asked for the editor interface.

#include "platform/host/editorplugin.h"

#include <QHash>
#include <QLibrary>
#include <QString>

#include <gtest/gtest.h>

namespace PluginModule {

// The exported factory of the module at path; null when it does not load.
// Each module is loaded once and never unloaded.
inline Rx8c2FactoryFunction factory(const char* path)
{
    static auto* const loaded = new QHash<QString, QLibrary*>;
    const QString file = QString::fromLocal8Bit(path);
    QLibrary*& library = (*loaded)[file];
    if (!library) {
        library = new QLibrary(file);
        EXPECT_TRUE(library->load()) << library->errorString().toStdString();
    }
    return reinterpret_cast<Rx8c2FactoryFunction>(library->resolve(kEditorPluginFactoryName));
}

// A new add-on from the factory, as the host's editor interface; null on
// any failure. The caller releases it.
inline IGenericEditorPluginInterface* newAddOn(Rx8c2FactoryFunction make)
{
    if (!make)
        return nullptr;
    IUnknown* unknown = make();
    if (!unknown)
        return nullptr;
    void* out = nullptr;
    const HResult result = unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out);
    unknown->Release();
    return result == kOk ? static_cast<IGenericEditorPluginInterface*>(out) : nullptr;
}

} // namespace PluginModule
