/*
 * Shows a meter as one cell of a combined image laid out as a grid, where one axis is the image
 * category chosen from the GUI and the other the sub-image chosen by the level. process decodes a
 * block and looks its level up in a table, which is the console model's table named by
 * meterTableId when there is one and otherwise the own bounds parsed from the hex bound list. The
 * resulting index becomes the current sub-image on the GUI thread only, while the table in use is
 * swapped under a mutex because lookups can run on another thread. The widget is sized to one
 * cell.
 */
#include "mixwidgets/meters/cpixmapmeter.h"

#include "mixwidgets/controls/widgetutilities.h"
#include "platform/deskutil/nsutilities.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

struct CPixmapMeter::Private {
    // A grid of equal cells: image categories along one axis and sub-images along the other, as
    // subDirection sets.
    QPixmap combinedImage;
    // The own bounds, nSubImages of them.
    std::vector<quint16> bounds {0};
    bool online = false;

    // The table looked up: a console-model table or a copy of the own
    // bounds, with the index of its last entry. Replaced under the lock.
    mutable std::mutex tableLock;
    const unsigned short* consoleTable = nullptr;
    std::vector<quint16> boundsInUse {0};
    int lastIndex = 0;

    QString boundList;
    std::atomic<int> levelIndex {0};
    int imageCategory = 0;
    std::atomic<int> currentSubImage {0};
    std::atomic<int> nSubImages {1};
    int nImageCategories = 1;
    int meterTableId = 0;
    SubDirection subDirection = ColImages;

    // The position of the first entry above v among the first lastIndex
    // entries of the table in use (lastIndex when none).
    int lookUp(quint16 v) const
    {
        // The lock keeps the GUI thread from swapping the table while a lookup from another thread
        // walks it.
        std::lock_guard<std::mutex> guard(tableLock);
        const unsigned short* table = consoleTable ? consoleTable : boundsInUse.data();
        // Counts the leading entries at most v, taking them as ascending: with {0x100, 0x200,
        // 0xFFFF} and lastIndex 2, 0x150 gives 1 and 0x300 gives 2, so the result runs from 0 to
        // lastIndex.
        return int(std::upper_bound(table, table + lastIndex, v) - table);
    }
};

