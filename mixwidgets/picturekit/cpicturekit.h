// The picture kit: every picture a form or widget names, drawn on first use.
//
// No picture files ship with the editor. The catalogue (pictures.tsv, compiled in as a
// resource) maps each picture name to a drawing routine with the size and grid that the
// widgets cut the picture into. Pictures are drawn once per device-pixel ratio and cached.
#pragma once

#include <QPixmap>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

struct PictureInfo
{
    QString name;          // the catalogue row's name (a printf pattern for pattern rows)
    QString family;        // drawing routine
    QSize size;            // the whole strip, logical pixels
    int rows = 0;          // cells stacked vertically (states, positions, frames)
    int columns = 0;       // alternative looks side by side
    bool sizeInferred = false;
    QString note;          // why the size was chosen, when the forms do not fix it

    bool isValid() const { return rows > 0 && columns > 0 && !size.isEmpty(); }
    QSize cellSize() const
    {
        return isValid() ? QSize(size.width() / columns, size.height() / rows) : QSize();
    }
};

class CPictureKit
{
public:
    // True when the name (exactly, or through a pattern row such as "rx8c_%03d.png")
    // is in the catalogue. A leading folder and a missing ".png" are tolerated.
    static bool contains(const QString& name);
    static PictureInfo info(const QString& name);
    // Every catalogue name, pattern rows included, in catalogue order.
    static QStringList names();

    // The whole strip at the device-pixel ratio dpr (0: the application's ratio). Its
    // deviceIndependentSize() is info(name).size; widgets cut the cells from it themselves.
    // Unknown names give a null pixmap. GUI thread only (use image() elsewhere).
    static QPixmap picture(const QString& name, qreal dpr = 0);
    // One cell of the strip (row, column), with the same device-pixel ratio.
    static QPixmap framePixmap(const QString& name, int row, int column = 0, qreal dpr = 0);
    // An uncached drawing of the strip; safe on any thread.
    static QImage image(const QString& name, qreal dpr = 1);

    // The ratio a strip is drawn at: fractional ratios are drawn at the next whole ratio, so
    // the strip's device size stays an exact multiple of its cell grid.
    static int drawingRatio(qreal dpr);
    static qreal defaultDevicePixelRatio();

    // Problems found while reading the catalogue (malformed rows, bad grids); empty when sound.
    static QStringList catalogueProblems();
    static void clearCache();
    static int cacheSize();
};
