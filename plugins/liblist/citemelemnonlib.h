#pragma once
// The columns of the time-code event list that show memory parameters of
// the event itself rather than properties of a library entry: the trigger
// (a time code, an interval from the previous event, or manual) and the
// number of the scene the event recalls. Each watches its parameter through
// a notifier bound with the row's number as server index, so the named
// address's relative channel "FE" resolves to the row's event, and renders
// its cell text whenever the notifier reports a value. A column out of use
// keeps its text current and shows nothing.

#include "plugins/liblist/cbaselistitemelem.h"

#include <QObject>

class CItemElemNonLibTR;
class CSimpleNotifier;

// What the event columns share: the receiver and its notifier.
class CItemElemNonLibBase : public CBaseListItemElem {
public:
    // Deletes the receiver, and with it the notifier.
    ~CItemElemNonLibBase() override;

    bool isText(int sub) const override;
    // Nothing opens and nothing changes: false.
    bool doubleClicked(CListWidgeItem& row, CListWidge& list, QRect& rect, IMemAPI* memApi,
                       const QPoint& globalPos) override;
    void setInUse(bool inUse) override;

    const QString& cellText() const { return m_cellText; }
    CItemElemNonLibTR* receiver() const { return m_receiver; }

protected:
    // Column, row, named address of the watched parameter. The derived
    // constructor calls bind() once it is complete.
    CItemElemNonLibBase(int column, CBaseListItem& row, QString namedAddress);
    // Makes the receiver and its notifier; the notifier reports the current
    // value at once.
    void bind();

    CItemElemNonLibTR* m_receiver = nullptr;
};

class CItemElemNonLibTrigger : public CItemElemNonLibBase {
public:
    // Column, row, named address, and the element, parameter and event
    // numbers of the watched parameter, which the address and the row's
    // number already give (not kept).
    CItemElemNonLibTrigger(int column, CBaseListItem& row, QString namedAddress, int element, int parameter,
                           int event);
    ~CItemElemNonLibTrigger() override;

    // Ten blanks and the trigger text while in use, else a null text; true.
    bool getMemVal(QString& text) override;
    using CBaseListItemElem::getMemVal;
    // A new value of the event's time parameter.
    void dataUpdate(int value) override;

    // The trigger text of a time parameter value.
    static QString triggerText(int value);
};

class CItemElemNonLibId : public CItemElemNonLibBase {
public:
    CItemElemNonLibId(int column, CBaseListItem& row, QString namedAddress, int element, int parameter, int event);
    ~CItemElemNonLibId() override;

    // The scene number ("%03d") while in use, else a null text; true.
    bool getMemVal(QString& text) override;
    using CBaseListItemElem::getMemVal;
    // A new value of the event's scene parameter (the scene number plus 1,
    // 0 for none); the row is pointed at that scene (-1 for none).
    void dataUpdate(int value) override;
};

// Takes the notifier's reports and hands them to its column.
class CItemElemNonLibTR : public QObject {
    Q_OBJECT
public:
    explicit CItemElemNonLibTR(CBaseListItemElem& owner);
    // Deletes the notifier before the receiver goes.
    ~CItemElemNonLibTR() override;

    void setNotifier(CSimpleNotifier* notifier) { m_notifier = notifier; }
    CSimpleNotifier* notifier() const { return m_notifier; }

public slots:
    void slotTimeUpdate(int value);

private:
    CSimpleNotifier* m_notifier = nullptr;
    CBaseListItemElem& m_owner;
};
