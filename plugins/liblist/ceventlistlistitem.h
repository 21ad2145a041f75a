#pragma once
// CEventListListItem: one row of the time-code event list: the event's
// number, its trigger, and the number and title of the scene it recalls.
// The row is bound to the scene memory (library kind 0); the scene column
// points it at the recalled scene, whose title the title column reads.
//
// A row is in use while its event is one of the console's valid events.
// Out of use it shows only its number; in use it shows the trigger, and the
// scene's number and title while the event recalls a scene the library
// has. Dummy rows (above event 0 and below event 999) have no columns.

#include "plugins/liblist/cbaselistitem.h"

class CEventListListItem : public CBaseListItem {
public:
    // The element columns of an event row.
    enum { kNumberColumn = 0, kTriggerColumn = 1, kSceneColumn = 2, kTitleColumn = 3 };
    // The event numbers of the list.
    static constexpr int kFirstEvent = 0;
    static constexpr int kLastEvent = 999;

    // Row number (the event, or -1 and 10000 for dummy rows), list (the row
    // goes in front), memory API (not owned).
    CEventListListItem(int number, CListWidge* list, IMemAPI* memApi);
    ~CEventListListItem() override;

    // The picture of a picture column; an empty picture for a text column
    // or a column without element (never the row's own picture).
    QPixmap getPixmap(int column, bool selected) const override;
    // Keeps the event number and makes the four columns, the trigger and
    // the scene columns out of use.
    void Init(int number) override;
    // The event numbers, whatever the library kind asked with.
    int getMaxNo(int kind) override;
    int getMinNo(int kind) override;

    // The recalled scene's index (-1 for none): the row is pointed at it,
    // and the scene's number and title are in use while the row is and the
    // scene is one the library has. Nothing for a dummy row.
    void dataUpdate(int sceneIndex) override;
    // Whether the event is a valid one: the trigger column follows; the
    // scene columns follow while the event recalls a scene. The list is
    // repainted in any case.
    void setInUse(bool inUse);

    bool inUse() const { return m_inUse; }
    int eventNumber() const { return m_event; }
    // Whether the row points at a scene the library has.
    bool hasScene() const { return m_hasScene; }

private:
    void applySceneInUse();

    bool m_inUse = false;
    bool m_hasScene = false;
    int m_event = -1;
};
