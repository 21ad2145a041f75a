/*
 * Builds a library page with a file list and a console (internal) list side by side, next to a
 * column of store, recall, clear, protect and undo buttons. The constructor lays out the panels
 * and connects the buttons. goSetupWindow then binds both lists to the memory API for one library
 * kind. postInitialize runs after that: it subscribes to synchronization, builds the output-EQ PEQ
 * selector and selects the first rows. Button slots act through runOperation or runFileCommand.
 * For the effect library, the storing and stored slots carry the selected unit's title into the
 * stored row.
 */
#include "plugins/liblist/clibtemplate.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "mixwidgets/list/listuserdialogs.h"
#include "parambind/tnameobserver.h"
#include "plugins/liblist/libbuttonrules.h"
#include "plugins/liblist/liboperationrules.h"
#include "plugins/liblist/libpageparts.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpacerItem>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QSplitter>
#include <QStackedWidget>
#include <QVariant>

using NS_LibPage::ListOperation;

namespace {

constexpr int kListWidth = 312;
constexpr int kFileNameFontSize = 8;

// The selected units and the GEQ units' parametric mode.
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectEff = 35;
constexpr short kKeySelectGEQ = 36;
constexpr short kGeqPeq = 114;
constexpr short kPeqSelected = 0;
constexpr int kEffectTitleChars = 16;

constexpr const char* kActiveFxAddress = "00kNumActiveFx/kActiveFx";

int readParameter(IMemAPI* api, short element, short parameter, short channel)
{
    long result = 0;
    // Without an API the answer is 0, so the unit read is 0 and its mode counts as not parametric.
    return api ? api->MAPI_getIndParam(element, parameter, channel, false, &result) : 0;
}

template <class Rule>
void installButtonRules(IMemAPI* api, CListWidge* file, CListWidge* console)
{
    // Each list gets one rule object for store and a separate one for recall, so four rule objects
    // are created per call.
    for (CListWidge* list : {file, console}) {
        list->setStoreButtonEnablePred(new Rule(api));
        list->setRecallButtonEnablePred(new Rule(api));
    }
}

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

    // The column of operation buttons with the unit selector.
    const NS_LibPage::ButtonColumn column = NS_LibPage::makeButtonColumn(this);
    frame62 = column.frame;
    onoffProtect = column.protect;
    onoffUndo = column.undo;
    onoffClear = column.clear;
    onoffRecall = column.recall;
    onoffStore = column.store;
    const NS_LibPage::EqPeqSwitch eqPeq = NS_LibPage::makeEqPeqSwitch(frame62);
    onoffEQ = eqPeq.eq;
    onoffPEQ = eqPeq.peq;
    onoffStore->raise();
    const NS_LibPage::UnitSelector units = NS_LibPage::makeUnitSelector(frame62);
    wsModuleButtons = units.stack;
    pageGEQModuleButtons = units.geqPage;
    pageEffModuleButtons = units.effPage;
    geq = units.geq;
    eff = units.eff;
    CLibTemplateLayout->addWidget(frame62, 0, 1);

    // Texts are set before the resize, so the size hint reflects them. languageChange also walks
    // geq and eff, so the unit selector must already exist.
    languageChange();
    // The page starts at 815 by 538, or at the minimum size hint wherever that is larger in either
    // direction.
    resize(QSize(815, 538).expandedTo(minimumSizeHint()));

    connect(onoffClear, SIGNAL(clicked()), this, SLOT(MainClearEvent()));
    connect(onoffProtect, SIGNAL(clicked()), this, SLOT(MainProtectEvent()));
    connect(onoffUndo, SIGNAL(clicked()), this, SLOT(MainUndoEvent()));
    connect(onoffRecall, SIGNAL(clicked()), this, SLOT(MainRecallEvent()));
    connect(onoffStore, SIGNAL(clicked()), this, SLOT(MainStoreEvent()));
    NS_LibPage::connectFileButtons(this, panels.bar);
    setTabOrder(cListFile, cListInternal);
    setTabOrder(cListInternal, lblDisplay);
    // init resets m_iLib to -1 and m_pPEQSelect to null; kindOfDataAllows relies on the latter
    // until postInitialize builds the selector.
    init();
}

CLibTemplate::~CLibTemplate() = default;

void CLibTemplate::init()
{
    lblDisplay->setFont(NS_Form::consoleFont(QString::fromLatin1("Tolvane Dot Font 3"), kFileNameFontSize));
    m_iLib = -1;
    m_pPEQSelect = nullptr;
}

