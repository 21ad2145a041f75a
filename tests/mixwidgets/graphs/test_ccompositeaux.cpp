// The aux-send composite against a small memory API: addressing of the
// sends, their states and pictures, fixed sends, dragging and clamping, the
// label toggle with its undo record, layers, coalesced redraws and layouts,
// and the rendering of bands and bars.

#include "guiserver/cmarshalldispatcher.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace GraphTest;

// Element numbers the API reports for the names in the templates; the undo records further down
// carry 54 as 0x36 and 69 as 0x45.
constexpr int kInputToMix = 54;
constexpr int kMixToMatrixOn = 69;
constexpr int kMixToMatrixPre = 70;
constexpr int kMixToMatrixLevel = 71;
constexpr int kStereoIn = 48; // stereo input 1 L in the input elements
// The maximum the API reports for every level set up below, so a drag past the bar's end stores it
// and half the 46-pixel bar stores 1023 × 23 / 46 rounded down, 511.
constexpr int kMax = 1023;

int levelOf(int send) { return 3 * send + 5; } // kMix1Level = 5, kMixNLevel = 3N + 2
// The on switch lies two below a send's level and the pre/post point one below: send 1 has on 6,
// point 7 and level 8, and 6 is the parameter the label-click undo record names.
int onOf(int send) { return 3 * send + 3; }
int pointOf(int send) { return 3 * send + 4; }

// Display texts "<table>:<value>@<channel>", so that the arguments show.
class CompositeTestAPI : public BoundTestAPI {
public:
    // Only the text is filled in; with tableId 3 and stereo input 1 L, a level of 511 reads
    // "3:511@48", which the drag test checks word for word.
    HResult MAPI_getDisplayStringForValue(short channel, int table, QString* text, QPixmap*, int value, int, short,
                                          short) const override
    {
        // A caller may pass no text pointer, and then nothing is formatted.
        if (text)
            *text = QStringLiteral("%1:%2@%3").arg(table).arg(value).arg(channel);
        return kOk;
    }
};

// Counts the renderings of the background.
class CountingComposite : public CCompositeAux {
public:
    using CCompositeAux::CCompositeAux;
    // Counted so that tests can tell whether several queued redraw requests ended in one render of
    // the background or in many.
    int renders = 0;
    void repaintScreenPrimitive(QPainter& painter) override
    {
        // Counted before the base draws, so a render that fails part way still counts.
        ++renders;
        CCompositeAux::repaintScreenPrimitive(painter);
    }
};

// Loads a bundled picture by its file name from the picture kit.
QPixmap picture(const char* name) { return CPictureKit::picture(QLatin1String(name)); }

class CompositeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dispatcher singleton exists before any composite is built or bound.
        CMarshallDispatcher::ensureInstance();
        api.elementNames.insert(QStringLiteral("kInputToMix"), kInputToMix);
        api.elementNames.insert(QStringLiteral("kMixToMatrixOn"), kMixToMatrixOn);
        api.elementNames.insert(QStringLiteral("kMixToMatrixPre"), kMixToMatrixPre);
        api.elementNames.insert(QStringLiteral("kMixToMatrixLevel"), kMixToMatrixLevel);
        // 64 input channels and 24 mix buses: a position of 100 lies outside the inputs, which the
        // binding test uses.
        api.channelCounts.insert(kInputToMix, 64);
        api.channelCounts.insert(kMixToMatrixLevel, 24);
        // Each kMixNLevel name maps to parameter 3N + 2, and its maximum is set for channel 48,
        // the stereo input the "30" template names, and for channel 5, where the
        // position-following composite binds.
        for (int n = 1; n <= 24; ++n) {
            api.parameterNames.insert(QStringLiteral("kMix%1Level").arg(n), 3 * n + 2);
            api.maximums.insert({kInputToMix, 3 * n + 2, kStereoIn}, kMax);
            api.maximums.insert({kInputToMix, 3 * n + 2, 5}, kMax);
        }
        // Matrix levels are parameters 0 to 7, so binding a matrix composite at position 2 gives
        // its sends parameter 2.
        for (int m = 1; m <= 8; ++m)
            api.parameterNames.insert(QStringLiteral("kToMatrix%1Level").arg(m), m - 1);
        // The bus loop sets a maximum for every mix bus on every matrix parameter, so any send of
        // a matrix composite has limits.
        for (int bus = 0; bus < 24; ++bus)
            for (int m = 0; m < 8; ++m)
                api.maximums.insert({kMixToMatrixLevel, m, bus}, kMax);
        // Room for both composites: the stereo input at x 10 and the matrix at x 100.
        window.resize(300, 260);
    }

    // The stereo-input strip's composite, set up by property name; the
    // template names stereo input 1 L (channel 0x30) directly.
    CountingComposite* stereoInput(const QString& address = QStringLiteral("30kInputToMix/kMix%1Level"))
    {
        // Built with properties only, as a form loader would, so the property setters are
        // exercised as well as the C++ ones.
        auto* c = new CountingComposite(&window, "CompositeAux");
        // 78 × 214 is the size of the background picture, which the property test reads back.
        c->setGeometry(10, 10, 78, 214);
        c->setProperty("thumbImage", picture("rx8c_stin_layr_lmt_send_on_post_single.png"));
        c->setProperty("offPreFader", picture("rx8c_stin_layr_lmt_send_off_pre_single.png"));
        c->setProperty("onPreFader", picture("rx8c_stin_layr_lmt_send_on_pre_single.png"));
        c->setProperty("offPostFader", picture("rx8c_stin_layr_lmt_send_off_post_single.png"));
        c->setProperty("thumbNailPostImage", picture("rx8c_stin_layr_lmt_send_nail_post.png"));
        c->setProperty("thumbNailPreImage", picture("rx8c_stin_layr_lmt_send_nail_pre.png"));
        c->setProperty("tableId", 3);
        c->setProperty("numChildren", 24);
        // A margin of 29 puts each bar's start at x 29, the space on its left being the label that
        // toggles the send.
        c->setProperty("margin", 29);
        c->setProperty("headerHeight", 9);
        c->setProperty("pixmap", picture("rx8c_stin_layr_bak_ch_mixst_all.png"));
        c->setProperty("addrMode", QStringLiteral("eInputs"));
        // Six layers of 33, 35, 35, 35, 35 and 32 rows, each with a header of 1 or 3 rows; 24
        // sends give four a layer.
        c->setProperty("headerList", QStringLiteral("1;3;3;3;3;3"));
        c->setProperty("layerList", QStringLiteral("33;35;35;35;35;32"));
        // Set last on purpose: sends take their addresses only when the template is set, so a send
        // added after it stays without one until the template is set again.
        c->setProperty("namedAddress", address);
        return c;
    }
    CountingComposite* matrix(int sends = 24)
    {
        // Built with the C++ setters; the margin of 9 leaves a 4-pixel label left of each bar.
        auto* c = new CountingComposite(&window, "matrixMix");
        c->setGeometry(100, 10, 39, 215);
        c->setThumbImage(picture("rx8c_mtxl_layr_lmt_send_on_post_single.png"));
        c->setNumChildren(sends);
        c->setMargin(9);
        c->setHeaderHeight(10);
        c->setAddrMode(CCompositeAux::eMatrix);
        c->setHeaderList(QStringLiteral("1;3;3;3;3;3"));
        c->setLayerList(QStringLiteral("33;35;35;35;35;32"));
        // In matrix mode %1 becomes the send's source channel as two hexadecimal digits.
        c->setNamedAddress(QStringLiteral("%1kMixToMatrixLevel/@kToMatrix1Level"));
        return c;
    }
    void bind(int position = 0)
    {
        // Shown first, so that the binding finds visible widgets and the visibility checks mean
        // something.
        window.show();
        // Assigns the whole window, so every composite on it binds at that position.
        ASSERT_EQ(api.MAPI_assignServer(&window, position), kOk);
    }
    // The composite laid out and drawn as the timers would.
    static void settle(CCompositeAux* c)
    {
        // Layout comes first: until laid out, sends have a null rect and nothing of them is drawn.
        c->ylayout();
        c->forceAnUpdate();
    }
    // A point on a send's bar, the given pixels from its start.
    static QPoint onBar(CCompositeAux* c, int send, int along)
    {
        // Two rows down keeps the point inside a bar of height 5.
        return c->send(send)->rect().topLeft() + QPoint(along, 2);
    }

    CompositeTestAPI api;
    QWidget window;
};

// ---------------------------------------------------------------------------
// Addressing and settings

