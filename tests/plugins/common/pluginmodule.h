#pragma once
// An editor plug-in's built module as the host drives it: loaded once for
// the whole test program (windows and add-ons of every test run its code),
// its factory and a new add-on from it.

#include "platform/host/editorplugin.h"

#include <QLibrary>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace PluginModule {

// The module's exported factory; null (with a failure) when the module
// cannot be loaded. The module stays loaded.
inline Rx8c2FactoryFunction factory(const QString& path)
{
    // Deleting a library object leaves its module loaded.
    static std::vector<std::unique_ptr<QLibrary>> libraries;
    libraries.push_back(std::make_unique<QLibrary>(path));
    QLibrary& library = *libraries.back();
    EXPECT_TRUE(library.load()) << library.errorString().toStdString();
    return reinterpret_cast<Rx8c2FactoryFunction>(library.resolve(kEditorPluginFactoryName));
}

// A new add-on as its plug-in interface, with one reference; null with a
// failure when the factory or the interface query fails.
inline IGenericEditorPluginInterface* newAddOn(Rx8c2FactoryFunction factory)
{
    IUnknown* unknown = factory ? factory() : nullptr;
    EXPECT_NE(unknown, nullptr);
    if (!unknown)
        return nullptr;
    void* out = nullptr;
    EXPECT_EQ(unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out), kOk);
    unknown->Release();
    return static_cast<IGenericEditorPluginInterface*>(out);
}

} // namespace PluginModule
