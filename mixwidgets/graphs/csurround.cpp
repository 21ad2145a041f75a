/*
 * A pad for surround panning: a cursor picture moves over a background picture, and its position,
 * held in logical units within plus or minus kRange, maps to two memory parameters of the bound
 * element. Mouse drags turn pixels into logical positions, write both parameters together and emit
 * position signals, while memory refreshes go the other way through process. m_positions holds the
 * current position at index 0 followed by m_trailCount trail entries, oldest first; addTrailStep
 * appends them and timer ticks drop them. layoutPad derives the pad size, free area and scales
 * from the pictures, on polish and whenever a picture changes afterwards.
 */
#include "mixwidgets/graphs/csurround.h"

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/memapitask.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QDataStream>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int clampLogical(int v) { return std::clamp(v, -CSurround::kRange, CSurround::kRange); }

// Truncated toward zero; a value that is not a number counts as 0.
int truncated(float v) { return std::isfinite(v) ? static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)) : 0; }

} // namespace

CSurround::CSurround(QWidget* parent, const char* name) : CBoundGraph(parent, name)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
}

CSurround::~CSurround() { leaveFollowed(); }

// ---------------------------------------------------------------------------
// Settings

void CSurround::repaintIfVisible() { NS_Utilities::geometry_change(this); }

void CSurround::setPixmapBgnd(const QPixmap& picture)
{
    m_background = picture;
    // Pictures set before polishing are laid out when the Polish event arrives; after it, each
    // change lays out again at once.
    if (m_polished)
        layoutPad();
    repaintIfVisible();
}

void CSurround::setPixmapMain(const QPixmap& picture)
{
    m_cursor = picture;
    if (m_polished)
        layoutPad();
    repaintIfVisible();
}

void CSurround::setPixmapGhst(const QPixmap& picture)
{
    m_ghost = picture;
    repaintIfVisible();
}

void CSurround::setnSubImages(int rows)
{
    // The row count divides the background height in layoutPad, so it is kept at least 1.
    m_subImages = std::max(1, rows);
    if (m_polished)
        layoutPad();
    repaintIfVisible();
}

void CSurround::setGhosts(int count)
{
    // Counts outside 1 .. kMaxGhosts, and the current maximum, change nothing.
    if (count == m_maxGhosts || count < 1 || count > kMaxGhosts)
        return;
    // The current position stays, and so do the newest trail entries that
    // the new maximum holds.
    std::vector<QPoint> positions(static_cast<std::size_t>(count) + 1);
    positions[0] = m_positions[0];
    const int kept = std::min<int>(m_trailCount, count);
    // Example: with 5 entries and a new maximum of 3, indices 3 .. 5, the newest three, move to
    // slots 1 .. 3.
    std::copy(m_positions.begin() + 1 + (m_trailCount - kept), m_positions.begin() + 1 + m_trailCount,
              positions.begin() + 1);
    m_positions = std::move(positions);
    m_trailCount = static_cast<qint8>(kept);
    m_maxGhosts = static_cast<qint8>(count);
    // With no entries left the timer has nothing to drop.
    if (m_trailCount == 0)
        m_timer.stop();
}

void CSurround::setInterval(int milliseconds)
{
    // The interval is stored in a quint8, hence the 1 .. 255 limit; a running timer restarts with
    // the new interval.
    if (milliseconds < 1 || milliseconds > 255)
        return;
    m_interval = static_cast<quint8>(milliseconds);
    if (m_timer.isActive())
        m_timer.start(m_interval, this);
}

void CSurround::setSurroundKind(const surrKind kind) { m_kind = kind; }

void CSurround::setXY(int x, int y)
{
    const QPoint p(clampLogical(x), clampLogical(y));
    // An unchanged position writes and emits nothing.
    if (p == m_positions[0])
        return;
    m_positions[0] = p;
    emitValueChanged(true);
}

void CSurround::triggerEmitValueChanged() { emitValueChanged(true); }

// ---------------------------------------------------------------------------
// Geometry

bool CSurround::event(QEvent* e)
{
    const bool result = CBoundGraph::event(e);
    // The layout follows the base class's polish handling, so the fixed size and the scales are
    // set before the first show.
    if (e->type() == QEvent::Polish) {
        m_polished = true;
        layoutPad();
    }
    return result;
}

