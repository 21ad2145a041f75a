/*
 * Provides two confirmations for the graphic-EQ window. The patch confirmation looks up which
 * source already feeds a chosen insert point, decides whether the change takes it over, and builds
 * the question text. The EQ-type confirmation asks before a unit switches between GEQ and PEQ.
 * Both questions close when the window signals a unit change.
 */
#include "plugins/graphiceq/geqconfirmations.h"

#include "mixwidgets/controls/questionbox.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/graphiceq/geq.h"

namespace {

// The insert inputs of the three kinds of insert point, by the first
// point of each kind, and their count.
struct InsertInput {
    int first;
    int count;
    short element; // kPatchInInsertInput, kPatchOutInsertInput, kPatchMonitorInsertInput
};
// Example: point 60 is of the second kind and reads index 3 of element 133; point 93 reads index 0
// of element 134.
constexpr InsertInput kInsertInputs[] = {
    {1, 56, 126},
    {57, 36, 133},
    {93, 3, 134},
};

// The table of the sources that feed an insert input.
constexpr int kSourceTable = 15;

} // namespace

GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction(GEQ* parent, CSearchablePopup* search, IMemAPI* api)
    : CPatchConfirmation(api, parent)
    , m_search(search)
{
    closeOn(parent, SIGNAL(closePatchConfirmDialog()));
}

int GEQPatchIConfirmUserAction::patchedTo(IMemAPI& api, int v)
{
    for (const InsertInput& kind : kInsertInputs)
        if (v >= kind.first && v < kind.first + kind.count)
            return api.MAPI_getIndParam(kind.element, 0, static_cast<short>(v - kind.first), false, nullptr);
    // Points outside all three ranges, including 0, have no source.
    return 0;
}

int GEQPatchIConfirmUserAction::channel() const
{
    return m_search ? m_search->currentChannel() : -1;
}

QString GEQPatchIConfirmUserAction::channelName(int unit) const
{
    return QStringLiteral("GEQ%1").arg(unit + 1);
}

NSPatchCommon::CPatchConfirmation::TPartner GEQPatchIConfirmUserAction::partner(int requested) const
{
    IMemAPI* api = memAPI();
    // A request of 0 has no partner, so an empty one is returned.
    if (!api || requested == 0)
        return {};
    TPartner fed;
    fed.source = patchedTo(*api, requested);
    fed.name = tableText(channel(), kSourceTable, fed.source);
    if (fed.name.isEmpty())
        fed.name = tr("NONE");
    return fed;
}

bool GEQPatchIConfirmUserAction::takesOver(int current, int requested, int partner, int) const
{
    // Takes over when the insert was patched and a new point is requested, or when it was free and
    // the point already has a source.
    return (current > 0 && requested != 0) || (current == 0 && partner > 0);
}

QString GEQPatchIConfirmUserAction::message(const TNames& n, const TPartner& partner, int) const
{
    if (partner.source > 0) {
        QString insertInput = n.requested;
        // Inserts "IN " after the fourth character; min places it at the end of a shorter name.
        // Example: "ABCDEF" becomes "ABCDIN EF".
        insertInput.insert(std::min<qsizetype>(4, insertInput.size()), QStringLiteral("IN "));
        // One call fills every argument, so that a "%1" inside a name stays
        // text.
        return tr("Change Patch?\n[%1] : %2 -> %3\n\n%4 Already Patched to %5")
            .arg(n.channel, n.current, n.requested, partner.name, insertInput);
    }
    return tr("Change Patch?\n[%1] : %2 -> %3").arg(n.channel, n.current, n.requested);
}

EQTypeChangeConfirm::EQTypeChangeConfirm(GEQ* form, bool peq)
    : m_form(form)
    , m_peq(peq)
{
}

bool EQTypeChangeConfirm::confirm(COnOffButton* button)
{
    // A missing button or one already on needs no question.
    if (!button || button->isChecked())
        return true;
    const QString text = m_peq ? GEQ::tr("Change to PEQ?") : GEQ::tr("Change to GEQ?");
    // Closed by the form's unitChanged, so the question never outlives the unit it was asked for.
    return NS_Utilities::askQuestionClosedBy(m_form.data(), GEQ::tr("Confirmation"), text, m_form.data(),
                                             SIGNAL(unitChanged()), NS_Utilities::QuestionButtons::OkCancel);
}
