// The half-picture cache of the library-list cells (CItemElemPix::CItemElemPixCache).

#include "plugins/liblist/citemelempix.h"

#include "mixwidgets/picturekit/cpicturekit.h"

#include <QMutexLocker>

// The default loader takes whole pictures from CPictureKit.
CItemElemPix::CItemElemPixCache::CItemElemPixCache()
    : CItemElemPixCache([](const QString& name) { return CPictureKit::picture(name); })
{
}

CItemElemPix::CItemElemPixCache::CItemElemPixCache(Loader loader)
    : m_loader(std::move(loader))
{
}

CItemElemPix::CItemElemPixCache::~CItemElemPixCache() = default;

QPixmap CItemElemPix::CItemElemPixCache::getPix(const QString& name, bool selected) const
{
    QMutexLocker lock(&m_mutex);
    auto known = m_fileIndex.constFind(name);
    if (known == m_fileIndex.constEnd())
        known = m_fileIndex.insert(name, int(m_fileIndex.size()));
    const int key = known.value() * 4 + (selected ? 1 : 0);
    auto cached = m_pictures.constFind(key);
    if (cached == m_pictures.constEnd()) {
        QPixmap half;
        // goGetPix runs with the lock held, so the loader must not call back into the cache. An
        // empty result is cached like any other.
        goGetPix(half, name, selected);
        cached = m_pictures.insert(key, half);
    }
    return cached.value();
}

bool CItemElemPix::CItemElemPixCache::goGetPix(QPixmap& out, const QString& name, bool selected) const
{
    const QPixmap whole = m_loader ? m_loader(name) : QPixmap();
    const int w = whole.width();
    // The integer halving drops an odd last row: a picture 33 rows high gives halves of 16 rows,
    // and the selected half covers rows 16 to 31.
    const int half = whole.height() / 2;
    if (whole.isNull() || half < 1) {
        out = QPixmap();
        return true;
    }
    out = whole.copy(0, selected ? half : 0, w, half);
    // The cut half keeps the source's device pixel ratio so it draws at the same size.
    out.setDevicePixelRatio(whole.devicePixelRatio());
    return true;
}

void CItemElemPix::CItemElemPixCache::releasePictures()
{
    QMap<int, QPixmap> released;
    {
        QMutexLocker lock(&m_mutex);
        // The pictures are swapped out under the lock and destroyed when released leaves scope,
        // after the lock is freed.
        released.swap(m_pictures);
    }
}

int CItemElemPix::CItemElemPixCache::fileIndex(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    // A name never requested gives -1.
    return m_fileIndex.value(name, -1);
}

QList<int> CItemElemPix::CItemElemPixCache::keys() const
{
    QMutexLocker lock(&m_mutex);
    return m_pictures.keys();
}
