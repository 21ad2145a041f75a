/*
 * A dialog for output isolation on the mix, matrix and stereo outputs, one row per output: a safe
 * switch, a four-character short name, and a grid of isolate-mode bits. postInitialize builds the
 * scroll view, grid binding and row labels once, then makeRows reads every row's switch and name
 * from the memory API and remembers them in m_isolateRead and m_nameRead. Edits stay local, with
 * the grid in a parameter buffer, until accept writes only the values that differ from those reads
 * as one undo step. Paired outputs mirror each other's mask and switch, and the GEQ and effect
 * indicators show whether the output feeding each unit is isolated. postInitialize does nothing
 * until a memory API is bound.
 */
#include "plugins/safety/outputisolationsetup.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/cpixmapswitcher.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/tundostep.h"
#include "plugins/common/csafegridform.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/recallsafecommon.h"
#include "plugins/common/safeswitchcommands.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QScrollArea>

#include <tuple>

using namespace NSRecallSafeCommon;

namespace {

// Elements of the memory model, by output kind (mix, matrix, stereo).
constexpr short kIsolateElement[] = {275, 276, 277}; // kSetupOutputIsolateMix, ...Matrix, ...Stereo
constexpr short kNameElement[] = {140, 141, 142};    // kNameMixModule, kNameMatrixModule, kNameStereoOutModule
constexpr short kPairElement[] = {28, 76, 90};       // kMixPair, kMatrixPair, kStereoPair
const char* const kIsolateElementName[] = {"kSetupOutputIsolateMix", "kSetupOutputIsolateMatrix",
                                           "kSetupOutputIsolateStereo"};
const char* const kNameElementName[] = {"kNameMixModule", "kNameMatrixModule", "kNameStereoOutModule"};
// Parameter numbers inside those elements: the safe switch and the mode mask of an isolate
// element, and the short name of a name element.
constexpr short kIsolateOn = 0;
constexpr short kIsolateMode = 1;
constexpr short kNameShort = 0;

// Sources of the GEQ and effect units: the output rows 0 to 35 are the
// source values 57 to 92 (GEQ) and 81 to 116 (effect inputs 1 and 2).
constexpr short kPatchOutEffectSrc = 137;
constexpr short kPatchOutGEQSrc = 138;
// For example, a GEQ source of 60 is row 3, and an effect source of 81 is row 0; sources outside
// these ranges give rows that rowIsolated rejects.
constexpr int kGeqSourceOfRow0 = 57;
constexpr int kEffectSourceOfRow0 = 81;

constexpr QSize kDialogSize(500, 569);
constexpr QRect kOutputFrame(10, 103, 312, 371);
constexpr QRect kOutputContent(0, 0, 300, 557);
constexpr QRect kOutputGrid(111, 2, 184, 554);
constexpr QRect kOutputLabelsFrame(0, 0, 111, 570);
constexpr int kCursorThickness = 4;
// Column k of the grid shows the k-th listed bit of the mask: all, eq,
// comp, delay, fader, on, to matrix, ch to mix, insert, patch.
const char* const kBitOrder = "0,35:0,1,2,4,3,7,5,6,9,8";
const char* const kGridWidths = "2,2,2,2,2,2,9,9,9,2";
// Only x, width and height are used as given; postInitialize keeps each label's own y.
constexpr QRect kRowLabel(2, 0, 45, 13);
// The x of every row's safe switch inside the labels frame.
constexpr int kSafeButtonX = 89;

// The set-all buttons under the columns.
const CSafeGridForm::SetClearColumn kSetClearColumns[] = {
    {"output_set_all_ch_safe_onoff", 99, 20, "tarso_recl_tsw_all_safe.png"},
    {"output_set_all_all", 121, 28, "tarso_recl_tsw_all_all.png"},
    {"output_set_all_eq", 151, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_comp", 166, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_delay", 181, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_fader", 196, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_on", 211, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_tomatrix", 226, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_chtomix", 248, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_insert", 270, 13, "tarso_recl_tsw_all_s.png"},
    {"output_set_all_patch", 292, 13, "tarso_recl_tsw_all_s.png"},
};
// The y of the set row and of the clear row of the column buttons.
constexpr int kSetY = 475;
constexpr int kClearY = 490;
constexpr QRect kCancelButton(197, 532, 51, 16);
constexpr QRect kOkButton(257, 532, 51, 16);

// Indicators: GEQ n at x 346 (odd n) or 385 (even n), effect n at x 424;
// one row of 15 pixels per pair of GEQ units and per effect unit.
constexpr int kIndicatorTop = 74;
constexpr int kIndicatorPitch = 15;
constexpr QSize kGeqIndicatorSize(37, 11);
constexpr QSize kEffectIndicatorSize(51, 11);
// Sub-image numbers within each indicator's two-part picture; every indicator starts as not
// isolated.
constexpr int kIsolatedImage = 0;
constexpr int kNotIsolatedImage = 1;

// A short name holds printable ASCII only: the console's name characters
// without the other white space.
const char* const kShortNamePattern = R"([A-Za-z0-9 /!$%&*+\-.,:;<=>?@^_'`()\[\]"#\\]*)";

// "all" excludes every other bit: setting it leaves it alone, setting any
// other bit clears it.
class PreprocessSetBitParam : public CGrid::PreprocessSetBitParam {
public:
    // Bit 0 is "all". If it was clear, setting it keeps only it: old 4, new 5 gives 1. If it was
    // set, any other new bit drops it: old 1, new 5 gives 4; with no other bit the new value
    // stands as it is.
    int preprocess(short, short, short, int oldValue, int newValue) override
    {
        if ((oldValue & 1) == 0)
            return (newValue & 1) != 0 ? 1 : newValue;
        const int others = newValue & ~1;
        return others != 0 ? others : newValue;
    }
};

// Maps a grid row to its kind and channel within that kind; a row that is no output leaves
// element, channel and parameter at -1, which rowPaired detects through the element.
IMemAPI::TSingleBaseAddress rowAddress(int row, const short (&elements)[3], short parameter)
{
    IMemAPI::TSingleBaseAddress address;
    address.element = address.channel = address.parameter = -1;
    const OutputChType kind = outputChType(row);
    if (kind == eNoOutput)
        return address;
    address.element = elements[kind];
    address.channel = static_cast<short>(outputChIndex(row));
    address.parameter = parameter;
    return address;
}

// Two hex digits of the channel, the element name, then the parameter: channel 10 of the matrix
// kind gives "0AkSetupOutputIsolateMatrix/kIsolateOn". A row that is no output gives an empty
// string.
QString rowNamedAddress(int row, const char* const (&elements)[3], const char* parameter)
{
    const OutputChType kind = outputChType(row);
    if (kind == eNoOutput)
        return QString();
    return QString::asprintf("%02X%s/%s", outputChIndex(row), elements[kind], parameter);
}

// MAPI_getIndParam takes element, parameter, channel in that order, not the address's field order.
int read(IMemAPI& api, const IMemAPI::TSingleBaseAddress& a)
{
    return api.MAPI_getIndParam(a.element, a.parameter, a.channel, false, nullptr);
}

} // namespace

// Builds widgets only; binding to the memory model waits for postInitialize, since no memory API
// is known here.
OutputIsolationSetup::OutputIsolationSetup(QWidget* parent, const char* name, bool modal, Qt::WindowFlags fl)
    : QDialog(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("OutputIsolationSetup"));
    setModal(modal);
    // Equal minimum and maximum sizes fix the dialog at kDialogSize.
    setMinimumSize(kDialogSize);
    setMaximumSize(kDialogSize);
    NS_Form::setBackgroundPicture(this, NS_Form::picture("tarso_out_iso_bak.png"));
    NS_Form::setDotFont(this, 8);

