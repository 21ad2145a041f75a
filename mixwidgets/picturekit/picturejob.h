// What a drawing routine gets: the catalogue row, its theme and the cell grid.
#pragma once

#include "mixwidgets/picturekit/picturecatalogue.h"

#include <QPainter>
#include <QRect>
#include <QSize>

#include <functional>

namespace picturekit {

class PictureJob
{
public:
    PictureJob(const CatalogueEntry& entry, int value) : m_entry(entry), m_value(value) {}

    const CatalogueEntry& entry() const { return m_entry; }
    // The number a pattern name carried (rx8c_107.png -> 107); -1 for plain names.
    int value() const { return m_value; }
    int rows() const { return m_entry.rows; }
    int columns() const { return m_entry.columns; }
    QSize cell() const { return {m_entry.width / m_entry.columns, m_entry.height / m_entry.rows}; }
    QRect cellRect(int row, int column = 0) const
    {
        const QSize c = cell();
        return {column * c.width(), row * c.height(), c.width(), c.height()};
    }

    QString param(const QString& key, const QString& fallback = {}) const
    {
        return m_entry.style.value(key, fallback);
    }
    int intParam(const QString& key, int fallback = 0) const;
    bool flag(const QString& key) const { return intParam(key, 0) != 0; }
    QList<int> intList(const QString& key) const;
    QStringList list(const QString& key) const;
    QColor colour(const QString& key, const QColor& fallback) const;    // a #rrggbb style value
    QColor theme(const QString& key) const;                               // a theme colour

    // The texts printed in the given row (row-less items and those of that row).
    QList<TextItem> texts(int row) const;
    // The first unplaced text of the row, or an empty string.
    QString caption(int row) const;

    // Runs f for every cell with the painter translated to the cell's corner and clipped to it.
    void forEachCell(QPainter& p, const std::function<void(int row, int column)>& f) const;

private:
    const CatalogueEntry& m_entry;
    int m_value;
};

using DrawRoutine = void (*)(QPainter&, const PictureJob&);

// The routine of a family, or null for an unknown family.
DrawRoutine routineFor(const QString& family);
QStringList knownFamilies();

// The routines, one per family (defined in the draw*.cpp files).
void drawKnob(QPainter&, const PictureJob&);
void drawSwitch(QPainter&, const PictureJob&);
void drawLamp(QPainter&, const PictureJob&);
void drawIndicators(QPainter&, const PictureJob&);
void drawMeter(QPainter&, const PictureJob&);
void drawFaderCap(QPainter&, const PictureJob&);
void drawGroove(QPainter&, const PictureJob&);
void drawPanel(QPainter&, const PictureJob&);
void drawComposite(QPainter&, const PictureJob&);
void drawRowHeader(QPainter&, const PictureJob&);
void drawColumnHeader(QPainter&, const PictureJob&);
void drawCaption(QPainter&, const PictureJob&);
void drawScale(QPainter&, const PictureJob&);
void drawDivider(QPainter&, const PictureJob&);
void drawCanvas(QPainter&, const PictureJob&);
void drawHandle(QPainter&, const PictureJob&);
void drawBall(QPainter&, const PictureJob&);
void drawListCell(QPainter&, const PictureJob&);
void drawNote(QPainter&, const PictureJob&);
void drawWarning(QPainter&, const PictureJob&);
void drawAbout(QPainter&, const PictureJob&);
void drawMeterPanel(QPainter&, const PictureJob&);

} // namespace picturekit
