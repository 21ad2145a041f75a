/*
 * Sums the bell shapes of a graphic EQ's band gains into a fixed grid of points and paints them as
 * bars blended into the widget's background. paintEvent clears the response, picks clamp limits
 * from the limit type read at parameter - 1, lets lcd_GEQGrfGainDataAdd add each band's table
 * bell, and then lcd_GEQGraphDraw renders. process handles reset, copy and paste of the gains. The
 * bar, background and blend images persist between paints and are rebuilt only when their size or
 * the cached picture changes.
 */
#include "mixwidgets/graphs/cgeqcurve.h"

#include "mixwidgets/graphs/devicepixels.h"
#include "mixwidgets/graphs/geqbelltables.h"
#include "parambind/tparaminfo.h"

#include <QDataStream>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <cstring>

CGEQCurve::CGEQCurve(QWidget* parent, const char* name) : CBoundGraph(parent, name)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setNumDefaultKind(0);
    setUndoEnable(false);
}

CGEQCurve::~CGEQCurve() { leaveFollowed(); }

QSize CGEQCurve::sizeHint() const
{
    const QPixmap picture = paletteBackgroundPicture();
    return picture.isNull() ? QSize(40, 30) : picture.deviceIndependentSize().toSize();
}

void CGEQCurve::connectMemAPI()
{
    if (!memAPI() || !memAPIReady())
        return;
    leaveFollowed();
    // Follows parameter - 1, the limit type, and then the kBands gains from parameter on: kBands +
    // 1 parameters in all.
    for (int p = parameter - 1; p <= parameter + kBands - 1; ++p)
        follow(element, p, channel);
}

// ---------------------------------------------------------------------------
// Commands

void CGEQCurve::write(int p, int value)
{
    IMemAPI* api = memAPI();
    api->MAPI_setIndParam(element, static_cast<short>(p), channel, value, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
}

void CGEQCurve::process(const quint8* data, int operation, quint32)
{
    if (!readyToDraw())
        return;
    IMemAPI& api = *memAPI();
    switch (operation) {
    case eResetDefault:
        for (int i = 0; i < kBands; ++i)
            write(gainParameter(i),
                  api.MAPI_getIndParamDefault(element, static_cast<short>(gainParameter(i)), channel, false, nullptr));
        break;
    case ePaste:
        // The records name the memory parameters of the gains, as the GEQ
        // faders' own records do, so that they paste across both.
        if (QDataStream* stream = streamFromData(data)) {
            // Records are matched to bands in order; the first invalid record ends the paste, and
            // a record naming a different parameter is read but not written.
            for (int i = 0; i < kBands; ++i) {
                TParamInfoReader record(stream);
                if (!record.isValid())
                    break;
                if (api.MAPI_identicalElements(element, static_cast<short>(gainParameter(i)), record.parameter, nullptr))
                    write(gainParameter(i), record.value);
            }
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data)) {
            for (int i = 0; i < kBands; ++i)
                TParamInfoWriter(*this, read(gainParameter(i)), stream, static_cast<short>(gainParameter(i)));
        }
        // Returns before update(): a copy changes nothing on screen.
        return;
    default:
        break;
    }
    update();
}

// ---------------------------------------------------------------------------
// Response

int CGEQCurve::geqCurveSet(int gain)
{
    // The largest gain (0.1 dB) of each set, from the widest bells down.
    static constexpr int kLargest[] = {10, 35, 60, 85, 160, 170, 180};
    // Worked example: gain -40 gives 40, which is past 10 and 35 but within 60, so the loop
    // returns kSets - 3. Gains above 180 fall through to 0.
    const int a = std::abs(gain);
    int set = NS_GeqBells::kSets - 1;
    for (int largest : kLargest) {
        if (a <= largest)
            return set;
        --set;
    }
    return 0;
}

int CGEQCurve::geqCurveStep(int gain)
{
    // Examples: 35 gives 3, minus one is step 2; 15 gives 1, then 0; 5 gives 0, which stays 0.
    int step = std::abs(gain) / 10;
    if (step != 0)
        --step;
    // Gains beyond 24 dB keep the largest bell instead of reading past the
    // set.
    return std::min(step, NS_GeqBells::kGainSteps - 1);
}

// Band 1 sits at point 8 and each later band 9 points further on; band 30 lands on 269.
int CGEQCurve::bandCentre(int band) { return band == 0 ? 0 : 9 * band - 1; }

int CGEQCurve::gain(int band) const
{
    if (!memAPI() || !memAPIReady())
        return 0;
    // The qint16 cast reads the stored value as signed, so cuts come back negative.
    return static_cast<qint16>(read(gainParameter(band)));
}

void CGEQCurve::lcd_GEQGrfGainDataAdd(short upper, short lower)
{
    for (int i = 0; i < kBands; ++i) {
        const int g = gain(i);
        if (g == 0)
            continue;
        const std::int16_t* curve = _geq_bell_table[geqCurveSet(g) * NS_GeqBells::kGainSteps + geqCurveStep(g)];
        // The table holds one half of the bell, n values with the centre last, so the value at
        // distance d from the centre is v[n - 1 - d], mirrored on both sides.
        const int n = kPoints - curve[1];
        const std::int16_t* v = curve + 2; // v[n - 1] is the centre
        const int c = bandCentre(i);
        // Every point is clamped after each band's addition, so a sum that
        // met a limit stays there even when a later band would take it back.
        auto receive = [&](int point, int value) {
            const int sum = m_response[point] + (g < 0 ? -value : value);
            m_response[point] = static_cast<qint16>(std::clamp(sum, int(lower), int(upper)));
        };
        // Left half, points c - n + 1 (never below 0) up to c - 1; for band 0, c is 0 and this
        // half is empty.
        for (int t = std::max(0, c - n + 1); t < c; ++t)
            receive(t, v[n - 1 - (c - t)]);
        // Right half with the centre: at most n points, cut at kPoints. Example: c = 269 keeps
        // only points 269 and 270.
        const int right = c + std::min(kPoints - c, n);
        for (int t = c; t < right; ++t)
            receive(t, v[n - 1 - (t - c)]);
    }
}

