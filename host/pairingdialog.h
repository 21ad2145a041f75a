#pragma once
// The pairing dialog that the host supplies to its plug-ins (editor
// 86188FFD-1AD8-4BC1-92B0-B39A689EBFC7, sub-identifier 2). A window opens it
// through the client services, sets the properties "pairAddress" (the named
// address of the pair flag), "chNameTableOffs" (where the pair's channels
// start in the channel-name table; 0 when not set) and "channel" (a channel
// of the pair, counted within the address's channels), and runs it with
// EX_execute. The dialog names the two channels of the pair (the even
// channel and the one after it), shows whether they are paired and writes
// the flag the user sets when the user accepts. It deletes itself after the
// run.

#include "platform/host/editorplugin.h"

#include <QDialog>

class QCheckBox;
class QLabel;

class PairingDialog : public QDialog, public IEditorExtensions {
    Q_OBJECT

public:
    static constexpr int kSubId = 2;

    explicit PairingDialog(QWidget* parent = nullptr);
    ~PairingDialog() override;

    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;
    HResult EX_postInitialize(IMemAPI* api) override;
    // Runs the dialog modally for the properties set: kOk when the user
    // accepted (and the flag was written), kFailure when the user cancelled
    // or the properties name no pair. Deletes the dialog afterwards.
    HResult EX_execute() override;
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    // The pair's first channel for the properties set, or -1 when they name
    // none (no address, or a channel outside 0 to 255).
    int pairChannel() const;
    // The pair flag as the memory holds it; -1 without a memory API or pair.
    int readFlag() const;
    // Writes the flag (0 or 1) for the pair; false when nothing was written.
    bool writeFlag(bool paired);

    QCheckBox* pairBox() const { return m_pair; }
    QLabel* channelsLabel() const { return m_channels; }

private:
    // The name of channel index in the channel-name table, or "CH<n>".
    QString channelName(int index) const;

    IMemAPI* m_api = nullptr;
    QLabel* m_channels = nullptr;
    QCheckBox* m_pair = nullptr;
};
