#pragma once
// C48VDial: the converter unit's input gain for a channel, as a dial. Like
// the phantom-power button it follows the channel's input patch and binds to
// the converter parameter of the port the patch names; unpatched it is
// disabled with the range 0 to 0.

#include "mixwidgets/controls/cdial.h"

#include "mixwidgets/controls/tconverterpatch.h"

class C48VDial : public CDial {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)

public:
    // No object name is given to the dial.
    explicit C48VDial(QWidget* parent = nullptr);
    ~C48VDial() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    // Writes the dial's value to the converter parameter of the current
    // patch; nothing before the first connection or without a converter port.
    int changeMemApiValue() override;

    QString xtraInfo() const { return m_patch.xtraInfo(); }
    short baseElement() { return m_patch.baseElement(memAPI()); }
    short baseIndex() { return m_patch.baseIndex(memAPI()); }

    bool isPatched() const { return m_patch.isPatched(); }
    const IMemAPI::TSingleBaseAddress& converterAddress() const { return m_patch.converter(); }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override;
    void setXtraInfo(const QString& text);
    void handle_patchInChange(int unused);

signals:
    void enabledUpdate(bool enabled);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TConverterPatch m_patch;
};
