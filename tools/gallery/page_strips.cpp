/*
 * Builds the strips page: three CCompositeAux send displays and a CSurround pad, with two green
 * labels that show the widgets' textual values. setUpComposite configures a composite entirely
 * through Qt properties from a TCompositeSetup, setting the pictures first and the named address
 * last. stripsGalleryStates gives the values the page displays: level, pre and on for stereo input
 * 1's 24 sends, for MATRIX 1's 24 MIX sources and 4 stereo sources, and CH 1's surround position.
 * The constants at the top are the console element numbers those values address.
 */
#include "tools/gallery/page_strips.h"

#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/graphs/csurround.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QLabel>
#include <QWidget>

namespace {

constexpr short kInputSurround = 50;
constexpr short kInputToMix = 54;
constexpr short kMixToMatrixOn = 69;
constexpr short kMixToMatrixPre = 70;
constexpr short kMixToMatrixLevel = 71;
constexpr short kStereoToMatrixOn = 102;
constexpr short kStereoToMatrixPre = 103;
constexpr short kStereoToMatrixLevel = 104;
constexpr short kStereoIn1Left = 48; // the channel of stereo input 1 L in the input elements

// A value text fed by a widget's text signal.
QLabel* valueText(QWidget* parent, const char* name, int x, int y, int width)
{
    // Starts as an empty caption and is recoloured green, so it stays blank until the connected
    // signal sends text.
    auto* label = galleryCaption(parent, QString(), x, y, width);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: #9ce08a; font-size: 10px;"));
    return label;
}

} // namespace

// Each of the six pictures is the setup's prefix plus a fixed suffix, for example
// "rx8c_stin_layr_" + "lmt_send_on_post_single.png". The scalar settings follow. namedAddress is
// set last, after everything else.
void setUpComposite(CCompositeAux* composite, const TCompositeSetup& s)
{
    const struct {
        const char* property;
        const char* picture;
    } pictures[] = {
        {"thumbImage", "lmt_send_on_post_single.png"},  {"offPreFader", "lmt_send_off_pre_single.png"},
        {"onPreFader", "lmt_send_on_pre_single.png"},   {"offPostFader", "lmt_send_off_post_single.png"},
        {"thumbNailPostImage", "lmt_send_nail_post.png"}, {"thumbNailPreImage", "lmt_send_nail_pre.png"},
    };
    for (const auto& p : pictures)
        composite->setProperty(p.property, CPictureKit::picture(s.picturePrefix + QLatin1String(p.picture)));
    composite->setProperty("tableId", s.tableId);
    composite->setProperty("numChildren", s.sends);
    composite->setProperty("margin", s.margin);
    composite->setProperty("headerHeight", s.headerHeight);
    composite->setProperty("pixmap", CPictureKit::picture(s.background));
    composite->setProperty("addrMode", QLatin1String(s.addrMode));
    composite->setProperty("headerList", s.headerList);
    composite->setProperty("layerList", s.layerList);
    composite->setProperty("namedAddress", s.address);
}

// The stereo input's setup is returned by a function. The two matrix composites below pass their
// setups inline.
TCompositeSetup stereoInputSends()
{
    return {QStringLiteral("rx8c_stin_layr_"),
            3,
            24,
            29,
            9,
            QStringLiteral("rx8c_stin_layr_bak_ch_mixst_all.png"),
            "eInputs",
            QStringLiteral("1;3;3;3;3;3"),
            QStringLiteral("33;35;35;35;35;32"),
            QStringLiteral("FCkInputToMix/kMix%1Level")};
}

