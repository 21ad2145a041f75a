#pragma once
// LinkingIEditorExtensions: the GEQ linking dialog with the editor-window
// protocol (editor 23 of the graphic-EQ plug-in). Opened by a graphic-EQ
// window for its unit (the "channel" property), it runs once: an unlinked
// pair of units (2k and 2k + 1) is linked as the dialog's buttons choose,
// a linked pair is only asked whether to break its link. Linking clears
// the undo history, since the memory copies one unit over the other. The
// dialog deletes itself after its run. It keeps no per-window state.

#include "plugins/common/ceditorwindowextensions.h"
#include "plugins/graphiceq/linking.h"

class LinkingIEditorExtensions : public Linking, public CStatelessWindowExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(int chNameTableOffs READ chNameTableOffs WRITE setchNameTableOffs)

public:
    LinkingIEditorExtensions(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~LinkingIEditorExtensions() override;

    // Keeps the memory API; 0.
    HResult EX_postInitialize(IMemAPI* api) override;
    // Runs the dialog (or the break question) for the unit and writes what
    // it chose; then the dialog goes. 0.
    HResult EX_execute() override;
    // Null and 0x80000008.
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    int channel() const { return m_channel; }
    QString address() const { return m_address; }
    int chNameTableOffs() const { return m_chNameTableOffs; }

public slots:
    void setChannel(int unit) { m_channel = unit; }
    void setAddress(const QString& address) { m_address = address; }
    void setchNameTableOffs(int offset) { m_chNameTableOffs = offset; }

private:
    IMemAPI* m_api = nullptr;
    int m_channel = 0;
    QString m_address = QStringLiteral("FEkGEQ/kGEQLink");
    int m_chNameTableOffs = 0;
};
