#pragma once
// CVEQGraph: the response graph of the vintage-style six-band equalizer that
// runs as an effect in one of the console's effect units, with a draggable
// handle per band.
//
// Bound (named address "FEkEffect", the unit given by the window's server
// channel) to the effect element of one unit, it copies the unit's memory
// parameters 11 to 36 into a private CVEQ model on every refresh and draws,
// over a logarithmic frequency axis and a linear dB axis, one curve per
// switched-on band and one for the whole equalizer. Dragging a handle writes
// the band's frequency (horizontally) and gain (vertically) to the memory
// API; the memory notifies the graph, which refreshes its model from memory.
//
// The effect editor gives the graph its background (pixmap), connects its
// zoom buttons to doZoomIn and doZoomOut, its band-1 and band-6 filter-type
// controls to setG1Status and setG6Status, and its flat switch to doFlat.

#include "mixwidgets/graphs/cboundgraph.h"

#include <QColor>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <memory>

class CVEQ;
class VEQParam;
class QMouseEvent;
class QPainter;

// The model's effect index for memory parameter i + 11 (i = 0 .. 25), else
// -1; and the first i whose effect index is e, else -1.
int memAPI2Effect(int i);
int effect2MemAPI(int e);

class CVEQGraph : public CBoundGraph {
    Q_OBJECT
    Q_PROPERTY(QString pointerImgFilename READ pointerImgFilename WRITE setPointerImgFilename)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)

