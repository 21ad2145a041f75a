#include "plugins/liblist/clibtemplatescene.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/cpairedlistwidge.h"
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

constexpr int kMainListWidth = 150;
constexpr int kFileNameFontSize = 8;
// The number and title columns, which only the main lists show.
constexpr int kMainColumns = 2;

// A panel's frame around its two lists: margin 1, no spacing; the main list
// at the top left with a spacer under it, the extra list over both rows.
QGridLayout* listPairLayout(QFrame* frame, const char* name, CPairedListWidge* main, CPairedListWidge* extra,
                            QSpacerItem* spacer)
{
    QGridLayout* layout = NS_LibPage::gridLayout(frame, name, 1, 0);
    layout->addWidget(main, 0, 0);
    layout->addItem(spacer, 1, 0);
    layout->addWidget(extra, 0, 1, 2, 1);
    return layout;
}

void setMainListLook(CPairedListWidge* list, bool fileSide)
{
    NS_LibPage::setListLook(list, fileSide);
    list->setFixedWidth(kMainListWidth);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace

CLibTemplateScene::CLibTemplateScene(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QString::fromLatin1("CLibTemplateScene"));
    NS_LibPage::setPageLook(this);

    CLibTemplateSceneLayout = NS_LibPage::gridLayout(this, "CLibTemplateSceneLayout", 11, 6);
    const NS_LibPage::Panels panels = NS_LibPage::makePanels(this);
    NS_LibPage::takePanels(*this, panels);
    frame82Layout = panels.fileLayout;
    frame82_2Layout = panels.consoleLayout;
    spacer4 = panels.consoleSpacer;

    // The file side: tool bar, the two lists, heading.
    frame8 = NS_Form::namedChild<QFrame>(frame82, "frame8");
    cListFile = NS_Form::namedChild<CPairedListWidge>(frame8, "cListFile");
    setMainListLook(cListFile, true);
    cListFile2 = NS_Form::namedChild<CPairedListWidge>(frame8, "cListFile2");
    NS_LibPage::setListLook(cListFile2, true);
    spacer5 = new QSpacerItem(20, 16, QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame8Layout = listPairLayout(frame8, "frame8Layout", cListFile, cListFile2, spacer5);
    frame82Layout->addWidget(frame8, 1, 0);

    // The console side.
    frame7 = NS_Form::namedChild<QFrame>(frame82_2, "frame7");
    cListInternal2 = NS_Form::namedChild<CPairedListWidge>(frame7, "cListInternal2");
    NS_LibPage::setListLook(cListInternal2, false);
    cListInternal = NS_Form::namedChild<CPairedListWidge>(frame7, "cListInternal");
    setMainListLook(cListInternal, false);
    spacer5_2 = new QSpacerItem(20, 16, QSizePolicy::Fixed, QSizePolicy::Fixed);
    frame7Layout = listPairLayout(frame7, "frame7Layout", cListInternal, cListInternal2, spacer5_2);
    frame82_2Layout->addWidget(frame7, 1, 0);

    CLibTemplateSceneLayout->addWidget(splitter5, 0, 0);
    languageChange();
    resize(QSize(815, 538).expandedTo(minimumSizeHint()));

    NS_LibPage::connectFileButtons(this, panels.bar);
    init();
}

CLibTemplateScene::~CLibTemplateScene() = default;

void CLibTemplateScene::init()
{
    lblDisplay->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Dot Font 3"), kFileNameFontSize));
    m_iLib = -1;
}

void CLibTemplateScene::languageChange()
{
    setWindowTitle(tr("Scene"));
    textLabel1->setText(tr("<b>FILE</b>"));
    textLabel2->setText(tr("<b>INTERNAL DATA</b>"));
}

void CLibTemplateScene::goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strTitle2,
                                      QString strColWidths, QString strColWidths2, bool, bool)
{
    m_iLib = iLib;
    for (CPairedListWidge* list : {cListInternal, cListFile}) {
        list->header()->setEnabled(false);
        list->setColTitles(strTitle);
        list->setColSizes(strColWidths);
    }
    for (CPairedListWidge* list : {cListInternal2, cListFile2}) {
        list->header()->setEnabled(false);
        list->setColTitles(strTitle2);
        list->setColSizes(strColWidths2);
    }

    cListInternal->recallEnabled = 1;
    cListInternal2->recallEnabled = 1;
    m_libMemApi.memApi = pMemApi;
    m_libMemApi.list = cListInternal;
    m_libMemApi.getValues(iLib);
    m_libMemApi2.memApi = pMemApi;
    m_libMemApi2.list = cListInternal2;
    m_libMemApi2.getValues(iLib);

    m_libFile.setListWidge(cListFile);
    m_libFile.setMemApi(pMemApi);
    m_libFile.setFileNameDisp(lblDisplay);
    m_libFile.getValues(iLib);
    m_libFile2.setListWidge(cListFile2);
    m_libFile2.setMemApi(pMemApi);
    m_libFile2.getValues(iLib);

    cListFile->setPair(cListFile2);
    cListFile2->setPair(cListFile);
    cListInternal->setPair(cListInternal2);
    cListInternal2->setPair(cListInternal);
    for (CPairedListWidge* extra : {cListInternal2, cListFile2})
        for (int column = 0; column < kMainColumns; ++column)
            extra->setColumnHidden(column, true);

    cListFile->linkedList = cListInternal;
    cListFile2->linkedList = cListInternal;
    cListInternal->linkedList = cListFile;
    cListInternal2->linkedList = cListFile;
}

void CLibTemplateScene::postInitialize()
{
}

IMemAPI* CLibTemplateScene::memapi() const
{
    return nullptr;
}

void CLibTemplateScene::FileOpenEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Open, m_libFile, onoffFileOpen);
}

void CLibTemplateScene::FileCloseEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Close, m_libFile, onoffFileClose);
}

void CLibTemplateScene::FileSaveEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::Save, m_libFile, onoffFileSave);
}

void CLibTemplateScene::FileSaveAsEvent()
{
    NS_LibPage::runFileCommand(NS_LibPage::FileCommand::SaveAs, m_libFile, onoffFileSaveAs);
}
