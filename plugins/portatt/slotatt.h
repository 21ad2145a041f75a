#pragma once
// SlotAtt: the page of one card slot in the output-port window. It shows the
// model of the card in its slot and, for each of the slot's 16 output ports,
// the source that feeds it (a pop-up), the short name of that source, the
// port's phase switch and its attenuation level. Input-channel sources are
// written to the port's input side, every other source to its output side;
// the pop-up shows the input side when that holds a source, else the output
// side.
//
// Its host window makes the page as a child, shows it, calls postInitialize
// with its memory API and the slot (0 to 3), and then binds the page's
// values that are still unbound (the phase switches, the levels and the
// source notifiers). Until then the page shows "SLOT n", "----" and empty
// names. GUI thread only.

#include "plugins/portatt/portrow.h"
#include "plugins/portatt/portsources.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class COnOffButton;
class CPopup;
class CSimpleNotifier;
class CTextSlider;
class IMemAPI;
class QLabel;

class SlotAtt : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPorts = 16;

    explicit SlotAtt(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~SlotAtt() override;

    // Binds the page to a slot (0 to 3; any other slot binds nothing): the
    // slot's name, the card notifier, the ports' phase and level addresses,
    // the source notifiers (bound by the host), the pop-ups and their
    // confirmations, and the sources and names the ports have now. Called
    // again, it first drops what the last call made.
    virtual void postInitialize(IMemAPI* api, int slot);
    virtual IMemAPI* memapi() const;
    // The slot, 0 to 3; -1 until bound.
    virtual int no() const;
    // The label shows the short name of the source value (the one place that
    // renews a label's name observer).
    virtual void createChNameObserver(int value, QLabel* label);

    // The controls of port 0 to 15; null for any other index.
    virtual CPopup* patchPopup(int port) const;
    virtual QLabel* chNameLabel(int port) const;
    virtual COnOffButton* phaseButton(int port) const;
    virtual CTextSlider* outPortAttLevelSlider(int port) const;

    QLabel* cardNameLabel() const { return m_cardNameLabel; }
    QLabel* slotNameLabel() const { return m_slotNameLabel; }
    // The name observers now feeding the labels.
    const OutputPortAttHelpers::SourceNameLabels& nameLabels() const { return m_names; }

public slots:
    // A source chosen in a port's pop-up (agreed by its confirmation, or set
    // by the page itself): written to the port's input or output side.
    virtual void patchPopupRawSelectionChanged(int value, CPopup* popup);
    // A source notifier reports a change of one side of a port.
    virtual void patchOutSlotOutSrcChanged(int value, CSimpleNotifier* notifier);
    // Brings the port's pop-up and name label up to date after side element
    // of port (0-15) of the slot changed to the value.
    virtual void patchOutSlotOutSrcChanged(int element, int port, int slot, int value);
    // Shows the model name of the card identifier.
    virtual void changedSlotCardID(int id);

protected slots:
    virtual void languageChange();

private:
    void releaseBinding();
    OutputPortAttHelpers::TSourcePort sourcePort(int port) const;
    QString portAddress(const char* tail, int port) const;

    PortAttForm::TPortRow m_rows[kPorts];
    QLabel* m_cardNameLabel = nullptr;
    QLabel* m_slotNameLabel = nullptr;

    IMemAPI* m_api = nullptr;
    int m_slot = -1;
    OutputPortAttHelpers::SourceNameLabels m_names;
    // What postInitialize made: notifiers and confirmations.
    QList<QPointer<QObject>> m_made;
};