    output_frame = new QFrame(this);
    output_frame->setObjectName(QStringLiteral("output_frame"));
    output_frame->setGeometry(kOutputFrame);
    output_frame->setFrameShape(QFrame::NoFrame);
    output_frame->setLineWidth(0);
    // The content frame is taller than its parent, 557 against 371 pixels; postInitialize later
    // wraps it in a scroll view inside output_frame.
    output_frame_2 = new QFrame(output_frame);
    output_frame_2->setObjectName(QStringLiteral("output_frame_2"));
    output_frame_2->setGeometry(kOutputContent);
    output_frame_2->setFrameShape(QFrame::NoFrame);
    output_frame_2->setLineWidth(0);
    NS_Form::setBackgroundPicture(output_frame_2, NS_Form::picture("tarso_recl_bgcolour.png"));

    output_safe_cGrid = new CGrid(output_frame_2, "output_safe_cGrid");
    output_safe_cGrid->setGeometry(kOutputGrid);
    output_safe_cGrid->setFocusPolicy(Qt::ClickFocus);
    output_safe_cGrid->setBallImg(NS_Form::picture("tarso_recl_bal_g.png"));
    output_safe_cGrid->setHorCount(kRows);
    output_safe_cGrid->setVerCount(kColumns);
    output_safe_cGrid->setCursorThickness(kCursorThickness);

