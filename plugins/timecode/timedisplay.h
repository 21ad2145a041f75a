#pragma once
// TimeDisplay: the time-code counter's form. One time-code display in the
// single cell of a fixed-size grid, green figures on black at 48 points,
// bound to the console's time code ("00kSetupLocTimeMMC"). The window takes
// the display's size and cannot be resized.

#include <QWidget>

class CTimeDisplay;
class IMemAPI;
class QGridLayout;

class TimeDisplay : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPointSize = 48;

    explicit TimeDisplay(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~TimeDisplay() override;

    // The memory API the window is bound to: none in the form itself.
    virtual IMemAPI* memapi() const;
    // The display's current size.
    QSize sizeHint() const override;

    CTimeDisplay* timedisplay = nullptr;

public slots:
    // The caption and the display's named address, through tr.
    virtual void languageChange();

protected:
    QGridLayout* TimeDisplayLayout = nullptr;

private:
    // Fixes the form at the display's size.
    void init();
};
