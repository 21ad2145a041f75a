#pragma once
// CSelectButton: the SEL button of a channel strip. It is on while the
// selected-channel parameter names its channel, selects its channel when
// pressed, cannot be switched off by a click, and blinks while the selected
// channel is the other half of its stereo pair.

#include "mixwidgets/controls/conoffbutton.h"

#include <QPointer>

class CSimpleNotifier;

class CSelectButton : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(uint selBaseOffset READ selBaseOffset WRITE setselBaseOffset)

public:
    // The pair parameters of every channel kind, followed at the button's
    // own channel value.
    static const char* const kPairAddress;
    static constexpr quint16 kNoChannel = 0x7FFF;

    explicit CSelectButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSelectButton() override;

    void connectMemAPI() override;
    void disconnectMemAPI() override;
    bool blinkingMode() const override { return m_blinking; }

    uint selBaseOffset() const { return m_selBaseOffset; }
    // The selected-channel value that means this button's channel.
    quint16 ownChannelValue() const { return m_ownChannel; }
    bool pairMode() const { return m_pairMode > 0; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void handleStateChanged(int state) override;
    void pairModeChanged(int value);
    void checkBlinkState();
    void doBlink();
    void stopBlinking();
    void setselBaseOffset(uint offset);

private:
    int selectedValue() const;

    quint16 m_ownChannel = kNoChannel;
    quint16 m_selBaseOffset = 0;
    bool m_blinking = false;
    int m_pairMode = -1; // -1 until the first connection
    QPointer<CSimpleNotifier> m_pairFollower;
};
