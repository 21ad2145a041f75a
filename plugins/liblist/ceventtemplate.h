#pragma once
// CEventTemplate: the form of the time-code event list page: one list of the
// console's time-code events (number, trigger, scene number and title) in a
// one-cell grid. The page only shows: its watcher fills the list at
// goSetupWindow and keeps the event the console plays selected in the
// middle and the valid events' rows in use.

#include "plugins/liblist/ceventlistmemmemapi.h"

#include <QWidget>

class CListWidge;
class IMemAPI;
class QGridLayout;

class CEventTemplate : public QWidget {
    Q_OBJECT

public:
    explicit CEventTemplate(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CEventTemplate() override;

    // The list number the page was set up with; -1 before goSetupWindow.
    int listNumber() const { return m_listNumber; }
    CEventListMemMemApi& eventWatcher() { return m_eventWatcher; }

    CListWidge* cListEvent = nullptr;

public slots:
    // Sets the page up with the memory API and its list number: the watcher
    // fills the list (nothing without a memory API).
    virtual void goSetupWindow(IMemAPI* pMemApi, int iLib);

protected slots:
    virtual void languageChange();

protected:
    QGridLayout* CEventTemplateLayout = nullptr;
    IMemAPI* m_setupMemApi = nullptr;
    int m_listNumber = -1;
    // Goes, with its notifiers, before the list and its rows.
    CEventListMemMemApi m_eventWatcher;
};
