// CEqCurve: the data set read from memory, the response area, its outline
// and the band handles.

#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/ceqcurve_p.h"

#include "mixwidgets/graphs/devicepixels.h"
#include "mixwidgets/graphs/eqcurvetables.h"
#include "platform/deskutil/nsutilities.h"

#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

using namespace NS_EqGain;

namespace {

const QColor kFillColour(50, 74, 113);
const QColor kCurveColour(139, 183, 212);
const QColor kHandleColour(139, 183, 212);
constexpr QRgb kOpaqueBlack = 0xFF000000u;

// The Q rows of the pass filters by record order; the graph's records are
// all of order 1.
constexpr quint8 kPassFilterRows[2][4] = {{40, 40, 40, 40}, {34, 32, 30, 28}};
constexpr quint8 kPassFilterRow = kPassFilterRows[1][0];

// A pen one pixel wide: the same pixels as a hairline at 100 %.
QPen onePixelPen(const QColor& colour) { return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin); }

} // namespace

// ---------------------------------------------------------------------------
// Data set

int CEqCurve::disp_SetParam4Band(T_EQ_DATASET* set, const T_EQ_4BAND_DATASET* s, unsigned char start)
{
    if (!set || !s || start > kMaxBands - 5)
        return 0;
    T_EQ_BAND* bands = set->bands + start;
    for (int b = 0; b < 4; ++b) {
        T_EQ_BAND& r = bands[b];
        r = T_EQ_BAND {};
        r.type = s->typeCode;
        r.gain = s->gain[b];
        r.frequency = static_cast<std::uint16_t>(s->frequency[b]);
        r.qRow = static_cast<std::uint8_t>(s->qRow[b]);
        r.order = 1;
        r.unity = 0;
        r.on = 1;
        r.bypass = s->bypass[b] != 0 ? 1 : 0;
    }
    T_EQ_BAND& low = bands[0];
    if (s->band1Type == 1) {
        low.type = eLowShelf;
        low.on = 1;
        low.unity = 1;
    } else if (s->band1Type == 2) {
        low.type = eHighPass;
        low.qRow = kPassFilterRow;
        low.on = s->band1HpfOn != 0 ? 1 : 0;
        low.unity = 1;
    }
    T_EQ_BAND& high = bands[3];
    if (s->band4Type == 1 || s->band4Type == 2) {
        high.type = s->band4Type == 1 ? eHighShelf : eLowPass;
        if (s->band4Type == 2) {
            high.qRow = kPassFilterRow;
            high.on = s->band4LpfOn != 0 ? 1 : 0;
        } else {
            high.on = 1;
        }
        high.unity = low.unity ? 0 : 1;
    }
    if (low.unity || high.unity)
        return 4;
    // The direct path of a parallel group when neither end band carries it.
    T_EQ_BAND& flat = bands[4];
    flat = T_EQ_BAND {};
    flat.type = eFlat;
    flat.unity = 1;
    flat.on = 1;
    return 5;
}

namespace {

// One group of four bands: the end-band parameters at `types` (type 1, type
// 4, high-pass on, low-pass on) and the bands from `firstBand` (1 or 5).
void readFourBands(IMemAPI& api, short element, short channel, int types, int firstBand,
                   CEqCurve::T_EQ_4BAND_DATASET& s)
{
    auto get = [&](int p) { return api.MAPI_getIndParam(element, static_cast<short>(p), channel, false, nullptr); };
    s.band1Type = get(types);
    s.band4Type = get(types + 1);
    s.band1HpfOn = get(types + 2);
    s.band4LpfOn = get(types + 3);
    for (int b = 0; b < 4; ++b) {
        const int band = firstBand + b;
        s.bypass[b] = get(CEqCurve::bandParameter(band, 0));
        s.qRow[b] = 80 - 2 * get(CEqCurve::bandParameter(band, 1));
        s.frequency[b] = 2 * get(CEqCurve::bandParameter(band, 2));
        s.gain[b] = 10 * get(CEqCurve::bandParameter(band, 3));
    }
}

// Groups: one per record for a type-I EQ; otherwise the first half is group
// 0 and the rest group 1.
void assignGroups(T_EQ_DATASET& set, int firstHalf, bool typeTwo)
{
    for (int r = 0; r < set.count; ++r)
        set.bands[r].group = static_cast<std::uint8_t>(typeTwo ? (r < firstHalf ? 0 : 1) : r);
}

} // namespace

