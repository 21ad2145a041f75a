#pragma once
// Loads the console-model library at run time and finds its exported
// factory. The library lies next to the program.

#include "platform/host/com.h"

#include <QLibrary>
#include <QString>

class MixcoreLoader {
public:
    // The exported entry: gives the factory object (the caller owns one
    // reference).
    using FactoryFunction = IUnknown* (*)();
    static constexpr const char* kFactorySymbol = "MemAPI_Factory";

    MixcoreLoader() = default;
    ~MixcoreLoader();
    MixcoreLoader(const MixcoreLoader&) = delete;
    MixcoreLoader& operator=(const MixcoreLoader&) = delete;

    // The library file in a folder (libmixcore.so on this platform).
    static QString libraryPath(const QString& directory);

    // Loads the library at path and resolves the factory. False, with
    // errorString(), when the library cannot be loaded or has no factory;
    // the library stays loaded in the second case so that a later call can
    // tell the two apart (hasLibrary()).
    bool load(const QString& path);
    bool hasLibrary() const { return m_library.isLoaded(); }
    FactoryFunction factory() const { return m_factory; }
    QString errorString() const { return m_error; }
    QString fileName() const { return m_library.fileName(); }

    // Unloads the library. Nothing made by it may be alive any more.
    void unload();

private:
    QLibrary m_library;
    FactoryFunction m_factory = nullptr;
    QString m_error;
};
