#pragma once
// CGrid_PD: the private record of a CGrid (model, geometry and view state)
// and the small records it is made of. Shared by the grid's sources and its
// tests; not for the windows that use the grid.

#include "mixwidgets/grid/cgrid.h"
#include "mixwidgets/grid/trange.h"
#include "parambind/imemapi.h"

#include <QBrush>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

// One column or row: the cell's size and the width of the grid line drawn
// after it, in pixels.
struct CCellProp {
    int size = 13;
    int line = 1;
};

// The field-to-bit order of a range of channels: order[f] is the bit number
// of field f.
struct CBitOrderBlock {
    static constexpr int kPlaces = 32;
    std::array<int, kPlaces> order {};
    int first = 0;
    int last = 0;
};

class CGrid_PD {
public:
    // Orders buffered parameters by element, then channel, then parameter
    // (signed 16-bit numbers).
    struct TSingleBaseAddressCompare {
        bool operator()(const IMemAPI::TSingleBaseAddress& a, const IMemAPI::TSingleBaseAddress& b) const
        {
            if (a.element != b.element)
                return a.element < b.element;
            if (a.channel != b.channel)
                return a.channel < b.channel;
            return a.parameter < b.parameter;
        }
    };

    CGrid_PD();
    ~CGrid_PD();
    CGrid_PD(const CGrid_PD&) = delete;
    CGrid_PD& operator=(const CGrid_PD&) = delete;

    // ---- model ----
    QPixmap ballImage;
    int groupIndexStart = 1;
    std::vector<CCellProp> columns;
    std::vector<CCellProp> rows;
    CGrid::GridOrientation orientation = CGrid::ChannelsAcross;
    QString bitOrderText;
    std::vector<CBitOrderBlock*> bitOrderBlocks;
    bool valueAsBitMask = true;
    int allFieldIndex = -1;
    bool changeCancelled = false;
    std::vector<IMemAPI::TSingleAddress> appended;
    std::map<short, int> offsets;
    std::map<short, int> altOffsets;
    quint16 altChannelThreshold = 0xFFFF;
    std::unique_ptr<TRange> removedFields; // made on first use
    bool multiMode = false;
    std::map<unsigned int, unsigned int> forwardSwap;
    std::map<unsigned int, unsigned int> reverseSwap;
    std::map<unsigned int, unsigned int> fieldRemap;
    bool useParamBuffer = false;
    std::map<IMemAPI::TSingleBaseAddress, int, TSingleBaseAddressCompare> paramBuffer;
    // The value each buffered parameter had when the grid first read it.
    std::map<IMemAPI::TSingleBaseAddress, int, TSingleBaseAddressCompare> paramRead;
    CGrid::PreprocessSetBitParam* preprocess = nullptr; // owned
    bool autoUpdates = false;
    int pendingUpdates = 0;
    // Observer keys this grid registered for its appended addresses.
    std::vector<unsigned int> registeredKeys;

    // ---- geometry and view ----
    bool explicitSizes = false;
    QString cellWidthsText;
    QString cellHeightsText;
    QString gridWidthsText;
    QString gridHeightsText;
    int cursorThickness = 3;
    QPoint pressedCell {-1, -1};  // (column, row)
    QPoint cursorCell {0, 0};     // (column, row)
    QPoint previousCursorCell {0, 0};
    bool keyboardCursor = false;
    bool cursorVisible = false;
    bool savedCursorVisible = false;
    QString disabledRectsText;
    QList<QRect> disabledCells;  // in cell units
    QList<QRect> disabledPixels;
    QList<QRect> maskedPixels;

    // ---- shared statics ----
    static const QRegularExpression s_regexCommaDelim;
    static const QRegularExpression s_regexSemicolonDelim;
    static const QRegularExpression s_regexColonDelim;
    static const QRegularExpression s_regexRect;
    static const QRegularExpression s_regexNumberPair;
    static const QRegularExpression s_regexWhitespace;
    static const QBrush s_brushDisabled;
    static const QBrush s_brushMasked;
};

namespace NS_Grid {

// Decimal reading of a size text's part: its leading digits, anything else
// reads as 0 ("12px" -> 12, "" -> 0, "x" -> 0).
int leadingNumber(const QString& text);

// Parses one bit-order text into blocks appended to the list. Malformed
// blocks are skipped; a block with more than 32 numbers uses the first 32.
void parseBitOrder(const QString& text, std::vector<CBitOrderBlock*>& blocks);

// Parses a rectangle text "(x,y,w,h);(x,y,w,h)..." into cell rectangles
// (x, y, w, h); parts that are not exactly four numbers in parentheses are
// skipped.
QList<QRect> parseCellRects(const QString& text);

} // namespace NS_Grid