TEST_F(CompositeTest, SendsTakeTheirNumbersFromTheTemplate)
{
    CCompositeAux inputs;
    inputs.setAddrMode(CCompositeAux::eInputs);
    inputs.setNumChildren(24);
    inputs.setChildIndexStart(1);
    inputs.setNamedAddress(QStringLiteral("FCkInputToMix/kMix%1Level"));
    ASSERT_EQ(inputs.sends().size(), 24);
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(inputs.send(n)->namedAddress(), QStringLiteral("FCkInputToMix/kMix%1Level").arg(n + 1));
    // The composite's own address is the template filled with 1, whatever the start index.
    EXPECT_EQ(inputs.namedAddress(), QStringLiteral("FCkInputToMix/kMix1Level"));
    EXPECT_EQ(inputs.channel, -2);

    // Matrix mode: the send's source channel as two hexadecimal digits.
    CCompositeAux fromStart1;
    // No start index is set here, so the default of 1 applies and send 0 is source channel 0.
    fromStart1.setAddrMode(CCompositeAux::eMatrix);
    fromStart1.setNumChildren(24);
    fromStart1.setNamedAddress(QStringLiteral("%1kMixToMatrixLevel/@kToMatrix1Level"));
    EXPECT_EQ(fromStart1.send(0)->namedAddress(), QStringLiteral("00kMixToMatrixLevel/@kToMatrix1Level"));
    // Send 15 is channel 15, written in lower case as 0f.
    EXPECT_EQ(fromStart1.send(15)->namedAddress(), QStringLiteral("0fkMixToMatrixLevel/@kToMatrix1Level"));
    EXPECT_EQ(fromStart1.namedAddress(), fromStart1.send(0)->namedAddress());
    CCompositeAux fromStart3;
    fromStart3.setAddrMode(CCompositeAux::eMatrix);
    fromStart3.setNumChildren(4);
    fromStart3.setChildIndexStart(3);
    fromStart3.setNamedAddress(QStringLiteral("%1kStereoToMatrixLevel/#kToMatrix1Level"));
    // A start of 3 makes send 0 source channel 2.
    EXPECT_EQ(fromStart3.send(0)->namedAddress(), QStringLiteral("02kStereoToMatrixLevel/#kToMatrix1Level"));

    // Mix mode: the decimal number; new sends take the template again.
    CCompositeAux mix;
    // No addressing mode is set, so the decimal numbering applies: start 5 makes send 1 number 6.
    mix.setNumChildren(2);
    mix.setChildIndexStart(5);
    mix.setNamedAddress(QStringLiteral("FEkMixTo/kSend%1"));
    EXPECT_EQ(mix.send(1)->namedAddress(), QStringLiteral("FEkMixTo/kSend6"));
    EXPECT_EQ(mix.namedAddress(), QStringLiteral("FEkMixTo/kSend1"));
    // Growing from two sends to three leaves the new send without an address until the template is
    // set again.
    mix.setNumChildren(3);
    EXPECT_EQ(mix.send(2)->namedAddress(), QString());
    mix.setNamedAddress(QStringLiteral("FEkMixTo/kSend%1"));
    EXPECT_EQ(mix.send(2)->namedAddress(), QStringLiteral("FEkMixTo/kSend7"));
}

TEST_F(CompositeTest, PropertiesReadBackWhatFormsSet)
{
    CountingComposite* c = stereoInput();
    EXPECT_EQ(c->property("addrMode").value<CCompositeAux::EAddressingMode>(), CCompositeAux::eInputs);
    EXPECT_EQ(c->property("tableId").toInt(), 3);
    EXPECT_EQ(c->property("numChildren").toInt(), 24);
    EXPECT_EQ(c->property("margin").toInt(), 29);
    // Never set by the form; 8 is the default separation between sends.
    EXPECT_EQ(c->property("separation").toInt(), 8);
    EXPECT_EQ(c->property("headerHeight").toInt(), 9);
    EXPECT_EQ(c->property("childIndexStart").toInt(), 1);
    EXPECT_EQ(c->property("headerList").toString(), QStringLiteral("1;3;3;3;3;3"));
    EXPECT_EQ(c->property("layerList").toString(), QStringLiteral("33;35;35;35;35;32"));
    EXPECT_EQ(c->headerHeights(), (QList<int> {1, 3, 3, 3, 3, 3}));
    EXPECT_EQ(c->layerHeights(), (QList<int> {33, 35, 35, 35, 35, 32}));
    EXPECT_TRUE(c->hasLayering());
    // Its device-independent size, so the check holds at any device-pixel ratio.
    EXPECT_EQ(c->property("pixmap").value<QPixmap>().deviceIndependentSize().toSize(), QSize(78, 214));
    // The composite itself has undo off and kind 0, while each send has its own undo on and kind
    // 2.
    EXPECT_EQ(c->property("undoEnable").toBool(), false);
    EXPECT_EQ(c->property("numDefaultKind").toInt(), 0);
    EXPECT_EQ(c->send(0)->numDefaultKind(), 2);
    EXPECT_TRUE(c->send(0)->isUndoEnable());

    // A second list replaces the first, and the same text twice is one list.
    c->setHeaderList(QStringLiteral("2;4"));
    // Setting the same text again must not append: the list stays two entries long.
    c->setHeaderList(QStringLiteral("2;4"));
    EXPECT_EQ(c->headerHeights(), (QList<int> {2, 4}));
    EXPECT_EQ(c->headerList(), QStringLiteral("2;4"));
    // Empty fields become 0 and fields that are not numbers are dropped: "40;;x;7" gives 40, 0, 7,
    // while the text reads back unchanged.
    c->setLayerList(QStringLiteral("40;;x;7"));
    EXPECT_EQ(c->layerHeights(), (QList<int> {40, 0, 7}));
    EXPECT_EQ(c->layerList(), QStringLiteral("40;;x;7"));

    // Values outside what the settings hold are left out.
    c->setMargin(-1);
    c->setSeparation(-3);
    c->setChildIndexStart(0);
    c->setNumChildren(200);
    EXPECT_EQ(c->margin(), 29);
    EXPECT_EQ(c->separation(), 8);
    EXPECT_EQ(c->childIndexStart(), 1);
    EXPECT_EQ(c->numChildren(), 24);
    // Only the low byte is kept: 256 + 12 becomes 12.
    c->setHeaderHeight(256 + 12);
    EXPECT_EQ(c->headerHeight(), 12);
}

