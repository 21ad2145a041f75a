#pragma once
// The column layout texts of the library list: "35.3;115.6" for the sizes
// and "No.;TITLE" for the titles. ";" separates the columns, ":" the
// sub-columns of one column. A size entry N or N?M gives the collapsed width
// N and the expanded width M; the first decimal digit of a size holds flags.
// A title entry is "lower" or "upper,lower", each part optionally
// "collapsed?expanded".

#include <QString>
#include <QStringList>

#include <functional>

namespace NSListLayout {

// Flag bits of the first decimal digit of a size entry.
constexpr int kCentred = 1; // the sub-column's title and cells are centred
constexpr int kDivider = 2; // the header draws a divider right of the column

// The entries of a ";" or ":" separated text; an empty text has none.
QStringList entries(const QString& text, QChar separator);

// The integer part of a number as the C library's atoi reads it: leading
// white space and a sign, then digits up to the first other character.
int integerPart(const QString& text);

// The first decimal digit of the number at the start of the text (read as
// atof reads it), computed in double precision as
// int(x * 10) - int(x) * 10, each product truncated toward zero.
int flagDigit(const QString& text);

// The pixel width of one sub-column entry "N" or "N?M".
int subColumnWidth(const QString& subEntry, bool expanded);

// The width of a column from its size entry: the sum over its sub-columns of
// the collapsed width, or the expanded one where expanded(sub) is true.
int columnWidth(const QString& columnEntry, const std::function<bool(int)>& expanded);

// The real-column offsets of a sizes text: offset[c] = sum over the columns
// before c of (sub-columns - 1).
QList<int> realColumnOffsets(const QString& sizes);

// One title line of sub-column sub of a column's title entry: lower true for
// the lower line. A "?" alternative chooses the expanded part when expanded.
QString titleLine(const QString& columnTitles, int sub, bool lower, bool expanded);

} // namespace NSListLayout
