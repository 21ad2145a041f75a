/*
 * Builds the gain-reduction meter form and switches it between compressor and gate readings. The
 * constructor lays out the base frame, caption and COMP/GATE buttons, then init runs one strip
 * factory and two pair-state row factories; their signals fill m_strips and m_pairRows. The button
 * handlers keep exactly one of the two buttons on and call showMode. showMode sets the
 * plug-in-wide m_isComp, updates buttons and caption, and rebinds each strip's meter, but only
 * when memapi() returns an API, which this base class never does.
 */
#include "plugins/grmeter/inputgrmeter.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/meters/cmeter.h"
#include "parambind/imemapi.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/meterwindowparts.h"

#include <QFrame>

namespace {

// The strips: 56 cells, 24 to a row, from (59, 81) of the base frame.
const QPoint kStripOrigin(59, 81);
constexpr int kStrips = 56;
constexpr int kStripsPerRow = 24;
constexpr int kStripGap = 5;
constexpr int kStripRowGap = 43;
// The pair-state rows, 2 pixels under rows 1 and 2.
const QPoint kPairRowOrigins[2] = {{59, 204}, {59, 368}};

// The parts of a strip.
constexpr QRect kGrMeter(5, 0, 11, 111);
constexpr QRect kLevelLabel(0, 114, 20, 7);

// The caption and the two buttons.
constexpr QRect kCaption(32, 30, 94, 10);
constexpr QRect kGateButton(151, 30, 51, 11);
constexpr QRect kCompButton(208, 30, 51, 11);

constexpr int kButtonOn = 2;

} // namespace

// Starts false, so every window opens in gate mode until a window switches it.
bool inputGRMeter::m_isComp = false;

// ---------------------------------------------------------------------------
// Cell factories

meterLayout3::meterLayout3(QObject* parent, const QPoint& origin, int base, int count, int perRow, int colGap,
                           int rowGap, int first)
    : CGridLayout(parent)
{
    // Cells are numbered from first (1 here); stripX and the object names expect those 1-based
    // numbers.
    NSMeterWindow::configureGrid(*this, origin, base, count, perRow, colGap, rowGap, first);
}

int meterLayout3::stripX(int n)
{
    // Folds the cell number into a column within its row, for example n = 30 gives 5, n = 49 gives
    // 0 and n = 56 gives 7.
    const int d = n <= 24 ? n - 1 : n <= 48 ? n - 25 : n - 49;
    return NSMeterWindow::channelStripX(d);
}

QWidget* meterLayout3::createWidget(QWidget* parent, QPoint& point, int n, int)
{
    const int x = stripX(n);
    auto* strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("ingr_meterFrame%1").arg(n));
    // The grid decides only the row's y; the x comes from stripX.
    strip->setGeometry(QRect(QPoint(x, point.y()), kStrip));
    strip->setAutoFillBackground(false);

    auto* meter = new CMeter(strip);
    meter->setObjectName(QStringLiteral("ingr_meter%1").arg(n));
    meter->setGeometry(kGrMeter);
    meter->setMeterImage(NS_Form::picture("rx8c_metr_lmt_gr.png"));
    // showMode sets this selector again after each rebinding.
    meter->setMeterSelector(CMeter::eMtr_GR);
    meter->setMeterBgndImage(NS_Form::picture("rx8c_metr_lmt_comp_gr.png"));

    NSMeterWindow::levelLabel(strip, kLevelLabel, QStringLiteral("ingr_level%1").arg(n));

    // point is in/out: its x is replaced with the x the strip actually got.
    point.setX(x);
    // This signal is the only way the form learns of the strip; init connects it before building.
    emit ingrCreated(strip);
    return strip;
}

ingrStatLayout::ingrStatLayout(QObject* parent, const QPoint& origin, int base)
    : CGridLayout(parent)
{
    NSMeterWindow::configureGrid(*this, origin, base, 1);
}

QWidget* ingrStatLayout::createWidget(QWidget* parent, QPoint& point, int n, int base)
{
    QWidget* band = NSMeterWindow::pairStateRow(parent, point, base, QStringLiteral("ingr_stateFrame%1").arg(n),
                                                QStringLiteral("ingr_state%1").arg(n - 1));
    // The row's one cell: the x of its last marker.
    point.setX(NSMeterWindow::pairMarkerX(NSMeterWindow::kPairMarkers - 1));
    // Hands the row to ingrstateWidgetCreated, which stores it in m_pairRows.
    emit ingrstateCreated(band);
    return band;
}

// ---------------------------------------------------------------------------
// The form

