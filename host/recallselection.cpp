/*
 * Turns a selection into display lines and checks a name list against it; both count one entry per
 * set bit, across the kinds in ascending key order.
 */
#include "host/recallselection.h"

#include <QString>

QStringList describeSelection(const RecallSelection& selection)
{
    QStringList lines;
    for (auto it = selection.cbegin(); it != selection.cend(); ++it) {
        const QBitArray& bits = it.value();
        for (qsizetype i = 0; i < bits.size(); ++i)
            if (bits.testBit(i))
                lines.append(QStringLiteral("Kind %1 entry %2").arg(it.key()).arg(i));
    }
    return lines;
}

bool namesFit(const RecallSelection& selection, const QStringList& names)
{
    qsizetype entries = 0;
    for (const QBitArray& bits : selection)
        entries += bits.count(true);
    // Only the count is compared, not the names themselves.
    return entries == names.size();
}
