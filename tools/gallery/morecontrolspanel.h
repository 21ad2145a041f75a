#pragma once
// The smaller controls of the widget library: radio buttons, the converter
// gain dial, lamps switched by picture, hot-spot and transparent labels, the
// rounded frame and the plain tab widget.

#include <QWidget>

class MoreControlsPanel : public QWidget {
    Q_OBJECT
public:
    explicit MoreControlsPanel(QWidget* parent = nullptr);
    static QSize fixedLayoutSize() { return {480, 240}; }
};
