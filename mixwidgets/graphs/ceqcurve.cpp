// CEqCurve: construction, properties, axis maps, binding and the commands
// of process (reset, copy, paste).

#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/ceqcurve_p.h"

#include "parambind/tparaminfo.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

CEqCurve::CEqCurve(QWidget* parent, const char* name) : CBoundGraph(parent, name), d(std::make_unique<TPrivate>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    // Calc_EQGain writes the response through buffer.values, so it must point at the values array
    // before the first paint; drawGraph sets it again before each calculation.
    d->buffer.values = d->values.data();
    // This gives gainSpan its value from the default gain limits, so the outline has a vertical
    // scale even if minGain and maxGain are never set.
    updateGainRange();
}

// Drops the parameters that connectMemAPI subscribed to.
CEqCurve::~CEqCurve() { leaveFollowed(); }

QSize CEqCurve::sizeHint() const
{
    return d->pixmap.isNull() ? QSize(40, 30) : d->pixmap.deviceIndependentSize().toSize();
}

// ---------------------------------------------------------------------------
// Properties

QPixmap CEqCurve::pixmap() const { return d->pixmap; }
QPixmap CEqCurve::handleImage() const { return d->handleImage; }
int CEqCurve::nHandleImages() const { return d->nHandleImages; }
double CEqCurve::blendFactor() const { return d->blendFactor; }
int CEqCurve::minGain() const { return d->minGain; }
int CEqCurve::maxGain() const { return d->maxGain; }
int CEqCurve::minFrequency() const { return d->buffer.first; }
int CEqCurve::maxFrequency() const { return d->buffer.last; }
int CEqCurve::gainSpan() const { return d->gainSpan; }
int CEqCurve::points() const { return d->buffer.n; }
int CEqCurve::selectedBand() const { return d->selectedBand; }
bool CEqCurve::dragging() const { return d->dragging != 0; }
const T_EQ_DATASET& CEqCurve::dataSet() const { return d->set; }
const std::int32_t* CEqCurve::response() const { return d->values.data(); }

void CEqCurve::setPixmap(const QPixmap& picture) { d->pixmap = picture; }
void CEqCurve::setHandleImage(const QPixmap& strip) { d->handleImage = strip; }
void CEqCurve::setnHandleImages(int count) { d->nHandleImages = count; }

void CEqCurve::setBlendFactor(double factor)
{
    // NaN becomes 1.0, which drawGraph treats as no blending. Any other value is held to 0..1.
    d->blendFactor = std::isnan(factor) ? 1.0 : std::clamp(factor, 0.0, 1.0);
}

void CEqCurve::setMinGain(int gain)
{
    d->minGain = gain;
    updateGainRange();
}

void CEqCurve::setMaxGain(int gain)
{
    d->maxGain = gain;
    updateGainRange();
}

void CEqCurve::setMinFrequency(int index) { d->buffer.first = static_cast<std::uint16_t>(index); }
void CEqCurve::setMaxFrequency(int index) { d->buffer.last = static_cast<std::uint16_t>(index); }

void CEqCurve::updateGainRange()
{
    // Gains are in 0.01 dB and are truncated to whole dB before scaling to 1/512 dB. For example,
    // limits of 1800 and -1800 give (18 - -18) x 512 = 18432.
    const long long top = static_cast<int>(static_cast<float>(d->maxGain) / 100.0f);
    const long long bottom = static_cast<int>(static_cast<float>(d->minGain) / 100.0f);
    // The product is held to the int range, so extreme limits cannot overflow.
    d->gainSpan = static_cast<int>(std::clamp((top - bottom) * 512, -2147483648LL, 2147483647LL));
}

// ---------------------------------------------------------------------------
// Axis maps

int CEqCurve::XPosToFreqMem(int x) const
{
    const int minF = d->buffer.first;
    const int maxF = d->buffer.last;
    int f = minF;
    if (points() > 0) {
        // With first 8, last 248 and 240 points, s = 241/240. Column x = 121 then gives 120 x
        // 1.004 = 120.5, which truncates to 120, so the index is 128.
        const float s = static_cast<float>(maxF - minF + 1) / static_cast<float>(points());
        f = static_cast<int>(static_cast<float>(x - 1) * s) + minF;
    }
    if (f < minF)
        f = minF;
    if (f > maxF)
        f = maxF;
    // After clamping to the configured range, the index is also held to 8..248.
    return std::clamp(f, 8, 248);
}

int CEqCurve::YPosToGainMem(int y) const
{
    const int h = height();
    int g = 0;
    if (h > 1) {
        // y is measured from the middle row. With height 101 and limits of ±1800, s = 3600/100 =
        // 36, so y = 0 gives (50 - 0) x 36 = 1800 and y = 50 gives 0.
        const float s = static_cast<float>(static_cast<long long>(d->maxGain) - d->minGain) / static_cast<float>(h - 1);
        g = NS_EqCurvePrivate::truncated(static_cast<float>(h / 2 - y) * s);
    }
    if (g < d->minGain)
        g = d->minGain;
    if (g > d->maxGain)
        g = d->maxGain;
    return std::clamp(g, -1800, 1800);
}