namespace {

// The first four bands of an EQ into records 0 .. 3 (or 4); answers the count
// and whether the EQ is of type II.
int readFirstHalf(CEqCurve& graph, IMemAPI& api, T_EQ_DATASET* set, short element, short channel, bool& typeTwo,
                  CEqCurve::T_EQ_4BAND_DATASET& s)
{
    typeTwo = api.MAPI_getIndParam(element, CEqCurve::kEQType, channel, false, nullptr) != 0;
    s.typeCode = typeTwo ? eBandPassParallel : ePeaking;
    readFourBands(api, element, channel, CEqCurve::kEQ1Type, 1, s);
    return graph.disp_SetParam4Band(set, &s, 0);
}

} // namespace

int CEqCurve::disp_GetParamINEQ(T_EQ_DATASET* set, unsigned ch)
{
    IMemAPI& api = *memAPI();
    const short c = static_cast<short>(ch);
    T_EQ_4BAND_DATASET s;
    bool typeTwo = false;
    int count = readFirstHalf(*this, api, set, kInputEQ, c, typeTwo, s);
    const int firstHalf = count;
    T_EQ_BAND& hpf = set->bands[count++];
    hpf = T_EQ_BAND {};
    hpf.type = eHighPass;
    hpf.frequency = static_cast<std::uint16_t>(2 * api.MAPI_getIndParam(kInputHPF, 1, c, false, nullptr));
    hpf.order = 1;
    hpf.qRow = kPassFilterRow;
    hpf.on = api.MAPI_getIndParam(kInputHPF, 0, c, false, nullptr) != 0 ? 1 : 0;
    set->count = static_cast<std::uint8_t>(count);
    set->absolute = 1;
    assignGroups(*set, firstHalf, typeTwo);
    return 0;
}

int CEqCurve::disp_GetParamOUTEQ(T_EQ_DATASET* set, unsigned e, unsigned ch)
{
    IMemAPI& api = *memAPI();
    const short el = static_cast<short>(e);
    const short c = static_cast<short>(ch);
    T_EQ_4BAND_DATASET s;
    bool typeTwo = false;
    int count = readFirstHalf(*this, api, set, el, c, typeTwo, s);
    const int firstHalf = count;
    // The second half keeps the first half's type code.
    if (e != kMatrixEQ) {
        readFourBands(api, el, c, kEQ5Type, 5, s);
        count += disp_SetParam4Band(set, &s, static_cast<unsigned char>(count));
    }
    set->count = static_cast<std::uint8_t>(count);
    set->absolute = 1;
    assignGroups(*set, firstHalf, typeTwo);
    return 0;
}

void CEqCurve::readDataSet()
{
    std::memset(&d->set, 0, sizeof(d->set));
    if (!memAPI() || !memAPIReady())
        return;
    if (element == kInputEQ)
        disp_GetParamINEQ(&d->set, static_cast<unsigned>(channel));
    else
        disp_GetParamOUTEQ(&d->set, static_cast<unsigned>(element), static_cast<unsigned>(channel));
}

// ---------------------------------------------------------------------------
// Drawing

void CEqCurve::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawGraph(painter);
}