void CSurround::layoutPad()
{
    // Without a background the pad is 63 by 63; with one, the picture is split into m_subImages
    // rows, one per state, and the pad takes the size of one row.
    QSize pad(63, 63);
    if (m_background.width() > 0) {
        const QSize whole = m_background.deviceIndependentSize().toSize();
        pad = QSize(whole.width(), whole.height() / m_subImages);
    }
    QSize cursor(1, 1);
    if (m_cursor.width() > 0)
        cursor = m_cursor.deviceIndependentSize().toSize();
    // The hot spot is the cursor's centre; the free area is how far the cursor's top-left corner
    // can travel.
    m_hotX = static_cast<qint16>(cursor.width() / 2);
    m_hotY = static_cast<qint16>(cursor.height() / 2);
    m_freeWidth = pad.width() - cursor.width();
    m_freeHeight = pad.height() - cursor.height();
    setFixedSize(pad);
    // A cursor as large as the pad leaves no room: one pixel keeps the
    // scales finite.
    m_xScale = 127.0f / static_cast<float>(std::max(1, m_freeWidth));
    m_yScale = 127.0f / static_cast<float>(std::max(1, m_freeHeight));
}

QPoint CSurround::translateToUIspace(QPoint logical) const
{
    // Logical units are divided by the scale and truncated toward zero, giving pixels relative to
    // the centre of the free area.
    return {truncated(static_cast<float>(logical.x()) / m_xScale), truncated(static_cast<float>(logical.y()) / m_yScale)};
}

QPoint CSurround::translateFromUIspace(const float& x, const float& y) const
{
    return {clampLogical(truncated(x * m_xScale)), clampLogical(truncated(y * m_yScale))};
}

QPoint CSurround::calcOrigin(int index) const
{
    // Adding half the free area puts logical 0 at a top-left of (pad - cursor) / 2, which centres
    // the cursor in the pad.
    return translateToUIspace(m_positions.at(static_cast<std::size_t>(index)))
        + QPoint(m_freeWidth / 2, m_freeHeight / 2);
}

QPoint CSurround::scrnPos2LogicalPos(const QPoint& pixel) const
{
    if (m_background.width() <= 0)
        return {0, 0};
    // Subtracts the hot spot so the pointer falls on the cursor's centre, clamps to the free area,
    // then measures from its centre. Example: free width 50, hot x 6, pixel 31 gives 25, then 0,
    // the centre.
    const int x = std::clamp(pixel.x() - m_hotX, 0, std::max(0, m_freeWidth));
    const int y = std::clamp(pixel.y() - m_hotY, 0, std::max(0, m_freeHeight));
    const float fx = static_cast<float>(x) - static_cast<float>(m_freeWidth) / 2.0f;
    const float fy = static_cast<float>(y) - static_cast<float>(m_freeHeight) / 2.0f;
    return translateFromUIspace(fx, fy);
}

// ---------------------------------------------------------------------------
// Memory

void CSurround::getXYMemIndex(short& x, short& y) const
{
    if (!memAPIReady() || !memAPI())
        return;
    // FX surrounds use the bound parameter and the one after it; other kinds use kSurroundX and
    // kSurroundY. When unbound, x and y keep the caller's values.
    if (m_kind == FxSurr) {
        x = parameter;
        y = static_cast<short>(parameter + 1);
    } else {
        x = kSurroundX;
        y = kSurroundY;
    }
}

QPoint CSurround::positionFromValues(int x, int y) const
{
    // FX values are offset by kRange, so 0 .. 2 * kRange maps to -kRange .. kRange; other kinds
    // store the centre as 0 and y with its sign reversed.
    if (m_kind == FxSurr)
        return {clampLogical(x - kRange), clampLogical(y - kRange)};
    return {clampLogical(x), clampLogical(-y)};
}

void CSurround::connectMemAPI()
{
    if (!memAPIReady() || !memAPI())
        return;
    short x = 0;
    short y = 0;
    getXYMemIndex(x, y);
    {
        // The follows change under a silent helper for eRefresh; the explicit refresh after the
        // block then loads the current position once.
        TMemSilentHelper silent(silentCounter(), eRefresh);
        leaveFollowed();
        follow(element, x, channel);
        follow(element, y, channel);
    }
    process(nullptr, eRefresh, 0);
}

