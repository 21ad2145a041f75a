// CEqCurve: picking a band handle and dragging it.

#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/ceqcurve_p.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>

using namespace NS_EqGain;

namespace {

bool passFilter(int type) { return type == eHighPass || type == eLowPass; }

bool inPointRange(int points) { return points >= 1 && points <= kMaxPoints; }

} // namespace

void CEqCurve::setSelectBand(int& best, int distance, int band)
{
    if (distance >= best)
        return;
    best = distance;
    d->selectedBand = static_cast<qint16>(band);
    // Mix and stereo EQs show one group of four bands at a time on the
    // console: picking a band selects its group.
    if ((element == kMixEQ || element == kStereoEQ) && memAPI() && memAPIReady())
        write(kBackupKeySelect, kKeySelectEQUpper, 0, band > 3 ? 1 : 0);
}

void CEqCurve::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || (event->modifiers() & Qt::ControlModifier) || !inPointRange(points()))
        return;
    d->dragging = 1;
    int radius = std::clamp(width() / 20, 3, 10);
    d->selectedBand = -1;
    const QPoint at = event->position().toPoint();
    int visible = 0;
    for (int r = 0; r < d->set.count; ++r) {
        const T_EQ_BAND& band = d->set.bands[r];
        if (band.type == eFlat)
            continue;
        const QPoint handle(FreqMemToXPos(band.frequency), GainMemToYPos(passFilter(band.type) ? 0 : band.gain));
        const int distance = std::max(std::abs(handle.x() - at.x()), std::abs(handle.y() - at.y()));
        setSelectBand(radius, distance, visible++);
    }
}

void CEqCurve::mouseReleaseEvent(QMouseEvent*) { d->dragging = 0; }

void CEqCurve::mouseMoveEvent(QMouseEvent* event)
{
    const int k = d->selectedBand;
    if (!d->dragging || k < 0 || !inPointRange(points()) || !memAPI() || !memAPIReady())
        return;
    const QPoint at = event->position().toPoint();
    const int f = XPosToFreqMem(at.x()) / 2;
    const int g = YPosToGainMem(at.y()) / 10;
    if (element == kInputEQ && k == 4) {
        write(kInputHPF, 1, channel, f);
        return;
    }
    int type = 1;
    if (k <= 3) {
        // The end bands may be shelves or pass filters; a pass filter has no
        // gain to drag. (Band 1 of the input EQ too: its type is consulted
        // like every other EQ's.)
        if (k == 0)
            type = read(kEQ1Type);
        else if (k == 3)
            type = read(kEQ4Type);
    } else if (k <= 7 && eightBands()) {
        if (k == 4)
            type = read(kEQ5Type);
        else if (k == 7)
            type = read(kEQ8Type);
    } else {
        return;
    }
    write(element, bandParameter(k + 1, 2), channel, f);
    if (type != 2 && type != 3)
        write(element, bandParameter(k + 1, 3), channel, g);
}
