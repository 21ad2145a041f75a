#pragma once
// FaderModeAssign: the form of the fader-mode assign window. Six banks (A to
// F, one a row) of eight fader cells, each a pop-up of the whole channel
// list with the assigned channel's short name under it; at each row's left
// the bank's machine and input-layer choices, at its right the stereo-input
// / effect-return choice and the bank's clear button; below them the two
// stereo-fader choices, above them the clear-all button.
//
// Built in code as the form designer builds a form: the widgets are members
// named by their object names, the constructor builds the tree, calls
// languageChange() for every text and address, sizes the window, connects
// and calls init() last, which builds the cells through ComponentLayout. The
// slots are virtual so that the window class can override them. The three
// cell lists own nothing: every widget is a child of the form.

#include <QColor>
#include <QRect>
#include <QList>
#include <QWidget>

#include <array>

class CButtonGroupFrame;
class COnOffButton;
class CPopup;
class IMemAPI;
class QLabel;
class TNameObserver;

class FaderModeAssign : public QWidget {
    Q_OBJECT

public:
    // A null name gives the object name "FaderModeAssign".
    explicit FaderModeAssign(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~FaderModeAssign() override;

    // The memory API the form is bound to; the form itself has none.
    virtual IMemAPI* memapi() const;
    // Clears bank n (0..5) without asking: its cells to "----", its bank
    // choices to "STAY". Other numbers do nothing.
    virtual void clearBank(int n);
    // Shows or hides the name label of cell i by its pop-up's value.
    virtual void updateChannelNameStatus(int i);
    virtual bool isOnline();

    // The text colours.
    static const QColor inputChNameColor;
    static const QColor outputChNameColor;
    static const QColor dcaChNameColor;
    static const QColor inputChColor;
    static const QColor outputChColor;
    static const QColor dcaChColor;
    static const QColor noneChColor;
    static const QColor stayChColor;

    // The cells in order (bank by bank, fader 1 to 8): element i of each
    // list belongs to cell i.
    const QList<CPopup*>& cellPopups() const { return m_popups; }
    const QList<QLabel*>& cellLabels() const { return m_labels; }
    const QList<TNameObserver*>& cellObservers() const { return m_observers; }
    // The widget that holds the cells.
    QWidget* cellContainer() const { return m_cellContainer; }

    COnOffButton* clearAllBtn;
    CButtonGroupFrame* clearBankGroup;
    COnOffButton *clearBankABtn, *clearBankBBtn, *clearBankCBtn, *clearBankDBtn, *clearBankEBtn, *clearBankFBtn;
    CPopup *popupMachineId1, *popupMachineId2, *popupMachineId3, *popupMachineId4, *popupMachineId5,
        *popupMachineId6;
    CPopup *popupInput1, *popupInput2, *popupInput3, *popupInput4, *popupInput5, *popupInput6;
    CPopup *popupStinFxrtn1, *popupStinFxrtn2, *popupStinFxrtn3, *popupStinFxrtn4, *popupStinFxrtn5,
        *popupStinFxrtn6;
    CPopup *popupStereoA, *popupStereoB;

public slots:
    // Builds the cell grid; the form's last construction step.
    virtual void init();
    // Binds the cells to the memory API (nothing without one).
    virtual void postInitialize();
    // Registers a new cell: its pop-up, its label and the label's name
    // observer. Nothing for null.
    virtual void slotWidgetCreated(QWidget* cell);
    // Ask first; only Yes clears all banks (one bank).
    virtual void slotClearAll();
    virtual void slotClearBank(int n);
    // The cell display for value v of a cell pop-up: label text, colours
    // and the name the label follows.
    virtual void selectChannel(int v, CPopup* popup);
    // Text colours of the bank and stereo pop-ups by menu position.
    virtual void setStayColor(int position, CPopup* popup);
    virtual void selectStereoChannel(int position, CPopup* popup);
    // Shapes a cell pop-up's new list: no monitor or cue of machines #1 to
    // #3, and the channel groups.
    virtual void slotDynamicListCreated(CPopup* popup);
    virtual void slotOnlineChanged(bool online);

protected slots:
    virtual void languageChange();

private:
    // Drops what the cell binding made for the memory API it was made for:
    // the cells' signal connections, the pair-mode notifiers, the name
    // observers' binding and the online-state connection.
    void unbindCells();
    CPopup* makePopup(const char* name, QRect geometry, int columns);
    // The machine, input-layer and stereo-input / effect-return pop-ups of
    // bank n.
    std::array<CPopup*, 3> bankPopups(int n) const;

    QWidget* m_cellContainer = nullptr;
    QList<CPopup*> m_popups;
    QList<QLabel*> m_labels;
    QList<TNameObserver*> m_observers;
    bool m_online = false;
    // The memory API the cells are bound to.
    IMemAPI* m_cellsApi = nullptr;
};