inputGRMeter::inputGRMeter(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("inputGRMeter"));
    NS_Form::setDotFont(this);

    // The skeleton's layout, container and picture-backed base frame are kept in members;
    // everything else is parented to ingr_base.
    const NSMeterWindow::FormSkeleton form =
        NSMeterWindow::formSkeleton(this, "inputGRMeterLayout", "input_gr", "ingr_base", "rx8c_metr_bak_ingr.png");
    inputGRMeterLayout = form.layout;
    input_gr = form.container;
    ingr_base = form.base;

    label_CompGr = new StateDisplayWidget(ingr_base);
    label_CompGr->setObjectName(QStringLiteral("label_CompGr"));
    label_CompGr->setGeometry(kCaption);
    label_CompGr->setLineWidth(0);
    label_CompGr->setCombinedImage(NS_Form::picture("rx8c_metr_txt_comp_gate_gr.png"));
    // Two sub-images, chosen in showMode by kCompCaption or kGateCaption.
    label_CompGr->setnSubImages(2);

    onoff_gate = NS_Form::pictureButton(ingr_base, "onoff_gate", "rx8c_metr_nsw_gate.png", 3, kGateButton);
    onoff_gate->setInvertedLogic(false);

    onoff_comp = NS_Form::pictureButton(ingr_base, "onoff_comp", "rx8c_metr_nsw_comp.png", 3, kCompButton);
    onoff_comp->setChecked(false);
    onoff_comp->setDefault(false);
    onoff_comp->setInvertedLogic(true);
    onoff_comp->setBoolClipValue(0);

    // Needs both buttons to exist already, since it clears their text.
    languageChange();
    // The form is never sized below kMinimumSize.
    resize(kMinimumSize.expandedTo(minimumSizeHint()));

    // String-based connections are checked only at run time, so the slot names must match the
    // declared slots exactly as spelled.
    connect(onoff_comp, SIGNAL(stateChanged(int)), this, SLOT(habdle_meterModeCompChange(int)));
    connect(onoff_gate, SIGNAL(stateChanged(int)), this, SLOT(habdle_meterModeGateChange(int)));
    // Runs after the connections, so the widgets it builds are already wired up.
    init();
}

inputGRMeter::~inputGRMeter() = default;

IMemAPI* inputGRMeter::memapi() const
{
    // Null, so showMode here changes only the display; the editor subclass supplies a real API.
    return nullptr;
}

void inputGRMeter::init()
{
    // The factory lives only during this call, while the strips it makes stay in the widget tree;
    // the connection must come before createGroup because the signal fires during building.
    meterLayout3 strips(ingr_base, kStripOrigin, 0, kStrips, kStripsPerRow, kStripGap, kStripRowGap, 1);
    connect(&strips, &meterLayout3::ingrCreated, this, &inputGRMeter::ingrWidgetCreated);
    strips.createGroup(nullptr);

    // Row base 0 lies under channels 1-24 and base 1 under 25-48.
    for (int base = 0; base < 2; ++base) {
        ingrStatLayout row(ingr_base, kPairRowOrigins[base], base);
        connect(&row, &ingrStatLayout::ingrstateCreated, this, &inputGRMeter::ingrstateWidgetCreated);
        row.createGroup(nullptr);
    }
}

void inputGRMeter::postInitialize() {}

void inputGRMeter::ingrWidgetCreated(QWidget* strip)
{
    // Null widgets are not stored, so the positions in m_strips follow the cells actually created.
    if (strip)
        m_strips.append(strip);
}

void inputGRMeter::ingrstateWidgetCreated(QWidget* row)
{
    if (row)
        m_pairRows.append(row);
}

void inputGRMeter::habdle_meterModeCompChange(int state)
{
    // In comp mode, switching COMP off (state 0) puts it straight back on, and switching it on
    // again changes nothing.
    if (m_isComp) {
        // The button of the mode shown stays on.
        if (state != kButtonOn)
            onoff_comp->setChecked(true);
        return;
    }
    // In gate mode only COMP going on changes the mode; any other state report is ignored.
    if (state == kButtonOn)
        showMode(true);
}

void inputGRMeter::habdle_meterModeGateChange(int state)
{
    if (!m_isComp) {
        if (state != kButtonOn)
            onoff_gate->setChecked(true);
        return;
    }
    if (state == kButtonOn)
        showMode(false);
}

void inputGRMeter::showMode(bool comp)
{
    m_isComp = comp;
    // The nested state reports find the flag already set and do nothing.
    (comp ? onoff_gate : onoff_comp)->setChecked(false);
    (comp ? onoff_comp : onoff_gate)->setChecked(true);
    // The caption sub-image follows the same flag.
    label_CompGr->setValue(comp ? kCompCaption : kGateCaption);

    IMemAPI* api = memapi();
    // With no API, the flag, buttons and caption still change, but no meter is rebound.
    if (!api)
        return;
    // Index 0 holds the compressor source and index 1 the gate source.
    const QString& source = NSMeterCommon::_grMeterAddrs[comp ? 0 : 1];
    for (int i = 0; i < m_strips.size(); ++i) {
        // A strip with no meters is skipped; otherwise its first meter, the only one the strip
        // factory creates, is used.
        const QList<CMeter*> meters = NSMeterCommon::stripMeters(m_strips.at(i).data());
        if (meters.isEmpty())
            continue;
        CMeter* meter = meters.first();
        // Position i in m_strips stands for channel i, so its channel code is prefixed to the
        // mode's source.
        meter->setNamedAddress(NSMeterCommon::channelCode(i) + source);
        meter->setMeterSelector(CMeter::eMtr_GR);
        // Each meter is handed to the API under its strip position.
        api->MAPI_assignServer(meter, i);
    }
}

void inputGRMeter::languageChange()
{
    setWindowTitle(tr("METER"));
    // Text is cleared because the button pictures carry the labels.
    onoff_gate->setText(QString());
    onoff_comp->setText(QString());
}
