#pragma once
// The confirmation of the output-port window's patch pop-ups: the 2TR
// digital outputs, the OMNI outputs and the ports of the slot-card pages.
// Before a user's choice in one of them it asks "Change Patch?" when the
// user's preferences say so: preference 5 before every change, preference 13
// when one source replaces another. The port is named by the element of the
// pop-up's address (the side it last wrote) and the index the confirmation
// was made with: "MIXOUT1" .. "MIXOUT24", "2TR D1L" .. "2TR D3R", and for a
// slot port "S" slot-"port" ("S2-16").
//
// One per pop-up, a child of the window or page that owns the pop-up; the
// pop-up keeps a plain pointer to it. GUI thread only.

#include "plugins/common/patchconfirmations.h"

#include <QPointer>

class CPopup;

namespace OutputPortAttHelpers {

class PatchConfirm : public NSPatchCommon::CPatchConfirmation {
    Q_OBJECT

public:
    // index: the OMNI output (0-23) or the 2TR output (0-5) of the pop-up,
    // or the slot (0-3) of a slot page's pop-up.
    PatchConfirm(IMemAPI* api, QWidget* parent, int index);

    // Accepts at once (0) for a widget that is not a pop-up; otherwise asks
    // as the preferences say. 0 goes ahead, 0x80000008 keeps the current
    // source.
    int CUA_accept(QWidget* widget, int current, int requested) override;

    int index() const { return m_index; }
    // The port's name as the question gives it for the pop-up; empty for a
    // pop-up whose element is none of the patch elements.
    QString portName(const CPopup* popup) const;

protected:
    int channel() const override { return m_index; }
    int valueTable() const override { return 17; }
    QString channelName(int channel) const override;
    // Only a change from one source to another.
    bool takesOver(int current, int requested, int partner, int channel) const override;
    QString message(const TNames& names, const TPartner& partner, int requested) const override;

private:
    int m_index;
    // The pop-up being asked about, during CUA_accept.
    QPointer<CPopup> m_asking;
};

} // namespace OutputPortAttHelpers
