#include "plugins/common/csafegridform.h"

#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/tnameobserver.h"
#include "platform/host/hostinterfaces.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/patchlabels.h"
#include "plugins/common/recallsafecommon.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPalette>
#include <QScrollArea>
#include <QVariant>

using namespace NSRecallSafeCommon;

const QColor CSafeGridForm::s_colInputCh(165, 207, 211);
const QColor CSafeGridForm::s_colInputChSel(51, 102, 214);
const QColor CSafeGridForm::s_colOutputCh(255, 150, 0);
const QColor CSafeGridForm::s_colOutputChSel(128, 75, 0);
const QColor CSafeGridForm::s_colNameEdit(0, 255, 0);
const QColor CSafeGridForm::s_colOutputNameEdit(255, 165, 165);
const QColor CSafeGridForm::s_colNameEditBG(30, 20, 49);
const QColor CSafeGridForm::s_colBGNormal(31, 32, 42);
const QColor CSafeGridForm::s_colBGSel(204, 204, 204);

const char* const CSafeGridForm::kCellWidths = "28";
const char* const CSafeGridForm::kInputGridWidths = "2,2,2,2,2,2,2,2,2";
// A wider line before CH TO MIX.
const char* const CSafeGridForm::kOutputGridWidths = "2,2,2,2,2,2,9,2";
// TO MATRIX of the matrix rows; CH TO MIX of the matrix and stereo rows.
const char* const CSafeGridForm::kOutputDisabledCells = "(6, 24, 1, 8);(7, 24, 1, 12)";

namespace {

// The bit of the mode word each column shows. Input: ALL, ATT, EQ, GATE,
// COMP, DELAY, FADER, ON, MIX SEND. Output: ALL, EQ, COMP, DELAY, FADER, ON,
// TO MATRIX, CH TO MIX.
const char* const kInputColumnBits = "0,1,2,3,4,6,5,9,7";
const char* const kOutputColumnBits = "0,1,2,4,3,7,5,6";

constexpr int kRowPitch = 15;
constexpr int kGroupRows = 4;
constexpr int kGroupGap = 2;

constexpr QRect kRowLabel(1, 0, 47, 13);
constexpr int kLabelIndent = 2;
constexpr QRect kNameEditor(50, 0, 35, 12);
constexpr int kShortNameLength = 4;

// One group of the other safe switches: object name (the prefix of the
// numbered names of a group of more than one), picture (between
// "tarso_recl_tsw_" and the number), the element after the stem, the first
// channel, the first switch's geometry and the steps to the next ones.
struct OtherSafeGroup {
    const char* name;
    const char* picture;
    const char* element;
    int count;
    int firstChannel;
    QRect first;
    int columns;
    int dx;
    int dy;
    bool letters;  // a, b, c, d in place of 1, 2, 3, 4
    bool inFrame;  // in the MIDI-remote and plug-in frame
    bool inverted; // on while the value is 0
};

const OtherSafeGroup kOtherSafeGroups[] = {
    {"dca_", "dca_", "DCA", 8, 0, {619, 118, 37, 11}, 1, 0, 15, false, false, false},
    {"dca_name", "dca_name", "MuteMaster", 1, 1, {619, 244, 37, 20}, 1, 0, 0, false, false, true},
    {"eff_", "eff_", "Effect", 8, 0, {736, 118, 51, 11}, 1, 0, 15, false, false, false},
    {"geq_", "geq_", "GEQ", 20, 0, {658, 118, 37, 11}, 2, 39, 15, false, false, false},
    {"midiremote_", "", "MIDIRemote", 4, 0, {0, 18, 16, 16}, 4, 22, 0, true, true, false},
    {"plugin_", "", "MIDIRemote", 4, 4, {0, 67, 16, 16}, 4, 22, 0, false, true, false},
    {"mutemaster", "mutemaster", "MuteMaster", 1, 0, {662, 342, 82, 16}, 1, 0, 0, false, false, false},
};
constexpr int kOtherSafeCount = 46;

QString suffixOf(const OtherSafeGroup& group, int k)
{
    if (group.count == 1)
        return QString();
    return group.letters ? QString(QLatin1Char(char('a' + k))) : QString::number(k + 1);
}

QString channelCode(int channel)
{
    return QString::asprintf("%02X", channel);
}

// The first widget, w itself or one of its descendants in depth-first
// order, that inherits the class.
QWidget* firstOfClass(QWidget* w, const char* className)
{
    if (!w)
        return nullptr;
    if (w->inherits(className))
        return w;
    for (QObject* child : w->children()) {
        if (QWidget* found = firstOfClass(qobject_cast<QWidget*>(child), className))
            return found;
    }
    return nullptr;
}

} // namespace

