/*
 * Loads the console-model library by path with QLibrary and resolves its exported factory
 * function. It keeps the text of the last failure for errorString().
 */
#include "host/mixcoreloader.h"

#include <QDir>
#include <QFileInfo>

MixcoreLoader::~MixcoreLoader()
{
    unload();
}

QString MixcoreLoader::libraryPath(const QString& directory)
{
    return QDir(directory).filePath(QStringLiteral("libmixcore.so"));
}

bool MixcoreLoader::load(const QString& path)
{
    // Any earlier library is unloaded first, so each load starts clean and a failed load leaves
    // the factory null.
    unload();
    // A missing file gets its own message instead of the dynamic loader's text.
    if (!QFileInfo::exists(path)) {
        m_error = QStringLiteral("the console-model library %1 is missing").arg(QDir::toNativeSeparators(path));
        return false;
    }
    m_library.setFileName(path);
    if (!m_library.load()) {
        m_error = QStringLiteral("cannot load the console-model library: %1").arg(m_library.errorString());
        return false;
    }
    m_factory = reinterpret_cast<FactoryFunction>(m_library.resolve(kFactorySymbol));
    if (!m_factory) {
        m_error = QStringLiteral("the console-model library %1 has no factory (%2)")
                      .arg(QDir::toNativeSeparators(path), QString::fromLatin1(kFactorySymbol));
        return false;
    }
    m_error.clear();
    return true;
}

void MixcoreLoader::unload()
{
    // The factory pointer is cleared first, because it points into the library's code.
    m_factory = nullptr;
    if (m_library.isLoaded())
        m_library.unload();
}
