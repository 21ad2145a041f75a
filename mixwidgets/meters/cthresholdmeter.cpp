/*
 * Decides which of a few stacked pictures the lamp shows, and draws it. Levels arrive through
 * process into an atomic. thresholdState combines that level with the online flag, the state from
 * a notifier, and either thresholdLevel or a console-model table chosen by
 * setupMeterThresholdTable. setCurrentImage stores the result and repaints. connectMemAPI sets up
 * the table before subscribing and creates the notifiers that feed changeState and
 * changeThreshold. Pictures change only on the GUI thread; other threads post a refresh.
 */
#include "mixwidgets/meters/cthresholdmeter.h"

#include "parambind/csimplenotifier.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "platform/deskutil/nsutilities.h"

#include <QPainter>

#include <algorithm>

struct CThresholdMeter::Private {
    QPixmap combinedImage;
    std::atomic<quint16> level {0};
    int currentImage = 0;
    int nSubImages = 3;
    QString stateAddress;
    QString thresholdAddress;
    CSimpleNotifier* stateNotifier = nullptr;
    CSimpleNotifier* thresholdNotifier = nullptr;
    int state = 0;
    quint16 lastThreshold = 0;
    // The entries searched are table[0 .. n - 1]; table[n] is compared last.
    quint16 n = 0;
    bool online = false;
    quint16 thresholdLevel = 0;
    int tableId = 0;
    // Points either at thresholdLevel (a one-entry table) or at the console model's table; never
    // null once constructed.
    const unsigned short* table = nullptr;
};

CThresholdMeter::CThresholdMeter(QWidget* parent, const char*)
    : CBoundMeter(parent)
    , d(std::make_unique<Private>())
{
    // Gives thresholdState a valid table before any binding has run.
    d->table = &d->thresholdLevel;
    setNumDefaultKind(0);
    setUndoEnable(false);
    setFocusPolicy(Qt::ClickFocus);
}

CThresholdMeter::~CThresholdMeter() { leaveMeter(); }

QPixmap CThresholdMeter::combinedImage() const { return d->combinedImage; }
int CThresholdMeter::meterThresholdTableId() const { return d->tableId; }
int CThresholdMeter::thresholdLevel() const { return d->thresholdLevel; }
QString CThresholdMeter::stateNamedAddress() const { return d->stateAddress; }
QString CThresholdMeter::thresholdNamedAddress() const { return d->thresholdAddress; }
int CThresholdMeter::nSubImages() const { return d->nSubImages; }
int CThresholdMeter::currentImage() const { return d->currentImage; }
int CThresholdMeter::level() const { return d->level.load(); }

void CThresholdMeter::setCombinedImage(const QPixmap& image)
{
    d->combinedImage = image;
    NS_Utilities::geometry_change(this);
}

// Stored only; each takes effect at the next connection or evaluation.
void CThresholdMeter::setnSubImages(int count) { d->nSubImages = std::max(count, 1); }
void CThresholdMeter::setStateNamedAddress(const QString& address) { d->stateAddress = address; }
void CThresholdMeter::setThresholdNamedAddress(const QString& address) { d->thresholdAddress = address; }
void CThresholdMeter::setThresholdLevel(int level) { d->thresholdLevel = quint16(level); }
void CThresholdMeter::setMeterThresholdTableId(int id) { d->tableId = id; }

void CThresholdMeter::setupMeterThresholdTable()
{
    // Starts from the single threshold, so a failed lookup or a zero id never leaves the previous
    // table in use.
    d->table = &d->thresholdLevel;
    d->n = 0;
    if (canSubscribe() && d->tableId != 0) {
        int last = 0;
        const unsigned short* table = memAPI()->MAPI_meterTable(d->tableId, last, nullptr);
        if (table && last > 0) {
            d->table = table;
            // A table with last 4 searches entries 0..2 and compares entry 3 last; with last 1, n
            // stays 0 and thresholdLevel is still compared.
            d->n = quint16(last - 1);
        }
    }
    // Clears the remembered threshold, so the next changeThreshold with any value other than 0
    // re-evaluates.
    d->lastThreshold = 0;
}

