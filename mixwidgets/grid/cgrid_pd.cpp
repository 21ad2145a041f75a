/*
 * Defines the shared regular expressions and brushes of the grid's private record, its constructor
 * and destructor, and the parsers for bit-order and rectangle texts. The destructor deletes every
 * bit-order block and the preprocess hook the record holds. Both parsers split on semicolons, skip
 * a malformed part without a report and keep the parts that parse.
 */
#include "mixwidgets/grid/cgrid_pd.h"

#include <QColor>

const QRegularExpression CGrid_PD::s_regexCommaDelim(QStringLiteral("\\s*,\\s*"));
const QRegularExpression CGrid_PD::s_regexSemicolonDelim(QStringLiteral("\\s*;\\s*"));
const QRegularExpression CGrid_PD::s_regexColonDelim(QStringLiteral("\\s*:\\s*"));
// Only unsigned digits match, so a rectangle with a negative number is always skipped.
const QRegularExpression CGrid_PD::s_regexRect(QStringLiteral("\\(\\d+,\\d+,\\d+,\\d+\\)"));
const QRegularExpression CGrid_PD::s_regexNumberPair(QStringLiteral("\\d+,\\d+"));
const QRegularExpression CGrid_PD::s_regexWhitespace(QStringLiteral("\\s*"));
const QBrush CGrid_PD::s_brushDisabled(QColor(200, 200, 200));
const QBrush CGrid_PD::s_brushMasked(QColor(200, 200, 200));

CGrid_PD::CGrid_PD()
    : columns(16)
    , rows(16)
{
}

CGrid_PD::~CGrid_PD()
{
    // Ownership of every block pushed by parseBitOrder ends here.
    for (CBitOrderBlock* block : bitOrderBlocks)
        delete block;
    delete preprocess;
}

namespace NS_Grid {

namespace {

// A part that begins with the pattern (anchored at its first character).
bool startsWith(const QRegularExpression& pattern, const QString& text)
{
    // The match must begin at offset 0 but need not cover the whole text, so "(1,2,3,4)x" still
    // passes.
    return pattern.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption)
        .hasMatch();
}

QString withoutBlanks(QString text)
{
    text.remove(CGrid_PD::s_regexWhitespace);
    return text;
}

} // namespace

int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    int value = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // "12px" gives 1, then 12, then stops at 'p'.
        value = value * 10 + (c.unicode() - '0');
        if (value > 1000000)
            return value; // far out of every range; stop before overflow
    }
    return value;
}

void parseBitOrder(const QString& text, std::vector<CBitOrderBlock*>& blocks)
{
    // Blanks are removed first, so "0, 3 : 5, 4" is read as "0,3:5,4".
    const QStringList parts = withoutBlanks(text).split(CGrid_PD::s_regexSemicolonDelim);
    for (const QString& block : parts) {
        if (block.isEmpty())
            continue;
        const QStringList halves = block.split(CGrid_PD::s_regexColonDelim);
        // Checking the block's start rejects a block whose channel range does not begin with a
        // digit, such as "-1,3:...".
        if (halves.size() != 2 || !startsWith(CGrid_PD::s_regexNumberPair, block))
            continue;
        const QStringList channels = halves[0].split(QLatin1Char(','));
        if (channels.size() != 2)
            continue;
        bool okFirst = false;
        bool okLast = false;
        const int first = channels[0].toInt(&okFirst);
        const int last = channels[1].toInt(&okLast);
        if (!okFirst || !okLast)
            continue;
        auto* order = new CBitOrderBlock;
        order->first = first;
        order->last = last;
        // Every place starts as its own bit. With "0,3:5,4", field 0 goes to bit 5, field 1 to bit
        // 4, and fields 2 to 31 keep bits 2 to 31.
        for (int k = 0; k < CBitOrderBlock::kPlaces; ++k)
            order->order[static_cast<std::size_t>(k)] = k;
        const QStringList numbers = halves[1].split(QLatin1Char(','));
        const int used = std::min<int>(static_cast<int>(numbers.size()), CBitOrderBlock::kPlaces);
        for (int k = 0; k < used; ++k) {
            bool ok = false;
            const int bit = numbers[k].toInt(&ok);
            // A bit outside the word (or no number) keeps the field's own.
            order->order[static_cast<std::size_t>(k)] = (ok && bit >= 0 && bit <= 31) ? bit : k;
        }
        blocks.push_back(order);
    }
}

QList<QRect> parseCellRects(const QString& text)
{
    QList<QRect> rects;
    const QStringList parts = text.split(CGrid_PD::s_regexSemicolonDelim);
    for (const QString& raw : parts) {
        QString part = withoutBlanks(raw);
        if (!startsWith(CGrid_PD::s_regexRect, part))
            continue;
        // "(2,3,4,1)" becomes "2,3,4,1" before it is split.
        part.remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        const QStringList numbers = part.split(QLatin1Char(','));
        if (numbers.size() != 4)
            continue;
        int v[4] = {};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i)
            v[i] = numbers[i].toInt(&ok);
        // A rectangle of zero width or height covers no cell and is dropped.
        if (!ok || v[2] <= 0 || v[3] <= 0)
            continue;
        rects.append(QRect(v[0], v[1], v[2], v[3]));
    }
    return rects;
}

} // namespace NS_Grid
