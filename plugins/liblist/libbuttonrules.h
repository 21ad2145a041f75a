#pragma once
// The Store and Recall button rules of the effect, GEQ and output-EQ
// library lists: the buttons stay off while the effect unit or GEQ unit
// that the operation would address is not available. The rules read the
// memory afresh at every call and do not look at the selected rows.
//
// The effect units run on the last GEQ units: n active effect units take
// GEQ units 20 - n to 19.

#include "mixwidgets/list/clistwidge.h"

class IMemAPI;

class StoreRecallButtonEnablePred_EffectLibrary : public CListWidge::ButtonEnablePred {
public:
    // The page's memory API (not owned; null keeps the buttons on).
    explicit StoreRecallButtonEnablePred_EffectLibrary(IMemAPI* api);
    // On while the selected effect unit is one of the active units.
    bool operator()(const std::vector<CListWidgeItem*>& selection) const override;

private:
    IMemAPI* m_api;
};

class StoreRecallButtonEnablePred_EQLibrary : public CListWidge::ButtonEnablePred {
public:
    explicit StoreRecallButtonEnablePred_EQLibrary(IMemAPI* api);
    // On while the selected GEQ unit is not taken by an active effect unit.
    bool operator()(const std::vector<CListWidgeItem*>& selection) const override;

protected:
    IMemAPI* m_api;
};

class StoreRecallButtonEnablePred_OutputEQLibrary : public StoreRecallButtonEnablePred_EQLibrary {
public:
    explicit StoreRecallButtonEnablePred_OutputEQLibrary(IMemAPI* api);
    // On while the output-EQ library shows its EQ form (or the memory API
    // has no extended interface); in its PEQ form as the GEQ rule.
    bool operator()(const std::vector<CListWidgeItem*>& selection) const override;
};
