// The graphic-EQ window's form: its top row, its binding to the console
// memory, unit selection, page selection, availability, the insert
// assignment and the library button. The GEQ page is in geqgainpage.cpp.

#include "plugins/graphiceq/geq.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/graphs/ceqcurve.h"
#include "mixwidgets/graphs/cgeqcurve.h"
#include "mixwidgets/popup/cpopup.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "parambind/tnameobserver.h"
#include "platform/host/editorids.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/csearchablepopup.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/libhelper.h"
#include "plugins/graphiceq/geqconfirmations.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Memory parameters the window reads directly.
constexpr short kGeqPeq = 114;   // kPeqSelected, parameter 0
// kGeqPeq is read per unit, with the selector's value as the index; kNumActiveFx is read once with
// index 0, as a single count for the console.
constexpr short kNumActiveFx = 117; // kActiveFx, parameter 0

// Insert points: 1 .. 56 input channels, 57 .. 92 output channels, 93 and
// above the monitor inserts.
constexpr int kLastInputInsert = 56;
// insertColour, setInsertSelectionByUI and setInsertNameSelection split insert points at these
// bounds; 0 and below means no insert.
constexpr int kLastOutputInsert = 92;
// The name channels of the output inserts follow the 64 input channels.
constexpr int kOutputNameOffset = 7;
// Example: output insert 57 maps to name channel 57 + 7 = 64, the first after input channels 0 to
// 63, and insert 92 maps to 99. Channels up to 63 take the input name colour.
constexpr int kLastInputName = 63;

// Text colours of the insert pop-up by kind of insert point, chosen in insertColour.
const QColor kInputInsertColour(165, 207, 211);
const QColor kOutputInsertColour(255, 150, 0);
const QColor kMonitorInsertColour(255, 255, 255);
// Background of both the insert pop-up and the insert name field.
const QColor kPopupGround(30, 20, 49);
// Text colours of the insert name, chosen in setInsertNameSelection by name channel.
const QColor kInputNameColour(0, 255, 0);
const QColor kOutputNameColour(255, 165, 165);

// Name address given to the insert-name observer; setInsertNameSelection then picks a channel
// within it.
const char* const kInsertNameAddress =
    "FEkNameInputChannel/kNameShort;18FEkNameMixModule/kNameShort;08FEkNameMatrixModule/kNameShort;"
    "04FEkNameStereoOutModule/kNameShort";

// Notifiers resolved by the window's next assignment, or at once.
constexpr int kWithWindow = -1;
// Only the pair-mode notifier uses kAtOnce, so it resolves without waiting for the window's unit
// assignment.
constexpr int kAtOnce = 0;

// Pixel size of the dot font the constructor sets on the whole window.
constexpr int kDotFontPixels = 8;

// Example: 40 gives the input colour, 70 the output colour and 93 the monitor colour. 0 and
// negatives pass the first test and get the input colour.
QColor insertColour(int v)
{
    if (v <= kLastInputInsert)
        return kInputInsertColour;
    return v <= kLastOutputInsert ? kOutputInsertColour : kMonitorInsertColour;
}

} // namespace

// languageChange binds addresses on b_6, b_24, b_12, b_15 and the_curve, so the gain page must be
// built before it runs; init runs last.
GEQ::GEQ(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(QString::fromLatin1(name ? name : "GEQ"));
    // Equal minimum and maximum pin the window to the background picture's 701 by 389.
    setMinimumSize(701, 389);
    setMaximumSize(701, 389);
    // The console's small dot font, at the size its value fields were drawn
    // for.
    setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 1"), kDotFontPixels));

    buildTopRow();
    buildGainPage();
    buildPeqPage();
    languageChange();
    resize(QSize(701, 389).expandedTo(minimumSizeHint()));

    // A press on any of the four range buttons records an undo step through undoGEQLimit.
    for (COnOffButton* limit : {b_15, b_12, b_6, b_24})
        connect(limit, SIGNAL(pressed()), this, SLOT(undoGEQLimit()));
    init();
}

