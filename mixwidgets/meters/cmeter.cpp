/*
 * Draws a level meter from a table that maps raw levels to pixel offsets. process turns each
 * block's level and held peak into table indices, and the level index becomes the widget's value.
 * valueChange then rebuilds the picture, and repaintScreenPrimitive composes it from the
 * background and the meter image drawn through a bar clip and a hold clip. The indices are kept
 * through load and store, and off the GUI thread process only posts a refresh. Gain-reduction
 * meters rest at the top index, fill from the opposite end and show no hold.
 */
#include "mixwidgets/meters/cmeter.h"

#include "platform/deskutil/nsutilities.h"

#include <QPainter>

#include <algorithm>

CMeter::CMeter(QWidget* parent, const char*)
    : CBoundMeter(parent)
    , TRangeControl(0, 0, 0)
    , m_table(meterTableOf(eMtr_Normal))
{
    // Runs before setupMeterTable, since updateScale reads the last entry's offset as the total
    // height.
    CalculateMeterTablePixelOffsets();
    setupMeterTable();
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CMeter::~CMeter() { leaveMeter(); }

// ---------------------------------------------------------------------------
// Tables

void CMeter::CalculateMeterTablePixelOffsets()
{
    // The tables are shared and converting them twice would sum the offsets again, so a static
    // flag limits this to one run on the main thread.
    if (!NS_Utilities::mainThreadRunning() || s_meterLevels_constructed)
        return;
    s_meterLevels_constructed = true;
    for (const TMeterTable& t : meterTables())
        toCumulativeOffsets(t.entries, t.count);
}

void CMeter::toCumulativeOffsets(TMeterMapping* table, int count)
{
    quint16 sum = 0;
    // Increments 0, 3, 3, 4 become offsets 0, 0, 3, 6: each entry holds the sum of the increments
    // before it, wrapping as quint16.
    for (int i = 0; i < count; ++i) {
        const quint16 increment = table[i].pixel;
        table[i].pixel = sum;
        sum = quint16(sum + increment);
    }
}

int CMeter::meterLevelIndex(unsigned short v) const
{
    const TMeterTable* t = m_table.load();
    const TMeterMapping* first = t->entries;
    // The last entry is left out of the search, so the result runs from 0 to count - 1. With
    // levels 0, 100, 200, 300, v = 150 gives 2 and v = 500 gives 3.
    const TMeterMapping* last = first + std::max(0, t->count - 1);
    const auto below = [](unsigned short x, const TMeterMapping& e) { return x < e.level; };
    return int(std::upper_bound(first, last, v, below) - first);
}

void CMeter::setupMeterTable()
{
    m_scaled = false;
    // An unknown selector keeps the current table.
    if (const TMeterTable* t = meterTableOf(m_selector.load())) {
        m_table.store(t);
        setMaxValue(t->count);
    }
    m_shownHold.store(0);
    m_holdIndex.store(0);
    m_lastHold.store(0);
    updateScale();
    const int rest = isGainReduction() ? maxValue() - 1 : 0;
    m_levelIndex.store(rest);
    setMinValue(0);
    setValue(rest);
    // The table, the scale or the held peak may have changed with the index
    // kept: the picture is drawn again in every case.
    valueChange();
}

void CMeter::updateScale()
{
    const TMeterTable* t = m_table.load();
    // The last cumulative offset is the full height of the table. A total of 0 gives a scale of
    // 1.0, which avoids a division by zero.
    const int total = t->entries[t->count - 1].pixel;
    m_scale = total > 0 ? double(height()) / total : 1.0;
    m_scaled = m_scale != 1.0;
}

// ---------------------------------------------------------------------------
// Settings

void CMeter::setMeterSelector(EMeterSelector selector)
{
    if (selector == m_selector.load())
        return;
    m_selector.store(selector);
    setupMeterTable();
}

void CMeter::setMeterImage(const QPixmap& image)
{
    m_meterImage = image;
    const QSize size = image.deviceIndependentSize().toSize();
    // A null or zero-width image is stored, but the size and orientation stay as they were.
    if (size.width() == 0)
        return;
    setFixedSize(size);
    m_vertical = m_selector.load() == eMtr_Sigma ? size.width() > size.height() : size.width() < size.height();
    setupMeterTable();
}

void CMeter::setMeterBgndImage(const QPixmap& image)
{
    m_bgndImage = image;
    // Shown from the next picture on, which is drawn now.
    valueChange();
}

void CMeter::setPeakHoldEnabled(bool on)
{
    if (on == m_peakHold.load())
        return;
    m_peakHold.store(on);
    valueChange();
}

int CMeter::available() const { return m_vertical ? height() : width(); }

// ---------------------------------------------------------------------------
// Binding

void CMeter::connectMemAPI()
{
    if (!canSubscribe())
        return;
    // The link state the meter starts from, so that the first drop of the
    // link rests it.
    if (subscribeMeter(true))
        m_online = apiOnline();
    resetMeter();
}

void CMeter::disconnectMemAPI() { CBoundMeter::disconnectMemAPI(); }

void CMeter::onlineChange(bool online)
{
    // Repeated states are ignored. Only a drop of the link resets the meter; a returning link
    // waits for data.
    if (online == m_online)
        return;
    m_online = online;
    if (!online)
        resetMeter();
}

void CMeter::resetMeter()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_shownHold.store(0);
    m_holdIndex.store(0);
    m_lastHold.store(0);
    const int rest = isGainReduction() ? maxValue() - 1 : 0;
    m_levelIndex.store(rest);
    setValue(rest);
    updateErasePixmap(nullptr);
    update();
}