int CThresholdMeter::thresholdState() const
{
    const quint16 v = d->level.load();
    if (!d->online || d->state == 0)
        return 0;
    const int n = d->n;
    if (n == 0)
        return v < d->thresholdLevel ? 1 : 2;
    // The last position in 0 .. n whose threshold is at most v (0 below T[0]).
    int p = int(std::lower_bound(d->table, d->table + n, v) - d->table);
    if (p > 0 && v < d->table[p])
        --p;
    return n - p;
}

void CThresholdMeter::setCurrentImage(int index)
{
    // Out-of-range pictures are ignored rather than clamped, so a table producing more states than
    // nSubImages leaves the old picture shown.
    if (!NS_Utilities::mainThreadRunning() || index < 0 || index >= d->nSubImages)
        return;
    d->currentImage = index;
    updateErasePixmap(nullptr);
    update();
}

void CThresholdMeter::triggerUpdate() { setCurrentImage(thresholdState()); }

void CThresholdMeter::adjustParams()
{
    const QSize size = d->combinedImage.deviceIndependentSize().toSize();
    if (size.width() > 0)
        setFixedSize(size.width(), size.height() / d->nSubImages);
    setCurrentImage(0);
}

void CThresholdMeter::resetMeter()
{
    d->level.store(0);
    setCurrentImage(0);
}

void CThresholdMeter::onlineChange(bool online)
{
    if (online == d->online)
        return;
    d->online = online;
    // The level is zeroed so a stale reading from before the change does not pick the picture.
    d->level.store(0);
    triggerUpdate();
}

void CThresholdMeter::changeState(int value)
{
    if (value == d->state)
        return;
    d->state = value;
    triggerUpdate();
}

void CThresholdMeter::changeThreshold(int value)
{
    if (quint16(value) == d->lastThreshold)
        return;
    d->lastThreshold = quint16(value);
    triggerUpdate();
}

void CThresholdMeter::dropNotifiers()
{
    delete std::exchange(d->stateNotifier, nullptr);
    delete std::exchange(d->thresholdNotifier, nullptr);
}

void CThresholdMeter::connectMemAPI()
{
    setupMeterThresholdTable();
    if (!canSubscribe())
        return;
    if (subscribeMeter(true)) {
        IMemAPI& api = *memAPI();
        d->online = apiOnline();
        // Drops any earlier notifiers first, so repeated connects do not stack duplicates. Each
        // address left empty gets no notifier.
        dropNotifiers();
        if (!d->stateAddress.isEmpty())
            d->stateNotifier =
                CSimpleNotifier::Create(api, this, d->stateAddress, channel, SLOT(changeState(int)));
        if (!d->thresholdAddress.isEmpty())
            d->thresholdNotifier =
                CSimpleNotifier::Create(api, this, d->thresholdAddress, channel, SLOT(changeThreshold(int)));
    }
    // Runs also when subscribing fails, and shows picture 0 until the next process or change
    // re-evaluates.
    resetMeter();
}

void CThresholdMeter::disconnectMemAPI()
{
    if (canSubscribe()) {
        if (subscribeMeter(false)) {
            d->online = false;
            dropNotifiers();
        }
        resetMeter();
    }
    setConnected(false);
}

void CThresholdMeter::process(const quint8* data, int operation, quint32)
{
    if (operation != 0)
        return;
    // A null data pointer keeps the stored level but still re-evaluates.
    if (data)
        d->level.store(blockLevel(data));
    if (!NS_Utilities::mainThreadRunning()) {
        postRefresh();
        return;
    }
    const int wanted = thresholdState();
    // Only a different picture repaints, so frequent equal levels cost no redraw.
    if (wanted != d->currentImage)
        setCurrentImage(wanted);
}

void CThresholdMeter::repaintScreenPrimitive(QPainter& painter)
{
    // Takes row currentImage of a one-column grid of nSubImages rows.
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, d->currentImage), d->combinedImage,
                                    QSize(1, d->nSubImages));
}
