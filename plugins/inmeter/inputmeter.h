#pragma once
// inputMeter: the input meter window's form. The level meters of all 64
// input-side channels in three rows (inputs 1-24, 25-48, then the stereo
// inputs and effect returns in pairs), each strip with its overload lamp
// above the meter and the channel's fader level below it; over them the
// console's input metering point (a pop-up) and its peak hold (a switch),
// and under the first two rows the pair state of the input channels. The
// channel numbers, row captions, scales and title are in the base frame's
// picture.
//
// Whenever the metering point changes, from either side, every strip is
// bound again to the sources of the new point (handle_meterModeInputChange).

#include "platform/deskutil/cgridlayout.h"
#include "plugins/common/metercommon.h"

#include <QWidget>

class COnOffButton;
class CPopup;
class IMemAPI;
class QFrame;
class QGridLayout;

// The cell factory of the strips: one meter strip per cell number 1-64.
class meterLayout1 : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    static constexpr QSize kStrip {20, 137};

    meterLayout1(QObject* parent, const QPoint& origin, int base, int count, int perRow, int colGap, int rowGap,
                 int first);

    // The strip of cell n at (x of n, point.y); point.x becomes that x.
    QWidget* createWidget(QWidget* parent, QPoint& point, int n, int base) override;
    // The x of cell n within the group (1-24 and 25-48 in channel rows, 49-64
    // in pairs, the effect returns 71 pixels further on).
    static int stripX(int n);

signals:
    void inputCreated(QWidget* strip);
};

// The cell factory of a pair-state row (base 0: channels 1-24, 1: 25-48).
class inStatLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    inStatLayout(QObject* parent, const QPoint& origin, int base);

    QWidget* createWidget(QWidget* parent, QPoint& point, int n, int base) override;

signals:
    void instateCreated(QWidget* row);
};

class inputMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kMinimumSize {705, 578};

    explicit inputMeter(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~inputMeter() override;

    // The memory API the window is bound to; null here.
    virtual IMemAPI* memapi() const;

    QGridLayout* inputMeterLayout = nullptr;
    QWidget* input_meter = nullptr;
    QFrame* input_base = nullptr;
    COnOffButton* onoff_peakhold = nullptr;
    CPopup* popup_inpoint = nullptr;

    // The strip frames in cell order (position i shows channel i) and the
    // two pair-state rows; the widget tree owns them.
    MeterStripList m_strips;
    QList<QPointer<QWidget>> m_pairRows;

public slots:
    virtual void postInitialize();
    virtual void inWidgetCreated(QWidget* strip);
    virtual void instateWidgetCreated(QWidget* row);
    // Binds every strip to the sources of the metering point.
    virtual void handle_meterModeInputChange(int point);
    virtual void languageChange();

private:
    void init();
};
