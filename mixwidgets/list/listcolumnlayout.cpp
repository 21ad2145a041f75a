/*
 * Reads the library list's column layout texts. entries splits a text at ';' or ':', while
 * integerPart and flagDigit read the number at the start of an entry. columnWidth,
 * realColumnOffsets and titleLine build on these to give the pixel widths, the offsets of the real
 * columns and the header title lines.
 */
#include "mixwidgets/list/listcolumnlayout.h"

#include <QByteArray>

#include <cstdlib>

namespace NSListLayout {

QStringList entries(const QString& text, QChar separator)
{
    // Splitting an empty text would give one empty entry, so an empty text is given no columns at
    // all.
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

int integerPart(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    // strtol stops at the first character that is not a digit, so "35.3" gives 35 and "abc" gives
    // 0.
    const long value = std::strtol(bytes.constData(), nullptr, 10);
    // Widths are small; clamp what a careless text could hold.
    if (value > 1000000)
        return 1000000;
    if (value < -1000000)
        return -1000000;
    return static_cast<int>(value);
}

int flagDigit(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    const double x = std::atof(bytes.constData());
    // NaN fails both comparisons, so NaN and very large values give 0, and the int conversions
    // below stay defined.
    if (!(x > -1e9 && x < 1e9))
        return 0;
    const double tenfold = x * 10.0;
    // For 12.5: int(125.0) - 12 * 10 = 5.
    return static_cast<int>(tenfold) - static_cast<int>(x) * 10;
}

int subColumnWidth(const QString& subEntry, bool expanded)
{
    const int mark = subEntry.indexOf(QLatin1Char('?'));
    if (mark < 0)
        return integerPart(subEntry);
    // For "40?80", expanded gives 80 and collapsed gives 40.
    return integerPart(expanded ? subEntry.mid(mark + 1) : subEntry.left(mark));
}

int columnWidth(const QString& columnEntry, const std::function<bool(int)>& expanded)
{
    const QStringList subs = entries(columnEntry, QLatin1Char(':'));
    int width = 0;
    for (int s = 0; s < subs.size(); ++s)
        width += subColumnWidth(subs[s], expanded && expanded(s));
    return width;
}

QList<int> realColumnOffsets(const QString& sizes)
{
    QList<int> offsets;
    int running = 0;
    for (const QString& column : entries(sizes, QLatin1Char(';'))) {
        offsets << running;
        const int subs = static_cast<int>(entries(column, QLatin1Char(':')).size());
        // For "10;20:30:40;5" the offsets are 0, 0, 2. An empty column counts as one sub-column.
        running += (subs > 0 ? subs : 1) - 1;
    }
    return offsets;
}

QString titleLine(const QString& columnTitles, int sub, bool lower, bool expanded)
{
    const QStringList subs = entries(columnTitles, QLatin1Char(':'));
    if (sub < 0 || sub >= subs.size())
        return QString();
    const QStringList lines = subs[sub].split(QLatin1Char(','));
    QString chosen;
    // A single part is the lower line only, so the upper line is empty.
    if (lines.size() == 1)
        chosen = lower ? lines[0] : QString();
    else
        chosen = lower ? lines[1] : lines[0];
    if (chosen.contains(QLatin1Char('?')))
        return chosen.section(QLatin1Char('?'), expanded ? 1 : 0, expanded ? 1 : 0);
    return chosen;
}

} // namespace NSListLayout
