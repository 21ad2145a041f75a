#pragma once
// Small utilities of the desktop utility library: thread test, delays,
// pop-up handling, result-code helpers and image helpers.

#include <QPixmap>
#include <QRect>
#include <QString>

#include <functional>

class QPainter;
class QPoint;
class QSize;

namespace NS_Utilities {

// True when the caller runs on the GUI thread (the thread of the toolkit
// application); false when there is no application.
bool mainThreadRunning();

// Blocks the calling thread for the given number of milliseconds.
void milisecondDelay(long milliseconds);

// Closes every open pop-up menu or list. False when that was not possible
// (no application, not the GUI thread, or a pop-up refused to close): no
// modal question may be shown now.
bool cancelPopupWidgets();

// True when a result code stands for a user's abort: the cancelled code
// 0x80000007 and the progress display's cancel code 1223.
bool aborted(long code);

// The image of the given name: first asked of the installed picture
// provider, then looked up in the resources (":/name", ":/images/name", each
// also with ".png"); an empty pixmap when nothing has it.
QPixmap loadPixmap(const QString& name);

// Lets a picture kit supply the named images; an empty function removes it.
// Answers the provider installed before.
using PixmapProvider = std::function<QPixmap(const QString& name)>;
PixmapProvider setPixmapProvider(PixmapProvider provider);

// Draws one cell of an image strip cut into grid.width() columns by
// grid.height() rows of equal cells: the cell in column cell.x() and row
// cell.y(), at the given point or at (0, 0). Nothing for a cell outside the
// grid or an empty grid.
void drawPartialPixmap(QPainter& painter, const QPoint& cell, const QPixmap& strip, const QSize& grid,
                       const QPoint* at = nullptr);

// The length in characters of a NUL-terminated 16-bit string; 0 for null.
int wideStrLen(const char16_t* text);

// The rectangle moved up and left, or down and right, as far as it reaches
// out of the area; one larger than the area keeps its top left corner inside.
QRect keptInside(const QRect& placed, const QRect& area);

} // namespace NS_Utilities
