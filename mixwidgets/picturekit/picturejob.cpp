/*
 * PictureJob gives a draw routine typed access to one catalogue entry: numbers, lists and colours
 * from its style map, theme colours backed by built-in defaults, the texts of a row, and a loop
 * that paints cell by cell. routineFor maps an entry's family name to the draw function registered
 * in a static table and returns null for an unknown family.
 */
#include "mixwidgets/picturekit/picturejob.h"

#include <QMap>

namespace picturekit {

int PictureJob::intParam(const QString& key, int fallback) const
{
    bool ok = false;
    // A missing key gives an empty string, which fails toInt, so both missing and non-numeric
    // values return fallback, while "0" is returned as 0.
    const int v = m_entry.style.value(key).toInt(&ok);
    return ok ? v : fallback;
}

QList<int> PictureJob::intList(const QString& key) const
{
    QList<int> values;
    // Unparsable pieces are dropped without notice: "1,x,3" gives [1, 3].
    for (const QString& s : list(key)) {
        bool ok = false;
        const int v = s.toInt(&ok);
        if (ok)
            values.append(v);
    }
    return values;
}

QStringList PictureJob::list(const QString& key) const
{
    return m_entry.style.value(key).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QColor PictureJob::colour(const QString& key, const QColor& fallback) const
{
    const QColor c = QColor::fromString(m_entry.style.value(key));
    return c.isValid() ? c : fallback;
}

QColor PictureJob::theme(const QString& key) const
{
    static const QMap<QString, QColor> defaults{
        {QStringLiteral("window"), QColor(67, 68, 78)},   {QStringLiteral("panel"), QColor(56, 57, 68)},
        {QStringLiteral("edge"), QColor(23, 24, 30)},     {QStringLiteral("light"), QColor(98, 100, 111)},
        {QStringLiteral("well"), QColor(30, 20, 50)},     {QStringLiteral("text"), QColor(165, 207, 211)},
        {QStringLiteral("label"), QColor(198, 202, 212)}, {QStringLiteral("title"), QColor(238, 240, 244)},
        {QStringLiteral("key"), QColor(71, 73, 84)},      {QStringLiteral("keytext"), QColor(200, 204, 212)},
        {QStringLiteral("knob"), QColor(59, 61, 70)},
    };
    // Lookup order is the entry's theme, then the built-in default for the key, then gray for keys
    // with no default.
    const QColor fallback = defaults.value(key, QColor(Qt::gray));
    return m_entry.theme ? m_entry.theme->colour(key, fallback) : fallback;
}

QList<TextItem> PictureJob::texts(int row) const
{
    QList<TextItem> items;
    // Items with row -1 apply to every row and are returned for any row, along with the row's own
    // items, in catalogue order.
    for (const TextItem& t : m_entry.texts)
        if (t.row < 0 || t.row == row)
            items.append(t);
    return items;
}

QString PictureJob::caption(int row) const
{
    // The caption is the first unplaced item for the row; placed items are drawn by
    // drawPlacedTexts.
    for (const TextItem& t : m_entry.texts)
        if ((t.row < 0 || t.row == row) && !t.placed)
            return t.text;
    return {};
}

void PictureJob::forEachCell(QPainter& p, const std::function<void(int, int)>& f) const
{
    for (int r = 0; r < rows(); ++r) {
        for (int c = 0; c < columns(); ++c) {
            const QRect rect = cellRect(r, c);
            // Each cell gets its own save/restore, clip and translation, so f draws in cell-local
            // coordinates and can neither paint outside its cell nor leave painter state for the
            // next one.
            p.save();
            p.setClipRect(rect);
            p.translate(rect.topLeft());
            f(r, c);
            p.restore();
        }
    }
}

namespace {
const QMap<QString, DrawRoutine>& routines()
{
    static const QMap<QString, DrawRoutine> table{
        {QStringLiteral("knob"), drawKnob},
        {QStringLiteral("switch"), drawSwitch},
        {QStringLiteral("lamp"), drawLamp},
        {QStringLiteral("indicators"), drawIndicators},
        {QStringLiteral("meter"), drawMeter},
        {QStringLiteral("fadercap"), drawFaderCap},
        {QStringLiteral("groove"), drawGroove},
        {QStringLiteral("panel"), drawPanel},
        {QStringLiteral("composite"), drawComposite},
        {QStringLiteral("rowheader"), drawRowHeader},
        {QStringLiteral("colheader"), drawColumnHeader},
        {QStringLiteral("caption"), drawCaption},
        {QStringLiteral("scale"), drawScale},
        {QStringLiteral("divider"), drawDivider},
        {QStringLiteral("canvas"), drawCanvas},
        {QStringLiteral("handle"), drawHandle},
        {QStringLiteral("ball"), drawBall},
        {QStringLiteral("listcell"), drawListCell},
        {QStringLiteral("note"), drawNote},
        {QStringLiteral("warning"), drawWarning},
        {QStringLiteral("about"), drawAbout},
        {QStringLiteral("meterpanel"), drawMeterPanel},
    };
    return table;
}
} // namespace

DrawRoutine routineFor(const QString& family)
{
    // An unknown family gives a null routine, so the result has to be checked before it is called.
    return routines().value(family, nullptr);
}

QStringList knownFamilies()
{
    // QMap keeps its keys sorted, so the families come back in alphabetical order.
    return routines().keys();
}

} // namespace picturekit
