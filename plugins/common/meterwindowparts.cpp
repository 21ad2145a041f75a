/*
 * Builds the widgets the meter windows share and works out where they sit. formSkeleton turns a
 * form into a zero-margin grid layout whose only cell holds a container, and baseFrame puts into
 * that container a frame painted with its picture over the window colour. Channel strips and pair
 * markers are placed by fixed pixel arithmetic, and pairStateRow binds each band and marker to a
 * console address. For fader levels, watchFaderLevels gives each strip's label a notifier carrying
 * the label as user data, and showFaderLevel reads the label back from a notifier and writes the
 * shortened level text into it.
 */
#include "plugins/common/meterwindowparts.h"

#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/statedisplaywidget.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "platform/deskutil/cgridlayout.h"
#include "plugins/common/consolefont.h"
#include "plugins/common/formbuilder.h"

#include <QFrame>
#include <QGridLayout>
#include <QPainter>

namespace NSMeterWindow {

namespace {

// The memory API's table of fader-level texts.
constexpr short kFaderLevelTable = 3;
constexpr int kLevelFontSize = 8;

} // namespace

QFrame* baseFrame(QWidget* parent, const char* name, const char* pictureName)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(QRect(QPoint(0, 0), kBaseFrame));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(0);
    // The picture is smaller than the frame: the margin takes the window's
    // colour instead of a second copy of the picture.
    const QPixmap picture = NS_Form::picture(pictureName);
    // The padded pixmap takes the picture's device pixel ratio so the picture is drawn at its
    // logical size: at ratio 2 the pixmap is 1406 x 576 * 2 device pixels, still 703 x 576
    // logical. A null picture gives ratio 1 and a plain coloured frame.
    const qreal ratio = picture.isNull() ? 1.0 : picture.devicePixelRatio();
    QPixmap framed(kBaseFrame * ratio);
    framed.setDevicePixelRatio(ratio);
    framed.fill(kWindowColour);
    {
        QPainter painter(&framed);
        painter.drawPixmap(0, 0, picture);
    }
    NS_Form::setBackgroundColour(frame, kWindowColour);
    NS_Form::setBackgroundPicture(frame, framed);
    return frame;
}

FormSkeleton formSkeleton(QWidget* form, const char* layoutName, const char* containerName, const char* baseName,
                          const char* pictureName)
{
    FormSkeleton parts;
    parts.layout = new QGridLayout(form);
    parts.layout->setObjectName(QString::fromLatin1(layoutName));
    parts.layout->setContentsMargins(0, 0, 0, 0);
    parts.layout->setSpacing(0);
    parts.container = new QWidget(form);
    parts.container->setObjectName(QString::fromLatin1(containerName));
    NS_Form::setBackgroundColour(parts.container, kWindowColour);
    parts.layout->addWidget(parts.container, 0, 0);
    parts.base = baseFrame(parts.container, baseName, pictureName);
    return parts;
}

void configureGrid(NS_Utilities::CGridLayout& grid, const QPoint& origin, int base, int count, int perRow, int colGap,
                   int rowGap, int first)
{
    grid.origin = origin;
    grid.firstCell = base;
    grid.cellCount = count;
    grid.columns = perRow;
    grid.hGap = colGap;
    grid.vGap = rowGap;
    grid.firstNumber = first;
}

int channelStripX(int d)
{
    // An extra 8 pixels after each group of eight strips: strip 9 is at 225 + 8 = 233, strip 16 at
    // 400 + 16 = 416.
    return 25 * d + 8 * (d / 8);
}

int pairMarkerX(int k)
{
    // Equals channelStripX(2k + 1) - 6, because (2k + 1) / 8 and k / 4 round down alike: marker 4
    // is at 200 + 8 + 19 = 227, six pixels left of strip 9 at 233.
    return 50 * k + 8 * (k / 4) + 19;
}

StateDisplayWidget* pairStateRow(QWidget* parent, const QPoint& point, int base, const QString& bandName,
                                 const QString& markerName)
{
    auto* band = new StateDisplayWidget(parent);
    if (!bandName.isEmpty())
        band->setObjectName(bandName);
    band->setGeometry(QRect(point, kPairBand));
    band->setFixedSize(kPairBand);
    band->setLineWidth(0);
    band->setCombinedImage(
        NS_Form::picture(base == 0 ? "rx8c_metr_bak_ch_pair1.png" : "rx8c_metr_bak_ch_pair2.png"));
    band->setnSubImages(2);
    band->setNamedAddress(QObject::tr("00kSetupPairMode/kPairMode"));
    for (int k = 0; k < kPairMarkers; ++k) {
        auto* marker = new StateDisplayWidget(band);
        if (!markerName.isEmpty())
            marker->setObjectName(markerName);
        marker->setGeometry(QRect(QPoint(pairMarkerX(k), 0), kPairMarker));
        marker->setFixedSize(kPairMarker);
        marker->setLineWidth(0);
        marker->setCombinedImage(NS_Form::picture("rx8c_metr_bak_pairheart.png"));
        marker->setnSubImages(2);
        // Marker k of base 1 watches the channel code of 2 (k + 12), so its marker 0 uses code 24.
        // A non-empty markerName is given to all twelve markers alike.
        marker->setNamedAddress(NSMeterCommon::channelCode(2 * (k + kPairMarkers * base))
                                + QStringLiteral("kInputPair/kPair"));
    }
    return band;
}

CLabelDisplay* levelLabel(QWidget* strip, const QRect& geometry, const QString& name)
{
    auto* label = new CLabelDisplay(strip);
    if (!name.isEmpty())
        label->setObjectName(name);
    label->setGeometry(geometry);
    NS_Form::setColours(label, kLevelText, kLevelBackground);
    return label;
}

QFont levelFont(const QWidget*)
{
    return NS_Form::consoleFont(QStringLiteral("Tolvane Dot Font 1"), kLevelFontSize);
}

QString shortLevelText(const QString& text)
{
    // A four-character text keeps two, where the general rule below would keep only one.
    if (text.size() == 4)
        return text.left(2);
    // qMax turns the negative count of a text shorter than three characters into 0, so such a text
    // comes out empty.
    return text.left(qMax(0, int(text.size()) - 3));
}

void watchFaderLevels(IMemAPI& api, QObject* receiver, const MeterStripList& strips, const QFont& font,
                      const char* slot)
{
    for (int i = 0; i < strips.size(); ++i) {
        // A strip's position in the list is its channel: an entry that yields no QFrame or holds
        // no label is skipped but still uses up its index, so later strips keep their channels.
        auto* strip = qobject_cast<QFrame*>(strips.at(i).data());
        auto* label = strip ? strip->findChild<CLabelDisplay*>() : nullptr;
        if (!label)
            continue;
        label->setFont(font);
        // The label rides along as the notifier's user data, which is where showFaderLevel finds
        // it again.
        CSimpleNotifier::Create(api, receiver, NSMeterCommon::channelCode(i) + NSMeterCommon::_faderAddrs[0], 0, slot,
                                nullptr, label);
    }
}

void showFaderLevel(IMemAPI* api, int value, const CSimpleNotifier* notifier)
{
    if (!notifier || !api || !notifier->userData())
        return;
    QString text;
    // The text comes from the fader-level table as channel 0 sees it, whichever channel the
    // notifier watches.
    api->MAPI_getDisplayStringForValue(0, kFaderLevelTable, &text, nullptr, value, 0, 0, 0);
    static_cast<CLabelDisplay*>(notifier->userData())->setText(shortLevelText(text));
}

} // namespace NSMeterWindow
