#pragma once
// The graphic-EQ window's two questions: before the insert pop-up patches
// the unit into another insert point, and before the GEQ or PEQ button
// switches the unit's page. Both close as declined when the editor's
// selected GEQ unit changes while they are open, so that a late answer
// cannot act on another unit.

#include "mixwidgets/controls/conoffbutton.h"
#include "plugins/common/patchconfirmations.h"

#include <QPointer>

class CSearchablePopup;
class GEQ;

// Asks (as preferences 5 and 13 say) before the unit's insert point
// changes; the unit is the searchable pop-up's current channel, the insert
// points are values of table 18, and what already feeds an insert input is
// a value of table 15 (input, output and monitor inserts).
class GEQPatchIConfirmUserAction : public NSPatchCommon::CPatchConfirmation {
    Q_OBJECT

public:
    // parent: the form, which also closes an open question.
    GEQPatchIConfirmUserAction(GEQ* parent, CSearchablePopup* search, IMemAPI* api);

    // What already feeds the insert input of insert point v: element 126
    // (inputs 1 .. 56), 133 (outputs 57 .. 92) or 134 (monitors, 93 on),
    // parameter 0; 0 for v = 0 or past the last monitor insert.
    static int patchedTo(IMemAPI& api, int v);

protected:
    int channel() const override;
    int valueTable() const override { return 18; }
    // "GEQ<n>" with the unit number.
    QString channelName(int channel) const override;
    TPartner partner(int requested) const override;
    bool takesOver(int current, int requested, int partner, int channel) const override;
    QString message(const TNames& names, const TPartner& partner, int requested) const override;

private:
    QPointer<CSearchablePopup> m_search;
};

// Asks "Change to PEQ?" (peq button) or "Change to GEQ?" (geq button) before
// an off button goes on; a button that is on goes ahead without a question.
class EQTypeChangeConfirm : public COnOffButton::COnOffConfirm {
public:
    EQTypeChangeConfirm(GEQ* form, bool peq);
    bool confirm(COnOffButton* button) override;

private:
    QPointer<GEQ> m_form;
    bool m_peq;
};
