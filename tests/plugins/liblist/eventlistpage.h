#pragma once
// The time-code event list of the tests: a shown window with the event list
// as the page makes it, sized so that it shows a given number of rows when
// the padding rows are made, filled from the memory API.

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/ceventlistmemmemapi.h"

#include <QColor>
#include <QTest>
#include <QWidget>

namespace EventListTest {

class Page {
public:
    Page(IMemAPI* api, int rows)
    {
        m_list = new CListWidge(&m_window, "cListEvent");
        m_list->setColTitle(QColor(67, 68, 78));
        m_list->setColNormText(QColor(145, 204, 238));
        m_list->setColSelectBack(QColor(145, 204, 238));
        m_list->setColSelectText(QColor(17, 21, 79));
        m_list->setProperty("iLineThick", 4);
        m_list->setProperty("iRowHeight", 18);
        m_list->setProperty("bDoCentreSel", true);
        m_list->setProperty("strColTitles", QStringLiteral("No.;EVENT TRIGGER;SCENE TITLE"));
        m_list->setProperty("strColSizes", QStringLiteral("48.3;135.6;48.3:300.0"));
        m_window.resize(700, 600);
        m_list->setGeometry(0, 0, 700, 600);
        m_window.show();
        m_watcher.setMemApi(api);
        m_watcher.setList(m_list);
        m_watcher.getValues(12);
        // The padding rows come in the event loop: the view has its height
        // by then.
        if (!m_list->rows().isEmpty()) {
            const int height = m_list->rows().first()->height();
            const int frame = m_list->height() - m_list->visibleHeight();
            m_list->setGeometry(0, 0, 700, frame + rows * height + height / 2);
        }
    }

    // True once the padding rows and the notifiers are there.
    bool ready()
    {
        return QTest::qWaitFor([this] { return m_watcher.currentEventNotifier() != nullptr; }, 5000);
    }
    bool activate()
    {
        m_window.activateWindow();
        return QTest::qWaitForWindowActive(&m_window);
    }

    CListWidge& list() { return *m_list; }
    CEventListMemMemApi& watcher() { return m_watcher; }
    QWidget& window() { return m_window; }

private:
    QWidget m_window;
    CListWidge* m_list = nullptr;
    CEventListMemMemApi m_watcher;
};

} // namespace EventListTest