CListWidge* CLibTemplate::focusedList() const
{
    // The console list wins if both lists report focus; with neither focused the caller gets null,
    // and list operations do nothing.
    if (cListInternal->hasFocus())
        return cListInternal;
    if (cListFile->hasFocus())
        return cListFile;
    return nullptr;
}

void CLibTemplate::languageChange()
{
    setWindowTitle(tr("Scene"));
    textLabel1->setText(tr("<b>FILE</b>"));
    textLabel2->setText(tr("<b>INTERNAL DATA</b>"));
    // The unit buttons' addresses pass through tr() like the visible labels.
    for (COnOffButton* button : geq)
        button->setNamedAddress(tr(NS_LibPage::kGeqUnitAddress));
    for (COnOffButton* button : eff)
        button->setNamedAddress(tr(NS_LibPage::kEffectUnitAddress));
}

void CLibTemplate::goSetupWindow(IMemAPI* pMemApi, int iLib, QString strTitle, QString strColWidths,
                                 bool bFixedListWidth, bool bShowProtectButton)
{
    m_iLib = iLib;
    // Both lists get the same titles and widths; a fixed width also turns their horizontal scroll
    // bars off.
    for (CListWidge* list : {cListInternal, cListFile}) {
        if (bFixedListWidth) {
            list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        list->header()->setEnabled(false);
        list->setColTitles(strTitle);
        list->setColSizes(strColWidths);
    }

    // Only the console list has recallEnabled set here.
    cListInternal->recallEnabled = 1;
    m_libMemApi.memApi = pMemApi;
    m_libMemApi.list = cListInternal;
    // The console list is filled from the memory API before the buttons are registered with it.
    m_libMemApi.getValues(iLib);
    const auto registerButtons = [&](CListWidge* list) {
        list->setStore(onoffStore);
        list->setRecall(onoffRecall);
        list->setClear(onoffClear);
        list->setUndo(onoffUndo);
        // Without bShowProtectButton neither list is given the protect button, and the button is
        // hidden below.
        if (bShowProtectButton)
            list->setProtect(onoffProtect);
    };
    registerButtons(cListInternal);
    if (!bShowProtectButton)
        onoffProtect->hide();

    m_libFile.setListWidge(cListFile);
    m_libFile.setMemApi(pMemApi);
    m_libFile.setFileNameDisp(lblDisplay);
    m_libFile.getValues(iLib);
    registerButtons(cListFile);

    cListInternal->linkedList = cListFile;
    cListFile->linkedList = cListInternal;

    // m_pEffectName stays null except for the effect library; storing, stored and
    // effectNameChanged check it before acting.
    m_pEffectName = nullptr;
    const char* unitAddress = nullptr;
    // Each library kind picks the unit-selector page, the store and recall rules and the unit
    // address to watch; kinds without units hide the selector.
    switch (iLib) {
    case kEffect:
        wsModuleButtons->setCurrentWidget(pageEffModuleButtons);
        m_pEffectName = new TNameObserver(this, QString(), 0, kEffectTitleChars);
        for (CListWidge* list : {cListInternal, cListFile}) {
            connect(list, SIGNAL(stored(CListWidgeItem*)), this, SLOT(stored(CListWidgeItem*)));
            connect(list, SIGNAL(storing(CListWidgeItem*)), this, SLOT(storing(CListWidgeItem*)));
        }
        installButtonRules<StoreRecallButtonEnablePred_EffectLibrary>(pMemApi, cListFile, cListInternal);
        unitAddress = NS_LibPage::kEffectUnitAddress;
        break;
    case kGEQ:
        wsModuleButtons->setCurrentWidget(pageGEQModuleButtons);
        installButtonRules<StoreRecallButtonEnablePred_EQLibrary>(pMemApi, cListFile, cListInternal);
        unitAddress = NS_LibPage::kGeqUnitAddress;
        break;
    case kOutputEQ:
        wsModuleButtons->setCurrentWidget(pageGEQModuleButtons);
        installButtonRules<StoreRecallButtonEnablePred_OutputEQLibrary>(pMemApi, cListFile, cListInternal);
        unitAddress = NS_LibPage::kGeqUnitAddress;
        break;
    case 1:
    case 2:
    case 11:
        // Patch and HA entries keep their places on the console.
        cListInternal->setDragMoveAllowed(false);
        wsModuleButtons->hide();
        break;
    default:
        wsModuleButtons->hide();
        break;
    }
    // The button rules read the active units and the selected unit.
    if (unitAddress && pMemApi) {
        // Changes at both the active-effects address and the selected-unit address call
        // updateButtonStatus, so the store and recall rules are checked again when either changes.
        for (const char* address : {kActiveFxAddress, unitAddress})
            CSimpleNotifier::Create(*pMemApi, this, QString::fromLatin1(address), 0, SLOT(updateButtonStatus()));
    }

    // The operation rules go on the console list only.
    NSLibRules::installOperationRules(*cListInternal, NSLibRules::extendedInterface(pMemApi), this);
}

void CLibTemplate::postInitialize()
{
    IMemAPI* api = memapi();
    // On each synchronized signal, the console list's selection and buttons are re-evaluated.
    if (api)
        api->MAPI_signalSlot(SIGNAL(synchronized()), this, SLOT(synchronized()), true);
    // The file list's buttons are brought in line with its selection before any rows are selected
    // below.
    cListFile->slotSelectionChanged();

    if (m_iLib == kOutputEQ && api) {
        // Bound again: the selector of the earlier binding goes.
        delete m_pPEQSelect;
        m_pPEQSelect = qobject_cast<CValueRangeProxy*>(CSimpleNotifier::Create(
            *api, this, QString(), -1, SLOT(outEQLibPEQChanged(int)), new CValueRangeProxy(this, "m_pPEQSelect")));
        m_pPEQSelect->disableActiveMode();
        for (COnOffButton* button : {onoffPEQ, onoffEQ})
            button->setSelectionObject(m_pPEQSelect);
        for (COnOffButton* button : {onoffPEQ, onoffEQ})
            connect(m_pPEQSelect, SIGNAL(valueChanged(int)), button, SLOT(setNonBoolValue(int)));
        IMemAPIxtnd* xtnd = NSLibRules::extendedInterface(api);
        // The selector starts from the API's stored form, 1 for PEQ and 0 otherwise; without the
        // extended interface it keeps its initial value.
        if (xtnd)
            m_pPEQSelect->setValue(xtnd->MAPI_isOutEQLibPEQ() ? 1 : 0);
    } else if (m_iLib != kOutputEQ) {
        // With the output-EQ library but no API the switch stays visible; every other library
        // hides it.
        onoffPEQ->hide();
        onoffEQ->hide();
    }

    for (CListWidge* list : {cListFile, cListInternal}) {
        // An empty list is left as it is.
        if (QTreeWidgetItem* first = list->topLevelItem(0)) {
            first->setSelected(true);
            list->setCurrentItem(first);
        }
    }
    // The page opens with no row shown selected; each list comes back to
    // its first row when it first takes the focus.
    for (CListWidge* list : {cListFile, cListInternal}) {
        // The event goes straight to the list, so no widget actually gains or loses the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(list, &out);
    }
}

IMemAPI* CLibTemplate::memapi() const
{
    return nullptr;
}

void CLibTemplate::runFileCommand(NS_LibPage::FileCommand command, COnOffButton* button)
{
    // Before the page is bound nothing acts; the button goes back to off.
    if (!memapi()) {
        // The file button is unchecked again, since no command ran.
        button->setChecked(false);
        return;
    }
    NS_LibPage::runFileCommand(command, m_libFile, button);
}

void CLibTemplate::FileOpenEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Open, onoffFileOpen);
}