void CMeter::process(const quint8* data, int operation, quint32)
{
    // A null block decodes nothing and only brings the display up to the stored indices.
    if (operation != 0)
        return;
    if (data) {
        m_levelIndex.store(meterLevelIndex(blockLevel(data)));
        if (!isGainReduction() && m_peakHold.load()) {
            const quint16 held = blockHold(data);
            if (held != m_lastHold.load()) {
                m_lastHold.store(held);
                m_holdIndex.store(meterLevelIndex(held));
            }
        }
    }
    const int level = m_levelIndex.load();
    const int hold = m_holdIndex.load();
    if (value() == level && m_shownHold.load() == hold)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        postRefresh();
        return;
    }
    // If setValue leads to valueChange, the flag is cleared and the picture is not drawn twice.
    // When only the hold changed, the picture is drawn here.
    m_redrawPending = true;
    m_shownHold.store(hold);
    setValue(level);
    if (m_redrawPending)
        valueChange();
}

// ---------------------------------------------------------------------------
// Drawing

void CMeter::valueChange()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    m_redrawPending = false;
    updateErasePixmap(nullptr);
    update();
}

void CMeter::resizeEvent(QResizeEvent* event)
{
    // The scale is updated first, so that any picture drawn during the base resize uses the new
    // height.
    updateScale();
    CBoundMeter::resizeEvent(event);
}

int CMeter::clampedIndex(int i) const
{
    // An index decoded with a table that has been replaced since.
    return std::clamp(i, 0, m_table.load()->count - 1);
}

int CMeter::scaledOffset(int i) const
{
    const int offset = m_table.load()->entries[clampedIndex(i)].pixel;
    // Sigma offsets are never scaled.
    return m_scaled && m_selector.load() != eMtr_Sigma ? int(offset * m_scale) : offset;
}

QRect CMeter::barClip() const
{
    const int w = width();
    const int h = height();
    int p = scaledOffset(value());
    if (m_selector.load() == eMtr_Sigma)
        return p > 0 ? QRect(0, 0, w, p) : QRect();
    const bool gr = isGainReduction();
    // For a vertical meter with h = 100 and p = 30, the bar covers rows 70 to 99. In gain
    // reduction p becomes 31 and the bar covers rows 0 to 69.
    if (gr)
        ++p;
    QRect clip;
    if (m_vertical)
        clip = gr ? QRect(QPoint(0, 0), QPoint(w - 1, h - p)) : QRect(QPoint(0, h - p), QPoint(w - 1, h - 1));
    else
        clip = gr ? QRect(QPoint(0, 0), QPoint(w - p, h - 1)) : QRect(QPoint(w - p, 0), QPoint(w - 1, h - 1));
    // A p of 0 gives a zero-height rect, which turns into a null rect so that the paint loop skips
    // it.
    return clip.isEmpty() ? QRect() : clip;
}

QRect CMeter::holdClip() const
{
    const int k = clampedIndex(m_shownHold.load());
    if (isGainReduction() || !m_peakHold.load() || k < 1)
        return {};
    const int hp = scaledOffset(k);
    // A hold below the top of the bar would lie inside the bar, so it is not drawn.
    if (hp < scaledOffset(value()))
        return {};
    const TMeterMapping* entries = m_table.load()->entries;
    int j = k - 1;
    // Steps back past entries with the same offset. With offsets 0, 0, 3, 6 and k = 3, j is 2 and
    // the thickness is 3; with k = 1, no lower offset exists and nothing is drawn.
    while (j >= 0 && entries[j].pixel >= entries[k].pixel)
        --j;
    if (j < 0)
        return {};
    int thickness = entries[k].pixel - entries[j].pixel;
    if (m_scaled && m_selector.load() != eMtr_Sigma)
        thickness = int(thickness * m_scale);
    thickness = std::max(thickness, 1);
    return m_vertical ? QRect(0, height() - hp, width(), thickness) : QRect(width() - hp, 0, thickness, height());
}

void CMeter::repaintScreenPrimitive(QPainter& painter)
{
    if (m_meterImage.isNull() || value() < 0)
        return;
    if (!m_bgndImage.isNull())
        painter.drawPixmap(0, 0, m_bgndImage);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    if (m_selector.load() == eMtr_Sigma) {
        const QSize size = m_meterImage.deviceIndependentSize().toSize();
        // Sigma orientation is read from the image again at each paint.
        m_vertical = size.width() > size.height();
    }
    // The meter image is drawn once through each clip that is not null.
    for (const QRect& clip : {barClip(), holdClip()}) {
        if (clip.isNull())
            continue;
        painter.save();
        painter.setClipRect(clip);
        painter.drawPixmap(0, 0, m_meterImage);
        painter.restore();
    }
}
