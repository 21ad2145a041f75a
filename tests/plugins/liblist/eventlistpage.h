#pragma once
// The time-code event list page of the tests: the form, shown at a height at
// which its list shows a given number of rows when the padding rows are
// made, then set up with the memory API (which fills it).

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/ceventlistmemmemapi.h"
#include "plugins/liblist/ceventtemplate.h"
#include "tests/common/waituntil.h"

#include <QTest>

namespace EventListTest {

class Page {
public:
    Page(IMemAPI* api, int rows)
    {
        // Smaller than the form allows, for views of a few rows.
        m_page.setMinimumSize(0, 0);
        m_page.cListEvent->setMinimumSize(59, 1);
        m_page.show();
        m_sized = QTest::qWaitForWindowExposed(&m_page);
        CListWidge& list = *m_page.cListEvent;
        const int height = list.iRowHeight();
        const int view = rows * height + height / 2;
        m_page.resize(m_page.width(), m_page.height() + view - list.visibleHeight());
        m_sized = m_sized && TestWait::waitUntil([&] { return list.visibleHeight() == view; });
        m_page.goSetupWindow(api, 12);
    }

    // True once the page has its height and its padding rows and notifiers.
    bool ready()
    {
        return m_sized
            && TestWait::waitUntil([this] { return watcher().currentEventNotifier() != nullptr; });
    }
    bool activate()
    {
        m_page.activateWindow();
        return QTest::qWaitForWindowActive(&m_page);
    }

    CListWidge& list() { return *m_page.cListEvent; }
    CEventListMemMemApi& watcher() { return m_page.eventWatcher(); }
    CEventTemplate& window() { return m_page; }

private:
    CEventTemplate m_page;
    bool m_sized = false;
};

} // namespace EventListTest
