#pragma once
// ComponentLayout: the grid layout that builds the fader cells of the
// fader-mode assign window. Each cell is a frame on the cell picture with
// the assignment pop-up at its top and the channel's name label under it;
// the layout announces each frame it made with emitWidgetCreated.

#include "platform/deskutil/cgridlayout.h"

class ComponentLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    explicit ComponentLayout(QObject* parent = nullptr, const char* name = nullptr);
    ~ComponentLayout() override;

    // One cell under the parent at the position (left unchanged); the two
    // numbers are not used. Answers the cell's frame.
    QWidget* createWidget(QWidget* parent, QPoint& position, int a, int b) override;

signals:
    void emitWidgetCreated(QWidget* cell);
};
