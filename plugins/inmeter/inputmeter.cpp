/*
 * Builds the input meter form: a picture-backed base frame, a peak-hold switch and a
 * metering-point pop-up. init runs the strip factory for 64 cells and two pair-state row
 * factories, and their signals fill m_strips and m_pairRows in creation order. It then gives the
 * pop-up its labels. languageChange binds the switch and the pop-up to their setup addresses.
 * handle_meterModeInputChange passes every strip to a shared helper with memapi(), which is null
 * in this class.
 */
#include "plugins/inmeter/inputmeter.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "mixwidgets/popup/cpopup.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"
#include "plugins/common/meterwindowparts.h"

#include <QFrame>

namespace {

// The strips: 64 cells, 24 to a row, from (59, 71) of the base frame.
const QPoint kStripOrigin(59, 71);
// 64 strips: two rows of 24 channels, then 16 paired cells.
constexpr int kStrips = 64;
constexpr int kStripsPerRow = 24;
constexpr int kStripGap = 5;
constexpr int kStripRowGap = 28;
// The pair-state rows under rows 1 and 2.
const QPoint kPairRowOrigins[2] = {{59, 211}, {59, 375}};

// The parts of a strip.
constexpr QRect kLevelMeter(5, 6, 11, 121);
constexpr QRect kOverloadLamp(5, 0, 11, 3);
constexpr QRect kLevelLabel(0, 130, 20, 7);

// The controls over the strips.
constexpr QRect kPeakHold(286, 30, 51, 11);
constexpr QRect kPointPopup(199, 31, 71, 9);
const QColor kPopupText(165, 207, 211);
const QColor kPopupBackground(30, 20, 49);
constexpr QSize kPopupLabel(66, 16);
constexpr int kPopupFontSize = 8;

// The third row: stereo inputs and effect returns in pairs.
constexpr int kFirstPairedCell = 49;
constexpr int kReturnsGap = 71;

} // namespace

// ---------------------------------------------------------------------------
// Cell factories

meterLayout1::meterLayout1(QObject* parent, const QPoint& origin, int base, int count, int perRow, int colGap,
                           int rowGap, int first)
    : CGridLayout(parent)
{
    NSMeterWindow::configureGrid(*this, origin, base, count, perRow, colGap, rowGap, first);
}

int meterLayout1::stripX(int n)
{
    // Cells 1-48 map to columns 0-23 of the first or second channel row.
    if (n < kFirstPairedCell)
        return NSMeterWindow::channelStripX(n <= 24 ? n - 1 : n - 25);
    const int d = n - kFirstPairedCell;
    // Pairs are 30 pixels apart inside a pair, with 10 more between pairs and 71 more from the
    // ninth paired cell on. For example, n = 51 gives d = 2 and x = 60 + 10 = 70, and n = 58 gives
    // d = 9 and x = 270 + 40 + 71 = 381.
    return 30 * d + 10 * (d / 2) + (d > 7 ? kReturnsGap : 0);
}

QWidget* meterLayout1::createWidget(QWidget* parent, QPoint& point, int n, int)
{
    const int x = stripX(n);
    auto* strip = new QFrame(parent);
    // The y comes from the grid and the x from stripX.
    strip->setGeometry(QRect(QPoint(x, point.y()), kStrip));
    // No fill: the base frame's picture shows through.
    strip->setAutoFillBackground(false);

    // The level meter first, the overload lamp second: that is the order in
    // which the binding finds them.
    auto* level = new CMeter(strip);
    level->setGeometry(kLevelMeter);
    level->setMeterImage(NS_Form::picture("rx8c_metr_lmt_levelmeter.png"));
    level->setMeterBgndImage(NS_Form::picture("rx8c_metr_bak_meter.png"));

    auto* overload = new CMeter(strip);
    overload->setGeometry(kOverloadLamp);
    overload->setMeterImage(NS_Form::picture("rx8c_metr_lmt_sigmameter.png"));
    overload->setMeterBgndImage(NS_Form::picture("rx8c_metr_bak_sigma.png"));
    // Only the lamp gets a selector; the level meter keeps its default.
    overload->setMeterSelector(CMeter::eMtr_Sigma);

    NSMeterWindow::levelLabel(strip, kLevelLabel);

    // Passes the strip to inWidgetCreated, which appends it to m_strips.
    emit inputCreated(strip);
    point.setX(x);
    return strip;
}

