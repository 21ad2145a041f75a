#pragma once
// CGEQCurve: the response of one 31-band graphic EQ unit as a bar graph, one
// vertical bar per pixel column from the 0 dB line, its length the summed
// response of the bands at that column's frequency. Display only.
//
// The named address names the first band gain (kGEQGain1, parameter 4 of
// element 115 kGEQ); its channel is the GEQ unit. The graph follows the limit
// type (the parameter before the first gain) and the 31 gains. The response
// is summed on a fixed grid of 271 points, 9 points per band (1/27 octave per
// point), from the generated bell table (geqbelltables.h), in 1/512 dB. The
// bars take the palette's foreground colour and are blended 0.6 / 0.4 into
// the palette's background picture, which must have the widget's size.

#include "mixwidgets/graphs/cboundgraph.h"

#include <QImage>
#include <QPixmap>

#include <array>

class CGEQCurve : public CBoundGraph {
    Q_OBJECT

public:
    static constexpr int kGEQ = 115;
    static constexpr int kGEQLimitType = 3; // 0 .. 2 boost and cut, above 2 cut only
    static constexpr int kGEQGain1 = 4;     // 4 .. 34 kGEQGain1 .. kGEQGain31, 0.1 dB
    static constexpr int kBands = 31;
    static constexpr int kPoints = 271;
    // Limits of the running sum: +-20 dB, or 0 .. -40 dB when cut only.
    static constexpr short kBoostCutLimit = 10240;
    static constexpr short kCutOnlyLimit = -20480;

    explicit CGEQCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CGEQCurve() override;

    // The size of the palette's background picture, or 40 x 30.
    QSize sizeHint() const override;
    // Follows the limit type and the 31 gains.
    void connectMemAPI() override;

    // The width set of a gain in 0.1 dB (7 the widest, for the smallest
    // gains; 0 the narrowest).
    static int geqCurveSet(int gain);
    // The gain step of a gain in 0.1 dB: whole dB minus one, 0 below 2.0 dB,
    // at most 23.
    static int geqCurveStep(int gain);
    // The centre point of band i (0 .. 30): 0, then 9i - 1.
    static int bandCentre(int band);

    // Adds the bell of every band with a gain to the response, clamping each
    // point to upper .. lower after every addition.
    void lcd_GEQGrfGainDataAdd(short upper, short lower);
    // Draws the background and the bars of the response for the limit type.
    void lcd_GEQGraphDraw(unsigned short limitType, QPainter& painter);

    // The response of the last paint (points 0 .. 270), 1/512 dB.
    const std::array<qint16, 272>& response() const { return m_response; }
    // Clears the response.
    void clearResponse() { m_response.fill(0); }

public slots:
    // 1 writes the default of every gain; 2 pastes 31 records; 3 copies them;
    // every operation but copy repaints.
    void process(const quint8* data, int operation, quint32 extra) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The memory parameter of band i.
    int gainParameter(int band) const { return parameter + band; }
    // The gain of band i, 0 without a memory API.
    int gain(int band) const;
    void write(int parameter, int value);

    std::array<qint16, 272> m_response {};
    QPixmap m_cache;
    // The drawing's pictures, kept between paints: the bars, the background
    // at their pixels (of the cache with key m_backgroundKey) and the blend.
    QImage m_bars;
    QImage m_background;
    qint64 m_backgroundKey = 0;
    QImage m_blended;
};
