#pragma once
// CSurround: an XY pad that shows and edits a surround pan position. A cursor
// picture moves over a background picture; dragging the cursor writes the two
// position parameters of the bound channel, and changes of those parameters
// move the cursor. While the cursor moves it leaves a short trail of earlier
// positions that fades out on a timer.
//
// Positions run from -63 to +63 on both axes, (0, 0) in the middle; x grows
// to the right, y downwards (front at the top). Two kinds:
//  - InChSurr: an input channel's kSurroundX (parameter 6) and kSurroundY
//    (parameter 7) of the bound element and channel; x = X, y = -Y.
//  - FxSurr: the bound parameter p and p + 1 (effect parameters 0 .. 126);
//    x = value(p) - 63, y = value(p + 1) - 63.
//
// The background picture holds nSubImages rows: row 0 is drawn while the pad
// is enabled, row 1 while it is disabled. The cursor (and each trail entry)
// is OR-ed onto it.

#include "mixwidgets/graphs/cboundgraph.h"

#include <QBasicTimer>
#include <QPixmap>
#include <QPoint>

#include <vector>

class CSurround : public CBoundGraph {
    Q_OBJECT
    Q_PROPERTY(QPixmap m_imageBgnd READ pixmapBgnd WRITE setPixmapBgnd)
    Q_PROPERTY(QPixmap m_imageMain READ pixmapMain WRITE setPixmapMain)
    Q_PROPERTY(QPixmap m_imageGhst READ pixmapGhst WRITE setPixmapGhst)
    Q_PROPERTY(int m_maxGhosts READ ghosts WRITE setGhosts)
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(surrKind surroundKind READ surroundKind WRITE setSurroundKind)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)

public:
    enum surrKind { InChSurr = 0, FxSurr = 1 };
    Q_ENUM(surrKind)

    static constexpr int kSurroundX = 6;
    static constexpr int kSurroundY = 7;
    static constexpr int kRange = 63;
    static constexpr int kMaxGhosts = 31;

    explicit CSurround(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSurround() override;

    QPixmap pixmapBgnd() const { return m_background; }
    QPixmap pixmapMain() const { return m_cursor; }
    QPixmap pixmapGhst() const { return m_ghost; }
    int ghosts() const { return m_maxGhosts; }
    int interval() const { return m_interval; }
    surrKind surroundKind() const { return m_kind; }
    int nSubImages() const { return m_subImages; }
    bool userInteractionActive() const { return m_drag != 0; }

    // The current position (entry 0) and the trail, oldest first.
    QPoint position() const { return m_positions.front(); }
    int trailCount() const { return m_trailCount; }
    QPoint trailEntry(int index) const { return m_positions.at(static_cast<std::size_t>(index)); }
    // True while the fading timer runs.
    bool fading() const { return m_timer.isActive(); }

    // Free range of the cursor (pad size minus cursor size) and the scales,
    // logical units per pixel; set when the widget is polished.
    QSize freeRange() const { return {m_freeWidth, m_freeHeight}; }

    // The two parameters of the pad (6 and 7, or p and p + 1); untouched
    // without a ready address and a memory API.
    void getXYMemIndex(short& x, short& y) const;
    // Logical position to pixels from the centre, and pixels from the free
    // range's centre to a logical position (clamped to -63 .. 63).
    QPoint translateToUIspace(QPoint logical) const;
    QPoint translateFromUIspace(const float& x, const float& y) const;
    // The top-left pixel of the cursor for position entry index.
    QPoint calcOrigin(int index) const;
    // The logical position under a pixel of the pad.
    QPoint scrnPos2LogicalPos(const QPoint& pixel) const;

    void connectMemAPI() override;

    // Writes the position (unless silent) and emits the signals; with write,
    // adds to the trail.
    void emitValueChanged(bool write);
    static void emitSignals_bridge(QObject* target);

public slots:
    // 1 writes the defaults of X and Y; 2 pastes two records (X, then Y);
    // 3 copies them; any other operation reads the position.
    void process(const quint8* data, int operation, quint32 extra) override;
    void triggerEmitValueChanged();
    void setPixmapBgnd(const QPixmap& picture);
    void setPixmapMain(const QPixmap& picture);
    void setPixmapGhst(const QPixmap& picture);
    // Trail lengths 1 .. 31; a shorter maximum cuts the trail to its newest
    // entries.
    void setGhosts(int count);
    // 1 .. 255 ms between two fading steps.
    void setInterval(int milliseconds);
    void setSurroundKind(const surrKind kind);
    // Rows of the background picture; below 1 counts as 1.
    void setnSubImages(int rows);
    void setXY(int x, int y);

signals:
    void positionChange(const QPoint& position);
    void textualPositionChange(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The pad and cursor geometry from the pictures (what polishing does).
    void layoutPad();
    void repaintIfVisible();
    void emitSignals();
    void emitSilently();
    void addTrailStep();
    void dropOldestTrailEntry();
    // The logical position of the pad's values.
    QPoint positionFromValues(int x, int y) const;
    // Whether mouse position p is a new position; takes it as the current
    // one when it is.
    bool takePosition(const QPoint& pixel);

    QPixmap m_background;
    QPixmap m_cursor;
    QPixmap m_ghost;
    qint8 m_maxGhosts = 0;
    quint8 m_interval = 50;
    qint16 m_hotX = 0;
    qint16 m_hotY = 0;
    int m_freeWidth = -1;
    int m_freeHeight = -1;
    std::vector<QPoint> m_positions = std::vector<QPoint>(1);
    qint8 m_trailCount = 0;
    qint8 m_stepCounter = 0;
    int m_drag = 0;
    float m_xScale = 1.0f;
    float m_yScale = 1.0f;
    surrKind m_kind = InChSurr;
    int m_subImages = 1;
    bool m_polished = false;
    QBasicTimer m_timer;
};
