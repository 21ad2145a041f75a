#pragma once
// inputGRMeter: the gain-reduction meter window's form. One gain-reduction
// meter for each of 56 input-side channels (inputs 1-24, 25-48, stereo
// inputs 1L-4R) with the channel's fader level below it; COMP and GATE
// choose, like a pair of radio buttons, whether every meter shows the
// compressors' or the gates' gain reduction, and a caption beside them says
// which. The choice belongs to the plug-in (m_isComp): shared by all its
// windows while it stays loaded, gate after loading, saved nowhere. Under
// the first two rows the pair state of the input channels.

#include "platform/deskutil/cgridlayout.h"
#include "plugins/common/metercommon.h"

#include <QWidget>

class COnOffButton;
class IMemAPI;
class QFrame;
class QGridLayout;
class StateDisplayWidget;

// The cell factory of the strips: one gain-reduction strip per cell 1-56.
class meterLayout3 : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    static constexpr QSize kStrip {20, 121};

    meterLayout3(QObject* parent, const QPoint& origin, int base, int count, int perRow, int colGap, int rowGap,
                 int first);

    QWidget* createWidget(QWidget* parent, QPoint& point, int n, int base) override;
    // The x of cell n within the group: channel rows of 24, the third row
    // holds the eight stereo-input strips.
    static int stripX(int n);

signals:
    void ingrCreated(QWidget* strip);
};

// The cell factory of a pair-state row (base 0: channels 1-24, 1: 25-48).
class ingrStatLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT

public:
    ingrStatLayout(QObject* parent, const QPoint& origin, int base);

    QWidget* createWidget(QWidget* parent, QPoint& point, int n, int base) override;

signals:
    void ingrstateCreated(QWidget* row);
};

class inputGRMeter : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kMinimumSize {704, 577};
    // Caption images: COMP GR METER, GATE GR METER.
    static constexpr int kCompCaption = 0;
    static constexpr int kGateCaption = 1;

    // True: the meters show the compressors' gain reduction; false: the
    // gates'. One flag for every window of the loaded plug-in.
    static bool m_isComp;

    explicit inputGRMeter(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~inputGRMeter() override;

    // The memory API the window is bound to; null here.
    virtual IMemAPI* memapi() const;

    QGridLayout* inputGRMeterLayout = nullptr;
    QWidget* input_gr = nullptr;
    QFrame* ingr_base = nullptr;
    StateDisplayWidget* label_CompGr = nullptr;
    COnOffButton* onoff_gate = nullptr;
    COnOffButton* onoff_comp = nullptr;

    // The strip frames in cell order (position i shows channel i) and the
    // two pair-state rows; the widget tree owns them.
    MeterStripList m_strips;
    QList<QPointer<QWidget>> m_pairRows;

public slots:
    virtual void postInitialize();
    virtual void ingrWidgetCreated(QWidget* strip);
    virtual void ingrstateWidgetCreated(QWidget* row);
    // The buttons' handlers (button state 2 on, 0 off): switching the other
    // mode's button on changes the mode and rebinds every meter; the button
    // of the mode shown cannot be switched off.
    virtual void habdle_meterModeCompChange(int state);
    virtual void habdle_meterModeGateChange(int state);
    virtual void languageChange();

private:
    void init();
    // Shows the mode (flag, buttons, caption) and binds every strip's meter
    // to its source when the window has a memory API.
    void showMode(bool comp);
};
