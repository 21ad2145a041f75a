/*
 * Builds the time-code event list page, a grid with one cell holding a styled list widget whose
 * column titles and sizes languageChange writes. The constructor makes and styles the list before
 * calling languageChange, because that method writes the list's properties. goSetupWindow stores
 * the memory API and list number, gives the event watcher both the API and the list, and only then
 * asks the watcher for the list's values.
 */
#include "plugins/liblist/ceventtemplate.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QColor>
#include <QFrame>
#include <QGridLayout>

CEventTemplate::CEventTemplate(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QString::fromLatin1("CEventTemplate"));
    setMinimumSize(700, 530);
    NS_Form::setBackgroundColour(this, QColor(67, 68, 78));
    setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Big Font"), font().pointSize()));

    CEventTemplateLayout = new QGridLayout(this);
    CEventTemplateLayout->setObjectName(QString::fromLatin1("CEventTemplateLayout"));
    CEventTemplateLayout->setContentsMargins(11, 11, 11, 11);
    CEventTemplateLayout->setSpacing(6);

    cListEvent = NS_Form::namedChild<CListWidge>(this, "cListEvent");
    cListEvent->setMinimumSize(59, 0);
    NS_Form::setColours(cListEvent, Qt::white, QColor(19, 21, 72));
    cListEvent->setFocusPolicy(Qt::ClickFocus);
    cListEvent->setFrameShape(QFrame::Panel);
    cListEvent->setLineWidth(1);
    cListEvent->setIndentation(40);
    cListEvent->setColTitle(QColor(67, 68, 78));
    cListEvent->setColNormText(QColor(145, 204, 238));
    cListEvent->setColSelectBack(QColor(145, 204, 238));
    cListEvent->setColSelectText(QColor(17, 21, 79));
    // These three are set by property name rather than through setters. They are the line
    // thickness, the row height and whether the selection is centred.
    cListEvent->setProperty("iLineThick", 4);
    cListEvent->setProperty("iRowHeight", 18);
    cListEvent->setProperty("bDoCentreSel", true);
    CEventTemplateLayout->addWidget(cListEvent, 0, 0);

    // This must come after the list is made: languageChange writes cListEvent's column properties
    // and would dereference a null list here otherwise.
    languageChange();
    // expandedTo keeps the starting size from falling below the layout's minimum size hint.
    resize(QSize(700, 593).expandedTo(minimumSizeHint()));
}

CEventTemplate::~CEventTemplate() = default;

void CEventTemplate::languageChange()
{
    setWindowTitle(tr("Form1"));
    // The titles are ";"-separated, one for each of the three columns.
    cListEvent->setProperty("strColTitles", tr("No.;EVENT TRIGGER;SCENE TITLE"));
    // This goes through tr like the titles, so a translation can change the column widths as well.
    cListEvent->setProperty("strColSizes", tr("48.3;135.6;48.3:300.0"));
}

void CEventTemplate::goSetupWindow(IMemAPI* pMemApi, int iLib)
{
    m_setupMemApi = pMemApi;
    m_listNumber = iLib;
    m_eventWatcher.setMemApi(pMemApi);
    m_eventWatcher.setList(cListEvent);
    // getValues runs last, once the watcher has both the API it reads and the list it fills.
    m_eventWatcher.getValues(iLib);
}
