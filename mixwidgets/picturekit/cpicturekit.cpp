/*
 * Turns picture names into drawn images. The built-in catalogue gives an entry (size, grid,
 * family) and, for pattern rows, a value. render draws the entry with the family's routine at a
 * whole-number ratio. picture caches pixmaps per concrete name and ratio in one process-wide table
 * guarded by a mutex; image bypasses it. Unknown names are logged once each.
 */
#include "mixwidgets/picturekit/cpicturekit.h"

#include "mixwidgets/picturekit/picturecatalogue.h"
#include "mixwidgets/picturekit/picturejob.h"

#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSet>

#include <cmath>

using picturekit::CatalogueEntry;
using picturekit::CPictureCatalogue;
using picturekit::PictureJob;

namespace {

struct CacheKey
{
    QString name;
    // Pattern rows are keyed by the asked name, so each matched name gets its own pixmap.
    int ratio;
    bool operator==(const CacheKey& o) const { return ratio == o.ratio && name == o.name; }
};

size_t qHash(const CacheKey& k, size_t seed = 0)
{
    return ::qHash(k.name, seed) ^ size_t(k.ratio);
}

struct Cache
{
    QMutex lock;
    QHash<CacheKey, QPixmap> pixmaps;
    QSet<QString> warned;
};

Cache& cache()
{
    // A function-local static: built on first use, shared by all threads.
    static Cache c;
    return c;
}

// The name under which a picture is cached: the concrete name, also for pattern rows.
QString concreteName(const CatalogueEntry& e, const QString& asked)
{
    return e.pattern ? CPictureCatalogue::normalisedName(asked) : e.name;
}

QImage render(const CatalogueEntry& e, int value, int ratio)
{
    // Sized in device pixels: a 40×120 entry at ratio 2 gives an 80×240 image, while painting uses
    // logical coordinates.
    QImage img(e.width * ratio, e.height * ratio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    img.fill(Qt::transparent);
    const auto routine = picturekit::routineFor(e.family);
    if (!routine)
        return img;   // an unknown family leaves a transparent strip of the right size
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    routine(p, PictureJob(e, value));
    p.end();
    return img;
}

void warnUnknown(const QString& name)
{
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    // The warned set survives clearCache, so each unknown name is reported once per process.
    if (c.warned.contains(name))
        return;
    c.warned.insert(name);
    qWarning("picture kit: no picture named \"%s\"", qPrintable(name));
}

} // namespace

bool CPictureKit::contains(const QString& name)
{
    return CPictureCatalogue::builtIn().find(name) != nullptr;
}

PictureInfo CPictureKit::info(const QString& name)
{
    PictureInfo info;
    const CatalogueEntry* e = CPictureCatalogue::builtIn().find(name);
    if (!e)
        return info;
    info.name = e->name;
    info.family = e->family;
    info.size = QSize(e->width, e->height);
    info.rows = e->rows;
    info.columns = e->columns;
    info.sizeInferred = !e->inferred.isEmpty();
    info.note = e->inferred;
    return info;
}

QStringList CPictureKit::names()
{
    return CPictureCatalogue::builtIn().names();
}

int CPictureKit::drawingRatio(qreal dpr)
{
    // Also catches NaN, since any comparison with NaN is false.
    if (!(dpr > 0))
        dpr = defaultDevicePixelRatio();
    // The 0.01 tolerance keeps near-integers down: 2.0 and 2.005 give 2, 1.25 gives 2, and 5 is
    // capped at 4.
    return qBound(1, int(std::ceil(dpr - 0.01)), 4);
}

qreal CPictureKit::defaultDevicePixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

QImage CPictureKit::image(const QString& name, qreal dpr)
{
    int value = -1;
    const CatalogueEntry* e = CPictureCatalogue::builtIn().find(name, &value);
    if (!e)
        return {};
    return render(*e, value, drawingRatio(dpr));
}

QPixmap CPictureKit::picture(const QString& name, qreal dpr)
{
    int value = -1;
    const CatalogueEntry* e = CPictureCatalogue::builtIn().find(name, &value);
    if (!e) {
        // An empty name gives a null pixmap without a warning.
        if (!name.isEmpty())
            warnUnknown(name);
        return {};
    }
    if (!qGuiApp)   // pixmaps need the GUI application; image() works without one
        return {};
    const int ratio = drawingRatio(dpr);
    const CacheKey key{concreteName(*e, name), ratio};
    Cache& c = cache();
    {
        QMutexLocker locker(&c.lock);
        const auto it = c.pixmaps.constFind(key);
        if (it != c.pixmaps.constEnd())
            return *it;
    }
    // Drawn outside the lock; a second caller that raced us keeps the first pixmap stored.
    QPixmap pm = QPixmap::fromImage(render(*e, value, ratio));
    pm.setDevicePixelRatio(ratio);
    QMutexLocker locker(&c.lock);
    // Looks again under the lock, so racing callers all return whichever pixmap was stored first.
    const auto it = c.pixmaps.constFind(key);
    if (it != c.pixmaps.constEnd())
        return *it;
    c.pixmaps.insert(key, pm);
    return pm;
}

QPixmap CPictureKit::framePixmap(const QString& name, int row, int column, qreal dpr)
{
    const PictureInfo i = info(name);
    if (!i.isValid() || row < 0 || row >= i.rows || column < 0 || column >= i.columns)
        return {};
    const QPixmap strip = picture(name, dpr);
    if (strip.isNull())
        return {};
    const int ratio = int(strip.devicePixelRatio());
    const QSize cell = i.cellSize();
    // Cuts in device pixels: a 40×120 strip of 3 rows at ratio 2 gives row 2 as (0, 160, 80, 80).
    QPixmap frame = strip.copy(column * cell.width() * ratio, row * cell.height() * ratio, cell.width() * ratio,
                               cell.height() * ratio);
    frame.setDevicePixelRatio(ratio);
    return frame;
}

QStringList CPictureKit::catalogueProblems()
{
    QStringList problems = CPictureCatalogue::builtIn().problems();
    const QStringList families = picturekit::knownFamilies();
    for (const QString& n : CPictureCatalogue::builtIn().names()) {
        const CatalogueEntry* e = CPictureCatalogue::builtIn().find(n);
        // Adds catalogue rows whose family has no drawing routine; those render as transparent
        // strips.
        if (e && !families.contains(e->family))
            problems.append(QStringLiteral("%1: unknown family \"%2\"").arg(n, e->family));
    }
    return problems;
}

void CPictureKit::clearCache()
{
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    c.pixmaps.clear();
}

int CPictureKit::cacheSize()
{
    Cache& c = cache();
    QMutexLocker locker(&c.lock);
    return int(c.pixmaps.size());
}