    output_labels_frame = new QFrame(output_frame_2);
    output_labels_frame->setObjectName(QStringLiteral("output_labels_frame"));
    output_labels_frame->setGeometry(kOutputLabelsFrame);
    output_labels_frame->setFrameShape(QFrame::NoFrame);
    output_labels_frame->setFrameShadow(QFrame::Raised);
    NS_Form::setBackgroundPicture(output_labels_frame, NS_Form::picture("tarso_recl_bak_out_strip.png"));

    // cancelButton and okButton are created here, so this must come before the connects below.
    buildButtons();
    buildIndicators();

    // Sets the title and the grid's cell, grid and disabled-cell layout, so the grid must already
    // exist.
    languageChange();
    resize(kDialogSize.expandedTo(minimumSizeHint()));

    CSafeGridForm::connectToCommands(this, m_setClearButtons);
    // Cancel writes nothing; OK goes through the accept override, which writes the edits first.
    connect(cancelButton, SIGNAL(clicked()), this, SLOT(reject()));
    connect(okButton, SIGNAL(clicked()), this, SLOT(accept()));
}

OutputIsolationSetup::~OutputIsolationSetup() = default;

// One set and one clear button per kSetClearColumns entry, at kSetY and kClearY.
void OutputIsolationSetup::buildButtons()
{
    m_setClearButtons = CSafeGridForm::makeSetClearButtons(this, kSetClearColumns, int(std::size(kSetClearColumns)),
                                                           kSetY, kClearY);
    // Member pointers let one loop give both dialog buttons the same setup: not checkable and
    // outside undo.
    for (auto [member, name, picture, geometry] :
         {std::tuple {&OutputIsolationSetup::cancelButton, "cancelButton", "tarso_recl_tsw_cancel.png", kCancelButton},
          std::tuple {&OutputIsolationSetup::okButton, "okButton", "tarso_recl_tsw_ok.png", kOkButton}}) {
        COnOffButton* button = NS_Form::pictureButton(this, name, picture, 3, geometry);
        button->setCheckable(false);
        button->setUndoEnable(false);
        this->*member = button;
    }
}

