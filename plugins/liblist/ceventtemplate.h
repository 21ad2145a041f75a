#pragma once
// CEventTemplate: the form of the time-code event list page: one list of the
// console's time-code events (number, trigger, scene number and title) in a
// one-cell grid.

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

    CListWidge* cListEvent = nullptr;

public slots:
    // Sets the page up with the memory API and its list number.
    virtual void goSetupWindow(IMemAPI* pMemApi, int iLib);

protected slots:
    virtual void languageChange();

protected:
    QGridLayout* CEventTemplateLayout = nullptr;
    IMemAPI* m_setupMemApi = nullptr;
    int m_listNumber = -1;
};