CSafeGridForm::CSafeGridForm(const char* formClass, QWidget* parent, Qt::WindowFlags fl)
    : QWidget(parent, fl)
    , m_formClass(formClass)
{
}

CSafeGridForm::~CSafeGridForm() = default;

QString CSafeGridForm::inputBitOrder()
{
    return QStringLiteral("%1,%2:%3").arg(kFirstInputRow).arg(kLastInputRow).arg(QLatin1String(kInputColumnBits));
}

QString CSafeGridForm::outputBitOrder()
{
    return QStringLiteral("%1,%2:%3").arg(kFirstOutputRow).arg(kLastOutputRow).arg(QLatin1String(kOutputColumnBits));
}

QString CSafeGridForm::gridHeights(int rows)
{
    QStringList lines;
    for (int row = 0; row < rows; ++row)
        lines.append(row % kGroupRows == kGroupRows - 1 ? QStringLiteral("4") : QStringLiteral("2"));
    return lines.join(QLatin1Char(','));
}

int CSafeGridForm::getButtonPos(int row)
{
    return kRowPitch * row + kGroupGap * (row / kGroupRows) + 1;
}

QString CSafeGridForm::getOutputChannelNumberString(int row)
{
    static const QString stereo[] = {QStringLiteral("ST AL"), QStringLiteral("ST AR"), QStringLiteral("ST BL"),
                                     QStringLiteral("ST BR")};
    const int index = outputChIndex(row);
    switch (outputChType(row)) {
    case eMix:
        return QString::asprintf("MIX%2d", index + 1);
    case eMatrix:
        return QString::asprintf("MTRX%d", index + 1);
    case eStereo:
        return stereo[index];
    default:
        return QString();
    }
}

QString CSafeGridForm::getOutputShortnameNamedAddressForIndex(int row)
{
    const int index = outputChIndex(row);
    switch (outputChType(row)) {
    case eMix:
        return channelCode(index) + QStringLiteral("kNameMixModule/kNameShort");
    case eMatrix:
        return channelCode(index) + QStringLiteral("kNameMatrixModule/kNameShort");
    case eStereo:
        return channelCode(index) + QStringLiteral("kNameStereoOutModule/kNameShort");
    default:
        return QString();
    }
}

QString CSafeGridForm::outputSafeAddress(int row, const char* elementStem, const char* parameter)
{
    const char* kind = nullptr;
    switch (outputChType(row)) {
    case eMix:
        kind = "Mix";
        break;
    case eMatrix:
        kind = "Matrix";
        break;
    case eStereo:
        kind = "Stereo";
        break;
    default:
        return QString();
    }
    return channelCode(outputChIndex(row)) + QLatin1String(elementStem) + QLatin1String(kind) + QLatin1Char('/')
        + QLatin1String(parameter);
}

QString CSafeGridForm::getChannelLabel(IMemAPI* api, int channel, bool verticalPairMode)
{
    return NSPatchCommon::setChannelLabel(api, true, static_cast<signed char>(channel + 1), verticalPairMode);
}

IMemAPI* CSafeGridForm::memapi() const
{
    return nullptr;
}

IClientServices* CSafeGridForm::clientServices() const
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// Making the form

void CSafeGridForm::watchGrids(CGrid* input, CGrid* output)
{
    m_inputGrid = input;
    m_outputGrid = output;
    connect(input, SIGNAL(cursorMoved(int,int)), this, SLOT(inputCursorMoved(int,int)));
    connect(output, SIGNAL(cursorMoved(int,int)), this, SLOT(outputCursorMoved(int,int)));
    connect(input, SIGNAL(kbCursorMoved(int,int)), this, SLOT(inputGridKbCursorMoved(int,int)));
    connect(output, SIGNAL(kbCursorMoved(int,int)), this, SLOT(outputGridKbCursorMoved(int,int)));
    input->installEventFilter(this);
    output->installEventFilter(this);
}