GEQ::~GEQ() = default;

// Null in this class, so every binding step that tests it is skipped; it is virtual so that a
// derived window can supply a memory API.
IMemAPI* GEQ::memapi() const
{
    return nullptr;
}

// False here, so connectSelectionProxy leaves the selector following the memory and the library
// button enabled.
bool GEQ::isLocked() const
{
    return false;
}

// Null here; createLibHelper hands it on to the library helper.
IClientServices* GEQ::clientServices() const
{
    return nullptr;
}

void GEQ::buildTopRow()
{
    using NS_Form::pictureButton;
    main_frame = NS_Form::pictureFrame(this, "main_frame", "tarso_geq_bak.png", QSize(701, 389));
    main_frame->setGeometry(0, 0, 701, 389);

    // Two rows of ten: n = 1 sits at x 82, y 9; n = 10 at x 82 + 19 * 9 = 253; n = 11 starts the
    // second row at x 82, y 29; n = 20 ends it at x 253.
    for (int n = 1; n <= kUnits; ++n) {
        const QByteArray objectName = "module_" + QByteArray::number(n);
        const QByteArray pictureName = "tarso_geq_nsw_" + QByteArray::number(n) + ".png";
        const QRect place(82 + 19 * ((n - 1) % 10), n <= 10 ? 9 : 29, 16, 16);
        // Units 13 to 20 pass 4 instead of 3 and also get a disable image.
        COnOffButton* button = pictureButton(main_frame, objectName.constData(), pictureName.constData(),
                                             n <= 12 ? 3 : 4, place);
        button->setBoolClipValue(n);
        if (n >= 13)
            button->setHasDisableImage(true);
        // Stored at n - 1, so module[0] holds module_1, as moduleButton expects.
        module[n - 1] = button;
    }
    // geq and peq carry the values 1 and 2; languageChange binds both of them to kPeqSelected.
    geq = pictureButton(main_frame, "geq", "tarso_geq_nsw_geq.png", 3, QRect(279, 11, 41, 11));
    geq->setBoolClipValue(1);
    peq = pictureButton(main_frame, "peq", "tarso_geq_nsw_peq.png", 3, QRect(279, 32, 41, 11));
    peq->setBoolClipValue(2);

    insert = NS_Form::namedChild<CPopup>(main_frame, "insert");
    insert->setGeometry(381, 19, 83, 15);
    NS_Form::setColours(insert, kInputInsertColour, kPopupGround);
    insert->setButtonTextColor(kInputInsertColour);
    insert->setFocusPolicy(Qt::ClickFocus);
    insert->setColumnsCount(8);
    insert->setLabelSize(QSize(55, 16));
    insert->setTableId(18);
    insert->setgroupMatchCnt(5);

    insertName = NS_Form::namedChild<CNameEditor>(main_frame, "insertName");
    insertName->setGeometry(471, 19, 48, 15);
    NS_Form::setColours(insertName, kInputNameColour, kPopupGround);
    insertName->setAutoFillBackground(true);
    insertName->setFrame(true);
    insertName->setMaxLength(4);
    insertName->setAlignment(Qt::AlignCenter);
    insertName->setFocusPolicy(Qt::ClickFocus);

    geq_on_off_switch =
        pictureButton(main_frame, "geq_on_off_switch", "tarso_geq_greq_nsw_on.png", 3, QRect(532, 36, 41, 11));
    link_button = pictureButton(main_frame, "link_button", "tarso_geq_greq_nsw_link.png", 3, QRect(576, 36, 41, 11));
    // Not checkable and triggered on release in both states, so it acts as a push button;
    // createLibHelper ties its clicked signal to libraryClicked and the library helper.
    library = pictureButton(main_frame, "library", "tarso_geq_greq_nsw_library.png", 2, QRect(643, 36, 41, 11));
    library->setCheckable(false);
    library->setOnStateTrigger(COnOffButton::buttonRelease);
    library->setOffStateTrigger(COnOffButton::buttonRelease);
    library->setimagesSwapped(true);

    // The code raises pages by widget, not by index.
    pages = NS_Form::namedChild<QStackedWidget>(main_frame, "pages");
    pages->setGeometry(12, 52, 680, 319);
    NS_Form::setBackgroundPicture(pages, NS_Form::picture("tarso_geq_page_bak.png"));
    pages->setLineWidth(0);
    page_geq = NS_Form::namedChild<QWidget>(pages, "page_geq");
    pages->addWidget(page_geq);
    page_peq = NS_Form::namedChild<QWidget>(pages, "page_peq");
    pages->addWidget(page_peq);

    // Created on the PEQ page; placeNotAvailable later moves it into the graph of whichever page
    // is shown.
    labelNotAvailable = NS_Form::namedChild<QLabel>(page_peq, "labelNotAvailable");
    labelNotAvailable->setGeometry(246, 39, 164, 28);
    NS_Form::setColours(labelNotAvailable, QColor(255, 0, 0), QColor(0, 0, 0));
    labelNotAvailable->setAutoFillBackground(true);
    labelNotAvailable->setFont(NS_Form::consoleFont(QStringLiteral("Tolvane Big Font"), 8));
    labelNotAvailable->setAlignment(Qt::AlignCenter);
}