// ---------------------------------------------------------------------------
// States, pictures and values

TEST_F(CompositeTest, OnAndPrePostPickTheState)
{
    // The pre value differs by mode: for inputs, point 1 is pre and 0 or 2 post, and any non-zero
    // on counts as on; for matrix, points 2 and 6 are pre and 1 and 3 post; the mix case with on 2
    // and point 2 reads as off and pre.
    const struct {
        CCompositeAux::EAddressingMode mode;
        int on;
        int point;
        int state;
    } cases[] = {
        {CCompositeAux::eInputs, 1, 1, CAuxChild::eOnPre},  {CCompositeAux::eInputs, 1, 0, CAuxChild::eOnPost},
        {CCompositeAux::eInputs, 0, 1, CAuxChild::eOffPre}, {CCompositeAux::eInputs, 0, 0, CAuxChild::eOffPost},
        {CCompositeAux::eInputs, 3, 2, CAuxChild::eOnPost}, {CCompositeAux::eMatrix, 1, 2, CAuxChild::eOnPre},
        {CCompositeAux::eMatrix, 1, 1, CAuxChild::eOnPost}, {CCompositeAux::eMatrix, 1, 3, CAuxChild::eOnPost},
        {CCompositeAux::eMatrix, 0, 6, CAuxChild::eOffPre}, {CCompositeAux::eMix, 2, 2, CAuxChild::eOffPre},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.on << " " << c.point);
        // A fresh composite for each case, deleted at the end, so no state carries over between
        // cases.
        auto* composite = new CCompositeAux(&window);
        composite->setNumChildren(1);
        composite->setAddrMode(c.mode);
        if (c.mode == CCompositeAux::eInputs) {
            composite->setNamedAddress(QStringLiteral("30kInputToMix/kMix%1Level"));
            api.store(kInputToMix, onOf(0), kStereoIn, c.on);
            api.store(kInputToMix, pointOf(0), kStereoIn, c.point);
        } else {
            // The mix case's template has no %1 in its channel part, so the send reads channel 0
            // like the matrix case.
            composite->setNamedAddress(c.mode == CCompositeAux::eMatrix
                                           ? QStringLiteral("%1kMixToMatrixLevel/@kToMatrix1Level")
                                           : QStringLiteral("00kMixToMatrixLevel/kToMatrix%1Level"));
            // In matrix and mix modes on and pre come from their own elements at parameter 0 and
            // channel 0, not from the level's neighbours.
            api.store(kMixToMatrixOn, 0, 0, c.on);
            api.store(kMixToMatrixPre, 0, 0, c.point);
        }
        // The state is read from memory when the composite binds, so the values are stored first.
        ASSERT_EQ(api.MAPI_assignServer(composite, 0), kOk);
        EXPECT_EQ(composite->send(0)->selectorState(), c.state);
        delete composite;
    }
    // Without a memory API a send is on and post fader.
    CCompositeAux unbound;
    unbound.setNumChildren(1);
    EXPECT_EQ(unbound.send(0)->getSelectorState(), CAuxChild::eOnPost);
}

TEST_F(CompositeTest, EachStateDrawsItsPictures)
{
    CountingComposite* c = stereoInput();
    // Send 1 on and pre fader at 900; send 2 off and post at 450.
    api.store(kInputToMix, levelOf(0), kStereoIn, 900);
    api.store(kInputToMix, onOf(0), kStereoIn, 1);
    api.store(kInputToMix, pointOf(0), kStereoIn, 1);
    api.store(kInputToMix, levelOf(1), kStereoIn, 450);
    api.store(kInputToMix, onOf(1), kStereoIn, 0);
    bind();
    settle(c);
    // Sends are drawn into the background pixmap, so checking its pixels checks the drawn bars.
    const QImage image = c->background().toImage();
    auto at = [&](int send, int x) { return image.pixel(onBar(c, send, x)); };
    const QImage onPre = picture("rx8c_stin_layr_lmt_send_on_pre_single.png").toImage();
    const QImage nailPre = picture("rx8c_stin_layr_lmt_send_nail_pre.png").toImage();
    const QImage offPost = picture("rx8c_stin_layr_lmt_send_off_post_single.png").toImage();
    const QImage nailPost = picture("rx8c_stin_layr_lmt_send_nail_post.png").toImage();
    const QImage track = picture("rx8c_stin_layr_bak_ch_mixst_all.png").toImage();
    // Bar lengths over the 46-pixel picture: 900 -> 40, 450 -> 20.
    EXPECT_EQ(c->send(0)->PositionFromValue(900), 40);
    EXPECT_EQ(c->send(1)->PositionFromValue(450), 20);
    // The body picture fills the bar up to three pixels before its end and the nail picture fills
    // the last three: for length 40, pixels 37 to 39 are nail columns 0 to 2 and pixel 40 is the
    // track.
    EXPECT_EQ(at(0, 5), onPre.pixel(5, 2));
    EXPECT_EQ(at(0, 36), onPre.pixel(36, 2));
    EXPECT_EQ(at(0, 37), nailPre.pixel(0, 2));
    EXPECT_EQ(at(0, 39), nailPre.pixel(2, 2));
    EXPECT_EQ(at(0, 40), track.pixel(onBar(c, 0, 40)));
    // Send 2's bar is 20 long, so its nail covers pixels 17 to 19, and pixel 19 shows nail column
    // 2.
    EXPECT_EQ(at(1, 5), offPost.pixel(5, 2));
    EXPECT_EQ(at(1, 19), nailPost.pixel(2, 2));
    EXPECT_EQ(at(1, 20), track.pixel(onBar(c, 1, 20)));
    // A send at its minimum shows no bar.
    EXPECT_EQ(at(2, 0), track.pixel(onBar(c, 2, 0)));
}