public:
    // Memory parameters 11 .. 36 of the effect element are the graph's;
    // doDefault also resets 37.
    static constexpr int kFirstParameter = 11;
    static constexpr int kParameters = 26;
    static constexpr int kDefaultedParameters = 27;
    // The unit's effect type (kEffectType).
    static constexpr int kEffectType = 10;
    // The handle parameters (frequency, then gain, of bands 1 to 6) that
    // defaults, copy and paste work on.
    static constexpr int kHandleParameters[12] = {12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33};
    // Rows of the handle picture: bands 1 to 6, then the same selected.
    static constexpr int kPointerRows = 12;
    static const char* const kDefaultPointerImage;
    // Curve colours: entry 0 the whole equalizer; band b selected 2b,
    // normal 2b + 1.
    static const QColor kColours[14];

    explicit CVEQGraph(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVEQGraph() override;

    // The size of the background picture, or 40 x 30.
    QSize sizeHint() const override;

    // Builds the converters from the unit's ranges and follows parameters
    // 11 .. 36, the unit's effect type and the sampling frequency, under the
    // memory API's lock.
    void connectMemAPI() override;
    // Clears the converters and makes one per memory parameter 11 .. 36
    // from its memory range and the model's effect range.
    void InitialiseEffect(IMemAPI& api);
    // The model's 37 parameters at their defaults.
    void setDefault();

    QString pointerImgFilename() const;
    QPixmap pixmap() const;

    // The pending write: an effect index (or -1) and its value.
    void SetVolatileData(long index, float value);
    void GetVolatileData(long& index, float& value) const;
    // Writes the pending value to its memory parameter through its
    // converter; nothing for an index without one.
    void valueChanged();
    // One step of picking: band b becomes the pick when it lies nearer to
    // the press than the band picked so far.
    void SearchPoint(const QPoint& at, qint16 band);
    // Effect indices of a band's frequency, gain and Q (-1: none).
    static int GetFreqTag(qint16 band);
    static int GetLevTag(qint16 band);
    static int GetQTag(qint16 band);

    // The level axis: halve or double the span (2.25 .. 144 dB), shift by an
    // eighth of it. The frequency axis ends at 20 kHz below a rate of
    // 88.2 kHz, else at 40 kHz. None of these repaints.
    void ZoomIn();
    void ZoomOut();
    void ShiftUp();
    void ShiftDown();
    void ChangeHighFreq();

    void drawVerticalScale(QPainter& painter, const QRect& area);
    void drawHorizontalScale(QPainter& painter, const QRect& area);
    void drawGraph(QPainter& painter, const QRect& area);

    // Axis maps; bins are truncated toward zero and kept in 16 bits.
    static qint16 FreqToBin(double f, double low, double high, int n);
    static double BinToFreq(int bin, double low, double high, int n);
    static qint16 LevToBin(double level, double top, double bottom, int n);
    static double BinToLev(int bin, double top, double bottom, int n);

    // The nine level labels from the top, and the frequency labels from
    // the left, as the scales draw them.
    QStringList verticalLabels() const;
    QStringList horizontalLabels() const;

    QRect graphArea() const { return m_graphArea; }
    double levTop() const { return m_levTop; }
    double levBottom() const { return m_levBottom; }
    double fLow() const { return m_fLow; }
    double fHigh() const { return m_fHigh; }
    // 0 none, else the band being dragged.
    int selectedBand() const { return m_selectedBand; }
    bool dragging() const { return m_dragging; }
    bool g1Enabled() const { return m_g1Enabled != 0; }
    bool g6Enabled() const { return m_g6Enabled != 0; }
    const CVEQ& model() const { return *m_model; }
    const QPixmap& pointerPixmap() const { return m_pointerPixmap; }
    // The converter of memory parameter i + 11, or null.
    const VEQParam* converter(int i) const;
    int converterCount() const;
    // Where band b's handle is drawn, in widget coordinates.
    QPoint handlePosition(int band) const;

public slots:
    // 0 refresh the model from memory (and the converters, when the unit's
    // effect type changed); 1 and 4 write the handle parameters'
    // defaults; 2 paste and 3 copy the handle parameters.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setPixmap(const QPixmap& picture);
    void setPointerImgFilename(const QString& name);
    // Pass-filter end bands off, every gain to the middle of its range.
    void doFlat();
    // Parameters 11 .. 37 to their defaults.
    void doDefault();
    void handle_sampleFreqChange(int);
    void doZoomIn();
    void doZoomOut();
    // The band-1 (band-6) filter type: types 0 and 1 are pass filters,
    // whose level is neither drawn nor dragged.
    void setG1Status(int type);
    void setG6Status(int type);

signals:
    // For the editor form to connect to; the graph emits neither.
    void setEq1SelDisabled(bool disabled);
    void setEq6SelDisabled(bool disabled);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct CVEQGraphPrivate;

    void write(int parameter, int value);
    bool canWrite() const;
    void refreshModel();
    // The level a band's handle is drawn at (0 dB for a pass-filter end band).
    double handleLevel(int band) const;
    void drawBandCurve(QPainter& painter, int band, const QColor& colour, int width, int height);
    // The distance of the press from a frequency and level on the pick grid.
    int pickDistance(const QPoint& at, double frequency, double level) const;

    std::unique_ptr<CVEQGraphPrivate> d;
    QRect m_graphArea;
    double m_fLow = 20.0;
    double m_fHigh = 20000.0;
    double m_levTop = 18.0;
    double m_levBottom = -18.0;
    quint16 m_selectedBand = 0;
    std::unique_ptr<CVEQ> m_model;
    qint32 m_g1Enabled = 1;
    qint32 m_g6Enabled = 1;
    QPixmap m_pixmap;
    QPixmap m_pointerPixmap;
    long m_pendingIndex = -1;
    float m_pendingValue = 0.0f;
    // The pick record.
    int m_pickFreqTag = -1;
    float m_pickFreq = 0.0f;
    int m_pickLevTag = -1;
    float m_pickLevel = 0.0f;
    int m_pickQTag = -1;
    float m_pickQ = 0.0f;
    bool m_levelDraggable = false;
    bool m_dragging = false;
    QPoint m_press;
    float m_pressFreq = 0.0f;
    float m_pressLevel = 0.0f;
    float m_pressQ = 0.0f;
};
