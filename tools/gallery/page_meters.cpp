/*
 * Builds the meters gallery page: bar meters, threshold lamps, image meters, a time-code counter
 * and an image-sequence label, laid out at fixed places on the dark page from galleryDarkPage. The
 * bar meters, lamps and image meters come from three small factories that set the picture and
 * position and bind the named address last; the factories return the widget so a caller can adjust
 * it afterwards. MovieFolder, parented to the page, writes the label's frames into a temporary
 * folder that the label reads through its path prefix. metersGalleryStates gives the console
 * values that switch on the features the lamps and counter display.
 */
#include "tools/gallery/page_meters.h"

#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/meters/cmoviewidget.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "mixwidgets/meters/cthresholdmeter.h"
#include "mixwidgets/meters/ctimedisplay.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "tools/gallery/gallerypage.h"

#include <QCheckBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// Converts a Latin-1 literal and asks the picture kit for it, so the factories can take plain C
// strings.
QPixmap picture(const char* name) { return CPictureKit::picture(QString::fromLatin1(name)); }

// A null background leaves the background picture unset; the layer meter uses this. The named
// address is set after the pictures and position.
CMeter* barMeter(QWidget* page, const char* name, CMeter::EMeterSelector selector, const char* image,
                 const char* background, const char* address, int x, int y)
{
    auto* meter = new CMeter(page);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setMeterSelector(selector);
    meter->setMeterImage(picture(image));
    if (background)
        meter->setMeterBgndImage(picture(background));
    meter->move(x, y);
    meter->setNamedAddress(QString::fromLatin1(address));
    return meter;
}

// The combined image is split into `pictures` sub-images. adjustParams runs once the image and
// count are known, before any address is bound. The lamp reads three addresses (meter, state and
// threshold), and the meter address comes last.
CThresholdMeter* lamp(QWidget* page, const char* name, const char* image, int pictures, const char* meterAddress,
                      const char* stateAddress, const char* thresholdAddress, int x, int y)
{
    auto* meter = new CThresholdMeter(page);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setCombinedImage(picture(image));
    meter->setnSubImages(pictures);
    meter->adjustParams();
    meter->move(x, y);
    meter->setStateNamedAddress(QString::fromLatin1(stateAddress));
    meter->setThresholdNamedAddress(QString::fromLatin1(thresholdAddress));
    meter->setNamedAddress(QString::fromLatin1(meterAddress));
    return meter;
}

// tableId picks the console table the meter maps values through. The own-bounds meter passes 0 and
// later gets its own bound list instead.
CPixmapMeter* imageMeter(QWidget* page, const char* name, const char* image, int pictures, int tableId,
                         const char* address, int x, int y)
{
    auto* meter = new CPixmapMeter(page);
    meter->setObjectName(QString::fromLatin1(name));
    meter->setCombinedImage(picture(image));
    meter->setnSubImages(pictures);
    meter->setMeterTableId(tableId);
    meter->move(x, y);
    meter->setNamedAddress(QString::fromLatin1(address));
    return meter;
}

// Two one-picture "animations" for the image-sequence label, written to a
// folder that lives as long as the page.
class MovieFolder : public QObject {
public:
    // Both files are written here, so they already exist when a label takes path() as its prefix.
    explicit MovieFolder(QObject* parent) : QObject(parent)
    {
        write(QStringLiteral("idle.png"), QStringLiteral("LINK IDLE"), QColor(0x60, 0x60, 0x60));
        write(QStringLiteral("running.png"), QStringLiteral("TIME CODE RUNNING"), QColor(0x46, 0xd1, 0x60));
    }
    // The folder and its files go away with this object, because QTemporaryDir removes its folder
    // by default. The page is this object's parent, so that happens when the page is destroyed.
    QString path() const { return m_dir.path(); }

private:
    // The frame at 100 % as the file itself, and at 200 % as its "@2x"
    // variant, which the label plays on a screen of twice the pixels.
    void write(const QString& file, const QString& text, const QColor& colour)
    {
        // With ratio 2 the image is 600 x 44 pixels. The device pixel ratio of 2 keeps its logical
        // size at 300 x 22, so the drawing below uses the same logical coordinates at both ratios.
        for (int ratio : {1, 2}) {
            QImage image(QSize(300, 22) * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(QColor(0x18, 0x19, 0x1b));
            QPainter painter(&image);
            painter.setPen(colour);
            QFont font = painter.font();
            font.setPixelSize(12);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRect(0, 0, 300, 22), Qt::AlignCenter, text);
            // The painter ends before the save so the image is no longer being painted when it is
            // written.
            painter.end();
            QString name = file;
            if (ratio > 1)
                name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(ratio));
            image.save(m_dir.filePath(name), "PNG");
        }
    }
    // A member, so it is constructed before the constructor body calls write().
    QTemporaryDir m_dir;
};

} // namespace