TEST_F(CompositeTest, SendsAreDrawnOnlyOnceLaidOut)
{
    CountingComposite* c = stereoInput();
    api.store(kInputToMix, levelOf(0), kStereoIn, 900);
    bind();
    // Before the layout the sends have no place: only the background shows.
    ASSERT_TRUE(c->send(0)->rect().isNull());
    c->forceAnUpdate();
    const QImage track = picture("rx8c_stin_layr_bak_ch_mixst_all.png").toImage();
    // Converted to the same format, since the pixmap's image may use another pixel format than the
    // file's.
    EXPECT_EQ(c->background().toImage(), track.convertToFormat(c->background().toImage().format()));
    settle(c);
    EXPECT_NE(c->background().toImage().pixel(onBar(c, 0, 5)), track.pixel(onBar(c, 0, 5)));
}

TEST_F(CompositeTest, AConsoleChangeRedrawsTheSend)
{
    CountingComposite* c = stereoInput();
    api.store(kInputToMix, levelOf(1), kStereoIn, 600);
    api.store(kInputToMix, onOf(1), kStereoIn, 1);
    bind();
    settle(c);
    const QPoint point = onBar(c, 1, 10);
    const QRgb before = c->background().toImage().pixel(point);
    const int renders = c->renders;
    // On the GUI thread the state changes at once, while the redraw is queued and arrives later.
    api.consoleChange(kInputToMix, onOf(1), kStereoIn, 0);
    EXPECT_EQ(c->send(1)->selectorState(), CAuxChild::eOffPost);
    EXPECT_TRUE(TestWait::waitUntil([&] { return c->renders > renders && c->pendingUpdates() == 0; }));
    const QRgb after = c->background().toImage().pixel(point);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, picture("rx8c_stin_layr_lmt_send_off_post_single.png").toImage().pixel(10, 2));

    // From another thread a send only posts its refresh.
    std::thread other([&] { api.consoleChange(kInputToMix, levelOf(1), kStereoIn, 300); });
    other.join();
    EXPECT_EQ(c->send(1)->pendingRefreshCount(), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return c->send(1)->value() == 300; }));
}

TEST_F(CompositeTest, FixedSendsShowTheFixedLevelAndNeverWrite)
{
    CountingComposite* c = stereoInput();
    for (int n = 0; n < 24; ++n) {
        // Levels 100 + n give every send a value of its own, so restoring after fixing can be
        // seen.
        api.store(kInputToMix, levelOf(n), kStereoIn, 100 + n);
        api.store(kInputToMix, onOf(n), kStereoIn, 1);
        api.store(kInputToMix, pointOf(n), kStereoIn, 1);
    }
    bind();
    settle(c);
    api.writes.clear();
    // Fixes sends 4 and 5: a start and a count.
    c->setFixed(true, 4, 2);
    for (int n : {4, 5}) {
        EXPECT_TRUE(c->send(n)->isFixed());
        EXPECT_EQ(c->send(n)->value(), CAuxChild::kFixedLevel);
        EXPECT_EQ(c->send(n)->selectorState(), CAuxChild::eOnPost); // never pre fader
    }
    EXPECT_FALSE(c->send(3)->isFixed());
    EXPECT_FALSE(c->send(6)->isFixed());
    // Send 3 is outside the fixed range and keeps its pre state from memory.
    EXPECT_EQ(c->send(3)->selectorState(), CAuxChild::eOnPre);
    // Neither the mouse nor the console moves them, and nothing is written.
    mouse(c, QEvent::MouseButtonPress, onBar(c, 4, 10));
    mouse(c, QEvent::MouseMove, onBar(c, 4, 30));
    mouse(c, QEvent::MouseButtonRelease, onBar(c, 4, 30));
    // A console change to a fixed send still reaches memory; it shows only after unfixing.
    api.consoleChange(kInputToMix, levelOf(5), kStereoIn, 700);
    EXPECT_EQ(c->send(4)->value(), CAuxChild::kFixedLevel);
    EXPECT_EQ(c->send(5)->value(), CAuxChild::kFixedLevel);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(api.stored(kInputToMix, levelOf(4), kStereoIn), 104);

    // Unfixing reads memory again: send 4 returns to 104 and its pre state, send 5 shows the 700
    // the console set.
    c->setFixed(false, 4, 2);
    EXPECT_EQ(c->send(4)->value(), 104);
    EXPECT_EQ(c->send(5)->value(), 700);
    EXPECT_EQ(c->send(4)->selectorState(), CAuxChild::eOnPre);
    EXPECT_TRUE(api.writes.empty());
    // One send with the two-argument form.
    c->setFixed(true, 23);
    EXPECT_TRUE(c->send(23)->isFixed());
    EXPECT_FALSE(c->send(22)->isFixed());
}

