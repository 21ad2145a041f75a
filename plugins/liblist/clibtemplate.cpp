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

    CLibTemplateLayout = new QGridLayout(this);
    CLibTemplateLayout->setObjectName(QString::fromLatin1("CLibTemplateLayout"));
    CLibTemplateLayout->setContentsMargins(11, 11, 11, 11);
    CLibTemplateLayout->setSpacing(6);

    splitter5 = NS_Form::namedChild<QSplitter>(this, "splitter5");
    splitter5->setOrientation(Qt::Horizontal);

    // The file side.
    frame82 = NS_Form::namedChild<QFrame>(splitter5, "frame82");
    NS_LibPage::setPanelLook(frame82);
    frame82Layout = new QGridLayout(frame82);
    frame82Layout->setObjectName(QString::fromLatin1("frame82Layout"));
    frame82Layout->setContentsMargins(11, 11, 11, 11);
    frame82Layout->setSpacing(6);
    const NS_LibPage::FileBar bar = NS_LibPage::makeFileBar(frame82);
    frame5 = bar.frame;
    onoffFileOpen = bar.open;
    onoffFileClose = bar.close;
    onoffFileSave = bar.save;
    onoffFileSaveAs = bar.saveAs;
    lblDisplay = bar.name;
    frame82Layout->addWidget(frame5, 0, 0);
    textLabel1 = NS_LibPage::heading(frame82, "textLabel1");
    frame82Layout->addWidget(textLabel1, 2, 0);
    cListFile = NS_Form::namedChild<CListWidge>(frame82, "cListFile");
    NS_LibPage::setListLook(cListFile, true);
    cListFile->setFixedWidth(kListWidth);
    frame82Layout->addWidget(cListFile, 1, 0);

    // The console side: a spacer where the file side has its tool bar, so
    // that both lists start at the same height.
    frame82_2 = NS_Form::namedChild<QFrame>(splitter5, "frame82_2");
    NS_LibPage::setPanelLook(frame82_2);
    frame82_2Layout = new QGridLayout(frame82_2);
    frame82_2Layout->setObjectName(QString::fromLatin1("frame82_2Layout"));
    frame82_2Layout->setContentsMargins(11, 11, 11, 11);
    frame82_2Layout->setSpacing(6);
    spacer4 = new QSpacerItem(23, 46, QSizePolicy::Minimum, QSizePolicy::Fixed);
    frame82_2Layout->addItem(spacer4, 0, 0);
    cListInternal = NS_Form::namedChild<CListWidge>(frame82_2, "cListInternal");
    NS_LibPage::setListLook(cListInternal, false);
    cListInternal->setFixedWidth(kListWidth);
    frame82_2Layout->addWidget(cListInternal, 1, 0);
    textLabel2 = NS_LibPage::heading(frame82_2, "textLabel2");
    frame82_2Layout->addWidget(textLabel2, 2, 0);

    CLibTemplateLayout->addWidget(splitter5, 0, 0);
    languageChange();
    resize(QSize(815, 538).expandedTo(minimumSizeHint()));

    connect(onoffFileSaveAs, SIGNAL(clicked()), this, SLOT(FileSaveAsEvent()));
    connect(onoffFileClose, SIGNAL(clicked()), this, SLOT(FileCloseEvent()));
    connect(onoffFileOpen, SIGNAL(clicked()), this, SLOT(FileOpenEvent()));
    connect(onoffFileSave, SIGNAL(clicked()), this, SLOT(FileSaveEvent()));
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
    m_libFile.doLoad();
    onoffFileOpen->setChecked(false);
}

void CLibTemplate::FileCloseEvent()
{
    m_libFile.doClose(true);
    onoffFileClose->setChecked(false);
}

void CLibTemplate::FileSaveEvent()
{
    m_libFile.doSave();
    onoffFileSave->setChecked(false);
}

void CLibTemplate::FileSaveAsEvent()
{
    m_libFile.doSaveAs();
    onoffFileSaveAs->setChecked(false);
}