// Sets texts and bound addresses through tr, so every control must already exist.
void GEQ::languageChange()
{
    setWindowTitle(tr("GEQ Editor"));
    for (COnOffButton* button : module)
        button->setText(QString());
    for (COnOffButton* button : {geq, peq, geq_on_off_switch, link_button, library})
        button->setText(QString());
    // peqSelectedChanged later re-aims geq_on_off_switch between the GEQ and PEQ on parameters.
    geq->setNamedAddress(tr("FEkGeqPeq/kPeqSelected"));
    peq->setNamedAddress(tr("FEkGeqPeq/kPeqSelected"));
    geq_on_off_switch->setNamedAddress(tr("FEkGEQ/kGEQOn"));
    labelNotAvailable->setText(tr("This GEQ is not available.\nBecause Effect is used."));
    for (COnOffButton* limit : {b_6, b_24, b_12, b_15, eqflat})
        limit->setText(QString());
    // All four range buttons write the same kGEQLimitType parameter.
    for (COnOffButton* limit : {b_6, b_24, b_12, b_15})
        limit->setNamedAddress(tr("FEkGEQ/kGEQLimitType"));
    the_curve->setNamedAddress(tr("FEkGEQ/kGEQGain1"));
}

// pendingUnitChange starts at 1, so updateUnitChange starts no timer until postInitialize clears
// it.
void GEQ::init()
{
    lastInsertSelection = -1;
    pendingUnitChange = 1;
    pendingGainUpdate = 0;
    pendingInsertSelection = 0;
    limitNotifier = nullptr;
    libraryOpener = nullptr;
    insertInNotifier = nullptr;
    insertOutNotifier = nullptr;
    flatNotifier = nullptr;
    unitSelector = nullptr;
    // Freezes the size the constructor resized the window to.
    setFixedSize(size());
    initGainPage();
    initPeqPage();
}

// Example: 0 gives module_1, 19 gives module_20, and -1 or 20 give null.
COnOffButton* GEQ::moduleButton(int unitIndex) const
{
    return unitIndex >= 0 && unitIndex < kUnits ? module[unitIndex] : nullptr;
}

int GEQ::unit() const
{
    // -1 until postInitialize has created the selector.
    return unitSelector ? unitSelector->getValue() : -1;
}

// ---------------------------------------------------------------- binding

