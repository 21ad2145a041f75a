// picturesheet: renders contact sheets of the picture kit, one PNG per family, so that a
// reviewer can look at every picture at once.
//
//   picturesheet [--dpr N] [--out DIR] [--family NAME] [--match REGEX] [--width PX]
//
// Each picture shows its cells side by side (a sample of the frames for long knob strips),
// scaled down when it is wider than a column, with its name, size and grid underneath.
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>

#include <cstdio>

namespace {

// One picture on a sheet. main fills name, info and cells, and renderSheet sets shown and scale.
struct Item
{
    QString name;
    PictureInfo info;
    QList<QPair<int, int>> cells;   // (row, column) shown
    QSizeF shown;                   // laid-out size of the cells (logical)
    qreal scale = 1;
};

// When a picture has at most 12 cells, every cell is listed row by row. Longer strips sample
// column 0 only. For example, with 64 rows, k * 63 / 10 gives rows 0, 6, 12, 18, 25, 31, 37, 44,
// 50, 56 and 63. The qint64 keeps the product from overflowing.
QList<QPair<int, int>> sampleCells(const PictureInfo& i)
{
    QList<QPair<int, int>> cells;
    const int total = i.rows * i.columns;
    if (total <= 12) {
        for (int r = 0; r < i.rows; ++r)
            for (int c = 0; c < i.columns; ++c)
                cells.append({r, c});
        return cells;
    }
    // Long strips: eleven evenly spaced rows plus the last.
    const int n = 11;
    for (int k = 0; k < n; ++k)
        cells.append({int(qint64(k) * (i.rows - 1) / (n - 1)), 0});
    if (cells.back().first != i.rows - 1)
        cells.append({i.rows - 1, 0});
    return cells;
}

QFont sheetFont(int px, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

QImage renderSheet(const QString& title, QList<Item> items, qreal dpr, int pageWidth)
{
    // A picture may take at most half the page less two gaps; at the default width of 1600 that is
    // 772 px.
    const int gap = 14, labelH = 24, cellGap = 3, maxW = pageWidth / 2 - 2 * gap;
    // Lay out.
    for (Item& it : items) {
        const QSize cell = it.info.cellSize();
        const qreal w = it.cells.size() * cell.width() + (it.cells.size() - 1) * cellGap;
        // For example, 12 cells 80 px wide with 3 px gaps make 993 px, so the scale is 772 / 993,
        // about 0.78. A cell still taller than 600 px after that is scaled down to 600 px.
        it.scale = w > maxW ? maxW / w : 1.0;
        if (cell.height() * it.scale > 600)
            it.scale = 600.0 / cell.height();
        it.shown = QSizeF(w * it.scale, cell.height() * it.scale);
    }
    QList<QRectF> boxes;
    qreal x = gap, y = 40, rowH = 0;
    QFontMetrics fm(sheetFont(10));
    // Boxes flow left to right and wrap when they would pass the right margin. The first box of a
    // row (x == gap) never wraps, so an oversized box still gets a row of its own. Each box is at
    // least as wide as its name label.
    for (const Item& it : items) {
        const qreal w = qMax<qreal>(it.shown.width(), fm.horizontalAdvance(it.name) + 4);
        if (x + w > pageWidth - gap && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        boxes.append(QRectF(x, y, w, it.shown.height() + labelH));
        x += w + gap;
        rowH = qMax(rowH, it.shown.height() + labelH);
    }
    // The page ends one gap below the tallest box of the last row.
    const int height = int(y + rowH + gap);
    // The image is sized in device pixels, and setting the ratio lets all painting below use
    // logical coordinates.
    QImage sheet(int(pageWidth * dpr), int(height * dpr), QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(dpr);
    QPainter p(&sheet);
    // A dark checkerboard shows transparent parts.
    for (int cy = 0; cy < height; cy += 8)
        for (int cx = 0; cx < pageWidth; cx += 8)
            p.fillRect(cx, cy, 8, 8, ((cx + cy) / 8) % 2 ? QColor(24, 24, 26) : QColor(32, 32, 35));
    p.setPen(QColor(235, 235, 240));
    p.setFont(sheetFont(16, true));
    p.drawText(QPointF(gap, 26), title);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int k = 0; k < items.size(); ++k) {
        const Item& it = items[k];
        const QRectF box = boxes[k];
        const QSize cell = it.info.cellSize();
        qreal cx = box.left();
        for (const auto& rc : it.cells) {
            // The frame is rendered at the sheet's ratio, and its whole source is scaled into the
            // logical target rectangle.
            const QPixmap frame = CPictureKit::framePixmap(it.name, rc.first, rc.second, dpr);
            const QRectF target(cx, box.top(), cell.width() * it.scale, cell.height() * it.scale);
            p.drawPixmap(target, frame, QRectF(QPointF(0, 0), QSizeF(frame.size())));
            cx += (cell.width() + cellGap) * it.scale;
        }
        p.setPen(QColor(220, 220, 226));
        p.setFont(sheetFont(10));
        p.drawText(QPointF(box.left(), box.top() + it.shown.height() + 11), it.name);
        p.setPen(QColor(150, 150, 160));
        p.setFont(sheetFont(9));
        // A line such as "160 x 40, 1 x 4, shown at 77%": pixel size, rows x columns, then
        // optional notes.
        QString meta = QStringLiteral("%1 x %2, %3 x %4%5%6")
                           .arg(it.info.size.width())
                           .arg(it.info.size.height())
                           .arg(it.info.rows)
                           .arg(it.info.columns)
                           .arg(it.info.sizeInferred ? QStringLiteral(", size inferred") : QString())
                           .arg(it.scale < 1 ? QStringLiteral(", shown at %1%").arg(int(it.scale * 100)) : QString());
        p.drawText(QPointF(box.left(), box.top() + it.shown.height() + 22), meta);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is the default so the tool runs without a display; an explicitly set platform is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Contact sheets of the picture kit"));
    parser.addHelpOption();
    parser.addOption({QStringLiteral("dpr"), QStringLiteral("Device-pixel ratio to draw at."), QStringLiteral("ratio"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("out"), QStringLiteral("Output folder."), QStringLiteral("dir"), QStringLiteral(".")});
    parser.addOption({QStringLiteral("family"), QStringLiteral("Only this family."), QStringLiteral("name")});
    parser.addOption({QStringLiteral("match"), QStringLiteral("Only names matching this expression."), QStringLiteral("regex")});
    parser.addOption({QStringLiteral("width"), QStringLiteral("Page width in logical pixels."), QStringLiteral("px"), QStringLiteral("1600")});
    parser.process(app);

    const qreal dpr = parser.value(QStringLiteral("dpr")).toDouble();
    const QString outDir = parser.value(QStringLiteral("out"));
    const QRegularExpression match(parser.value(QStringLiteral("match")));
    // Pages narrower than 400 logical pixels are raised to 400.
    const int pageWidth = qMax(400, parser.value(QStringLiteral("width")).toInt());
    QDir().mkpath(outDir);

    // Catalogue problems are only reported and do not stop the run.
    for (const QString& p : CPictureKit::catalogueProblems())
        std::fprintf(stderr, "catalogue: %s\n", qPrintable(p));

    QMap<QString, QList<Item>> byFamily;
    QElapsedTimer timer;
    timer.start();
    // A pattern name containing % is expanded with 0 to show one member; the name is taken by
    // value so it can be rewritten.
    for (QString name : CPictureKit::names()) {
        if (name.contains(QLatin1Char('%')))   // a member of a pattern family
            name = QString::asprintf(name.toLatin1().constData(), 0);
        const PictureInfo info = CPictureKit::info(name);
        if (parser.isSet(QStringLiteral("family")) && info.family != parser.value(QStringLiteral("family")))
            continue;
        if (parser.isSet(QStringLiteral("match")) && !match.match(name).hasMatch())
            continue;
        // scale and shown are left for renderSheet to work out.
        Item it{name, info, sampleCells(info), {}, 1};
        byFamily[info.family].append(it);
    }
    // The effect-value note pictures: one of each image set.
    if (byFamily.contains(QStringLiteral("note"))) {
        QList<Item>& notes = byFamily[QStringLiteral("note")];
        notes.clear();
        for (int v : {0, 1, 2, 3, 5, 6, 9, 10, 11, 12, 13, 14, 100, 103, 107, 112, 201}) {
            const QString n = QString::asprintf("rx8c_%03d.png", v);
            notes.append({n, CPictureKit::info(n), {{0, 0}}, {}, 1});
        }
    }
    int written = 0;
    // A QMap iterates in key order, so sheets are written in family name order, for example
    // sheet_<family>@2x.png at ratio 2.
    for (auto it = byFamily.begin(); it != byFamily.end(); ++it) {
        const QString title = QStringLiteral("%1 (%2 pictures) at %3x").arg(it.key()).arg(it->size()).arg(dpr);
        const QImage sheet = renderSheet(title, *it, dpr, pageWidth);
        const QString file = QDir(outDir).filePath(QStringLiteral("sheet_%1@%2x.png").arg(it.key()).arg(dpr));
        // The first failed save ends the run with status 1; sheets already saved stay on disk.
        if (!sheet.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
        std::printf("%s\n", qPrintable(file));
        ++written;
    }
    // The summary reports sheets written, the picture kit's cache size and the elapsed time since
    // the catalogue walk began.
    std::printf("%d sheets, %d pictures cached, %lld ms\n", written, CPictureKit::cacheSize(),
                static_cast<long long>(timer.elapsed()));
    return 0;
}
