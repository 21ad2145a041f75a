#pragma once
// CEventListMemMemApi: fills the time-code event list and makes it follow
// the console. The list gets 50 dummy rows below event 999, the 1000 event
// rows and, 5 ms later, 50 dummy rows above event 000 (as many shown as fill
// half the view, so that event 000 can stand in the middle); then two
// notifiers follow the event the console plays (selected and kept in the
// middle) and the number of valid events (the rows below it in use).

#include <QObject>
#include <QPointer>

class CListWidge;
class CSimpleNotifier;
class IMemAPI;

class CEventListMemMemApi : public QObject {
    Q_OBJECT
public:
    // The dummy rows above and below the events, and their numbers.
    static constexpr int kDummyRows = 50;
    static constexpr int kTopDummyNumber = -1;
    static constexpr int kBottomDummyNumber = 10000;
    // The delay of the top rows and the notifiers after the fill, in ms.
    static constexpr int kTopRowsDelayMs = 5;

    CEventListMemMemApi();
    ~CEventListMemMemApi() override;

    // The memory API (not owned) and the list (not owned).
    void setMemApi(IMemAPI* api) { m_api = api; }
    void setList(CListWidge* list);

    // Fills the list once, rows bound to library kind 0 whatever the kind
    // given; nothing without a memory API or a list.
    void getValues(int kind);

    int lowestNumber() const { return m_lowest; }
    int highestNumber() const { return m_highest; }
    CSimpleNotifier* currentEventNotifier() const { return m_currentEvent; }
    CSimpleNotifier* validCountNotifier() const { return m_validCount; }

public slots:
    // Adds the top dummy rows and the two notifiers (once).
    void bringTopItemIntoView();
    // The event the console plays: the event's row alone is selected (and
    // centred by the list); no row for a number outside the events. The
    // list takes the keyboard focus only while its page is the window in
    // use (its frame the active one of the workspace, or on its own, the
    // active window); the page is never raised or activated.
    void slotCurrItem(int event);
    // The number of valid events: the rows below it are in use.
    void slotValidStartItem(int count);

private:
    bool pageInUse() const;

    IMemAPI* m_api = nullptr;
    QPointer<CListWidge> m_list;
    int m_lowest = 0;
    int m_highest = 0;
    bool m_filled = false;
    CSimpleNotifier* m_currentEvent = nullptr;
    CSimpleNotifier* m_validCount = nullptr;
};