void CLibTemplate::FileCloseEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Close, onoffFileClose);
}

void CLibTemplate::FileSaveEvent()
{
    runFileCommand(NS_LibPage::FileCommand::Save, onoffFileSave);
}

void CLibTemplate::FileSaveAsEvent()
{
    runFileCommand(NS_LibPage::FileCommand::SaveAs, onoffFileSaveAs);
}

bool CLibTemplate::kindOfDataAllows()
{
    if (m_iLib != kGEQ && m_iLib != kOutputEQ)
        return true;
    IMemAPI* api = memapi();
    // Example: the GEQ library is refused when the selected unit is in parametric mode. The
    // output-EQ library is refused only when the unit is not parametric but the selector is at 1
    // (PEQ).
    const int unit = readParameter(api, kBackupKeySelect, kKeySelectGEQ, 0);
    const bool parametric = readParameter(api, kGeqPeq, kPeqSelected, short(unit)) != 0;
    const bool peqForm = m_pPEQSelect && m_pPEQSelect->getValue() == 1;
    // Any other case, including a selector that has not been built yet for output EQ, is allowed.
    const bool refused = m_iLib == kGEQ ? parametric : (!parametric && peqForm);
    if (!refused)
        return true;
    const CListUserDialogs dialogs = CListUserDialogs::defaults();
    // Without a critical-dialog hook the refusal is silent, but the operation is still refused.
    if (dialogs.critical)
        dialogs.critical(this, QString::fromLatin1(NSLibRules::kCaption), tr("Different Kinds of Data"));
    return false;
}