void CEqCurve::drawGraph(QPainter& painter)
{
    readDataSet();
    if (!d->pixmap.isNull())
        painter.drawPixmap(0, 0, d->pixmap);
    else
        painter.fillRect(rect(), palette().color(backgroundRole()));

    d->buffer.n = width() - 1;
    if (d->buffer.n < 1 || d->buffer.n > kMaxPoints)
        return;
    d->buffer.values = d->values.data();
    Calc_EQGain(&d->buffer, &d->set);

    if (d->blendFactor >= 1.0)
        pointCalculation(painter, d->upper, d->lower);
    else
        blendResponse(painter, d->upper, d->lower);
    {
        const NS_DevicePixels::TDeviceScope device(painter);
        painter.setPen(device.logicalPen(onePixelPen(kCurveColour)));
        for (int i = 0; i < d->upper.size(); ++i)
            painter.drawLine(d->upper.point(i), d->lower.point(i));
    }
    drawAllHandles(painter);
}

void CEqCurve::responseOutline(qreal ratio, QPolygon& upper, QPolygon& lower) const
{
    // Point i of the response sits on column i + 1. On more device pixels
    // than logical ones the outline has a point on every device column in
    // between, on the straight line between the two responses around it, and
    // its rows are device rows; at 100 % these are the columns 1 .. n and
    // their rows themselves.
    const int n = d->buffer.n;
    const int h = height();
    const int mid = static_cast<int>(std::lround((h / 2) * ratio));
    const float scale = d->gainSpan != 0 ? static_cast<float>(h - 1) / static_cast<float>(d->gainSpan) : 0.0f;
    const float rows = scale * static_cast<float>(ratio);
    const NS_DevicePixels::TColumns columns(1.0, n + 1.0 - 1.0 / ratio, ratio);
    const int count = columns.count();
    auto point = [&](int k) {
        const double x = columns.at(k);
        const double v = NS_DevicePixels::between(d->values.data(), n, x - 1.0);
        return QPoint(static_cast<int>(std::lround(x * ratio)),
                      mid - NS_EqCurvePrivate::truncated(static_cast<float>(v) * rows));
    };
    upper.resize(count);
    lower.resize(count);
    QPoint p = point(0);
    for (int k = 0; k < count; ++k) {
        const QPoint q = k + 1 < count ? point(k + 1) : p;
        upper.setPoint(k, p);
        lower.setPoint(k, q);
        p = q;
    }
}

void CEqCurve::pointCalculation(QPainter& painter, QPolygon& upper, QPolygon& lower)
{
    const NS_DevicePixels::TDeviceScope device(painter);
    responseOutline(device.ratio(), upper, lower);
    const int mid = static_cast<int>(std::lround((height() / 2) * device.ratio()));
    painter.setPen(onePixelPen(kFillColour));
    painter.setBrush(kFillColour);
    for (int k = 0; k < upper.size(); ++k) {
        const QPoint p = upper.point(k);
        const QPoint q = lower.point(k);
        const QPoint area[] = {{p.x(), mid}, {q.x(), mid}, q, p, p};
        painter.drawConvexPolygon(area, 5);
    }
}

