#pragma once
// selectedChannelIEditorExtensions: the selected-channel window, the form
// with the editor-window protocol. It binds the form for channel 0 and
// hands the memory API to postInitialize; a locked window (the additional
// view) keeps its channel in the host's session. It also filters the insert
// pop-ups by the number of effects in use, chooses the library page for the
// channel kind and opens the pairing dialogs.

#include "plugins/chanedit/selectedchannel.h"
#include "plugins/common/ceditorwindowextensions.h"

namespace NSLibraryCommon {
class libHelper;
}

class selectedChannelIEditorExtensions : public selectedChannel, public CEditorWindowExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setchannel)

public:
    // The insert pop-ups' items per effect unit: the first of the two
    // items of each stereo unit, and the item of each mono input; -1 ends.
    using InsertItems = int[9];
    static const InsertItems kInsertInPairs;
    static const InsertItems kInsertInSingles;
    static const InsertItems kInsertOutPairs;
    static const InsertItems kInsertOutSingles;

    // A locked window is captioned "<caption> [Locked]".
    selectedChannelIEditorExtensions(bool locked, IGenericEditorPluginInterface* addon, QWidget* parent = nullptr,
                                     const char* name = nullptr, Qt::WindowFlags fl = {});
    ~selectedChannelIEditorExtensions() override;

    IMemAPI* memapi() const override;
    bool isLocked() const override;

    // Binds the window for channel 0 and runs postInitialize(0) the first
    // time it gets a memory API; in every call the insert pop-ups are tied
    // to their filters.
    HResult EX_postInitialize(IMemAPI* api) override;
    // A locked window stores its channel (an int); the main view nothing.
    // The host calls both when it writes and reads its section of saved
    // windows; waiting for the session file, which will carry that section
    // in the saved session (no other change is needed here).
    HResult ppd_save(QVariant* state) override;
    // A locked window shows the stored channel when it is 0 or more.
    HResult ppd_load(const QVariant* state) override;

    // The channel server's value; 0 before it exists.
    int channel() const;

    // The library helpers whose page follows the channel kind.
    void setChLibHelper(NSLibraryCommon::libHelper* helper);
    void setEqLibHelper(NSLibraryCommon::libHelper* helper);
    NSLibraryCommon::libHelper* chLibHelper = nullptr;
    NSLibraryCommon::libHelper* eqLibHelper = nullptr;

    // Enables the items of both tables, then disables, for the number of
    // effects in use v (0 to 8), the pairs of effects v + 1 to 8 and the
    // last v single items. Nothing without a memory API or for another v.
    void updateInsertPatchMenuItem(CPopup* popup, const InsertItems& pairs, const InsertItems& singles);

public slots:
    // The channel pair button: the pairing dialog for the shown channel.
    void invokePairingDialog();
    // A numbered pair button of the send grid: the pairing dialog for the
    // pair of buses it stands for.
    void invokeNumberedPairingDialog();
    // The library page for the shown channel's kind, asked by a library
    // helper before it opens the library manager.
    void showLib(QObject* helper);
    // Shows channel n (nothing before the channel server exists).
    void setchannel(int n);
    void slotAboutToShowInsertInPopup();
    void slotAboutToShowInsertOutInPopup();
    void slotAboutToShowInsertOutOutPopup();

protected:
    void onPostInitialize(IMemAPI& api) override;

private:
    // Opens the host's pairing dialog with the properties, in order; the
    // dialog writes the pair itself.
    void doPairingDialog(const QList<QPair<const char*, QVariant>>& properties);
    // A pair button's click toggled it: the button goes back to showing the
    // pair state.
    static void undoToggle(QObject* button);

    const bool m_locked;
};
