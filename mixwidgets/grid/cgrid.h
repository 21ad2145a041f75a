#pragma once
// CGrid: the bound grid of on/off cells. One axis counts channels, the other
// counts fields; a cell shows whether a field is set for a channel. The
// editor windows use it for assign grids (one bit per field in one word per
// channel), selection grids (one chosen field per channel, the word holding
// the field value plus 1) and patch grids (one parameter per field, holding
// the source channel plus an offset).
//
// Cells are addressed (column, row) in the signals and by (row, col) in the
// model operations, as the windows that use the grid expect.
//
// Only the GUI thread reads or writes through the grid; a refresh requested
// from another thread is posted to it.

#include "parambind/imemapi.h"
#include "parambind/tmemproxy.h"
#include "parambind/tparaminfo.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class CGrid_PD;
class CSimpleNotifier;
class QDataStream;
class QEnterEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;

class CGrid : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap ballImg READ ballImg WRITE setBallImg)
    Q_PROPERTY(int horCount READ horCount WRITE setHorCount)
    Q_PROPERTY(int verCount READ verCount WRITE setVerCount)
    Q_PROPERTY(int groupIndexStart READ groupIndexStart WRITE setGroupIndexStart)
    Q_PROPERTY(QString cellWidths READ cellWidths WRITE setCellWidths)
    Q_PROPERTY(QString cellHeights READ cellHeights WRITE setCellHeights)
    Q_PROPERTY(QString gridWidths READ gridWidths WRITE setGridWidths)
    Q_PROPERTY(QString gridHeights READ gridHeights WRITE setGridHeights)
    Q_PROPERTY(QString bitOrder READ bitOrder WRITE setBitOrder)
    Q_PROPERTY(QString disabledRects READ disabledRects WRITE setDisabledRects)
    Q_PROPERTY(int cursorThickness READ cursorThickness WRITE setCursorThickness)
    Q_PROPERTY(GridOrientation orientation READ orientation WRITE setOrientation)
    Q_PROPERTY(bool valueAsBitMask READ valueAsBitMask WRITE setValueAsBitMask)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QColor cursorLineColor READ cursorLineColor WRITE setCursorLineColor)
    Q_PROPERTY(QColor gridLineColor READ gridLineColor WRITE setGridLineColor)
    Q_PROPERTY(bool multiMode READ multiMode WRITE setMultiMode)

