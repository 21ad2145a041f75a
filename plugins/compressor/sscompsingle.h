#pragma once
// SSCompSingle: the form of the single compressor that runs as the add-on
// effect "DYN45S" in one effect unit: input, ratio, attack, release and
// output dials (all but the ratio with their value texts), the AUTO make-up
// and side-chain switches, and a pair of meters that shows, by four radio
// buttons, the gain reduction, the level on one of two VU scales, or
// nothing. A new window shows the gain reduction.
//
// Every control follows the unit the window is bound to ("FE"); the window
// template (AddOnEffect_IEditorExtensions<SSCompSingle>) chooses the unit
// and closes the window when the unit stops running the effect.

#include "plugins/common/addoneffectform.h"

class CButtonGroupFrame;
class CPixmapMeter;

class SSCompSingle : public AddOnEffectForm {
    Q_OBJECT

public:
    // The meter tables of the VU (52 pictures) and gain-reduction (41)
    // meters.
    static constexpr int kVuMeterTable = 1101;
    static constexpr int kGrMeterTable = 1100;

    explicit SSCompSingle(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~SSCompSingle() override;

public slots:
    // The first VU scale (kMeterVU1, kMeterVU2), the second (kMeterVU3,
    // kMeterVU4), the gain reduction, or nothing.
    void VU10MeterChanged();
    void VU20MeterChanged();
    void VUGRMeterChanged();
    void VUMeterOff();
    void languageChange();

protected:
    void init() override;

private:
    enum Side { Left, Right };
    // Shows the meters of one kind (the pair given) and hides the others.
    void showMeters(CPixmapMeter* const (&shown)[2]);
    // Binds the VU meters to the two level parameters given.
    void bindVuMeters(const char* left, const char* right);

    CPixmapMeter* m_vu[2] = {};
    CPixmapMeter* m_gr[2] = {};
    CPixmapMeter* m_off[2] = {};
    CButtonGroupFrame* buttonGroup = nullptr;
};