// ---------------------------------------------------------------------------
// Mouse

TEST_F(CompositeTest, DraggingABarWritesItsLevelWithinItsLimits)
{
    CountingComposite* c = stereoInput();
    bind();
    settle(c);
    QSignalSpy begin(c, &CCompositeAux::alternativeDisplayBegin);
    QSignalSpy end(c, &CCompositeAux::alternativeDisplayEnd);
    QSignalSpy texts(c, &CCompositeAux::textualValueChange);
    // The bar starts at x 29 and is 46 wide: 23 pixels in is half way.
    mouse(c, QEvent::MouseButtonPress, onBar(c, 0, 23));
    EXPECT_EQ(begin.size(), 1);
    EXPECT_EQ(c->send(0)->value(), 511);
    EXPECT_EQ(api.stored(kInputToMix, levelOf(0), kStereoIn), 511);
    // Every level write carries these flags and posts to the console.
    EXPECT_EQ(api.writes.back().flags, 0x1FFFu);
    EXPECT_EQ(api.writes.back().post, 1);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("3:511@48"));
    // Past the right end: the maximum; left of the bar's start: the minimum.
    mouse(c, QEvent::MouseMove, onBar(c, 0, 46 + 30));
    EXPECT_EQ(api.stored(kInputToMix, levelOf(0), kStereoIn), kMax);
    mouse(c, QEvent::MouseMove, onBar(c, 0, -20));
    EXPECT_EQ(api.stored(kInputToMix, levelOf(0), kStereoIn), 0);
    mouse(c, QEvent::MouseButtonRelease, onBar(c, 0, 60));
    EXPECT_EQ(api.stored(kInputToMix, levelOf(0), kStereoIn), kMax);
    EXPECT_EQ(end.size(), 1);
    // The release ends the drag and emits the end signal once.
    EXPECT_FALSE(c->send(0)->isDragging());
    // Only the dragged send was written.
    for (const auto& w : api.writes)
        EXPECT_EQ(w.parameter, levelOf(0));
}

TEST_F(CompositeTest, ShiftOrControlOnABarChangesNothing)
{
    CountingComposite* c = stereoInput();
    api.store(kInputToMix, levelOf(2), kStereoIn, 300);
    bind();
    settle(c);
    for (Qt::KeyboardModifier modifier : {Qt::ShiftModifier, Qt::ControlModifier}) {
        QSignalSpy begin(c, &CCompositeAux::alternativeDisplayBegin);
        QSignalSpy end(c, &CCompositeAux::alternativeDisplayEnd);
        api.writes.clear();
        // With Shift or Control held, the press starts the alternative display, yet neither it nor
        // the move writes or changes the value.
        mouse(c, QEvent::MouseButtonPress, onBar(c, 2, 40), modifier);
        mouse(c, QEvent::MouseMove, onBar(c, 2, 10), modifier);
        EXPECT_EQ(begin.size(), 1);
        EXPECT_EQ(end.size(), 0);
        mouse(c, QEvent::MouseButtonRelease, onBar(c, 2, 10), modifier);
        // The alternative display ends on the release and not before.
        EXPECT_EQ(end.size(), 1);
        EXPECT_TRUE(api.writes.empty());
        EXPECT_EQ(c->send(2)->value(), 300);
    }
}