void GEQ::postInitialize(int)
{
    IMemAPI* api = memapi();
    // Runs once: the first pass with a memory API sets unitSelector and later calls skip the
    // block. Without an API nothing is made.
    if (!unitSelector && api) {
        // Changes to kGEQOn, kGEQFlat and kGEQLimitType all end in updateGainFaders, which
        // coalesces them into one gain-page refresh.
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQOn"), kWithWindow,
                                SLOT(updateGainFaders(int)));
        // The kKeySelectGEQ notifier is wrapped in a CValueRangeProxy and kept as unitSelector.
        // The module buttons, the searchable pop-up and every unit lookup read it. qobject_cast
        // yields null when the result is not such a proxy.
        unitSelector = qobject_cast<CValueRangeProxy*>(
            CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), kWithWindow,
                                    SLOT(updateUnitChange(int)), new CValueRangeProxy(this, "unitSelector")));
        // A second notifier on the same key emits unitChanged. That signal closes an open patch
        // question and the GEQ/PEQ question.
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), kWithWindow,
                                SIGNAL(unitChanged()));
        connect(this, SIGNAL(unitChanged()), this, SIGNAL(closePatchConfirmDialog()));
        insertNameObserver =
            TNameObserver::CreateAndConnect(insertName, QString::fromLatin1(kInsertNameAddress), false);

        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQFlat"), kWithWindow,
                                SLOT(updateGainFaders(int)));
        limitNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQLimitType"), kWithWindow,
                                                SLOT(updateGainFaders(int)));
        // Kept so that the reset can write kGEQFlat through it.
        flatNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGEQ/kGEQFlat"), kWithWindow,
                                               SLOT(updateGainFaders(int)));
        // The memory keeps kGEQFlat at 0 (writing 1 is a command), so every
        // reset writes its 1 again.
        if (flatNotifier)
            flatNotifier->setForceSetValue(true);

        // Both insert sides feed setInsertSelection, which reconciles the two values; the pointers
        // are also kept for writes from the pop-up.
        insertInNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPatchInGEQSrc/kGEQIn"),
                                                   kWithWindow, SLOT(setInsertSelection(int)));
        insertOutNotifier = CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPatchOutGEQSrc/kGEQIn"),
                                                    kWithWindow, SLOT(setInsertSelection(int)));
        connect(insert, SIGNAL(selectionChanged(int)), this, SLOT(setInsertSelectionByUI(int)));

        // The searchable pop-up takes unitSelector as its channel server, so the patch
        // confirmation's channel follows the shown unit.
        insertSearch = new CSearchablePopup(this);
        insertSearch->setPopup(insert, false);
        insertSearch->connectMemAPI(api);
        insertSearch->setChannelServer(unitSelector);
        insert->setUserConfirmAction(new GEQPatchIConfirmUserAction(this, insertSearch, api));

        // Pair-mode changes rebuild the insert pop-up's list through handle_pair_mode_change.
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kSetupPairMode/kPairMode"), kAtOnce,
                                SLOT(handle_pair_mode_change(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPEQ/kEQ1Type"), kWithWindow,
                                SLOT(eq1TypeChanged(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPEQ/kEQ4Type"), kWithWindow,
                                SLOT(eq4TypeChanged(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPEQ/kEQ5Type"), kWithWindow,
                                SLOT(eq5TypeChanged(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkPEQ/kEQ8Type"), kWithWindow,
                                SLOT(eq8TypeChanged(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("FEkGeqPeq/kPeqSelected"), kWithWindow,
                                SLOT(peqSelectedChanged(int)));
        CSimpleNotifier::Create(*api, this, QStringLiteral("00kNumActiveFx/kActiveFx"), kWithWindow,
                                SLOT(numActiveFxChanged(int)));
        // Each page button asks before switching the unit's EQ type; the flag picks the PEQ or the
        // GEQ question.
        geq->setOnOffConfirm(new EQTypeChangeConfirm(this, false));
        peq->setOnOffConfirm(new EQTypeChangeConfirm(this, true));
    }
    // Cleared on every call, so from now on kKeySelectGEQ changes start the coalescing timer.
    pendingUnitChange = 0;
}

void GEQ::connectSelectionProxy()
{
    if (!unitSelector)
        return;
    // A locked window's selector stops following the memory, and its library button is disabled.
    if (isLocked()) {
        unitSelector->disableActiveMode();
        library->setEnabled(false);
    }
    for (COnOffButton* button : module) {
        // Links selector and buttons in both directions; UniqueConnection keeps repeated calls
        // from adding duplicate connections.
        connect(unitSelector, SIGNAL(valueChanged(int)), button, SLOT(setNonBoolValue(int)), Qt::UniqueConnection);
        connect(button, SIGNAL(valueChanged(int)), unitSelector, SLOT(setValue(int)), Qt::UniqueConnection);
        button->setSelectionObject(unitSelector);
        // The buttons show the unit the selector already holds.
        button->setNonBoolValue(unitSelector->getValue());
    }
}

// ---------------------------------------------------------------- units

void GEQ::selectUnit(int unitIndex)
{
    // GP_selectSubId calls this with the sub-identifier minus one; before binding it does nothing.
    if (unitSelector)
        unitSelector->setValue(unitIndex);
}

void GEQ::updateUnitChange(int)
{
    // Example: three key changes within 100 ms raise the counter from 0 to 3. Only the first
    // starts the timer, and performUnitChange resets the counter to 0.
    if (pendingUnitChange++ == 0)
        QTimer::singleShot(kUnitChangeDelay, this, SLOT(performUnitChange()));
}

void GEQ::performUnitChange()
{
    // Assigning the window to the unit moves every FE-addressed control at once; the insert name
    // is then re-aimed from the last insert point.
    if (IMemAPI* api = memapi(); api && unitSelector) {
        api->MAPI_assignServer(this, unitSelector->getValue());
        setInsertNameSelection(lastInsertSelection);
    }
    pendingUnitChange = 0;
    // The new unit may be GEQ or PEQ, so the library helper, the shown page and the label are
    // rebuilt from its state.
    createLibHelper();
    pages->setCurrentWidget(peqSelected() == 1 ? page_peq : page_geq);
    labelNotAvailable->setVisible(!isAvailable());
}

int GEQ::peqSelected() const
{
    IMemAPI* api = memapi();
    if (!api || !unitSelector)
        return 0;
    // kPeqSelected of the shown unit; 1 means the PEQ page.
    return api->MAPI_getIndParam(kGeqPeq, 0, static_cast<short>(unitSelector->getValue()), false, nullptr);
}

bool GEQ::isAvailable() const
{
    IMemAPI* api = memapi();
    if (!api || !unitSelector)
        return true;
    // Example: with 3 active effect units, units 0 to 16 are available and 17 to 19 are not; with
    // 0, every unit is.
    const int effects = api->MAPI_getIndParam(kNumActiveFx, 0, 0, false, nullptr);
    return unitSelector->getValue() < kUnits - effects;
}

void GEQ::numActiveFxChanged(int)
{
    labelNotAvailable->setVisible(!isAvailable());
}

// ---------------------------------------------------------------- pages

void GEQ::peqSelectedChanged(int value)
{
    // Only 1 raises the PEQ page; any other value shows the GEQ page.
    const bool peqPage = value == 1;
    pages->setCurrentWidget(peqPage ? page_peq : page_geq);
    geq_on_off_switch->setNamedAddress(peqPage ? tr("FEkPEQ/kEQOn") : tr("FEkGEQ/kGEQOn"));
    // The on switch's new address needs the unit again, so only that control is reassigned here.
    if (IMemAPI* api = memapi(); api && unitSelector)
        api->MAPI_assignServer(geq_on_off_switch, unitSelector->getValue());
    createLibHelper();
    placeNotAvailable(peqPage);
}

void GEQ::placeNotAvailable(bool peqPage)
{
    // setParent hides a widget, so visibility is set again at the end.
    QWidget* graph = peqPage ? static_cast<QWidget*>(the_eqCurve) : static_cast<QWidget*>(the_curve);
    if (labelNotAvailable->parentWidget() != graph)
        labelNotAvailable->setParent(graph);
    // Centres the label: in a 600 by 250 graph the 164 by 28 label goes to (218, 111).
    labelNotAvailable->move((graph->width() - labelNotAvailable->width()) / 2,
                            (graph->height() - labelNotAvailable->height()) / 2);
    labelNotAvailable->setVisible(!isAvailable());
}


// ---------------------------------------------------------------- insert

void GEQ::colourInsert(int v)
{
    insert->setButtonTextColor(insertColour(v));
}

void GEQ::setInsertSelection(int v)
{
    // Example: in 5 and out 0 give 5; in 0 and out 60 give 60; in 5 and out 60 give 60; equal
    // sides keep v.
    if (insertInNotifier && insertOutNotifier) {
        const int inSide = insertInNotifier->getValue();
        const int outSide = insertOutNotifier->getValue();
        if (inSide != outSide)
            v = outSide != 0 ? outSide : inSide;
    }
    setInsertNameSelection(v);
    // An unchanged point is shown at once, without a timer.
    if (v == lastInsertSelection) {
        colourInsert(v);
        insert->setSelectText(v);
        return;
    }
    lastInsertSelection = v;
    // A new point is stored and applied 150 ms after the first of a burst, so only the last value
    // reaches the pop-up.
    if (pendingInsertSelection++ == 0)
        QTimer::singleShot(kInsertDelay, this, SLOT(doSetInsertSelection()));
}

void GEQ::doSetInsertSelection()
{
    pendingInsertSelection = 0;
    insert->setSelection(lastInsertSelection);
}

void GEQ::setInsertSelectionByUI(int v)
{
    // Negative choices are coloured as insert 0, which gives the input colour.
    colourInsert(std::max(v, 0));
    if (!insertInNotifier || !insertOutNotifier)
        return;
    // Example: 0 clears both sides, 30 writes the input side, and 70 and 93 both write the output
    // side.
    if (v <= 0) {
        insertInNotifier->setValue(0);
        insertOutNotifier->setValue(0);
    } else if (v <= kLastInputInsert) {
        insertInNotifier->setValue(v);
    } else {
        insertOutNotifier->setValue(v);
    }
}

void GEQ::setInsertNameSelection(int v)
{
    if (!insertNameObserver || !insertName)
        return;
    // Example: insert 1 maps to name channel 0, 56 to 55, 57 to 64 and 92 to 99. Insert 0 and 93
    // or more leave -1 and hide the name.
    int channel = -1;
    if (v >= 1 && v <= kLastInputInsert)
        channel = v - 1;
    else if (v > kLastInputInsert && v <= kLastOutputInsert)
        channel = v + kOutputNameOffset;
    if (channel < 0) {
        insertName->hide();
        return;
    }
    if (IMemAPI* api = memapi())
        api->MAPI_assignServerChannel(insertNameObserver, channel);
    insertName->show();
    NS_Form::setTextColour(insertName, channel <= kLastInputName ? kInputNameColour : kOutputNameColour);
}

void GEQ::handle_pair_mode_change(int mode)
{
    insert->forceDynamicListRecreation(mode);
}

// ---------------------------------------------------------------- library

void GEQ::createLibHelper()
{
    // Replaced on each call, because performUnitChange and peqSelectedChanged may change the
    // library page.
    delete libraryOpener;
    libraryOpener = nullptr;
    const bool peqPage = peqSelected() == 1;
    // Connected before the helper is made, so Qt calls libraryClicked ahead of any slot the helper
    // ties to the same signal later.
    connect(library, SIGNAL(clicked()), this, SLOT(libraryClicked()), Qt::UniqueConnection);
    libraryOpener = NSLibraryCommon::libHelper::createAndConnect(
        this, clientServices(), library,
        static_cast<unsigned char>(peqPage ? LibraryPage::OutputEQ : LibraryPage::GraphicEQ));
}

void GEQ::libraryClicked()
{
    // Only a PEQ unit sets the output-EQ library's PEQ flag; a GEQ unit leaves it untouched.
    if (peqSelected() != 1)
        return;
    if (IMemAPI* api = memapi())
        if (IMemAPIxtnd* extended = api->MAPI_xtndInterface(nullptr))
            extended->MAPI_setOutEQLibPEQ(true);
}
