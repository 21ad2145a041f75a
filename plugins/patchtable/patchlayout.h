#pragma once
// patchLayout: the cell factory of the patch list. Row index 0-63 are the
// input channels, 64-106 the output buses; a cell is one 16-pixel row of
// label, short-name field and patch pop-up. The input pop-up is bound to the
// channel's input patch; the output pop-up has no address: a searchable
// pop-up (a child of the cell) looks up and sets the port the bus feeds.

#include "platform/deskutil/cgridlayout.h"

class QFrame;

class patchLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    static constexpr int kFirstOutputRow = 64;
    static constexpr int kLastRow = 106;
    static constexpr int kCellHeight = 16;
    static constexpr int kInputCellWidth = 128;
    static constexpr int kOutputCellWidth = 136;

    // A layout of count rows from first, filled down columns of 24 cells
    // from (1, 1) of its frame, 12 pixels between columns and 2 between
    // cells.
    patchLayout(QObject* parent, int first, int count);

    // Builds the cell of row index = b + number - 1 and reports it through
    // inPatchCreated (input rows) or outPatchCreated (output rows).
    QWidget* createWidget(QWidget* parent, QPoint& position, int number, int b) override;

    // The number under which the output-patch tables know the bus of an
    // output row (64-106): the row index, except that TALKBACK (103) and OSC
    // (104) swap; -1 for any other row.
    static int destinationOf(int row);

signals:
    void inPatchCreated(QWidget* cell);
    void outPatchCreated(QWidget* cell);

private:
    QFrame* inputCell(QWidget* parent, const QPoint& position, int row);
    QFrame* outputCell(QWidget* parent, const QPoint& position, int row);
};
