#pragma once
// CLibrary: the form of the library manager window. A tab widget with eleven
// tabs over a widget stack of eleven empty pages, one per library (tab order
// in librarytabs.h). The form does not build the library pages: the first
// time a tab is shown it asks for the library-list plug-in's page of the
// tab's library (startWidget, which the window class answers through the
// host), places the page it is given inside the tab and owns it from then
// on. A refused or empty answer leaves the tab empty, and the next visit
// asks again.
//
// Closing warns, in one question, of every library whose console file holds
// unsaved changes; OK closes, Cancel keeps the window and its pages.

#include "platform/host/com.h"

#include <QMap>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <array>

class CDKXTabWidget;
class IMemAPI;
class QCloseEvent;
class QGridLayout;
class QStackedWidget;

class CLibrary : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 870;
    static constexpr int kMinimumHeight = 290;
    static constexpr int kInitialWidth = 870;
    static constexpr int kInitialHeight = 600;
    static constexpr int kTabWidth = 76;
    // Where the widget stack sits inside the tab widget, below the tab row.
    static constexpr int kStackX = 10;
    static constexpr int kStackY = 28;

    CLibrary(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags fl = {});
    ~CLibrary() override;

    CDKXTabWidget* libTab;
    QStackedWidget* libStack;

    // The current tab: -1 until a tab has been chosen.
    int currentTab() const { return m_currentTab; }
    // The empty page of a tab that a hosted page goes into; null outside
    // the tabs.
    QWidget* tabPage(int tab) const;
    // The page hosted in a tab, or null.
    QWidget* hostedPage(int tab) const;

    virtual void init();
    // The tab the window was made for; -1 here.
    virtual int getStartPage() const;
    // Opens an editor's window for the form; 0x80000008 here.
    virtual HResult startWidget(const QUuid& editor, int subId, QWidget** window);
    // The memory API the window is bound to; null here.
    virtual IMemAPI* memapi() const;
    // The close check: without a memory API, while it ignores intermediate
    // changes or while the program shuts down, true at once. Otherwise every library whose file
    // holds unsaved changes is named in one warning; true unless the user
    // holds the close back with Cancel. The argument is not used.
    virtual bool checkForClose(bool);

    // The host's close query: the close check, whose answer the close that
    // follows keeps (so the user is asked once).
    Q_INVOKABLE bool readyForClose(bool clear);

public slots:
    virtual void postInitialize();
    virtual void slotAboutToShow(int);
    // Makes the tab current and hosts its page on a first visit; the current
    // tab again does nothing.
    virtual void slotTabChanged(int tab);
    virtual void languageChange();

signals:
    void tabChanged(int tab);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Hosts the library-list page of the library kind in the current tab's
    // page widget, once.
    void goSetupPage(int kind, QWidget* page);

private:
    QGridLayout* CLibraryLayout;
    std::array<QWidget*, 11> m_pages {};
    int m_currentTab = -1;
    QMap<int, QGridLayout*> m_pageLayouts;
    QMap<int, QPointer<QWidget>> m_hostedPages;
    // The close query's answer, kept for the close it precedes.
    bool m_closeAgreed = false;
};