void OutputIsolationSetup::buildIndicators()
{
    // Each indicator is a two-image switcher started on the not-isolated image.
    const auto indicator = [this](const QString& name, const QString& picture, const QRect& geometry) {
        auto* switcher = new CPixmapSwitcher(this, name.toLatin1().constData());
        switcher->setGeometry(geometry);
        switcher->setCombinedImage(NS_Form::picture(picture.toLatin1().constData()));
        switcher->setnSubImages(2);
        switcher->setCurrentImage(kNotIsolatedImage);
        return switcher;
    };
    for (int n = 1; n <= kGeqIndicators; ++n) {
        // For example, GEQ 3 sits at (346, 89) and GEQ 4 at (385, 89): a pair of units shares a
        // row.
        const QPoint at(n % 2 == 1 ? 346 : 385, kIndicatorTop + kIndicatorPitch * ((n - 1) / 2));
        m_geqIndicators.append(indicator(QStringLiteral("geq_%1").arg(n),
                                         QStringLiteral("tarso_recl_led_geq_%1.png").arg(n),
                                         QRect(at, kGeqIndicatorSize)));
    }
    for (int n = 1; n <= kEffectIndicators; ++n) {
        const QPoint at(424, kIndicatorTop + kIndicatorPitch * (n - 1));
        m_effectIndicators.append(indicator(QStringLiteral("eff_%1").arg(n),
                                            QStringLiteral("tarso_recl_led_effect_%1.png").arg(n),
                                            QRect(at, kEffectIndicatorSize)));
    }
    m_effectIndicators.first()->setFixedSize(kEffectIndicatorSize);
}

void OutputIsolationSetup::languageChange()
{
    setWindowTitle(tr("Output Isolation Setup"));
    // The dialog's on/off buttons show pictures, so any text they carry is cleared on each
    // language change.
    for (COnOffButton* button : findChildren<COnOffButton*>(Qt::FindDirectChildrenOnly))
        button->setText(QString());
    // The layout strings pass through tr, so a translation can replace them together with the
    // text.
    output_safe_cGrid->setCellWidths(tr(CSafeGridForm::kCellWidths));
    output_safe_cGrid->setGridWidths(tr(kGridWidths));
    output_safe_cGrid->setGridHeights(CSafeGridForm::gridHeights(kRows));
    output_safe_cGrid->setDisabledRects(tr(CSafeGridForm::kOutputDisabledCells));
}

IMemAPI* OutputIsolationSetup::memapi() const
{
    // Null until an API has been set; every binding step checks it.
    return m_memapi;
}

// ---------------------------------------------------------------------------
// Rows and addresses

IMemAPI::TSingleBaseAddress OutputIsolationSetup::getPairModeAddressForIndex(int row)
{
    // Parameter 0 of the row's pair element; nonzero means the output is paired.
    return rowAddress(row, kPairElement, 0);
}

IMemAPI::TSingleBaseAddress OutputIsolationSetup::getOutputAddressForIndex(int row)
{
    return rowAddress(row, kIsolateElement, kIsolateOn);
}

IMemAPI::TSingleBaseAddress OutputIsolationSetup::getOutputShortnameAddressForIndex(int row)
{
    return rowAddress(row, kNameElement, kNameShort);
}

QString OutputIsolationSetup::getOutputNamedAddressForIndex(int row)
{
    return rowNamedAddress(row, kIsolateElementName, "kIsolateOn");
}

QString OutputIsolationSetup::getOutputShortnameNamedAddressForIndex(int row)
{
    return rowNamedAddress(row, kNameElementName, "kNameShort");
}

// Four bytes, highest first, ending at the first zero byte, and any non-printable byte shows as a
// space: 0x41420000 gives "AB", and 0x41014300 gives "A C".
QString OutputIsolationSetup::shortNameText(int value)
{
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int code = (quint32(value) >> shift) & 0xFF;
        if (code == 0)
            break;
        text.append(QLatin1Char(code >= 0x20 && code <= 0x7E ? char(code) : ' '));
    }
    return text;
}

// Always four characters: a shorter text is padded with spaces, anything past the fourth is
// dropped, and non-printable characters become spaces. "AB" packs to 0x41422020, so it differs
// from 0x41420000 read back as "AB"; accept writes a name only when its text changed.
int OutputIsolationSetup::packShortName(const QString& text)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        const char16_t code = i < text.size() ? text.at(i).unicode() : u' ';
        value = (value << 8) | (code >= 0x20 && code <= 0x7E ? code : 0x20u);
    }
    return static_cast<int>(value);
}

