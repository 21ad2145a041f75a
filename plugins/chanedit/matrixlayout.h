#pragma once
// matrixLayout: the send cells of the selected-channel window. The grid
// builder places the cells; this class makes one cell per call: a frame
// with the send number, the send-level knob over its background with its
// value display, the on and pre buttons, and for the second cell of each
// pair (even a) the pair button in the gap before the cell.
//
// The cell's send number is n = a + b. Its knob, on and pre buttons are
// addressed for send n; the same addresses serve every channel kind (the
// sends of the input channels to the MIX buses, the sends of the MIX buses
// and stereo outputs to the matrices).

#include "platform/deskutil/cgridlayout.h"

#include <QString>

class COnOffButton;

class matrixLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    using CGridLayout::CGridLayout;

    // The cell's size and where its pair button sits.
    static constexpr int kCellWidth = 41;
    static constexpr int kCellHeight = 84;
    static constexpr int kPairButtonSize = 15;

    QWidget* createWidget(QWidget* parent, QPoint& position, int a, int b) override;

    // The addresses of send n's on button, pre button and knob.
    static QString onAddress(int n);
    static QString preAddress(int n);
    static QString levelAddress(int n);

signals:
    void pairCreated(QWidget* button);
    void mixDialCreated(QWidget* cell);

private:
    // The pair button of send number - 1, centred on the gap before the
    // cell at position.
    COnOffButton* createPairButton(QWidget* parent, int number, const QPoint& position);
};
