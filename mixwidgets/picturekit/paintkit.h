// Small drawing helpers shared by the picture routines: fonts, fitted text, bevels, lamps.
#pragma once

#include "mixwidgets/picturekit/picturejob.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>

namespace picturekit {

// The console's dot fonts are not on the machine: captions use DejaVu Sans (condensed where
// room is short) at the given pixel size.
QFont labelFont(int pixelSize, bool bold = true, bool condensed = true);

// Draws text inside box, shrinking the font from maxPx down to 5 px and then squeezing it
// horizontally until it fits.
void drawFittedText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, int maxPx,
                    Qt::Alignment align = Qt::AlignCenter, bool bold = true);

// Draws the placed texts of a row (items with an anchor) in the theme's caption colours.
void drawPlacedTexts(QPainter& p, const PictureJob& job, int row, int defaultPx = 8);

QColor mix(const QColor& a, const QColor& b, qreal t);
QColor withAlpha(const QColor& c, int alpha);

// A rectangle with a one-pixel light and dark edge (raised or sunken) and a face.
void bevelRect(QPainter& p, const QRectF& r, const QColor& face, const QColor& light, const QColor& dark,
               bool sunken = false);
// A recessed field such as the value displays lie in.
void wellRect(QPainter& p, const QRectF& r, const QColor& well, const QColor& edge, const QColor& light);
// A soft round glow of a lamp.
void glow(QPainter& p, const QPointF& centre, qreal radius, const QColor& colour);
// A slotted screw head.
void screw(QPainter& p, const QPointF& centre, qreal radius);
// Fine horizontal grain over a metal or painted surface (deterministic).
void grain(QPainter& p, const QRectF& r, int strength = 6, int step = 2);

} // namespace picturekit