CPixmapSwitcher* OutputIsolationSetup::geqIndicator(int i) const
{
    // The unsigned comparison rejects negative indices too; out of range gives null.
    return unsigned(i) < unsigned(m_geqIndicators.size()) ? m_geqIndicators[i] : nullptr;
}

CPixmapSwitcher* OutputIsolationSetup::effectIndicator(int i) const
{
    return unsigned(i) < unsigned(m_effectIndicators.size()) ? m_effectIndicators[i] : nullptr;
}

bool OutputIsolationSetup::rowPaired(int row) const
{
    IMemAPI* api = memapi();
    const IMemAPI::TSingleBaseAddress pair = getPairModeAddressForIndex(row);
    // False without an API or for a row that is no output.
    return api && pair.element >= 0 && read(*api, pair) != 0;
}

// ---------------------------------------------------------------------------
// Binding

void OutputIsolationSetup::postInitialize()
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The grid cursor and the highlighted label start again at row 0 on every call.
    m_currentRow = 0;
    // Only the first call with an API builds the scroll view, grid binding, labels and
    // connections; later calls only refresh the values.
    if (!m_scrollView) {
        m_scrollView = CSafeGridForm::makeScrollView(output_frame, output_frame_2);

        // Grid edits stay in the buffer until accept takes changedParams and discards it.
        output_safe_cGrid->setUseParamBuffer(true);
        // Binds the grid rows to the kIsolateMode masks of the three isolate elements.
        output_safe_cGrid->setNamedAddress(QStringLiteral(
            "FEkSetupOutputIsolateMix/kIsolateMode;08FEkSetupOutputIsolateMatrix/kIsolateMode;"
            "04FEkSetupOutputIsolateStereo/kIsolateMode"));
        output_safe_cGrid->setOrientation(CGrid::ChannelsDown);
        output_safe_cGrid->setBitOrder(QLatin1String(kBitOrder));
        // The grid consults this on every bit edit so that "all" and the other bits exclude each
        // other.
        output_safe_cGrid->setPreprocessSetBitParam(new PreprocessSetBitParam);

        for (int row = 0; row < kRows; ++row)
            m_outputLabels.append(CSafeGridForm::makeRowLabel(output_labels_frame, "output_ch_", row,
                                                              CSafeGridForm::getOutputChannelNumberString(row),
                                                              CSafeGridForm::s_colOutputCh));
        // Each label keeps the y that makeRowLabel gave it and takes the shared x and size.
        for (QLabel* label : std::as_const(m_outputLabels))
            label->setGeometry(kRowLabel.translated(0, label->y()));

        connect(output_safe_cGrid, SIGNAL(cursorMoved(int,int)), this, SLOT(outputCursorMoved(int,int)));
        connect(output_safe_cGrid, SIGNAL(kbCursorMoved(int,int)), this, SLOT(outputGridKbCursorMoved(int,int)));
        connect(output_safe_cGrid, SIGNAL(patchUpdated(int,int,bool)), this, SLOT(outputGridPatchUpdated(int,int,bool)));
        output_safe_cGrid->setFocus();
        // Leave and Enter on the grid drive the label highlight in eventFilter.
        output_safe_cGrid->installEventFilter(this);
    }
    makeRows(*api);
    api->MAPI_assignServer(this, 0);
    // Runs after makeRows, because rowIsolated reads the safe switches it has just set.
    updateIndicators();
}