QScrollArea* CSafeGridForm::makeScrollView(QWidget* frame, QWidget* content)
{
    auto* view = new QScrollArea(frame);
    view->setObjectName(content->objectName() + QStringLiteral("_view"));
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWidth(0);
    view->setGeometry(0, 0, frame->width(), frame->height());
    view->setWidgetResizable(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QSize size = content->size();
    view->setWidget(content);
    content->move(0, 0);
    content->resize(size);
    return view;
}

QLabel* CSafeGridForm::makeRowLabel(QWidget* parent, const char* prefix, int row, const QString& text,
                                    const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(prefix) + QString::number(row + 1));
    label->setGeometry(kRowLabel.translated(0, getButtonPos(row)));
    label->setIndent(kLabelIndent);
    label->setText(text);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    colours.setColor(QPalette::Window, s_colBGNormal);
    label->setPalette(colours);
    label->setAutoFillBackground(true);
    label->show();
    return label;
}

CNameEditor* CSafeGridForm::makeNameEditor(QWidget* parent, int row, const QColor& colour, const QString& address)
{
    auto* editor = new CNameEditor(parent, nullptr);
    editor->setObjectName(QStringLiteral("name_edit_") + QString::number(row + 1));
    editor->setGeometry(kNameEditor.translated(0, getButtonPos(row)));
    editor->setMaxLength(kShortNameLength);
    editor->setFrame(false);
    editor->setFocusPolicy(Qt::ClickFocus);
    editor->setTextMargins(0, 0, 0, 0);
    QPalette colours = editor->palette();
    colours.setColor(QPalette::Base, s_colNameEditBG);
    colours.setColor(QPalette::Text, colour);
    editor->setPalette(colours);
    if (!address.isEmpty())
        TNameObserver::CreateAndConnect(editor, address, false);
    return editor;
}

COnOffButton* CSafeGridForm::makeRowSwitch(QWidget* parent, const char* prefix, int row, int x, const QPixmap& strip,
                                           const QString& address)
{
    const QString name = QLatin1String(prefix) + QString::number(row + 1);
    auto* button = new COnOffButton(parent, name.toLatin1().constData());
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(QRect(QPoint(x, getButtonPos(row)), s_szButton));
    button->setFixedSize(s_szButton);
    button->setCombinedImage(strip);
    button->setProperty("nSubImages", 3);
    if (!address.isEmpty())
        button->setNamedAddress(address);
    return button;
}

QList<COnOffButton*> CSafeGridForm::makeSetClearButtons(QWidget* parent, const SetClearColumn* columns, int count,
                                                       int setY, int clearY)
{
    constexpr int kHeight = 11;
    QList<COnOffButton*> buttons;
    for (int i = 0; i < count; ++i) {
        const SetClearColumn& column = columns[i];
        QByteArray clearName(column.setName);
        clearName.replace("_set_", "_clr_");
        for (const auto& [name, y] : {std::pair {QByteArray(column.setName), setY}, std::pair {clearName, clearY}}) {
            COnOffButton* button =
                NS_Form::pictureButton(parent, name.constData(), column.picture, 3, QRect(column.x, y, column.width, kHeight));
            button->setCheckable(false);
            button->setUndoEnable(false);
            buttons.append(button);
        }
    }
    return buttons;
}

void CSafeGridForm::connectToCommands(QObject* form, const QList<COnOffButton*>& buttons)
{
    for (COnOffButton* button : buttons) {
        const QByteArray slot = QMetaObject::normalizedSignature(button->objectName().toLatin1() + "_clicked()");
        Q_ASSERT(form->metaObject()->indexOfSlot(slot.constData()) >= 0);
        QObject::connect(button, SIGNAL(clicked()), form, QByteArray("1" + slot).constData());
    }
}

void CSafeGridForm::makeOtherSafeButtons(QWidget* background, QWidget* midiRemoteAndPluginFrame)
{
    m_otherSafeButtons.clear();
    for (const OtherSafeGroup& group : kOtherSafeGroups) {
        for (int k = 0; k < group.count; ++k) {
            const QString suffix = suffixOf(group, k);
            const QString name = QLatin1String(group.name) + suffix;
            const QString picture =
                QStringLiteral("tarso_recl_tsw_") + QLatin1String(group.picture) + suffix + QStringLiteral(".png");
            const QRect geometry = group.first.translated((k % group.columns) * group.dx, (k / group.columns) * group.dy);
            COnOffButton* button =
                NS_Form::pictureButton(group.inFrame ? midiRemoteAndPluginFrame : background, name.toLatin1().constData(),
                                       picture.toLatin1().constData(), 3, geometry);
            button->setCheckable(true);
            button->setFixedSize(geometry.size());
            button->setInvertedLogic(group.inverted);
            m_otherSafeButtons.append(button);
        }
    }
    Q_ASSERT(m_otherSafeButtons.size() == kOtherSafeCount);
}

