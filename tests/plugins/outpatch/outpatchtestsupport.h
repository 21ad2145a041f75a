#pragma once
// What the output patch tests share: the editor's identifier, the
// parameters the grid writes, the cells of the grid and client services that
// record what a window asks of the host.

#include "mixwidgets/grid/cgrid.h"
#include "tests/parambind/fakehost.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QUuid>

#include <utility>
#include <vector>

namespace OutPatchTest {

const QUuid kOutputPatchEditor(0x5BDE2640, 0x6FD6, 0x45AB, 0xB5, 0x01, 0x6A, 0x53, 0x2D, 0x93, 0x24, 0xFF);
const QUuid kLibraryManager(0x2180E9EA, 0x0D61, 0x4604, 0xBE, 0x33, 0x6F, 0xCC, 0x71, 0xE6, 0xF5, 0x21);

// The destinations' source parameters: the input side (patched from input
// channels) and the output side (written by this grid).
enum Element : short {
    kPatchInOMNIOutSrc = 127,
    kPatchInSlotOutSrc = 128,
    kPatchInEffectSrc = 129,
    kPatchInD2trSrc = 131,
    kPatchOutOMNIOutSrc = 135,
    kPatchOutSlotOutSrc = 136,
    kPatchOutEffectSrc = 137,
    kPatchOutD2trSrc = 139,
    kNumActiveFx = 117,
};

// The output-side parameter of a column: element, parameter, channel.
struct Destination {
    short element;
    short parameter;
    short channel;
};
inline Destination destinationOf(int column)
{
    if (column < 24)
        return {kPatchOutOMNIOutSrc, 0, short(column)};
    if (column < 88)
        return {kPatchOutSlotOutSrc, short((column - 24) % 16), short((column - 24) / 16)};
    if (column < 104)
        return {kPatchOutEffectSrc, short((column - 88) % 2), short((column - 88) / 2)};
    return {kPatchOutD2trSrc, 0, short(column - 104)};
}

// The centre of a cell (column, row) in the grid's pixels.
inline QPoint cellCentre(const CGrid& grid, int column, int row)
{
    QRect cell;
    grid.index2PixelRect(QPoint(column, row), cell);
    return cell.center();
}

inline void clickCell(CGrid& grid, int column, int row)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, column, row));
}

// The pointer moves over the grid without a button held (the grid follows
// the pointer).
inline void moveMouse(CGrid& grid, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, grid.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&grid, &event);
}

// Client services that record the editors a window asks the host to open
// and answer a chosen window as the active editor.
class RecordingClientServices : public NullClientServices {
public:
    std::vector<std::pair<QUuid, int>> started;
    QWidget* active = nullptr;

    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int, int) override
    {
        if (window)
            *window = nullptr;
        if (editor)
            started.emplace_back(*editor, subId);
        return kFailure;
    }
    HResult CS_activeWidget(QWidget** window) override
    {
        if (!window)
            return kNullPointer;
        *window = active;
        return active ? kOk : kFailure;
    }
};

} // namespace OutPatchTest