void OutputIsolationSetup::makeRows(IMemAPI& api)
{
    // The row widgets exist from an earlier call exactly when the safe buttons do.
    const bool made = !m_safeButtons.isEmpty();
    const QPixmap strip = NS_Form::picture("tarso_recl_tsw_on.png");
    // The read lists are rebuilt on each call, so accept compares against the latest read.
    m_isolateRead.clear();
    m_nameRead.clear();
    for (int row = 0; row < kRows; ++row) {
        if (!made) {
            m_safeButtons.append(CSafeGridForm::makeRowSwitch(output_labels_frame, "chsafe_onoff_", row, kSafeButtonX,
                                                              strip, QString()));
        }
        const bool on = read(api, getOutputAddressForIndex(row)) != 0;
        m_safeButtons[row]->setChecked(on);
        m_isolateRead.append(on);
    }
    for (int row = 0; row < kRows; ++row) {
        if (!made) {
            CNameEditor* editor = CSafeGridForm::makeNameEditor(output_labels_frame, row,
                                                                CSafeGridForm::s_colOutputNameEdit, QString());
            // The validator keeps typed names to kShortNamePattern.
            editor->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QString::fromLatin1(kShortNamePattern)), editor));
            m_nameEditors.append(editor);
        }
        const QString text = shortNameText(read(api, getOutputShortnameAddressForIndex(row)));
        m_nameEditors[row]->setText(text);
        // Stores the text as the editor holds it after setText, so an untouched editor compares
        // equal in accept.
        m_nameRead.append(m_nameEditors[row]->text());
    }
    if (!made) {
        // Widgets added to an existing frame stay hidden until shown, so the first build shows
        // them all.
        for (QWidget* widget : output_labels_frame->findChildren<QWidget*>())
            widget->show();
    }
}

// ---------------------------------------------------------------------------
// OK

void OutputIsolationSetup::accept()
{
    if (IMemAPI* api = memapi()) {
        // Only what the user changed: a value changed on the console while
        // the dialog was open stays unless the user changed it too.
        QList<TParamInfo> writes = output_safe_cGrid->changedParams();
        const auto add = [&writes](const IMemAPI::TSingleBaseAddress& a, int value) {
            writes.append(TParamInfo {.element = a.element, .channel = a.channel, .parameter = a.parameter,
                                      .value = value});
        };
        for (int row = 0; row < m_safeButtons.size(); ++row) {
            const bool on = m_safeButtons[row]->isChecked();
            // value() returns false for a row that was never read, so such a row counts as changed
            // only when checked.
            if (on != m_isolateRead.value(row))
                add(getOutputAddressForIndex(row), on ? 1 : 0);
        }
        for (int row = 0; row < m_nameEditors.size(); ++row) {
            const QString text = m_nameEditors[row]->text();
            if (text != m_nameRead.value(row))
                add(getOutputShortnameAddressForIndex(row), packShortName(text));
        }
        if (!writes.isEmpty()) {
            // One undo step takes the whole OK back.
            TUndoStep::pushCurrentValues(*api, writes);
            // The same dirty flags serve every write of this OK.
            const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
            for (const TParamInfo& w : std::as_const(writes))
                api->MAPI_setIndParam(w.element, w.parameter, w.channel, w.value, flags, IMemAPI::ePostToConsole);
        }
        // Discards the buffer only after the writes, so the grid no longer holds edits that are
        // already written.
        output_safe_cGrid->discardParamBuffer();
    }
    QDialog::accept();
}

// ---------------------------------------------------------------------------
// Edits

void OutputIsolationSetup::outputGridPatchUpdated(int row, int, bool)
{
    // The unsigned comparison rejects negative rows too.
    if (unsigned(row) >= unsigned(kRows))
        return;
    if (rowPaired(row)) {
        // The partner within the kind: the kinds begin at even rows.
        const IMemAPI::TSingleBaseAddress mode = rowAddress(row, kIsolateElement, kIsolateMode);
        // The partner is found by channel within the kind: channel 4 pairs with 5, and channel 7
        // with 6.
        const int partner = mode.channel % 2 == 0 ? mode.channel + 1 : mode.channel - 1;
        const int mask = output_safe_cGrid->getBitParam(mode.element, mode.parameter, mode.channel);
        // Copies this row's whole mask to the partner, so a pair always has the same bits after an
        // edit.
        output_safe_cGrid->setBitParam(mode.element, mode.parameter, static_cast<short>(partner), mask);
        // The copy bypasses the grid's cell edit, so the grid is repainted by hand.
        output_safe_cGrid->update();
    }
    // Every indicator again: an effect fed from two outputs, or a unit fed
    // from the partner, depends on more than this row.
    updateIndicators();
}