void CSurround::process(const quint8* data, int operation, quint32)
{
    if (!readyToDraw())
        return;
    IMemAPI& api = *memAPI();
    const unsigned int flags = api.MAPI_dirtyAllFlags(nullptr);
    short px = 0;
    short py = 0;
    getXYMemIndex(px, py);
    switch (operation) {
    case eResetDefault:
        // Reset writes both defaults and returns without redrawing here.
        for (short p : {px, py})
            api.MAPI_setIndParam(element, p, channel, api.MAPI_getIndParamDefault(element, p, channel, false, nullptr),
                                 flags, IMemAPI::ePostToConsole);
        return;
    case eCopy:
        if (QDataStream* stream = streamFromData(data)) {
            for (short p : {px, py})
                TParamInfoWriter(*this, read(p), stream, p);
        }
        return;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            // Records are taken in order, x then y; an invalid one, or one naming a different
            // parameter, is not written.
            for (short p : {px, py}) {
                TParamInfoReader record(stream);
                if (record.isValid() && api.MAPI_identicalElements(element, p, record.parameter, nullptr))
                    api.MAPI_setIndParam(element, p, channel, record.value, flags, IMemAPI::ePostToConsole);
            }
        }
        return;
    default: {
        // Any other operation, refresh among them, reloads the position and emits silently, adding
        // no trail step.
        const QPoint p = positionFromValues(read(px), read(py));
        if (p == m_positions[0])
            return;
        m_positions[0] = p;
        emitSilently();
        update();
        return;
    }
    }
}

// ---------------------------------------------------------------------------
// Emitting

void CSurround::emitSilently()
{
    TMemSilentHelper silent(silentCounter(), eRefresh);
    emitValueChanged(false);
}

void CSurround::emitValueChanged(bool write)
{
    IMemAPI* api = memAPI();
    if (!isSilent() && memAPIReady() && api) {
        short px = 0;
        short py = 0;
        getXYMemIndex(px, py);
        const QPoint p = m_positions[0];
        // The inverse of positionFromValues: FX adds kRange back, other kinds negate y.
        const int x = m_kind == FxSurr ? p.x() + kRange : p.x();
        const int y = m_kind == FxSurr ? p.y() + kRange : -p.y();
        const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
        const bool locked = api->MAPI_lock(true) == kOk;
        api->MAPI_suspendNotifications(true);
        api->MAPI_setIndParam(element, px, channel, x, flags, IMemAPI::ePostToConsole);
        api->MAPI_setIndParam(element, py, channel, y, flags, IMemAPI::ePostToConsole);
        api->MAPI_suspendNotifications(false);
        // One refresh of both parameters together.
        if (MemAPITask* task = api->MAPI_memApiTaskObject(nullptr); task && api->MAPI_blocked() != kOk) {
            task->alertProxy(element, px, channel);
            task->alertProxy(element, py, channel);
            task->alert(false);
        }
        // The lock is released only if it was taken.
        if (locked)
            api->MAPI_lock(false);
    }

    // With signals blocked, emitting is posted to the dispatcher, whose bridge checks that the
    // target is still a CSurround.
    if (signalsBlocked())
        CMarshallDispatcher::post(new TMarshallEvent(this, &CSurround::emitSignals_bridge));
    else
        emitSignals();

    // Only enabled, writing emissions advance the trail; silent refreshes do not.
    if (isEnabled() && write)
        addTrailStep();
}

void CSurround::emitSignals_bridge(QObject* target)
{
    if (auto* pad = qobject_cast<CSurround*>(target))
        pad->emitSignals();
}

void CSurround::emitSignals()
{
    QString text;
    if (isEnabled()) {
        const QPoint p = m_positions[0];
        // A zero prints no digits: the centre reads "C C".
        auto part = [](const char* letter, int v) {
            return QLatin1String(letter) + (v == 0 ? QString() : QString::number(std::abs(v)));
        };
        const int x = p.x();
        const int y = p.y();
        // Example: (-12, 30) reads "L12 R30"; y uses F when negative and R when positive.
        text = part(x < 0 ? "L" : x == 0 ? "C" : "R", x) + QLatin1Char(' ') + part(y < 0 ? "F" : y == 0 ? "C" : "R", y);
        emit positionChange(p);
    }
    // A disabled pad emits an empty text and no position.
    emit textualPositionChange(text);
}