// ---------------------------------------------------------------------------
// Drawing

void CGEQCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPixmap picture = paletteBackgroundPicture();
    if (!picture.isNull())
        painter.drawPixmap(0, 0, picture);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));
    clearResponse();
    const bool bound = memAPI() && memAPIReady();
    // Without a memory API the type counts as 0 (boost and cut) and every gain reads 0, so no bars
    // are drawn.
    const int t = bound ? read(parameter - 1) : 0;
    if (t <= 2)
        lcd_GEQGrfGainDataAdd(kBoostCutLimit, -kBoostCutLimit);
    else
        lcd_GEQGrfGainDataAdd(0, kCutOnlyLimit);
    lcd_GEQGraphDraw(static_cast<unsigned short>(t), painter);
}

void CGEQCurve::lcd_GEQGraphDraw(unsigned short t, QPainter& painter)
{
    const qreal ratio = NS_DevicePixels::ratio(painter);
    if (m_cache.isNull()) {
        const QPixmap picture = paletteBackgroundPicture();
        if (!picture.isNull()) {
            m_cache = picture;
        } else {
            m_cache = QPixmap((QSizeF(size()) * ratio).toSize());
            m_cache.setDevicePixelRatio(ratio);
            m_cache.fill(palette().color(backgroundRole()));
        }
    }
    painter.drawPixmap(0, 0, m_cache);

    // The bars, in the foreground colour on opaque black, one a device
    // column: the logical columns 1 .. width - 2 and, at 200 %, the device
    // columns between them, each showing the point of its own position and a
    // length in device rows.
    const int w = width();
    const int h = height();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    QImage& bars = m_bars;
    if (bars.size() != pixels)
        bars = QImage(pixels, QImage::Format_RGB32);
    bars.setDevicePixelRatio(ratio);
    bars.fill(Qt::black);
    {
        QPainter p(&bars);
        const NS_DevicePixels::TDeviceScope device(p);
        const QColor colour = palette().color(foregroundRole());
        const int zero = device.toDevice(h / 2);
        const int below = device.toDevice(h / 2 + 1);
        for (int column = device.toDevice(1); column < device.toDevice(w - 1); ++column) {
            const double x = column / ratio - 1.0; // the bar's logical column, less one
            // Maps columns onto points. Example: width 100 at ratio 1, column 51 gives x = 50 and
            // point 50 * 271 / 100 = 135.
            const int v = m_response[static_cast<std::size_t>(x * kPoints / w)];
            // Converts 1/512 dB to dB; boost and cut scales 20 dB to half the height, cut only
            // scales 40 dB to the full height. Example: v = 5120 is 10 dB, which at h = 60 and
            // ratio 1 is 15 rows.
            const double dB = std::abs(v) * 0.001953125;
            const int length = t <= 2 ? static_cast<int>(dB * (h / 2) * ratio / 20.0)
                                      : static_cast<int>(dB * h * ratio / 40.0);
            if (length <= 0)
                continue;
            int y0 = zero - length;
            // Cuts hang below the zero line in boost-and-cut mode, and from the top edge in
            // cut-only mode.
            if (v < 0)
                y0 = t <= 2 ? below : 0;
            p.fillRect(QRect(column, y0, 1, length), colour);
        }
    }
    // The blend runs only when the cache has the widget's logical size; otherwise the cache alone
    // stays painted and no bars show.
    if (m_cache.deviceIndependentSize().toSize() != size())
        return;

    // Every bar pixel becomes 0.6 bar + 0.4 background: on a copy of the
    // background at the bars' pixels (drawn once per picture and ratio).
    if (m_backgroundKey != m_cache.cacheKey() || m_background.size() != pixels) {
        m_background = QImage(pixels, QImage::Format_RGB32);
        m_background.setDevicePixelRatio(ratio);
        m_background.fill(Qt::black);
        QPainter p(&m_background);
        p.drawPixmap(0, 0, m_cache);
        m_backgroundKey = m_cache.cacheKey();
    }
    QImage& blended = m_blended;
    if (blended.size() != pixels)
        blended = QImage(pixels, QImage::Format_RGB32);
    blended.setDevicePixelRatio(ratio);
    for (int y = 0; y < pixels.height(); ++y)
        std::memcpy(blended.scanLine(y), m_background.constScanLine(y), static_cast<std::size_t>(pixels.width()) * 4);
    const QRgb black = qRgb(0, 0, 0);
    for (int y = 0; y < bars.height(); ++y) {
        const auto* bar = reinterpret_cast<const QRgb*>(bars.constScanLine(y));
        auto* out = reinterpret_cast<QRgb*>(blended.scanLine(y));
        for (int x = 0; x < bars.width(); ++x) {
            // The bar image was filled black, so pixels left black count as no bar and keep the
            // background.
            if ((bar[x] | 0xFF000000u) == black)
                continue;
            // Example: bar red 200 over background red 100 gives 120 + 40 = 160.
            auto mix = [](int b, int g) { return static_cast<int>(b * 0.6 + g * 0.4); };
            out[x] = qRgb(mix(qRed(bar[x]), qRed(out[x])), mix(qGreen(bar[x]), qGreen(out[x])),
                          mix(qBlue(bar[x]), qBlue(out[x])));
        }
    }
    painter.drawImage(0, 0, blended);
}