inStatLayout::inStatLayout(QObject* parent, const QPoint& origin, int base)
    : CGridLayout(parent)
{
    NSMeterWindow::configureGrid(*this, origin, base, 1);
}

QWidget* inStatLayout::createWidget(QWidget* parent, QPoint& point, int, int base)
{
    // Each row factory builds one band from its base and ignores the cell number.
    QWidget* band = NSMeterWindow::pairStateRow(parent, point, base);
    emit instateCreated(band);
    return band;
}

// ---------------------------------------------------------------------------
// The form

inputMeter::inputMeter(QWidget* parent, const char* name, Qt::WindowFlags fl)
    : QWidget(parent, fl)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("inputMeter"));
    NS_Form::setDotFont(this);

    const NSMeterWindow::FormSkeleton form =
        NSMeterWindow::formSkeleton(this, "inputMeterLayout", "input_meter", "input_base", "rx8c_metr_bak_input.png");
    inputMeterLayout = form.layout;
    input_meter = form.container;
    input_base = form.base;

    onoff_peakhold = NS_Form::pictureButton(input_base, "onoff_peakhold", "rx8c_metr_nsw_peakhold.png", 3, kPeakHold);

    popup_inpoint = new CPopup(input_base);
    popup_inpoint->setObjectName(QStringLiteral("popup_inpoint"));
    popup_inpoint->setGeometry(kPointPopup);
    NS_Form::setColours(popup_inpoint, kPopupText, kPopupBackground);
    NS_Form::setBackgroundPicture(popup_inpoint, NS_Form::picture("rx8c_metr_bak_inpop.png"));
    // The pop-up paints with its button role: the picture goes there too.
    QPalette popupColours = popup_inpoint->palette();
    // Copying the window brush into the button role makes the pop-up paint its background picture.
    popupColours.setBrush(QPalette::Button, popupColours.brush(QPalette::Window));
    popup_inpoint->setPalette(popupColours);
    popup_inpoint->setButtonTextColor(kPopupText);
    // Its own font at 8: the console's sizes are pixels.
    popup_inpoint->setFont(NS_Form::consoleFont(popup_inpoint->font().family(), kPopupFontSize));
    popup_inpoint->setColumnsCount(1);
    // One column of labels at the given size.
    popup_inpoint->setLabelSize(kPopupLabel);
    popup_inpoint->setTableId(-1);

    languageChange();
    resize(kMinimumSize.expandedTo(minimumSizeHint()));
    // Runs after the pop-up exists, because init gives it its labels.
    init();
}

inputMeter::~inputMeter() = default;

IMemAPI* inputMeter::memapi() const
{
    return nullptr;
}

void inputMeter::init()
{
    meterLayout1 strips(input_base, kStripOrigin, 0, kStrips, kStripsPerRow, kStripGap, kStripRowGap, 1);
    connect(&strips, &meterLayout1::inputCreated, this, &inputMeter::inWidgetCreated);
    strips.createGroup(nullptr);

    // Two pair-state rows, base 0 and base 1, each under its channel row.
    for (int base = 0; base < 2; ++base) {
        inStatLayout row(input_base, kPairRowOrigins[base], base);
        connect(&row, &inStatLayout::instateCreated, this, &inputMeter::instateWidgetCreated);
        row.createGroup(nullptr);
    }

    // The pop-up's labels come from the shared input metering-point list.
    popup_inpoint->setLabels(NSMeterCommon::_inMeterPointLabels);
}

void inputMeter::postInitialize() {}

void inputMeter::inWidgetCreated(QWidget* strip)
{
    // Null widgets are not stored.
    if (strip)
        m_strips.append(strip);
}

void inputMeter::instateWidgetCreated(QWidget* row)
{
    if (row)
        m_pairRows.append(row);
}

void inputMeter::handle_meterModeInputChange(int point)
{
    // Passes all strips in cell order with the point and the input kind; here memapi() supplies
    // null.
    NSMeterCommon::meterModeChange(memapi(), m_strips, point, NSMeterCommon::kInputKind);
}

void inputMeter::languageChange()
{
    setWindowTitle(tr("METER"));
    onoff_peakhold->setText(QString());
    // Binds the switch to the peak-hold setting by its named address.
    onoff_peakhold->setNamedAddress(tr("00kSetupMeterSetup/kMeterSetupPeakHold"));
    popup_inpoint->setText(QString());
    // Binds the pop-up to the input metering-point setting, so the console's point shows here.
    popup_inpoint->setNamedAddress(tr("00kSetupMeterSetup/kMeterSetupInpPoint"));
}
