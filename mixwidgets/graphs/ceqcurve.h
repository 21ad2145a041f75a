#pragma once
// CEqCurve: the frequency response of one channel's parametric EQ (four bands
// on input and matrix channels, eight on mix and stereo channels, with an
// input channel's high-pass filter), drawn from the band parameters in the
// console memory, with draggable band handles that write frequency and gain.
//
// The named address gives the element (48 kInputEQ, 67 kMixEQ, 86 kMatrixEQ,
// 100 kStereoEQ; any other element is taken as an eight-band EQ) and the
// channel. Units inside the graph: gains in 0.01 dB, frequency indexes in
// 1/24-octave steps (twice the console's semitone parameter), response in
// 1/512 dB, one value per pixel column.

#include "mixwidgets/graphs/cboundgraph.h"
#include "mixwidgets/graphs/eqgain.h"

#include <QBitmap>
#include <QPixmap>
#include <QPolygon>

#include <memory>

class CEqCurve : public CBoundGraph {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(QPixmap handleImage READ handleImage WRITE setHandleImage)
    Q_PROPERTY(int nHandleImages READ nHandleImages WRITE setnHandleImages)
    Q_PROPERTY(double blendFactor READ blendFactor WRITE setBlendFactor)
    Q_PROPERTY(int minGain READ minGain WRITE setMinGain)
    Q_PROPERTY(int maxGain READ maxGain WRITE setMaxGain)
    Q_PROPERTY(int minFrequency READ minFrequency WRITE setMinFrequency)
    Q_PROPERTY(int maxFrequency READ maxFrequency WRITE setMaxFrequency)

public:
    // Elements and parameters the graph reads and writes.
    static constexpr int kInputHPF = 47;     // parameters 0 kEQHPFOn, 1 kEQHPFFreq
    static constexpr int kInputEQ = 48;
    static constexpr int kMixEQ = 67;
    static constexpr int kMatrixEQ = 86;
    static constexpr int kStereoEQ = 100;
    static constexpr int kBackupKeySelect = 287; // parameter 47 kKeySelectEQUpper, channel 0
    static constexpr int kKeySelectEQUpper = 47;
    enum EEqParameter {
        kEQFlat = 0, kEQType = 1, kEQOn = 2, kEQ1Type = 3, kEQ4Type = 4, kEQ1HPFOn = 5, kEQ4LPFOn = 6,
        kEQ5Type = 23, kEQ8Type = 24, kEQ5HPFOn = 25, kEQ8LPFOn = 26,
    };
    // Band n = 1 .. 4: bypass 4n+3, Q 4n+4, frequency 4n+5, gain 4n+6; band
    // n = 5 .. 8 four further on.
    static int bandParameter(int band, int offset) { return 4 * band + (band > 4 ? 7 : 3) + offset; }

    // The parameters of one group of four bands as read from memory.
    struct T_EQ_4BAND_DATASET {
        quint8 typeCode = 1; // 7 for a type-II EQ (kEQType set), else 1
        qint32 band1Type = 0;
        qint32 band4Type = 0;
        qint32 band1HpfOn = 0;
        qint32 band4LpfOn = 0;
        qint32 gain[4] = {};      // gain parameter x 10
        qint32 frequency[4] = {}; // frequency parameter x 2
        qint32 qRow[4] = {};      // 80 - 2 x Q parameter
        qint32 bypass[4] = {};
    };

    explicit CEqCurve(QWidget* parent = nullptr, const char* name = nullptr);
    ~CEqCurve() override;

    // The size of pixmap, or 40 x 30.
    QSize sizeHint() const override;

    // Axis maps (single precision, truncating), on the point count of the
    // last paint.
    int XPosToFreqMem(int x) const;
    int YPosToGainMem(int y) const;
    int FreqMemToXPos(int f) const;
    int GainMemToYPos(int g) const;
    void updateGainRange();

    // The data set of the bound EQ: the readers answer 0, the band builder
    // the number of records it wrote (4 or 5).
    int disp_GetParamINEQ(T_EQ_DATASET* set, unsigned channel);
    int disp_GetParamOUTEQ(T_EQ_DATASET* set, unsigned element, unsigned channel);
    int disp_SetParam4Band(T_EQ_DATASET* set, const T_EQ_4BAND_DATASET* snapshot, unsigned char start);

    void drawGraph(QPainter& painter);
    // Fills the response area device column by device column and gives back
    // the outline's points (device pixels of the painter).
    void pointCalculation(QPainter& painter, QPolygon& upper, QPolygon& lower);
    void drawHandles(QPainter& painter, int band, int x, int y);
    // Transparent where the picture's pixel equals the colour (32-bit ARGB),
    // opaque elsewhere; createMask takes the colour of the pixel at (x, y),
    // or opaque black outside the picture.
    static QBitmap createMaskColor(const QPixmap& picture, unsigned colour);
    static QBitmap createMask(const QPixmap& picture, int x, int y);
    // One hit-test step of a press: band k at the given distance.
    void setSelectBand(int& best, int distance, int band);

    void connectMemAPI() override;

    QPixmap pixmap() const;
    QPixmap handleImage() const;
    int nHandleImages() const;
    double blendFactor() const;
    int minGain() const;
    int maxGain() const;
    int minFrequency() const;
    int maxFrequency() const;
    // The height of the gain axis in response units.
    int gainSpan() const;
    // The point count of the last paint (0 before it).
    int points() const;
    // The visible index of the band being dragged, -1 for none.
    int selectedBand() const;
    bool dragging() const;
    // The data set and response of the last paint.
    const T_EQ_DATASET& dataSet() const;
    const std::int32_t* response() const;

public slots:
    // 0 refresh and 4: repaint; 1 reset the band parameters to their
    // defaults; 2 paste; 3 copy.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setPixmap(const QPixmap& picture);
    void setHandleImage(const QPixmap& strip);
    void setnHandleImages(int count);
    void setBlendFactor(double factor);
    void setMinGain(int gain);
    void setMaxGain(int gain);
    void setMinFrequency(int index);
    void setMaxFrequency(int index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct TPrivate;

    // The last band parameter of the element (22 or 42).
    int lastParameter() const;
    bool eightBands() const;
    void write(int element, int parameter, int channel, int value);
    void readDataSet();
    void blendResponse(QPainter& painter, QPolygon& upper, QPolygon& lower);
    // The outline's points in device pixels at the ratio: on every device
    // column from column 1 to column n.
    void responseOutline(qreal ratio, QPolygon& upper, QPolygon& lower) const;
    void drawAllHandles(QPainter& painter);
    // Frequency (parameter) and gain (parameter) of a visible band from
    // memory; false when it has none.
    bool handleParameters(int band, int& frequency, int& gain) const;

    std::unique_ptr<TPrivate> d;
};