CPixmapMeter::CPixmapMeter(QWidget* parent, const char*)
    : CBoundMeter(parent)
    , d(std::make_unique<Private>())
{
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CPixmapMeter::~CPixmapMeter() { leaveMeter(); }

QPixmap CPixmapMeter::combinedImage() const { return d->combinedImage; }
CPixmapMeter::SubDirection CPixmapMeter::subDirection() const { return d->subDirection; }
int CPixmapMeter::nSubImages() const { return d->nSubImages.load(); }
int CPixmapMeter::nImageCategories() const { return d->nImageCategories; }
QString CPixmapMeter::boundList() const { return d->boundList; }
int CPixmapMeter::meterTableId() const { return d->meterTableId; }
int CPixmapMeter::currentSubImage() const { return d->currentSubImage.load(); }
int CPixmapMeter::imageCategory() const { return d->imageCategory; }

QList<quint16> CPixmapMeter::tableInUse(int* lastIndex) const
{
    std::lock_guard<std::mutex> guard(d->tableLock);
    if (lastIndex)
        *lastIndex = d->lastIndex;
    if (d->consoleTable)
        return QList<quint16>(d->consoleTable, d->consoleTable + d->lastIndex + 1);
    return QList<quint16>(d->boundsInUse.begin(), d->boundsInUse.end());
}

// ---------------------------------------------------------------------------
// Settings

void CPixmapMeter::setCombinedImage(const QPixmap& image)
{
    d->combinedImage = image;
    NS_Utilities::geometry_change(this);
}

void CPixmapMeter::setnSubImages(int count)
{
    count = std::max(count, 1);
    if (count == d->nSubImages.load())
        return;
    // Every bound starts at 0xFFFF and is filled again from the bound list; positions the list
    // does not reach stay 0xFFFF.
    d->bounds.assign(std::size_t(count), 0xFFFF);
    d->nSubImages.store(count);
    setupBoundTable();
    adjustParams();
}

void CPixmapMeter::setnImageCategories(int count)
{
    count = std::max(count, 1);
    if (count == d->nImageCategories)
        return;
    d->nImageCategories = count;
    adjustParams();
}

void CPixmapMeter::setSubDirection(SubDirection direction)
{
    if (direction == d->subDirection)
        return;
    d->subDirection = direction;
    adjustParams();
}

void CPixmapMeter::setBoundList(const QString& list)
{
    if (list == d->boundList)
        return;
    d->boundList = list;
    setupBoundTable();
}

void CPixmapMeter::setMeterTableId(int id) { d->meterTableId = id; }

void CPixmapMeter::setupBoundTable()
{
    const QStringList parts = d->boundList.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Parts beyond the number of sub-images are ignored, and a part that is not hex parses to 0.
    const std::size_t n = std::min<std::size_t>(std::size_t(parts.size()), d->bounds.size());
    for (std::size_t i = 0; i < n; ++i)
        d->bounds[i] = parts.at(qsizetype(i)).toUShort(nullptr, 16);
    // A meter never looks up in bounds that have been replaced: it takes
    // the new ones at once.
    setupMeterTable();
}

void CPixmapMeter::setupMeterTable()
{
    const unsigned short* console = nullptr;
    int last = 0;
    // The console table is used only when the meter can subscribe, a table id is set and the model
    // returns a table with a positive last index.
    if (canSubscribe() && d->meterTableId != 0) {
        console = memAPI()->MAPI_meterTable(d->meterTableId, last, nullptr);
        if (!console || last <= 0)
            console = nullptr;
    }
    std::lock_guard<std::mutex> guard(d->tableLock);
    if (console) {
        d->consoleTable = console;
        // Capped so no index passes the last sub-image: with 4 sub-images and a last index of 10,
        // lookups yield 0 to 3.
        d->lastIndex = std::min(last, d->nSubImages.load() - 1);
    } else {
        d->consoleTable = nullptr;
        d->boundsInUse = d->bounds;
        d->lastIndex = int(d->boundsInUse.size()) - 1;
    }
}

void CPixmapMeter::adjustParams()
{
    // Cell size in logical pixels: a 400×300 image with ColImages, 2 categories and 10 sub-images
    // gives a 200×30 widget; an image of zero width leaves the size alone.
    const QSize size = d->combinedImage.deviceIndependentSize().toSize();
    if (size.width() == 0)
        return;
    const int sub = d->nSubImages.load();
    const int categories = d->nImageCategories;
    if (d->subDirection == ColImages)
        setFixedSize(size.width() / categories, size.height() / sub);
    else
        setFixedSize(size.width() / sub, size.height() / categories);
}

void CPixmapMeter::setCurrentImage(int category)
{
    if (category < 0 || category >= d->nImageCategories)
        return;
    d->imageCategory = category;
    valueChange();
}

// ---------------------------------------------------------------------------
// Binding

void CPixmapMeter::resetMeter()
{
    // With the index at 0 and no data, process moves the sub-image back to the first one.
    d->levelIndex.store(0);
    process(nullptr, 0, 0);
    update();
}

void CPixmapMeter::onlineChange(bool online)
{
    if (online == d->online)
        return;
    d->online = online;
    resetMeter();
}

void CPixmapMeter::connectMemAPI()
{
    // The table is set up even when the meter cannot subscribe, so the own bounds still apply.
    setupMeterTable();
    if (!canSubscribe())
        return;
    if (subscribeMeter(true))
        d->online = apiOnline();
    resetMeter();
}

void CPixmapMeter::disconnectMemAPI() { CBoundMeter::disconnectMemAPI(); }

void CPixmapMeter::process(const quint8* data, int operation, quint32)
{
    if (operation != 0)
        return;
    if (data)
        d->levelIndex.store(d->lookUp(blockLevel(data)));
    const int index = d->levelIndex.load();
    if (d->currentSubImage.load() == index)
        return;
    // Off the GUI thread only the index is stored and a refresh is posted; the sub-image and the
    // drawing change on the GUI thread.
    if (!NS_Utilities::mainThreadRunning()) {
        postRefresh();
        return;
    }
    if (index < d->nSubImages.load()) {
        d->currentSubImage.store(index);
    } else {
        d->levelIndex.store(0);
        d->currentSubImage.store(0);
    }
    valueChange();
}

// ---------------------------------------------------------------------------
// Drawing

void CPixmapMeter::valueChange()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    updateErasePixmap(nullptr);
    update();
}

void CPixmapMeter::repaintScreenPrimitive(QPainter& painter)
{
    if (d->combinedImage.isNull())
        return;
    const int sub = d->currentSubImage.load();
    const int rows = d->nSubImages.load();
    // ColImages puts categories across columns and sub-images down rows; the grid size tells the
    // helper how to split the image.
    if (d->subDirection == ColImages)
        NS_Utilities::drawPartialPixmap(painter, QPoint(d->imageCategory, sub), d->combinedImage,
                                        QSize(d->nImageCategories, rows));
    else
        NS_Utilities::drawPartialPixmap(painter, QPoint(sub, d->imageCategory), d->combinedImage,
                                        QSize(rows, d->nImageCategories));
}