void CLibTemplate::runOperation(NS_LibPage::ListOperation operation)
{
    // Before the page is bound nothing acts.
    if (!memapi())
        return;
    // Only store and recall check the kind of data; clear and protect run whatever the unit's
    // mode.
    if ((operation == ListOperation::Store || operation == ListOperation::Recall) && !kindOfDataAllows())
        return;
    CListWidge* list = focusedList();
    if (!list)
        return;
    NS_LibPage::runListOperation(*list, operation, *cListFile, list == cListFile ? &m_libFile : nullptr);
}

void CLibTemplate::MainStoreEvent()
{
    runOperation(ListOperation::Store);
}

void CLibTemplate::MainRecallEvent()
{
    runOperation(ListOperation::Recall);
}

void CLibTemplate::MainClearEvent()
{
    runOperation(ListOperation::Clear);
}

void CLibTemplate::MainProtectEvent()
{
    runOperation(ListOperation::Protect);
}

void CLibTemplate::MainUndoEvent()
{
    if (!memapi())
        return;
    // Undo needs no focus: it goes to the file list only when that list alone has the focus, and
    // to the console list otherwise.
    CListWidge* list = cListFile->hasFocus() && !cListInternal->hasFocus() ? cListFile : cListInternal;
    // The undo runs inside markFileIfChanged, together with the file list and m_libFile.
    NS_LibPage::markFileIfChanged(*cListFile, m_libFile, [list] { list->Undo(true); });
}

void CLibTemplate::updateButtonStatus()
{
    if (CListWidge* list = focusedList())
        list->slotSelectionChanged();
}

void CLibTemplate::synchronized()
{
    cListInternal->slotSelectionChanged();
}

void CLibTemplate::outEQLibPEQChanged(int value)
{
    if (IMemAPIxtnd* xtnd = NSLibRules::extendedInterface(memapi()))
        xtnd->MAPI_setOutEQLibPEQ(value != 0);
    // The GEQ unit page is enabled only in PEQ form (any non-zero value).
    pageGEQModuleButtons->setEnabled(value != 0);
}

void CLibTemplate::storing(CListWidgeItem*)
{
    IMemAPI* api = memapi();
    if (!m_pEffectName || !api)
        return;
    // Example: selected effect unit 10 gives the address "0akEffect/kTitle1", with the unit
    // written as two lowercase hex digits.
    const int unit = readParameter(api, kBackupKeySelect, kKeySelectEff, 0);
    m_pEffectName->setNamedAddress(QString::asprintf("%02xkEffect/kTitle1", unit));
    // UniqueConnection stops repeated stores from stacking connections to effectNameChanged.
    connect(m_pEffectName, SIGNAL(nameChange(const QString&)), this, SLOT(effectNameChanged(const QString&)),
            Qt::UniqueConnection);
    api->MAPI_assignServerChannel(m_pEffectName, unit);
    // The title is captured before the store, so stored can write it into column 1 of the new row.
    m_strEffectName = m_pEffectName->getName();
}

void CLibTemplate::stored(CListWidgeItem* row)
{
    // Rows are written only while the effect library's observer exists.
    if (row && m_pEffectName)
        row->setVal(1, m_strEffectName);
}

void CLibTemplate::effectNameChanged(const QString&)
{
    if (!m_pEffectName)
        return;
    // Every connection from the observer to the page is dropped, so each store handles the name
    // change at most once.
    disconnect(m_pEffectName, nullptr, this, nullptr);
    m_pEffectName->setLongName(m_strEffectName);
}

bool CLibTemplate::readyForClose(bool bClear)
{
    return m_libFile.doClose(bClear);
}

bool CLibTemplate::setProperty(const char* name, const QVariant& value)
{
    // The property that isReadyForClose recognises as the close request is answered by
    // readyForClose instead of being stored; its bool value is the clear flag.
    if (NS_LibPage::isReadyForClose(name))
        return readyForClose(value.toBool());
    return QWidget::setProperty(name, value);
}

void CLibTemplate::closeEvent(QCloseEvent* event)
{
    // The close itself is always accepted; the file check runs only through readyForClose.
    event->accept();
}