QWidget* makeStripsGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("stripsPage"));
    page->setFixedSize(480, 240);

    // Stereo input 1: the strip's 24 MIX sends.
    galleryCaption(page, QStringLiteral("ST IN 1 sends"), 10, 4, 90);
    auto* stereoIn = new CCompositeAux(page, "CompositeAux");
    stereoIn->setGeometry(10, 20, 78, 214);
    setUpComposite(stereoIn, stereoInputSends());
    QLabel* stereoInText = valueText(page, "CompositeAuxText", 92, 20, 60);
    // SIGNAL/SLOT strings are matched at run time, so a wrong signature makes the connection fail
    // with a warning rather than a build error.
    QObject::connect(stereoIn, SIGNAL(textualValueChange(QString)), stereoInText, SLOT(setText(QString)));

    // MATRIX 1: the sends of MIX 1-24, the layer of MIX 5-8 folded, and
    // the sends of the stereo buses.
    galleryCaption(page, QStringLiteral("MATRIX 1"), 150, 4, 90);
    auto* matrixMix = new CCompositeAux(page, "matrixMix");
    matrixMix->setGeometry(150, 20, 39, 215);
    setUpComposite(matrixMix, {QStringLiteral("rx8c_mtxl_layr_"), 3, 24, 9, 10,
                               QStringLiteral("rx8c_mtxl_mstr_bak_matrix_mix_all.png"), "eMatrix",
                               QStringLiteral("1;3;3;3;3;3"), QStringLiteral("33;35;35;35;35;32"),
                               QStringLiteral("%1kMixToMatrixLevel/@kToMatrix1Level")});
    // 0xFF & ~0x02 = 0xFD: every bit of the low byte is set except bit 1.
    matrixMix->setLayerCollapsed(0xFF & ~0x02);
    auto* matrixStereo = new CCompositeAux(page, "matrixStereo");
    matrixStereo->setGeometry(195, 20, 39, 43);
    // The same matrix pictures, but only 4 sends and one header group for the stereo buses.
    setUpComposite(matrixStereo, {QStringLiteral("rx8c_mtxl_layr_"), 3, 4, 9, 10,
                                  QStringLiteral("rx8c_mtxl_mstr_bak_matrix_stereo.png"), "eMatrix",
                                  QStringLiteral("1"), QStringLiteral("33"),
                                  QStringLiteral("%1kStereoToMatrixLevel/#kToMatrix1Level")});

    // Input channel 1's surround position, with a trail.
    galleryCaption(page, QStringLiteral("CH 1 surround"), 260, 4, 140);
    auto* pad = new CSurround(page, "surroundPad");
    pad->setProperty("m_imageBgnd", CPictureKit::picture(QStringLiteral("rx8c_surr_pad.png")));
    pad->setProperty("m_imageMain", CPictureKit::picture(QStringLiteral("rx8c_surr_cursor.png")));
    pad->setProperty("nSubImages", 2);
    // Keeps up to 8 ghost positions for the trail.
    pad->setProperty("m_maxGhosts", 8);
    pad->setProperty("interval", 40);
    pad->setProperty("surroundKind", QStringLiteral("InChSurr"));
    pad->setProperty("namedAddress", QStringLiteral("FEkInputSurround/kSurroundX"));
    pad->move(260, 20);
    QLabel* padText = valueText(page, "surroundPadText", 260, 164, 140);
    QObject::connect(pad, SIGNAL(textualPositionChange(QString)), padText, SLOT(setText(QString)));
    return page;
}

QList<TGalleryConsoleValue> stripsGalleryStates()
{
    QList<TGalleryConsoleValue> states;
    // Stereo input 1: levels across the range; sends 5-8 and 17-20 pre fader,
    // sends 9-12 and 21-22 off.
    const int levels[24] = {823, 600, 400, 1023, 300, 700, 500, 900, 650, 450, 823, 250,
                            1000, 560, 720, 380, 823, 610, 430, 880, 520, 300, 760, 823};
    // Send n owns three parameters: 3n + 2 for the level, 3n + 1 for pre and 3n for on. n = 1 uses
    // 5, 4 and 3, and n = 24 uses 74, 73 and 72.
    for (short n = 1; n <= 24; ++n) {
        const bool pre = (n >= 5 && n <= 8) || (n >= 17 && n <= 20);
        const bool off = (n >= 9 && n <= 12) || n == 21 || n == 22;
        states.append({kInputToMix, static_cast<short>(3 * n + 2), kStereoIn1Left, levels[n - 1]});
        states.append({kInputToMix, static_cast<short>(3 * n + 1), kStereoIn1Left, pre ? 1 : 0});
        states.append({kInputToMix, static_cast<short>(3 * n), kStereoIn1Left, off ? 0 : 1});
    }
    // MATRIX 1 from MIX 1-24: MIX 3 and 4 pre fader, MIX 13-16 off.
    for (short bus = 0; bus < 24; ++bus) {
        // Levels are reused with an offset of 5: bus 0 takes levels[5] = 700, and bus 19 wraps to
        // levels[0] = 823.
        states.append({kMixToMatrixLevel, 0, bus, levels[(bus + 5) % 24]});
        // The matrix pre values are 2 and 1, where the input sends use 1 and 0. Buses 2 and 3 are
        // MIX 3 and 4.
        states.append({kMixToMatrixPre, 0, bus, bus == 2 || bus == 3 ? 2 : 1});
        states.append({kMixToMatrixOn, 0, bus, bus >= 12 && bus < 16 ? 0 : 1});
    }
    for (short bus = 0; bus < 4; ++bus) {
        // The four stereo sources take levels[2] to levels[5], which are 400, 1023, 300 and 700.
        states.append({kStereoToMatrixLevel, 0, bus, levels[bus + 2]});
        states.append({kStereoToMatrixPre, 0, bus, bus == 1 ? 2 : 1});
        states.append({kStereoToMatrixOn, 0, bus, bus == 3 ? 0 : 1});
    }
    // CH 1 panned to the left and slightly to the rear.
    states.append({kInputSurround, CSurround::kSurroundX, 0, -20});
    states.append({kInputSurround, CSurround::kSurroundY, 0, -10});
    return states;
}