void CSafeGridForm::setOtherSafeAddresses(const char* elementStem)
{
    qsizetype i = 0;
    for (const OtherSafeGroup& group : kOtherSafeGroups) {
        for (int k = 0; k < group.count && i < m_otherSafeButtons.size(); ++k, ++i) {
            m_otherSafeButtons[i]->setNamedAddress(channelCode(group.firstChannel + k) + QLatin1String(elementStem)
                                                   + QLatin1String(group.element) + QStringLiteral("/kRecallSafeOn"));
        }
    }
}

// ---------------------------------------------------------------------------
// Highlight and cursor

QColor CSafeGridForm::labelTextColour(bool input, int, bool selected) const
{
    if (input)
        return selected ? s_colInputChSel : s_colInputCh;
    return selected ? s_colOutputChSel : s_colOutputCh;
}

void CSafeGridForm::paintRowLabel(QLabel* label, bool selected, const QColor& textColour)
{
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, selected ? s_colBGSel : s_colBGNormal);
    colours.setColor(QPalette::WindowText, textColour);
    label->setPalette(colours);
}

void CSafeGridForm::colourLabel(bool input, int row, bool selected)
{
    paintRowLabel((input ? m_inputLabels : m_outputLabels).at(row), selected, labelTextColour(input, row, selected));
}

void CSafeGridForm::moveHighlight(bool input, int row)
{
    int& cursor = input ? m_inputCursorRow : m_outputCursorRow;
    const QList<QLabel*>& labels = input ? m_inputLabels : m_outputLabels;
    if (row == cursor)
        return;
    if (unsigned(cursor) < unsigned(labels.size()))
        colourLabel(input, cursor, false);
    // A row outside the list (a negative one included) highlights nothing
    // and leaves the cursor row.
    if (unsigned(row) < unsigned(labels.size())) {
        colourLabel(input, row, true);
        cursor = row;
    }
}

void CSafeGridForm::highlightCursorRow(bool input)
{
    const int cursor = input ? m_inputCursorRow : m_outputCursorRow;
    if (unsigned(cursor) < unsigned((input ? m_inputLabels : m_outputLabels).size()))
        colourLabel(input, cursor, true);
}

void CSafeGridForm::clearHighlight(bool input)
{
    const qsizetype count = (input ? m_inputLabels : m_outputLabels).size();
    for (int row = 0; row < count; ++row)
        colourLabel(input, row, false);
}

void CSafeGridForm::inputCursorMoved(int, int row)
{
    moveHighlight(true, row);
}

void CSafeGridForm::outputCursorMoved(int, int row)
{
    moveHighlight(false, row);
}

void CSafeGridForm::inputGridKbCursorMoved(int column, int row)
{
    gridKbCursorMoved(m_inputGrid, m_inputScrollView, column, row);
}

void CSafeGridForm::outputGridKbCursorMoved(int column, int row)
{
    gridKbCursorMoved(m_outputGrid, m_outputScrollView, column, row);
}

void CSafeGridForm::gridKbCursorMoved(CGrid* grid, QScrollArea* view, int column, int row)
{
    ensureCellVisible(grid, view, column, row);
}

void CSafeGridForm::ensureCellVisible(CGrid* grid, QScrollArea* view, int column, int row)
{
    if (!grid || !view || !view->widget())
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // The cell in the coordinates of the scrolled content.
    const QPoint topLeft = grid->mapTo(view->widget(), cell.topLeft());
    view->ensureVisible(topLeft.x(), topLeft.y(), cell.width(), cell.height());
}

bool CSafeGridForm::isActiveEditorWindow() const
{
    IClientServices* services = clientServices();
    if (!QApplication::focusWidget() || !services)
        return false;
    QWidget* active = nullptr;
    if (services->CS_activeWidget(&active) != 0 || !active)
        return false;
    return firstOfClass(active, m_formClass) == this;
}

bool CSafeGridForm::eventFilter(QObject* watched, QEvent* event)
{
    const bool input = watched == m_inputGrid;
    if (watched && (input || watched == m_outputGrid)) {
        if (event->type() == QEvent::Enter) {
            highlightCursorRow(input);
            if (isActiveEditorWindow())
                static_cast<QWidget*>(watched)->setFocus();
        } else if (event->type() == QEvent::Leave) {
            clearHighlight(input);
        }
    }
    return QWidget::eventFilter(watched, event);
}
