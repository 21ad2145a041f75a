#include "plugins/liblist/clibtemplate.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/liblist/libpageparts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QSplitter>

namespace {

constexpr int kListWidth = 312;
constexpr int kFileNameFontSize = 8;

} // namespace

CLibTemplate::CLibTemplate(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QString::fromLatin1("CLibTemplate"));
    NS_LibPage::setPageLook(this);

    CLibTemplateLayout = NS_LibPage::gridLayout(this, "CLibTemplateLayout", 11, 6);
    const NS_LibPage::Panels panels = NS_LibPage::makePanels(this);
    NS_LibPage::takePanels(*this, panels);
    frame82Layout = panels.fileLayout;
    frame82_2Layout = panels.consoleLayout;
    spacer4 = panels.consoleSpacer;

    // The file side.
    cListFile = NS_Form::namedChild<CListWidge>(frame82, "cListFile");
    NS_LibPage::setListLook(cListFile, true);
    cListFile->setFixedWidth(kListWidth);
    frame82Layout->addWidget(cListFile, 1, 0);

    // The console side.
    cListInternal = NS_Form::namedChild<CListWidge>(frame82_2, "cListInternal");
    NS_LibPage::setListLook(cListInternal, false);
    cListInternal->setFixedWidth(kListWidth);
    frame82_2Layout->addWidget(cListInternal, 1, 0);

    CLibTemplateLayout->addWidget(splitter5, 0, 0);
    languageChange();
    resize(QSize(815, 538).expandedTo(minimumSizeHint()));

    NS_LibPage::connectFileButtons(this, panels.bar);
    setTabOrder(cListFile, cListInternal);
    setTabOrder(cListInternal, lblDisplay);
    init();
}

CLibTemplate::~CLibTemplate() = default;

void CLibTemplate::init()
{
    lblDisplay->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Dot Font 3"), kFileNameFontSize));
    m_iLib = -1;
    m_pPEQSelect = nullptr;
}

void CLibTemplate::languageChange()
{
    setWindowTitle(tr("Scene"));
    textLabel1->setText(tr("<b>FILE</b>"));
    textLabel2->setText(tr("<b>INTERNAL DATA</b>"));
}

void CLibTemplate::goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strColWidths,
                                 bool bFixedListWidth, bool)
{
    m_iLib = iLib;
    for (CListWidge* list : {cListInternal, cListFile}) {
        if (bFixedListWidth) {
            list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        list->header()->setEnabled(false);
        list->setColTitles(strTitle);
        list->setColSizes(strColWidths);
    }

    cListInternal->recallEnabled = 1;
    m_libMemApi.memApi = pMemApi;
    m_libMemApi.list = cListInternal;
    m_libMemApi.getValues(iLib);

    m_libFile.setListWidge(cListFile);
    m_libFile.setMemApi(pMemApi);
    m_libFile.setFileNameDisp(lblDisplay);
    m_libFile.getValues(iLib);

    cListInternal->linkedList = cListFile;
    cListFile->linkedList = cListInternal;
}

void CLibTemplate::postInitialize()
{
    if (m_iLib != kOutputEQ)
        return;
    IMemAPI* api = memapi();
    // Bound again: the selector of the earlier binding goes.
    delete m_pPEQSelect;
    m_pPEQSelect = new CValueRangeProxy(this, "m_pPEQSelect");
    m_pPEQSelect->disableActiveMode();
    IMemAPIxtnd* xtnd = api ? api->MAPI_xtndInterface(nullptr) : nullptr;
    if (xtnd)
        m_pPEQSelect->setValue(xtnd->MAPI_isOutEQLibPEQ() ? 1 : 0);
}

IMemAPI* CLibTemplate::memapi() const
{
    return nullptr;
}

void CLibTemplate::FileOpenEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Open, m_libFile, onoffFileOpen);
}

void CLibTemplate::FileCloseEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Close, m_libFile, onoffFileClose);
}

void CLibTemplate::FileSaveEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Save, m_libFile, onoffFileSave);
}

void CLibTemplate::FileSaveAsEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::SaveAs, m_libFile, onoffFileSaveAs);
}