void OutputIsolationSetup::safeOnOffButtonToggled(int row, bool)
{
    if (unsigned(row) >= unsigned(m_safeButtons.size()))
        return;
    if (rowPaired(row)) {
        // The row's parity finds the partner here, which works because each kind begins at an even
        // row.
        const int partner = row % 2 == 0 ? row + 1 : row - 1;
        if (unsigned(partner) < unsigned(m_safeButtons.size()))
            m_safeButtons[partner]->setChecked(m_safeButtons[row]->isChecked());
    }
    updateIndicators();
}

bool OutputIsolationSetup::rowIsolated(int row)
{
    // A row outside the switches, such as one from a source of another range, is never isolated.
    if (unsigned(row) >= unsigned(m_safeButtons.size()) || !m_safeButtons[row]->isChecked())
        return false;
    // Isolated means the safe switch is on and either the "all" or the "insert" bit of the row is
    // set.
    return output_safe_cGrid->valueAt(row, eAll) != 0 || output_safe_cGrid->valueAt(row, eInsert) != 0;
}

void OutputIsolationSetup::updateIndicators()
{
    IMemAPI* api = memapi();
    if (!api)
        return;
    for (int unit = 0; unit < m_geqIndicators.size(); ++unit) {
        // Parameter 0 of the GEQ source element holds each unit's source, read per unit as the
        // channel.
        const int source = api->MAPI_getIndParam(kPatchOutGEQSrc, 0, static_cast<short>(unit), false, nullptr);
        m_geqIndicators[unit]->setCurrentImage(rowIsolated(source - kGeqSourceOfRow0) ? kIsolatedImage
                                                                                        : kNotIsolatedImage);
    }
    for (int unit = 0; unit < m_effectIndicators.size(); ++unit) {
        bool isolated = false;
        // An effect counts as isolated if either of its two inputs comes from an isolated row; the
        // loop stops at the first.
        for (short input = 0; input < 2 && !isolated; ++input) {
            const int source = api->MAPI_getIndParam(kPatchOutEffectSrc, input, static_cast<short>(unit), false, nullptr);
            isolated = rowIsolated(source - kEffectSourceOfRow0);
        }
        m_effectIndicators[unit]->setCurrentImage(isolated ? kIsolatedImage : kNotIsolatedImage);
    }
}

void OutputIsolationSetup::numActiveFxChanged(int)
{
    updateGeqIndicatorState();
    updateEffectIndicatorState();
}

void OutputIsolationSetup::updateGeqIndicatorState()
{
    // A negative count means no answer, and the visibility stays as it is.
    const int active = NSSafeSwitchCommands::activeEffectUnits(memapi());
    if (active < 0)
        return;
    for (int unit = 0; unit < m_geqIndicators.size(); ++unit)
        m_geqIndicators[unit]->setVisible(NSSafeSwitchCommands::geqUnitAvailable(unit, active));
}

void OutputIsolationSetup::updateEffectIndicatorState()
{
    const int active = NSSafeSwitchCommands::activeEffectUnits(memapi());
    if (active < 0)
        return;
    for (int unit = 0; unit < m_effectIndicators.size(); ++unit)
        m_effectIndicators[unit]->setVisible(NSSafeSwitchCommands::effectUnitActive(unit, active));
}

// ---------------------------------------------------------------------------
// Row highlight and cursor

void OutputIsolationSetup::paintLabel(int row, bool selected)
{
    // The selected row takes the selected colour; the others take the plain row colour.
    CSafeGridForm::paintRowLabel(m_outputLabels[row], selected,
                                 selected ? CSafeGridForm::s_colOutputChSel : CSafeGridForm::s_colOutputCh);
}

void OutputIsolationSetup::outputCursorMoved(int, int row)
{
    // The column is ignored; only a change of row moves the highlight.
    if (row == m_currentRow)
        return;
    if (unsigned(m_currentRow) < unsigned(m_outputLabels.size()))
        paintLabel(m_currentRow, false);
    // m_currentRow moves only to a row that has a label, so it always stays in range or at its old
    // value.
    if (unsigned(row) < unsigned(m_outputLabels.size())) {
        paintLabel(row, true);
        m_currentRow = row;
    }
}