TEST_F(CompositeTest, ALabelClickTogglesTheSendOnceWithOneUndoStep)
{
    CountingComposite* c = stereoInput();
    api.store(kInputToMix, onOf(1), kStereoIn, 1);
    bind();
    settle(c);
    // Ten pixels left of the bar's start falls in the label space set by the margin.
    const QPoint label = c->send(1)->rect().topLeft() + QPoint(-10, 2);
    // No event, or a press on the label, gives no memory proxy; a press on the bar gives its send.
    EXPECT_EQ(c->realMemoryProxy(nullptr), nullptr);
    QMouseEvent probe(QEvent::MouseButtonPress, label, label, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_EQ(c->realMemoryProxy(&probe), nullptr);
    QMouseEvent onBarProbe(QEvent::MouseButtonPress, onBar(c, 1, 3), onBar(c, 1, 3), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier);
    EXPECT_EQ(c->realMemoryProxy(&onBarProbe), c->send(1));

    QSignalSpy begin(c, &CCompositeAux::alternativeDisplayBegin);
    mouse(c, QEvent::MouseButtonPress, label);
    // Released a few pixels from the press but still on the label row, the click counts.
    mouse(c, QEvent::MouseButtonRelease, label + QPoint(4, 1));
    EXPECT_EQ(api.stored(kInputToMix, onOf(1), kStereoIn), 0);
    ASSERT_EQ(api.undoSteps.size(), 1);
    // One record of the old value: channel 48, element 54, parameter 6
    // (kMix2On), value 1.
    EXPECT_EQ(api.undoSteps.at(0).toHex(' '), QByteArray("00 30 00 36 00 06 00 00 00 01"));
    // A label click toggles without starting the alternative display.
    EXPECT_TRUE(begin.isEmpty());
    EXPECT_EQ(c->send(1)->selectorState(), CAuxChild::eOffPost);
    // The level was not touched.
    for (const auto& w : api.writes)
        EXPECT_EQ(w.parameter, onOf(1));

    // A second click turns it on again.
    mouse(c, QEvent::MouseButtonPress, label);
    mouse(c, QEvent::MouseButtonRelease, label);
    EXPECT_EQ(api.stored(kInputToMix, onOf(1), kStereoIn), 1);
    ASSERT_EQ(api.undoSteps.size(), 2);
    // After the second toggle the record holds the value before it, 0.
    EXPECT_EQ(api.undoSteps.at(1).toHex(' '), QByteArray("00 30 00 36 00 06 00 00 00 00"));

    // Released outside the label-widened bar: nothing.
    api.writes.clear();
    // Eight rows down leaves a bar five rows high, and the right edge is past the bar, so neither
    // release toggles or records.
    mouse(c, QEvent::MouseButtonPress, label);
    mouse(c, QEvent::MouseButtonRelease, label + QPoint(0, 8));
    mouse(c, QEvent::MouseButtonPress, label);
    mouse(c, QEvent::MouseButtonRelease, QPoint(c->width() - 1, label.y()));
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(api.undoSteps.size(), 2);
}

TEST_F(CompositeTest, MatrixSendsToggleTheirBusOnParameter)
{
    CountingComposite* c = matrix();
    // On for bus 3 lives in kMixToMatrixOn at parameter 0, not at the level's parameter.
    api.store(kMixToMatrixOn, 0, 3, 1);
    bind(2); // MATRIX 3: the level parameter follows the position
    settle(c);
    // Send 3 reads source channel 3, while its level parameter 2 comes from the position.
    EXPECT_EQ(c->send(3)->element, kMixToMatrixLevel);
    EXPECT_EQ(c->send(3)->parameter, 2);
    EXPECT_EQ(c->send(3)->channel, 3);
    const QPoint label = c->send(3)->rect().topLeft() + QPoint(-4, 2);
    mouse(c, QEvent::MouseButtonPress, label);
    mouse(c, QEvent::MouseButtonRelease, label);
    // The toggle writes kMixToMatrixOn's parameter 0 on channel 3, whatever level parameter the
    // send uses.
    EXPECT_EQ(api.stored(kMixToMatrixOn, 0, 3), 0);
    ASSERT_EQ(api.undoSteps.size(), 1);
    // Channel 3, element 0x45 (69, kMixToMatrixOn), parameter 0, old value 1.
    EXPECT_EQ(api.undoSteps.at(0).toHex(' '), QByteArray("00 03 00 45 00 00 00 00 00 01"));
}

// ---------------------------------------------------------------------------
// Layers, layout and redraws

TEST_F(CompositeTest, CollapsedLayersHideTheirSendsAndCutTheirBands)
{
    CountingComposite* c = stereoInput();
    bind();
    settle(c);
    // Every layer shown: layer 0's header row above send 1.
    EXPECT_EQ(c->send(0)->rect(), QRect(29, 10, 46, 5));
    // Send 4 opens layer 1: 9 + 33 + 3 = 45.
    EXPECT_EQ(c->send(4)->rect().y(), 45);
    // Send 23 is the fourth in layer 5, below three sends 8 apart: 9 + 33 + 140 + 3 + 24 = 209.
    EXPECT_EQ(c->send(23)->rect().y(), 9 + 33 + 4 * 35 + 3 + 24);

    QSignalSpy changed(c, &CCompositeAux::layerChanged);
    // One bit per layer, a set bit meaning shown: 0x3E sets bits 1 to 5.
    c->setLayerCollapsed(0x3E); // layers 1 to 5 shown, layer 0 collapsed
    ASSERT_EQ(changed.size(), 1);
    for (int n = 0; n < 24; ++n)
        EXPECT_EQ(c->send(n)->isHidden(), n < 4) << n;
    // Layer 0's 33 rows go: 9 + 140 + 32 = 181.
    EXPECT_EQ(c->height(), 9 + 4 * 35 + 32);
    EXPECT_EQ(c->calcHeight(), 181);
    // The new layout is only requested here, so settle runs it.
    EXPECT_GT(c->pendingLayouts(), 0);
    settle(c);
    // Send 5 first, below the header and layer 1's header height.
    EXPECT_EQ(c->send(4)->rect().y(), 9 + 3);
    // Send 8 opens layer 2, one 35-row layer lower: 9 + 35 + 3 = 47.
    EXPECT_EQ(c->send(8)->rect().y(), 9 + 35 + 3);
    // The band of layer 1 has moved up to the header.
    const QImage shown = c->background().toImage();
    const QImage source = picture("rx8c_stin_layr_bak_ch_mixst_all.png").toImage();
    // Layer 1's band starts at row 42 (9 + 33) of the source and is drawn at row 9, right below
    // the header.
    for (int row = 0; row < 35; ++row)
        EXPECT_EQ(shown.pixel(3, 9 + row), source.pixel(3, 42 + row)) << row;
    // A hidden send takes no mouse.
    api.writes.clear();
    mouse(c, QEvent::MouseButtonPress, c->send(0)->rect().topLeft() + QPoint(5, 2));
    mouse(c, QEvent::MouseButtonRelease, c->send(0)->rect().topLeft() + QPoint(5, 2));
    for (const auto& w : api.writes)
        EXPECT_NE(w.parameter, levelOf(0));

    // The same mask again changes nothing; every layer collapsed leaves no
    // height.
    c->setLayerCollapsed(0x3E);
    EXPECT_EQ(changed.size(), 1);
    c->setLayerCollapsed(0);
    EXPECT_EQ(c->calcHeight(), 0);
    // With no bits set every layer reads as collapsed, index 8 included.
    EXPECT_TRUE(c->layerCollapsed(8));

    QSignalSpy moved(c, &CCompositeAux::layerMoved);
    // The composite sits at y 10: the same y emits nothing, y 17 emits once with 17.
    c->setLayerMoved(c->y());
    c->setLayerMoved(c->y() + 7);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).at(0).toInt(), 17);
}

