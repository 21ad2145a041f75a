/*
 * Binds the ST IN layer window's CStin1_4 strips and keeps their mix sends in step with the
 * surround setup. onPostInitialize gives both source pop-ups of each strip a patch confirmation,
 * finishes each strip, then creates the notifiers for surround mode and bus group. A change on
 * either notifier reruns updateMixSurrMode. releaseBindings removes the notifiers and the
 * confirmations again.
 */
#include "plugins/stereoin/stereoieditorextensions.h"

#include "mixwidgets/graphs/ccompositeaux.h"
#include "parambind/csimplenotifier.h"
#include "plugins/common/patchconfirmations.h"

namespace {

// Sends 1-16 can serve as surround buses.
constexpr int kSurroundSends = 16;

// The first surround bus: MIX 1 with bus group 0, MIX 9 otherwise; none in
// mode 0 (all 16 sends are plain).
int firstSurroundSend(int mode, int group)
{
    // Mode 0 returns 16, which is past the last send, so no surround run starts.
    if (mode == 0)
        return kSurroundSends;
    return group != 0 ? 8 : 0;
}

// The number of surround buses of a mode.
int surroundBusCount(int mode)
{
    switch (mode) {
    case 1:
        return 4;
    case 2:
        return 6;
    case 3:
        return 7;
    default:
        return 0;
    }
}

} // namespace

StereoIEditorExtensions::StereoIEditorExtensions(IGenericEditorPluginInterface* addOn, QWidget* parent,
                                                 const char* name, Qt::WindowFlags flags)
    : TLayerEditorWindow<CStin1_4>(addOn, parent, name, flags, 4, QStringLiteral("ST IN"), 1, {0, 2})
{
}

StereoIEditorExtensions::~StereoIEditorExtensions()
{
    delete m_surrMode;
    m_surrMode = nullptr;
    delete m_surrBusGroup;
    m_surrBusGroup = nullptr;
}

QList<CStin1_4*> StereoIEditorExtensions::strips() const
{
    // Empty before the strip group exists, so any loop over the strips does nothing then.
    return stripGroup() ? stripGroup()->strips() : QList<CStin1_4*>();
}

void StereoIEditorExtensions::onPostInitialize(IMemAPI& api)
{
    for (CStin1_4* strip : strips()) {
        for (CPopup* popup : {strip->popSourceR, strip->popSourceL}) {
            auto* confirm = new NSPatchCommon::InPatchIConfirmUserAction(&api, this, popup);
            popup->setUserConfirmAction(confirm);
            m_confirmations.append(confirm);
        }
        strip->postInitialize();
    }
    m_surrMode = CSimpleNotifier::Create(api, this, QStringLiteral("00kSceneSurroundMode/kSurroundMode"), 0,
                                         "1handle_surrModeChange(int)", nullptr, nullptr);
    m_surrBusGroup = CSimpleNotifier::Create(api, this, QStringLiteral("00kSetupSurrBusGroup/kSurrBusGroup"), 0,
                                             "1handle_surrBusAllocChange(int)", nullptr, nullptr);
    // If either Create failed, nothing is marked now, and neither slot can mark anything later,
    // since each one checks for the other notifier.
    if (m_surrMode && m_surrBusGroup)
        updateMixSurrMode(m_surrMode->getValue(), m_surrBusGroup->getValue());
}

void StereoIEditorExtensions::releaseBindings()
{
    delete m_surrMode;
    m_surrMode = nullptr;
    delete m_surrBusGroup;
    m_surrBusGroup = nullptr;
    // The pop-ups drop their confirmations before those are deleted, so no pop-up keeps a freed
    // pointer. A confirmation that is already destroyed reads as null in its QPointer, and
    // deleting it does nothing.
    for (CStin1_4* strip : strips())
        for (CPopup* popup : {strip->popSourceR, strip->popSourceL})
            popup->setUserConfirmAction(nullptr);
    for (const QPointer<QObject>& confirm : std::as_const(m_confirmations))
        delete confirm.data();
    m_confirmations.clear();
}

void StereoIEditorExtensions::handle_surrModeChange(int mode)
{
    if (m_surrBusGroup)
        updateMixSurrMode(mode, m_surrBusGroup->getValue());
}

void StereoIEditorExtensions::handle_surrBusAllocChange(int group)
{
    if (m_surrMode)
        updateMixSurrMode(m_surrMode->getValue(), group);
}

void StereoIEditorExtensions::updateMixSurrMode(int mode, int group)
{
    const int a = firstSurroundSend(mode, group);
    const int b = surroundBusCount(mode);
    for (CStin1_4* strip : strips()) {
        // Three runs cover sends 0-15 in order: plain before a, b buses marked from a, and plain
        // after. Example: mode 1 with group 1 gives a = 8 and b = 4, so sends 0-7 are plain, 8-11
        // are marked and 12-15 are plain.
        strip->CompositeAux->setFixed(false, 0, a);
        strip->CompositeAux->setFixed(true, a, b);
        strip->CompositeAux->setFixed(false, a + b, kSurroundSends - a - b);
    }
}