void OutputIsolationSetup::outputGridKbCursorMoved(int column, int row)
{
    // Scrolls so that a cell reached by keyboard stays inside the visible part of the grid.
    CSafeGridForm::ensureCellVisible(output_safe_cGrid, m_scrollView, column, row);
}

bool OutputIsolationSetup::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == output_safe_cGrid) {
        if (event->type() == QEvent::Leave) {
            // Leaving the grid clears every highlight; entering it again restores the current row.
            for (int row = 0; row < m_outputLabels.size(); ++row)
                paintLabel(row, false);
        } else if (event->type() == QEvent::Enter && unsigned(m_currentRow) < unsigned(m_outputLabels.size())) {
            paintLabel(m_currentRow, true);
        }
    }
    // The event always goes on to QDialog, so nothing is consumed here.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Set all and clear all

void OutputIsolationSetup::setColumn(Column column, bool on)
{
    // Changes the column in every row of the grid's buffer; like a cell edit, it is written only
    // by OK.
    output_safe_cGrid->setAllChannelsForField(column, on);
}

// The safe buttons are part of the private copy: switching them is no step
// of the memory's history.
void OutputIsolationSetup::output_set_all_ch_safe_onoff_clicked()
{
    NSSafeSwitchCommands::setAllOnOff(memapi(), m_safeButtons, true, NSSafeSwitchCommands::UndoStep::None);
}

void OutputIsolationSetup::output_clr_all_ch_safe_onoff_clicked()
{
    NSSafeSwitchCommands::setAllOnOff(memapi(), m_safeButtons, false, NSSafeSwitchCommands::UndoStep::None);
}

// Each set or clear slot only forwards its column and whether to set it.
void OutputIsolationSetup::output_set_all_all_clicked() { setColumn(eAll, true); }
void OutputIsolationSetup::output_clr_all_all_clicked() { setColumn(eAll, false); }
void OutputIsolationSetup::output_set_all_eq_clicked() { setColumn(eEq, true); }
void OutputIsolationSetup::output_clr_all_eq_clicked() { setColumn(eEq, false); }
void OutputIsolationSetup::output_set_all_comp_clicked() { setColumn(eComp, true); }
void OutputIsolationSetup::output_clr_all_comp_clicked() { setColumn(eComp, false); }
void OutputIsolationSetup::output_set_all_delay_clicked() { setColumn(eDelay, true); }
void OutputIsolationSetup::output_clr_all_delay_clicked() { setColumn(eDelay, false); }
void OutputIsolationSetup::output_set_all_fader_clicked() { setColumn(eFader, true); }
void OutputIsolationSetup::output_clr_all_fader_clicked() { setColumn(eFader, false); }
void OutputIsolationSetup::output_set_all_on_clicked() { setColumn(eOn, true); }
void OutputIsolationSetup::output_clr_all_on_clicked() { setColumn(eOn, false); }
void OutputIsolationSetup::output_set_all_tomatrix_clicked() { setColumn(eToMatrix, true); }
void OutputIsolationSetup::output_clr_all_tomatrix_clicked() { setColumn(eToMatrix, false); }
void OutputIsolationSetup::output_set_all_chtomix_clicked() { setColumn(eChToMix, true); }
void OutputIsolationSetup::output_clr_all_chtomix_clicked() { setColumn(eChToMix, false); }
void OutputIsolationSetup::output_set_all_insert_clicked() { setColumn(eInsert, true); }
void OutputIsolationSetup::output_clr_all_insert_clicked() { setColumn(eInsert, false); }
void OutputIsolationSetup::output_set_all_patch_clicked() { setColumn(ePatch, true); }
void OutputIsolationSetup::output_clr_all_patch_clicked() { setColumn(ePatch, false); }