// ---------------------------------------------------------------------------
// Trail

void CSurround::dropOldestTrailEntry()
{
    if (m_trailCount <= 0)
        return;
    // Drops index 1, the oldest entry, and appends an empty slot so the vector keeps its size.
    m_positions.erase(m_positions.begin() + 1);
    m_positions.emplace_back();
    --m_trailCount;
}

void CSurround::addTrailStep()
{
    // Without a trail length there is no trail to keep.
    if (m_maxGhosts < 1) {
        update();
        return;
    }
    // After each addition the counter is 4, so further entries come only every fourth emission,
    // unless a timer tick or a press resets it.
    --m_stepCounter;
    if (m_stepCounter > 0) {
        update();
        return;
    }
    if (m_trailCount >= m_maxGhosts)
        dropOldestTrailEntry();
    // The current position goes into the first free slot, the newest end of the trail.
    m_positions[static_cast<std::size_t>(m_trailCount) + 1] = m_positions[0];
    ++m_trailCount;
    m_stepCounter = 4;
    // The first entry starts the timer that later shrinks the trail.
    if (m_trailCount == 1)
        m_timer.start(m_interval, this);
    update();
}

void CSurround::timerEvent(QTimerEvent*)
{
    // An entry added since the last tick leaves the counter positive, so the oldest is dropped
    // only after an interval with no additions; zeroing the counter makes the next emission add an
    // entry at once.
    if (m_trailCount > 0 && m_stepCounter <= 0) {
        dropOldestTrailEntry();
        update();
        if (m_trailCount == 0)
            m_timer.stop();
    }
    m_stepCounter = 0;
}

// ---------------------------------------------------------------------------
// Painting and events

void CSurround::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Draws to an off-screen image at the device ratio; whatever the pictures don't cover stays
    // black.
    QImage image(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        // The disabled row is the last one a one-row picture has.
        const int row = std::min(isEnabled() ? 0 : 1, m_subImages - 1);
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, row), m_background, QSize(1, m_subImages));
        // Cursor and trail are OR-ed onto the background, so black cursor pixels leave it
        // unchanged.
        painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
        if (isEnabled() && m_cursor.width() > 0) {
            // Draws the current position and every trail entry with the same picture.
            for (int i = 0; i <= m_trailCount; ++i)
                painter.drawPixmap(calcOrigin(i), m_cursor);
        }
    }
    QPainter(this).drawImage(0, 0, image);
}

void CSurround::changeEvent(QEvent* e)
{
    CBoundGraph::changeEvent(e);
    // Enabling or disabling changes the emitted text, so it is emitted again without a write.
    if (e->type() == QEvent::EnabledChange)
        emitSilently();
}

void CSurround::showEvent(QShowEvent* e)
{
    CBoundGraph::showEvent(e);
    emitSilently();
}

bool CSurround::takePosition(const QPoint& pixel)
{
    const QPoint p = scrnPos2LogicalPos(pixel);
    if (p == m_positions[0])
        return false;
    m_positions[0] = p;
    return true;
}

void CSurround::mousePressEvent(QMouseEvent* e)
{
    if (m_drag || e->button() != Qt::LeftButton || m_cursor.width() <= 0)
        return;
    // A drag starts only on a press that lands on the cursor at its current position; the step
    // counter resets either way.
    const QRect cursor(calcOrigin(0), m_cursor.deviceIndependentSize().toSize());
    if (cursor.contains(e->position().toPoint()))
        m_drag = 1;
    m_stepCounter = 4;
}

void CSurround::mouseMoveEvent(QMouseEvent* e)
{
    // Each move that changes the position writes it and may add a trail entry.
    if (m_drag && takePosition(e->position().toPoint()))
        triggerEmitValueChanged();
}

void CSurround::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_drag)
        return;
    // A final position that differs from the last move is written too before the drag ends.
    if (takePosition(e->position().toPoint()))
        emitValueChanged(true);
    m_drag = 0;
}