TEST_F(CompositeTest, RedrawsAndLayoutsAreCoalesced)
{
    // No parent, so it lives alone and is deleted at the end.
    auto* c = new CountingComposite(nullptr, "alone");
    c->setNumChildren(4);
    c->ensurePolished();
    // Pending layouts and redraws from creation must drain before counting starts.
    ASSERT_TRUE(TestWait::waitUntil([&] { return c->pendingLayouts() == 0 && c->pendingUpdates() == 0; }));
    c->renders = 0;
    // Five requests count five pending updates and still end in one render.
    for (int i = 0; i < 5; ++i)
        c->requestUpdate();
    EXPECT_EQ(c->pendingUpdates(), 5);
    EXPECT_TRUE(TestWait::waitUntil([&] { return c->pendingUpdates() == 0; }));
    EXPECT_EQ(c->renders, 1);

    for (int i = 0; i < 3; ++i)
        c->requestLayout();
    EXPECT_EQ(c->pendingLayouts(), 3);
    EXPECT_TRUE(TestWait::waitUntil([&] { return c->pendingLayouts() == 0; }));
    // The layout asks for one redraw.
    EXPECT_EQ(c->pendingUpdates(), 1);
    EXPECT_TRUE(TestWait::waitUntil([&] { return c->pendingUpdates() == 0; }));
    EXPECT_EQ(c->renders, 2);

    // Off the GUI thread nothing is counted.
    std::thread other([&] {
        c->requestUpdate();
        c->requestLayout();
    });
    other.join();
    EXPECT_EQ(c->pendingUpdates(), 0);
    EXPECT_EQ(c->pendingLayouts(), 0);
    delete c;
}

TEST_F(CompositeTest, TheCompositeShowsWhileItsLastSendIsBound)
{
    // The FE template binds at the assigned position: at position 5 send 23 reads channel 5.
    CountingComposite* c = stereoInput(QStringLiteral("FEkInputToMix/kMix%1Level"));
    bind(5);
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(c->send(23)->isConnected());
    EXPECT_EQ(c->send(23)->channel, 5);
    // A position outside the address's range binds no send.
    ASSERT_EQ(api.MAPI_assignServer(&window, 100), kOk);
    EXPECT_FALSE(c->send(23)->isConnected());
    EXPECT_FALSE(c->isVisible());
    ASSERT_EQ(api.MAPI_assignServer(&window, 5), kOk);
    EXPECT_TRUE(c->isVisible());
}

} // namespace