void CEqCurve::blendResponse(QPainter& painter, QPolygon& upper, QPolygon& lower)
{
    // The response area drawn alone on opaque black, at the painter's device
    // pixels, then mixed into the background picture pixel by pixel; what
    // stayed black is left out (made transparent) when it is drawn.
    const qreal ratio = NS_DevicePixels::ratio(painter);
    if (d->pixmap.isNull()) {
        responseOutline(ratio, upper, lower);
        return;
    }
    const QSize size = (d->pixmap.deviceIndependentSize() * ratio).toSize();
    // The background at the area's pixels, converted once per picture and ratio.
    if (d->blendKey != d->pixmap.cacheKey() || d->blendBackground.size() != size) {
        d->blendBackground = d->pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        if (d->blendBackground.size() != size)
            d->blendBackground = d->blendBackground.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        d->blendKey = d->pixmap.cacheKey();
    }
    QImage& area = d->blendArea;
    if (area.size() != size)
        area = QImage(size, QImage::Format_ARGB32);
    area.setDevicePixelRatio(ratio);
    area.fill(kOpaqueBlack);
    {
        QPainter areaPainter(&area);
        pointCalculation(areaPainter, upper, lower);
    }
    const QImage& background = d->blendBackground;
    const double f = d->blendFactor;
    for (int y = 0; y < area.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(area.scanLine(y));
        const auto* under = reinterpret_cast<const QRgb*>(background.constScanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            if (line[x] == kOpaqueBlack) {
                line[x] = 0;
                continue;
            }
            auto mix = [f](int curve, int base) { return static_cast<int>(curve * f + base * (1.0 - f)); };
            line[x] = qRgb(mix(qRed(line[x]), qRed(under[x])), mix(qGreen(line[x]), qGreen(under[x])),
                           mix(qBlue(line[x]), qBlue(under[x])));
        }
    }
    painter.drawImage(0, 0, area);
}

QBitmap CEqCurve::createMaskColor(const QPixmap& picture, unsigned colour)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // The image's mask sets the matching pixels, which a bitmap mask leaves
    // out (its set bits are the transparent ones).
    QBitmap mask = QBitmap::fromImage(image.createMaskFromColor(colour, Qt::MaskInColor));
    mask.setDevicePixelRatio(picture.devicePixelRatio());
    return mask;
}

QBitmap CEqCurve::createMask(const QPixmap& picture, int x, int y)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const unsigned colour = image.valid(x, y) ? image.pixel(x, y) : kOpaqueBlack;
    return createMaskColor(picture, colour);
}

bool CEqCurve::handleParameters(int k, int& frequency, int& gain) const
{
    if (k <= 3) {
        frequency = read(bandParameter(k + 1, 2));
        gain = read(bandParameter(k + 1, 3));
        return true;
    }
    if (element == kInputEQ && k == 4) {
        frequency = memAPI()->MAPI_getIndParam(kInputHPF, 1, channel, false, nullptr);
        gain = 0;
        return true;
    }
    if (eightBands() && k <= 7) {
        frequency = read(bandParameter(k + 1, 2));
        gain = read(bandParameter(k + 1, 3));
        return true;
    }
    return false;
}

void CEqCurve::drawAllHandles(QPainter& painter)
{
    const T_EQ_DATASET& set = d->set;
    if (set.count == 0 || !memAPI())
        return;
    int visible = 0;
    for (int r = 0; r < set.count; ++r)
        visible += set.bands[r].type != eFlat ? 1 : 0;
    painter.setPen(kHandleColour);
    painter.setBrush(kHandleColour);
    for (int r = set.count - 1; r >= 0; --r) {
        const T_EQ_BAND& band = set.bands[r];
        if (band.type == eFlat)
            continue;
        const int k = --visible;
        int f = 0;
        int g = 0;
        if (!handleParameters(k, f, g))
            continue;
        if (band.type == eHighPass || band.type == eLowPass)
            g = 0;
        const int x = FreqMemToXPos(2 * f);
        const int y = GainMemToYPos(10 * g);
        if (width() > 99)
            drawHandles(painter, k, x, y);
    }
}

void CEqCurve::drawHandles(QPainter& painter, int band, int x, int y)
{
    if (d->handleImage.isNull()) {
        painter.drawEllipse(QRect(x, y, 5, 5));
        return;
    }
    const int rows = d->nHandleImages;
    const int h = rows != 0 ? d->handleImage.deviceIndependentSize().toSize().height() / rows : 0;
    const int row = element == kInputEQ && band == 4 ? rows - 1 : band;
    painter.translate(x - 3, y - h / 2);
    NS_Utilities::drawPartialPixmap(painter, QPoint(0, row), d->handleImage, QSize(1, rows));
    painter.translate(-(x - 3), -(y - h / 2));
}
