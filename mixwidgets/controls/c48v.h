#pragma once
// C48V: the +48 V phantom-power switch of an input channel fed by the
// external converter unit. It follows the channel's input patch and, while
// the patch names a port of such a unit, binds to that unit's parameter for
// the channel (phantom power, or the gain gang); while the input is not
// patched to a converter port the button is disabled.

#include "mixwidgets/controls/conoffbutton.h"

#include "mixwidgets/controls/tconverterpatch.h"

class C48V : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)

public:
    explicit C48V(QWidget* parent = nullptr, const char* name = nullptr);
    ~C48V() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;

    QString xtraInfo() const { return m_patch.xtraInfo(); }
    // The element and parameter numbers of the extra information; -1 until
    // the memory API translated it (tried again at every request).
    short baseElement() { return m_patch.baseElement(memAPI()); }
    short baseIndex() { return m_patch.baseIndex(memAPI()); }

    bool isPatched() const { return m_patch.isPatched(); }
    const IMemAPI::TSingleBaseAddress& converterAddress() const { return m_patch.converter(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setXtraInfo(const QString& text);
    void handleStateChanged(int state) override;
    void handle_patchInChange(int unused);

private:
    TConverterPatch m_patch;
};
