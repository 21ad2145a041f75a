#include "tools/gallery/page_veq.h"

#include "mixwidgets/graphs/cveqgraph.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

namespace {

constexpr QSize kGraphSize(512, 179);

// The graph's background: a dark panel, the plot well behind the graph's
// area and a faint grid on the graph's own axes (20 Hz to 20 kHz, the nine
// level ticks).
QPixmap graphBackground(const QRect& area)
{
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap picture(kGraphSize * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(QColor(0x27, 0x30, 0x3b));
    QPainter p(&picture);
    p.fillRect(area, QColor(0x14, 0x1a, 0x21));
    const int n = area.right() - area.left() - 1;
    for (int f : {50, 100, 200, 500, 1000, 2000, 5000, 10000}) {
        const bool decade = f == 100 || f == 1000 || f == 10000;
        const int x = area.left() + 1 + CVEQGraph::FreqToBin(f, 20.0, 20000.0, n);
        p.setPen(QPen(QColor(0x51, 0x60, 0x6f, decade ? 110 : 55), 1));
        p.drawLine(x, area.top() + 1, x, area.bottom() - 1);
    }
    const int m = area.bottom() - area.top() - 1;
    for (int i = 1; i < 8; ++i) {
        const int y = area.top() + 1 + static_cast<int>(m * 0.125 * i);
        p.setPen(QPen(QColor(0x51, 0x60, 0x6f, 55), 1, Qt::DotLine));
        p.drawLine(area.left() + 1, y, area.right() - 1, y);
    }
    return picture;
}

QToolButton* zoomButton(QWidget* page, const char* name, const QString& picture, int x, int y)
{
    auto* button = new QToolButton(page);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setIcon(QIcon(CPictureKit::framePixmap(picture, 1)));
    button->setIconSize(QSize(21, 11));
    button->setGeometry(x, y, 23, 13);
    return button;
}

} // namespace

QWidget* makeVeqGalleryPage(QWidget* parent)
{
    QWidget* page = galleryDarkPage(parent, QStringLiteral("veqPage"));
    page->setFixedSize(530, 240); // the graph's own width and its margins

    galleryCaption(page, QStringLiteral("Vintage EQ: effect unit 1"), 10, 4, 300);
    auto* graph = new CVEQGraph(page, "VEQGraphBG");
    graph->setGeometry(QRect(QPoint(9, 22), kGraphSize));
    graph->setPixmap(graphBackground(graph->graphArea()));
    graph->setNamedAddress(QStringLiteral("FEkEffect"));

    auto* in = zoomButton(page, "veqZoomIn", QStringLiteral("rx8c_tsh7_VEQZoomInOff.png"), 9 + 512 - 50, 4);
    auto* out = zoomButton(page, "veqZoomOut", QStringLiteral("rx8c_tsh7_VEQZoomOutOff.png"), 9 + 512 - 24, 4);
    QObject::connect(in, SIGNAL(clicked()), graph, SLOT(doZoomIn()));
    QObject::connect(out, SIGNAL(clicked()), graph, SLOT(doZoomOut()));
    galleryCaption(page, QStringLiteral("Drag a handle: frequency and gain go to the console"), 10, 206, 400);
    return page;
}

QList<TGalleryConsoleValue> veqGalleryStates()
{
    constexpr short kEffect = 118;
    constexpr short kEffectType = 10;
    constexpr int kVintageEq = 56;
    constexpr short kUnit = 0;
    // Memory parameters 11 .. 37 in order: band 1 type, frequency, gain, on;
    // bands 2 to 5 Q, frequency, gain, on; band 6 type, frequency, gain, on;
    // input, output, algorithm. Frequencies are steps of 1/40 decade from
    // 15.8 Hz, gains tenths of a dB above -18 dB, Q steps of 1/12 octave
    // from 0.5.
    const int values[27] = {
        2, 32, 220, 1,  // low shelf, 100 Hz, +4 dB
        6, 48, 120, 1,  // Q 0.71, 251 Hz, -6 dB
        24, 72, 210, 1, // Q 2, 1 kHz, +3 dB
        36, 92, 240, 1, // Q 4, 3.16 kHz, +6 dB
        12, 104, 150, 1, // Q 1, 6.3 kHz, -3 dB
        2, 112, 200, 1, // high shelf, 10 kHz, +2 dB
        180, 180, 0,
    };
    QList<TGalleryConsoleValue> states {{kEffect, kEffectType, kUnit, kVintageEq}};
    for (int i = 0; i < 27; ++i)
        states.append({kEffect, static_cast<short>(CVEQGraph::kFirstParameter + i), kUnit, values[i]});
    return states;
}