public:
    // Change notifications (onAutoUpdate) are gathered this long into one
    // repaint.
    static constexpr int kAutoUpdateDelayMs = 10;

    // Which axis counts channels: rows (ChannelsDown) or columns
    // (ChannelsAcross).
    enum GridOrientation { ChannelsDown = 0, ChannelsAcross = 1 };
    Q_ENUM(GridOrientation)

    // A hook of the grid's user, asked for the value before every write of a
    // channel word. The grid owns the hook it holds.
    class PreprocessSetBitParam {
    public:
        // The value to write instead of newValue; oldValue is the word as the
        // grid reads it now.
        virtual int preprocess(short element, short parameter, short channel, int oldValue, int newValue) = 0;
        virtual ~PreprocessSetBitParam() = default;
    };

    explicit CGrid(QWidget* parent = nullptr, const char* name = nullptr);
    // Leaves every observer registration and deletes the private record.
    ~CGrid() override;

    // TMemProxy
    void connectMemAPI() override;
    QString namedAddress() const override;
    bool isUndoEnable() const override;
    int numDefaultKind() const override;

    // ---- property getters ----
    QPixmap ballImg() const;
    int horCount() const;
    int verCount() const;
    int groupIndexStart() const;
    QString cellWidths() const;
    QString cellHeights() const;
    QString gridWidths() const;
    QString gridHeights() const;
    QString bitOrder() const;
    QString disabledRects() const;
    int cursorThickness() const;
    GridOrientation orientation() const;
    bool valueAsBitMask() const;
    QColor cursorLineColor() const;
    QColor gridLineColor() const;
    bool multiMode() const;
    int allFieldIndex() const;

    // ---- model: channels and fields ----
    int channels() const;
    int fields() const;
    int getChannelIndex(int row, int col) const;
    int getFieldIndex(int row, int col) const;
    int getGridRow(int channel, int field) const;
    int getGridCol(int channel, int field) const;
    // A field index turned into a field value past the removed ranges.
    int fieldToValue(int field) const;
    // Field values a to b are skipped by fieldToValue.
    void removeFieldRange(unsigned short a, unsigned short b);

    // ---- model: addresses and values ----
    // Appends one field's own address (multi-address model) and observes it.
    // Nothing without a memory API.
    void appendAddress(short element, short parameter, short channel, int offset, int altOffset);
    // Forgets the appended addresses with their offsets and leaves their
    // observer registrations: the grid reads its named address again until
    // addresses are appended anew (a window bound to another memory API
    // appends them there).
    void clearAddresses();
    // The number of appended addresses.
    int appendedAddressCount() const;
    void setAltChannelThreshold(unsigned short channel);
    void setRemapParams(unsigned int from, unsigned int to, unsigned int count, bool clear);
    unsigned int remapParams(unsigned int value) const;
    void swapChannels(unsigned int a, unsigned int b, unsigned int c, unsigned int d);
    unsigned int remapSwapValues(unsigned int value, bool forward) const;
    int lookup_multiAddressModeOffset(short element, int channel, bool noAlt) const;
    // The range of the named address that serves a grid channel; the
    // channel within it goes to addressChannel. Null when none serves it.
    const IMemAPI::TSingleAddress* lookupAddress(int channel, int* addressChannel) const;
    // The bit of a field in a channel's word; 0 for a bit number outside
    // 0..31.
    quint32 getMemApiBitMask(int channel, int field) const;
    int getBitParam(short element, short parameter, short channel);
    HResult setBitParam(short element, short parameter, short channel, int value);
    // 1 when the cell is set, else 0; fills the record when one is given.
    int valueAt(int row, int col, TParamInfo* info = nullptr);
    // The source value of a field (multi-address model) or of a channel.
    int getValue(int index, bool noAlt);
    // Toggles a cell (click, Space, Return, Enter).
    void connectionChange(int row, int col, bool recordUndo);
    // One undo step holding every cell of the row, then every set cell of
    // the row is turned off.
    void clearRow(int row);

    void setChangeOperationCancelled(bool cancelled);
    bool changeOperationCancelled() const;
    // With the parameter buffer on, the grid reads each word once and keeps
    // it, and its edits change only the kept words: nothing is written, and
    // no undo step is made, until the buffer is flushed.
    void setUseParamBuffer(bool use);
    bool isUseParamBuffer() const;
    // Writes every kept word and empties the buffer.
    void flushParamBuffer();
    // The kept words that differ from what the grid read (the edits), in
    // address order, each with its new value.
    QList<TParamInfo> changedParams() const;
    // Forgets every kept word: the grid shows the memory again.
    void discardParamBuffer();
    void setPreprocessSetBitParam(PreprocessSetBitParam* hook);
    void setAutoUpdates(bool on);
    bool autoUpdates() const;
    void setupAutoUpdate(IMemAPI* api);

    // ---- geometry ----
    int cellWidth(int index) const;
    int cellHeight(int index) const;
    int gridWidth(int index) const;
    int gridHeight(int index) const;
    void setCellWidth(int index, int value);
    void setCellHeight(int index, int value);
    void setGridWidth(int index, int value);
    void setGridHeight(int index, int value);
    // The width and height of the whole grid: the right edge of the last
    // column's cell and the bottom edge of the last row's cell (0 without
    // columns or rows).
    int gridWidth() const;
    int gridHeight() const;
    int rows() const;
    int cols() const;
    int cellLeft(int col) const;
    int cellRight(int col) const;
    int cellTop(int row) const;
    int cellBottom(int row) const;
    int pixelToIndexX(int x) const;
    int pixelToIndexY(int y) const;
    // cell.x() = column, cell.y() = row.
    void index2PixelRect(const QPoint& cell, QRect& out) const;
    void setMaskedRects(const QString& text);
    void clearMaskedRects(bool repaint);
    void moveLineCursor(int dx, int dy);
    void setBallImg(const QPixmap& image);
    void clearBG();

    // The cursor cell (column, row), whether the cross-hair shows, and
    // whether the keyboard moved it last.
    QPoint cursorCell() const;
    bool isCursorVisible() const;
    bool keyboardCursor() const;
    // Whether the cell lies in a disabled rectangle.
    bool isCellDisabled(int row, int col) const;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override;
    void setNumDefaultKind(int kind) override;
    void setHorCount(int n);
    void setVerCount(int n);
    void setGroupIndexStart(int start);
    void setCellWidths(const QString& text);
    void setCellHeights(const QString& text);
    void setGridWidths(const QString& text);
    void setGridHeights(const QString& text);
    void setBitOrder(const QString& text);
    void setDisabledRects(const QString& text);
    void setCursorThickness(const int thickness);
    void setOrientation(const GridOrientation orientation);
    void setValueAsBitMask(bool on);
    void setAllFieldIndex(const int field);
    void setAllChannelsForField(const int field, const bool on);
    void setAllFieldsForChannel(const int channel, const int on);
    void clearAll();
    void onAutoUpdate();
    void onUpdate();
    void setCursorLineColor(const QColor& color);
    void setGridLineColor(const QColor& color);
    void setMultiMode(bool on);

signals:
    void patchUpdated(int row, int col, bool on);
    void cursorMoved(int col, int row);
    void kbCursorMoved(int col, int row);
    void aboutToChangeValue(CGrid* grid, int channel, int fieldValue, int newValue);
    void cursorOff();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    virtual void windowActivationChange(bool oldActive);
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The cross-hair through the cursor cell, thickness cursorThickness, or
    // the cell's own size when cellSize is true.
    void drawLineCursor(QPainter& painter, bool cellSize);
    // Every column {13, 1, 2, 1, 2, ...}, every row {13, 2}.
    void initDefaultStyle();
    // Resizes the widget to gridWidth x gridHeight and repaints.
    void applySize();

private:
    // Writes one copy record per cell of the list into one undo step.
    void recordUndo(const QList<QPoint>& cellsRowCol);
    void unregisterAll();
    void leaveAppendedKeys();
    // One parameter read, through the parameter buffer when it is in use.
    int readParam(short element, short parameter, short channel);
    // One parameter written with all dirty flags and sent to the console,
    // or kept in the parameter buffer when it is in use.
    HResult writeParam(short element, short parameter, short channel, int value);
    // The state of a cell; found tells whether an address serves it, and the
    // record is filled only then.
    bool cellState(int row, int col, TParamInfo* info, bool& found);
    bool cellRecord(int row, int col, TParamInfo& info);
    // Whether a pasted record addresses a parameter this grid shows.
    bool servesParameter(const TParamInfo& record) const;

    CGrid_PD* d;
    std::vector<QPointer<CSimpleNotifier>> m_autoNotifiers;
    QColor m_cursorLineColor;
    QColor m_gridLineColor;
};