int CEqCurve::FreqMemToXPos(int f) const
{
    const int minF = d->buffer.first;
    const int maxF = d->buffer.last;
    const int range = maxF - minF + 1;
    // Before the first paint points() is 0, so every frequency maps to column 0.
    if (points() <= 0 || range == 0)
        return 0;
    const float s = static_cast<float>(points()) / static_cast<float>(range);
    const int x = static_cast<int>(static_cast<float>(f - minF) * s);
    return std::min(std::max(x, 0), static_cast<int>(static_cast<float>(maxF) * s));
}

int CEqCurve::GainMemToYPos(int g) const
{
    const int h = height();
    const long long range = static_cast<long long>(d->maxGain) - d->minGain;
    int v = 0;
    if (range != 0) {
        const float s = static_cast<float>(h - 1) / static_cast<float>(range);
        v = NS_EqCurvePrivate::truncated(static_cast<float>(g) * s);
        // The scaled gain is held between the scaled minGain and maxGain. Taking the min and max
        // of both bounds keeps this working when the limits are given in reverse order.
        const int low = NS_EqCurvePrivate::truncated(static_cast<float>(d->minGain) * s);
        const int high = NS_EqCurvePrivate::truncated(static_cast<float>(d->maxGain) * s);
        v = std::max(v, std::min(low, high));
        v = std::min(v, std::max(low, high));
    }
    // Positive gains rise above the middle row.
    return h / 2 - v;
}

// ---------------------------------------------------------------------------
// Binding and commands

int CEqCurve::lastParameter() const { return element == kInputEQ || element == kMatrixEQ ? 22 : 42; }

bool CEqCurve::eightBands() const { return element != kInputEQ && element != kMatrixEQ; }

void CEqCurve::write(int e, int p, int c, int value)
{
    IMemAPI* api = memAPI();
    // Every write uses all dirty flags and is posted to the console.
    api->MAPI_setIndParam(static_cast<short>(e), static_cast<short>(p), static_cast<short>(c), value,
                          api->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

void CEqCurve::connectMemAPI()
{
    if (!memAPI() || !memAPIReady())
        return;
    // Clears the earlier subscriptions first, so the followed set is exactly the one built below.
    leaveFollowed();
    if (element == kInputEQ) {
        // Input EQs also follow the high-pass on and frequency parameters. Eight-band EQs follow
        // the backup key-select parameter on channel 0. Matrix EQs follow nothing extra.
        follow(kInputHPF, 0, channel);
        follow(kInputHPF, 1, channel);
    } else if (element != kMatrixEQ) {
        follow(kBackupKeySelect, kKeySelectEQUpper, 0);
    }
    // This covers parameters 0..22 or 0..42, including flat, type and on.
    for (int p = 0; p <= lastParameter(); ++p)
        follow(element, p, channel);
}

void CEqCurve::process(const quint8* data, int operation, quint32)
{
    if (!readyToDraw())
        return;
    IMemAPI& api = *memAPI();
    const int last = lastParameter();
    switch (operation) {
    case eResetDefault:
        // Only parameters from kEQ1Type (3) up to last are reset. Flat, type and on keep their
        // values.
        for (int p = kEQ1Type; p <= last; ++p)
            write(element, p, channel, api.MAPI_getIndParamDefault(element, static_cast<short>(p), channel, false,
                                                                   nullptr));
        return;
    case ePaste: {
        if (QDataStream* stream = streamFromData(data)) {
            for (int p = kEQ1Type; p <= last; ++p) {
                // Each parameter consumes one record from the stream, even when that record is
                // skipped because it is invalid or belongs to another parameter. The stream must
                // therefore be in the order eCopy writes.
                TParamInfoReader record(stream);
                if (record.isValid() && record.parameter == p)
                    write(element, p, channel, record.value);
            }
            // The two high-pass records follow the band records, as eCopy writes them.
            if (element == kInputEQ) {
                for (int p = 0; p < 2; ++p) {
                    TParamInfoReader record(stream);
                    if (record.isValid() && record.parameter == p)
                        write(kInputHPF, p, channel, record.value);
                }
            }
        }
        update();
        return;
    }
    case eCopy: {
        QDataStream* stream = streamFromData(data);
        if (!stream)
            return;
        for (int p = kEQ1Type; p <= last; ++p)
            TParamInfoWriter(*this, read(p), stream, static_cast<short>(p));
        if (element == kInputEQ) {
            for (short p = 0; p < 2; ++p) {
                TParamInfo record;
                record.element = kInputHPF;
                record.channel = channel;
                record.parameter = p;
                record.value = api.MAPI_getIndParam(kInputHPF, p, channel, false, nullptr);
                TParamInfoWriter(record, stream);
            }
        }
        return;
    }
    default:
        // Operations 0 and 4, and any unknown code, only repaint.
        update();
        return;
    }
}