QWidget* makeMetersGalleryPage(QWidget* parent)
{
    QWidget* page = galleryDarkPage(parent, QStringLiteral("metersPage"));

    // Bar meters of input 1 and its dynamics, as the meter windows and the
    // selected-channel window show them.
    galleryCaption(page, QStringLiteral("Bar meters: input 1"), 10, 2, 140);
    // The sigma meter and the level meter read the same pre-fader address. They sit five pixels
    // apart vertically at the same x.
    barMeter(page, "inputSigma", CMeter::eMtr_Sigma, "rx8c_metr_lmt_sigmameter.png", "rx8c_metr_bak_sigma.png",
             "FEkMeterInputRaw/kMeterInPreFader", 10, 18);
    barMeter(page, "inputMeter", CMeter::eMtr_Normal, "rx8c_metr_lmt_levelmeter.png", "rx8c_metr_bak_meter.png",
             "FEkMeterInputRaw/kMeterInPreFader", 10, 23);
    barMeter(page, "inputGR", CMeter::eMtr_GR, "rx8c_metr_lmt_gr.png", "rx8c_metr_lmt_comp_gr.png",
             "FEkMeterInputRaw/kMeterInCompGR", 26, 23);
    barMeter(page, "selChMeter", CMeter::eMtr_SelCh, "rx8c_slch_lmt_input.png", "rx8c_slch_lmt_input_bak.png",
             "FEkMeterInputRaw/kMeterInPostOn", 44, 23);
    barMeter(page, "gateGRMeter", CMeter::eMtr_GR_SelCh, "rx8c_slch_lmt_gate_gr_bak.png",
             "rx8c_slch_lmt_gate_gr.png", "FEkMeterInputRaw/kMeterInGateGR", 54, 23);
    barMeter(page, "compGRMeter", CMeter::eMtr_GR_SelCh, "rx8c_slch_lmt_comp_gr_bak.png",
             "rx8c_slch_lmt_comp_gr.png", "FEkMeterInputRaw/kMeterInCompGR", 61, 23);
    CMeter* compOut = barMeter(page, "compOutputMeter", CMeter::eMtr_CompOut, "rx8c_slch_lmt_comp.png",
                               "rx8c_slch_lmt_comp_bak.png", "FEkMeterInputRaw/kMeterInCompOut", 68, 23);
    // Peak hold is switched off on the compressor output meter only. Every other bar meter keeps
    // whatever CMeter does by default.
    compOut->setPeakHoldEnabled(false);
    barMeter(page, "layerMeter", CMeter::eMtr_Layer, "rx8c_stin_layr_lmt_fader.png", nullptr,
             "FEkMeterInputRaw/kMeterInPostFader", 78, 23);
    barMeter(page, "cueMeter", CMeter::eMtr_CueSolo, "tarso_cue_meter.png", "tarso_cue_meter_bak.png",
             "00kMeterCueRaw/kMeterCuePostDelay", 90, 23);

    // The stereo-input strip's lamps, on input 1.
    galleryCaption(page, QStringLiteral("Gate"), 104, 18, 40);
    // The gate lamp uses three sub-images and gets a fixed threshold level after the factory has
    // bound all three addresses.
    CThresholdMeter* gate = lamp(page, "gateLamp", "rx8c_stin_layr_lmt_gate.png", 3,
                                 "FEkMeterInputRaw/kMeterInGateGR", "FEkInputGate/kGateOn",
                                 "FEkInputGate/kGateThreshold", 104, 34);
    gate->setThresholdLevel(4095);
    CThresholdMeter* comp = lamp(page, "compLamp", "rx8c_stin_layr_lmt_comp.png", 7,
                                 "FEkMeterInputRaw/kMeterInCompGR", "FEkInputComp/kCompOn",
                                 "FEkInputComp/kCompThreshold", 104, 62);
    // The compressor lamp takes its threshold through meter threshold table 6 rather than a fixed
    // level.
    comp->setMeterThresholdTableId(6);
    galleryCaption(page, QStringLiteral("Comp"), 104, 46, 40);

    // Image meters of effect unit 1: two VU faces and a segment meter on the
    // console's tables, a segment meter on its own bounds.
    galleryCaption(page, QStringLiteral("Image meters: effect 1"), 150, 2, 200);
    // The first three image meters map their values through the console tables 1101, 1100 and
    // 1110.
    imageMeter(page, "vuMeter", "rx8c_sscs_sscmp_VU_on.png", 52, 1101, "00kMeterEffectRaw/kMeterVU1", 150, 18);
    imageMeter(page, "grVuMeter", "rx8c_sscs_sscmp_VU_gr.png", 41, 1100, "00kMeterEffectRaw/kMeterGR1", 282, 18);
    imageMeter(page, "levelMeter", "rxc_vcad_vcadMeter_Lvl.png", 20, 1110, "00kMeterEffectRaw/kMeterVU2", 150, 66);
    CPixmapMeter* own = imageMeter(page, "ownBoundsMeter", "rx8c_tsh7_VEQLevelMeter_L.png", 12, 0,
                                   "00kMeterEffectRaw/kMeterVU1", 414, 18);
    // Eleven bounds, one fewer than the meter's 12 sub-images, replace the table this meter was
    // given as 0.
    own->setBoundList(QStringLiteral("600;800;900;A00;A80;B00;B80;C00;C80;D00;E00"));

    // The time-code counter, green on black, and the image-sequence label,
    // which plays its second animation while the box is ticked.
    galleryCaption(page, QStringLiteral("Time code"), 150, 84, 200);
    auto* counter = new CTimeDisplay(page);
    counter->setObjectName(QStringLiteral("timedisplay"));
    QPalette colours = counter->palette();
    colours.setColor(counter->foregroundRole(), QColor(0, 255, 0));
    colours.setColor(counter->backgroundRole(), QColor(0, 0, 0));
    counter->setPalette(colours);
    QFont font = counter->font();
    font.setPointSize(28);
    counter->setFont(font);
    // The size hint is read after the 28-point font is set, so it reflects the large digits. The
    // width is padded by 8 pixels.
    counter->setGeometry(QRect(QPoint(150, 100), counter->sizeHint() + QSize(8, 0)));
    counter->setNamedAddress(QStringLiteral("00kSetupLocTimeMMC"));

    galleryCaption(page, QStringLiteral("Image sequence"), 150, 166, 100);
    // The folder must exist before setPathPrefix reads its path. Parenting it to the page keeps
    // the files available as long as the label.
    auto* folder = new MovieFolder(page);
    auto* movie = new CMovieWidget(page, "movie");
    movie->setGeometry(150, 182, 300, 22);
    // These names match the two files MovieFolder wrote. They are looked up under the prefix set
    // on the next line.
    movie->setImageFileNameList(QStringLiteral("idle.png;running.png"));
    movie->setPathPrefix(folder->path());
    auto* play = new QCheckBox(QStringLiteral("second animation"), page);
    play->setObjectName(QStringLiteral("movieToggle"));
    play->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    play->setGeometry(150, 208, 200, 18);
    // The connection comes before setChecked so the toggle reaches the label.
    QObject::connect(play, &QCheckBox::toggled, movie, &CMovieWidget::toggleMovie);
    movie->setCurrentMovie(0);
    // The box starts unchecked, so checking it emits toggled(true). The label switches from movie
    // 0 to its second animation as soon as the page is built.
    play->setChecked(true);
    return page;
}

// Each entry gives an element, a parameter, a channel and a value. Gate (42) and compressor (45)
// parameter 0 on channel 0 are set to 1, which drives the two lamps' state addresses. The setup
// element's parameter 5 gets 1 for the counter.
QList<TGalleryConsoleValue> metersGalleryStates()
{
    constexpr short kInputGate = 42;
    constexpr short kInputComp = 45;
    constexpr short kSetupTCEventParams = 242;
    return {
        {kInputGate, 0, 0, 1},
        {kInputComp, 0, 0, 1},
        // Frame-rate setting 1: the counter ends with a full stop.
        {kSetupTCEventParams, 5, 0, 1},
    };
}
