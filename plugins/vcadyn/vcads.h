#pragma once
// VCADS: the form of the VCA compressor that runs as the add-on effect
// "DYN31S" in one effect unit, a strip of 530 x 60: threshold, attack,
// release, ratio and output dials with their value texts, the knee button
// that steps the knee through its three states with an indicator, and three
// thin meters (gain reduction, left and right level).
//
// Every control follows the unit the window is bound to ("FE"); the window
// template (AddOnEffect_IEditorExtensions<VCADS>) chooses the unit and
// closes the window when the unit stops running the effect.

#include "plugins/common/addoneffectform.h"

class StateDisplayWidget;

class VCADS : public AddOnEffectForm {
    Q_OBJECT

public:
    // The knee's states: 0 .. kKneeStates - 1.
    static constexpr int kKneeStates = 3;
    // The meter table of the meters' twenty pictures.
    static constexpr int kMeterTable = 1110;

    explicit VCADS(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~VCADS() override;

public slots:
    // Steps the knee from the state shown to the next (2 back to 0).
    void kneeButtonPushed();
    // Writes the knee state through the indicator (nothing while unbound).
    void updateKneeDisplay(int state);
    void languageChange();

protected:
    void init() override;

private:
    StateDisplayWidget* stateDisplayWidget = nullptr;
};
