/*
 * Turns each set bit of a request set into one line. rowsOf() scans the library-kind table up to
 * its end marker for the rows of the key's kind, and entry() picks the wording from the index.
 * Slot-card data splits the index into a 512-wide slot and a number within it; other kinds treat
 * indexes from 512 on as current data and look for the row whose current-data range holds the
 * index. A kind without rows gets a line with its raw numbers.
 */
#include "mixcore/link/recallentrynames.h"

#include "mixcore/library/libkinds.h"

#include <QList>
#include <QString>

namespace {

constexpr int kCurrentDataFrom = 512;
constexpr int kSlotSpan = 512;

// The rows of the library-kind table of one kind.
QList<const TCAT_ID_Plus_LibKind*> rowsOf(int kind)
{
    QList<const TCAT_ID_Plus_LibKind*> rows;
    for (const TCAT_ID_Plus_LibKind* row = libMappings(); row->recordKind != LibKindTable::kEndRecordKind; ++row)
        if (row->kindNumber == kind)
            rows.append(row);
    return rows;
}

// The current data of a row: numbered when the row has several, with the
// part when the library's current data comes in several parts.
QString current(const TCAT_ID_Plus_LibKind* row, int index)
{
    const QString name = QString::fromLatin1(row->displayName);
    // One-based within the row's current data: index 513 with currentDataIndex 512 gives 2.
    const int number = index - row->currentDataIndex + 1;
    // A column above zero is shown one-based: column 1 reads "part 2".
    if (row->column > 0)
        return QStringLiteral("%1 (current, part %2, %3)").arg(name).arg(row->column + 1).arg(number);
    if (row->currentDataCount > 1)
        return QStringLiteral("%1 (current %2)").arg(name).arg(number);
    return QStringLiteral("%1 (current)").arg(name);
}

QString entry(int kind, const QList<const TCAT_ID_Plus_LibKind*>& rows, int index)
{
    if (rows.isEmpty())
        return QStringLiteral("Kind %1 entry %2").arg(kind).arg(index);
    if (kind == LibKindTable::kPluginKindNumber) {
        // One row per slot; the slot's current data follows its entries.
        const int slotStart = index / kSlotSpan * kSlotSpan;
        const int number = index % kSlotSpan;
        for (const TCAT_ID_Plus_LibKind* row : rows) {
            if (int(row->indexBase) != slotStart)
                continue;
            // current() then counts from the slot's first current data: with currentDataIndex 20,
            // number 21 reads "current 2".
            if (number >= row->currentDataIndex)
                return current(row, number);
            return QStringLiteral("%1 %2").arg(QString::fromLatin1(row->displayName)).arg(number);
        }
        // No row for the slot: the first row's name with the raw index.
        return QStringLiteral("%1 %2").arg(QString::fromLatin1(rows.first()->displayName)).arg(index);
    }
    if (index >= kCurrentDataFrom) {
        for (const TCAT_ID_Plus_LibKind* row : rows)
            if (index >= row->currentDataIndex && index < row->currentDataIndex + row->currentDataCount)
                return current(row, index);
        // An index beyond every row's range is still named as current data, with its raw number.
        return QStringLiteral("%1 (current %2)").arg(QString::fromLatin1(rows.first()->displayName)).arg(index);
    }
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(rows.first()->displayName)).arg(index);
}

} // namespace

QStringList RecallEntryNames::describe(const QMap<int, QBitArray>& selection)
{
    QStringList lines;
    // QMap yields the kinds in ascending order and the bits run upward, which gives the lines
    // their order.
    for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
        const QList<const TCAT_ID_Plus_LibKind*> rows = rowsOf(it.key());
        const QBitArray& bits = it.value();
        for (qsizetype i = 0; i < bits.size(); ++i)
            if (bits.testBit(i))
                lines.append(entry(it.key(), rows, int(i)));
    }
    return lines;
}
