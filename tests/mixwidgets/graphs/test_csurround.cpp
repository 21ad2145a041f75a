// The surround pad against a small memory API: geometry, dragging the cursor
// in both kinds, the position texts, the trail and its fading, the cursor
// OR-ed onto the pad, and reset, copy and paste of the two parameters.

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixwidgets/graphs/csurround.h"
#include "mixwidgets/picturekit/cpicturekit.h"
#include "tests/mixwidgets/graphs/graphtestsupport.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/boundvalues/boundtestapi.h"

#include <QDataStream>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimerEvent>

#include <gtest/gtest.h>

namespace {

using namespace GraphTest;

constexpr int kInputSurround = 50;
constexpr int kEffect = 118;

// Records whether notifications were suspended at every write.
class SurroundTestAPI : public BoundTestAPI {
public:
    QList<bool> suspendedAtWrite;
    HResult MAPI_setIndParam(short e, short p, short c, int value, unsigned int flags, EPostAction post) override
    {
        suspendedAtWrite.append(MAPI_suspended() == kOk);
        return BoundTestAPI::MAPI_setIndParam(e, p, c, value, flags, post);
    }
};

// One tick of the fading timer.
void tick(QWidget* widget)
{
    QTimerEvent event(1);
    QCoreApplication::sendEvent(widget, &event);
}

class SurroundTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMarshallDispatcher::ensureInstance();
        api.elementNames.insert(QStringLiteral("kInputSurround"), kInputSurround);
        api.elementNames.insert(QStringLiteral("kEffect"), kEffect);
        api.parameterNames.insert(QStringLiteral("kSurroundX"), 6);
        api.parameterNames.insert(QStringLiteral("kParam10"), 10);
        api.channelCounts.insert(kInputSurround, 64);
        api.channelCounts.insert(kEffect, 8);
        window.resize(400, 200);
    }

    CSurround* make(const QString& address = QStringLiteral("FEkInputSurround/kSurroundX"),
                    CSurround::surrKind kind = CSurround::InChSurr, int x = 10)
    {
        auto* pad = new CSurround(&window, "surround");
        pad->setPixmapBgnd(CPictureKit::picture(QStringLiteral("rx8c_surr_pad.png")));
        pad->setPixmapMain(CPictureKit::picture(QStringLiteral("rx8c_surr_cursor.png")));
        pad->setnSubImages(2);
        pad->setSurroundKind(kind);
        pad->setNamedAddress(address);
        pad->move(x, 10);
        return pad;
    }
    void bind(int position = 0)
    {
        window.show();
        ASSERT_EQ(api.MAPI_assignServer(&window, position), kOk);
    }
    // The cursor's centre on the pad.
    static QPoint cursorCentre(CSurround* pad) { return pad->calcOrigin(0) + QPoint(6, 6); }
    // The pixel under which a position lies (the hot spot is 6 pixels in,
    // and positions are truncated toward the centre of the free range).
    static int pixelOf(int position) { return position >= 0 ? position + 70 : position + 69; }
    // Drags the cursor one position to the right at a time, count times.
    static void dragRight(CSurround* pad, int count)
    {
        const QPoint from = pad->position();
        mouse(pad, QEvent::MouseButtonPress, cursorCentre(pad));
        ASSERT_TRUE(pad->userInteractionActive());
        QPoint at;
        for (int i = 1; i <= count; ++i) {
            at = QPoint(pixelOf(from.x() + i), pixelOf(from.y()));
            mouse(pad, QEvent::MouseMove, at);
            ASSERT_EQ(pad->position(), from + QPoint(i, 0));
            ASSERT_LE(pad->trailCount(), pad->ghosts());
        }
        mouse(pad, QEvent::MouseButtonRelease, at);
    }

    SurroundTestAPI api;
    QWidget window;
};

TEST_F(SurroundTest, ThePadTakesItsSizeFromThePictures)
{
    CSurround* pad = make();
    bind();
    // A 140 x 140 pad (one of two rows) and a 13 x 13 cursor: a free range of
    // 127 pixels, one pixel a position step.
    EXPECT_EQ(pad->size(), QSize(140, 140));
    EXPECT_EQ(pad->freeRange(), QSize(127, 127));
    EXPECT_EQ(pad->calcOrigin(0), QPoint(63, 63));
    EXPECT_EQ(pad->translateToUIspace(QPoint(-63, 63)), QPoint(-63, 63));
    EXPECT_EQ(pad->scrnPos2LogicalPos(QPoint(0, 0)), QPoint(-63, -63));
    EXPECT_EQ(pad->scrnPos2LogicalPos(QPoint(139, 139)), QPoint(63, 63));
    EXPECT_EQ(pad->scrnPos2LogicalPos(QPoint(69, 69)), QPoint(0, 0));
    EXPECT_EQ(pad->scrnPos2LogicalPos(QPoint(-500, 900)), QPoint(-63, 63));
}

TEST_F(SurroundTest, DraggingToTheTopLeftWritesBothParametersTogether)
{
    CSurround* pad = make();
    auto* follower = make(QStringLiteral("FEkInputSurround/kSurroundX"), CSurround::InChSurr, 200);
    bind(3);
    EXPECT_EQ(pad->channel, 3);
    mouse(pad, QEvent::MouseButtonPress, QPoint(69, 69));
    EXPECT_TRUE(pad->userInteractionActive());
    mouse(pad, QEvent::MouseMove, QPoint(30, 40));
    mouse(pad, QEvent::MouseMove, QPoint(0, 0));
    mouse(pad, QEvent::MouseButtonRelease, QPoint(0, 0));
    EXPECT_FALSE(pad->userInteractionActive());
    EXPECT_EQ(pad->position(), QPoint(-63, -63));
    // x to kSurroundX, -y to kSurroundY.
    EXPECT_EQ(api.stored(kInputSurround, 6, 3), -63);
    EXPECT_EQ(api.stored(kInputSurround, 7, 3), 63);
    ASSERT_FALSE(api.writes.empty());
    EXPECT_EQ(api.writes.back().flags, 0x1FFFu);
    EXPECT_EQ(api.writes.back().post, 1);
    // Every write with notifications suspended; the other pad on the channel
    // learnt of both together afterwards.
    EXPECT_FALSE(api.suspendedAtWrite.contains(false));
    EXPECT_EQ(api.MAPI_blocked(), kFailure);
    EXPECT_EQ(follower->position(), QPoint(-63, -63));
}

TEST_F(SurroundTest, EffectPadsWriteTheBoundParameterAndTheNext)
{
    CSurround* pad = make(QStringLiteral("00kEffect/kParam10"), CSurround::FxSurr);
    api.store(kEffect, 10, 0, 0);
    api.store(kEffect, 11, 0, 126);
    bind();
    // Values 0 and 126: the bottom-left corner.
    EXPECT_EQ(pad->position(), QPoint(-63, 63));
    mouse(pad, QEvent::MouseButtonPress, cursorCentre(pad));
    ASSERT_TRUE(pad->userInteractionActive());
    mouse(pad, QEvent::MouseMove, QPoint(69, 69));
    mouse(pad, QEvent::MouseButtonRelease, QPoint(69, 69));
    EXPECT_EQ(pad->position(), QPoint(0, 0));
    EXPECT_EQ(api.stored(kEffect, 10, 0), 63);
    EXPECT_EQ(api.stored(kEffect, 11, 0), 63);
    short x = 0;
    short y = 0;
    pad->getXYMemIndex(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 11);
}

TEST_F(SurroundTest, PositionTexts)
{
    CSurround* pad = make();
    bind();
    QSignalSpy texts(pad, &CSurround::textualPositionChange);
    QSignalSpy positions(pad, &CSurround::positionChange);
    pad->triggerEmitValueChanged();
    const struct {
        QPoint at;
        const char* text;
    } cases[] = {{{0, 0}, "C C"}, {{-20, 10}, "L20 R10"}, {{5, -63}, "R5 F63"}, {{63, 0}, "R63 C"}};
    for (const auto& c : cases) {
        pad->setXY(c.at.x(), c.at.y());
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts.takeLast().at(0).toString(), QLatin1String(c.text));
        EXPECT_EQ(positions.takeLast().at(0).toPoint(), c.at);
    }
    // Beyond the range the position is held at its end.
    pad->setXY(-90, 200);
    EXPECT_EQ(pad->position(), QPoint(-63, 63));
    // Disabled: an empty text and no position.
    texts.clear();
    positions.clear();
    pad->setEnabled(false);
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts.at(0).at(0).toString(), QString());
    EXPECT_TRUE(positions.isEmpty());
}

TEST_F(SurroundTest, APressOutsideTheCursorStartsNoDrag)
{
    CSurround* pad = make();
    bind();
    api.writes.clear();
    mouse(pad, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_FALSE(pad->userInteractionActive());
    mouse(pad, QEvent::MouseMove, QPoint(20, 20));
    mouse(pad, QEvent::MouseButtonRelease, QPoint(20, 20));
    EXPECT_EQ(pad->position(), QPoint(0, 0));
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(SurroundTest, TheTrailHoldsAtMostItsMaximumAndFadesOneEntryPerTick)
{
    CSurround* pad = make();
    bind();
    // Without a trail length (the start) there is no trail.
    dragRight(pad, 20);
    EXPECT_EQ(pad->trailCount(), 0);
    EXPECT_FALSE(pad->fading());

    pad->setGhosts(3);
    pad->setInterval(255);
    // Every fourth move of a drag adds the position: 20 moves add five, of
    // which the newest three stay.
    const int start = pad->position().x();
    dragRight(pad, 20);
    ASSERT_EQ(pad->trailCount(), 3);
    EXPECT_EQ(pad->trailEntry(1), QPoint(start + 12, 0));
    EXPECT_EQ(pad->trailEntry(2), QPoint(start + 16, 0));
    EXPECT_EQ(pad->trailEntry(3), QPoint(start + 20, 0));
    EXPECT_TRUE(pad->fading());
    // The first tick after the last step only ends the pause; then one entry
    // goes a tick, the oldest first, and the timer stops with the last.
    tick(pad);
    EXPECT_EQ(pad->trailCount(), 3);
    tick(pad);
    EXPECT_EQ(pad->trailCount(), 2);
    EXPECT_EQ(pad->trailEntry(1), QPoint(start + 16, 0));
    tick(pad);
    EXPECT_EQ(pad->trailCount(), 1);
    tick(pad);
    EXPECT_EQ(pad->trailCount(), 0);
    EXPECT_FALSE(pad->fading());

    // On the real timer the trail empties by itself.
    pad->setInterval(5);
    dragRight(pad, 12);
    EXPECT_EQ(pad->trailCount(), 3);
    EXPECT_TRUE(TestWait::waitUntil([&] { return pad->trailCount() == 0 && !pad->fading(); }));
}

TEST_F(SurroundTest, SettingsOutOfRangeAreTakenSafely)
{
    CSurround* pad = make();
    bind();
    // Trail lengths 1 .. 31 and intervals 1 .. 255 only.
    for (int n : {0, -1, 32})
        pad->setGhosts(n);
    EXPECT_EQ(pad->ghosts(), 0);
    for (int ms : {0, 256})
        pad->setInterval(ms);
    EXPECT_EQ(pad->interval(), 50);

    // A sub-image count below 1 counts as 1: the whole picture is the pad,
    // and the disabled pad shows that one row.
    pad->setnSubImages(0);
    EXPECT_EQ(pad->nSubImages(), 1);
    EXPECT_EQ(pad->size(), QSize(140, 280));
    pad->setnSubImages(-4);
    EXPECT_EQ(pad->nSubImages(), 1);
    pad->setEnabled(false);
    const QImage disabled = pad->grab().toImage();
    const QImage picture = CPictureKit::picture(QStringLiteral("rx8c_surr_pad.png")).toImage();
    EXPECT_EQ(disabled.pixel(70, 20), picture.pixel(70, 20));
    pad->setEnabled(true);
    pad->setnSubImages(2);
    EXPECT_EQ(pad->size(), QSize(140, 140));

    // A shorter maximum cuts the trail to its newest entries and keeps the
    // position.
    pad->setGhosts(5);
    pad->setInterval(255);
    dragRight(pad, 20);
    ASSERT_EQ(pad->trailCount(), 5);
    const QPoint position = pad->position();
    const QPoint newest[2] = {pad->trailEntry(4), pad->trailEntry(5)};
    pad->setGhosts(2);
    EXPECT_EQ(pad->trailCount(), 2);
    EXPECT_EQ(pad->trailEntry(1), newest[0]);
    EXPECT_EQ(pad->trailEntry(2), newest[1]);
    EXPECT_EQ(pad->position(), position);
    pad->grab();
    dragRight(pad, 8);
    EXPECT_EQ(pad->trailCount(), 2);
    pad->setGhosts(10);
    EXPECT_EQ(pad->trailCount(), 2);
}

TEST_F(SurroundTest, FollowsTheConsoleAndEmitsOnlyForANewPosition)
{
    CSurround* pad = make();
    bind();
    QSignalSpy positions(pad, &CSurround::positionChange);
    api.writes.clear();
    api.consoleChange(kInputSurround, 6, 0, 0);
    EXPECT_TRUE(positions.isEmpty());
    api.consoleChange(kInputSurround, 7, 0, -25);
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions.at(0).at(0).toPoint(), QPoint(0, 25));
    // Following the console writes nothing back.
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(SurroundTest, WithItsSignalsBlockedThePadEmitsFromTheEventQueue)
{
    CSurround* pad = make();
    bind();
    QSignalSpy texts(pad, &CSurround::textualPositionChange);
    pad->blockSignals(true);
    pad->setXY(-7, 7);
    EXPECT_EQ(api.stored(kInputSurround, 6, 0), -7);
    EXPECT_TRUE(texts.isEmpty());
    pad->blockSignals(false);
    EXPECT_TRUE(TestWait::waitUntil([&] { return !texts.isEmpty(); }));
    EXPECT_EQ(texts.at(0).at(0).toString(), QStringLiteral("L7 R7"));
}

TEST_F(SurroundTest, TheCursorIsOredOntoThePad)
{
    CSurround* pad = make();
    api.store(kInputSurround, 6, 0, 20);
    api.store(kInputSurround, 7, 0, 30);
    bind();
    const QPoint origin = pad->calcOrigin(0);
    EXPECT_EQ(origin, QPoint(63 + 20, 63 - 30));
    const QImage image = pad->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage background = CPictureKit::picture(QStringLiteral("rx8c_surr_pad.png"))
                                  .toImage()
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage cursor = CPictureKit::picture(QStringLiteral("rx8c_surr_cursor.png"))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int lit = 0;
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const QPoint at = origin + QPoint(x, y);
            const QRgb expected = background.pixel(at) | cursor.pixel(x, y);
            ASSERT_EQ(image.pixel(at), expected) << x << " " << y;
            if (qAlpha(cursor.pixel(x, y)) > 0)
                ++lit;
        }
    }
    EXPECT_GT(lit, 20);
    // Beside the cursor the pad shows its first row.
    EXPECT_EQ(image.pixel(5, 5), background.pixel(5, 5));
}

TEST_F(SurroundTest, ResetCopyAndPaste)
{
    CSurround* pad = make();
    api.store(kInputSurround, 6, 0, -12);
    api.store(kInputSurround, 7, 0, 40);
    bind();
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_3_3);
        pad->copyParameters(stream, 0);
    }
    // X first: channel 0, element 50, parameter 6, -12; then parameter 7, 40.
    EXPECT_EQ(bytes.toHex(' '), QByteArray("00 00 00 32 00 06 ff ff ff f4 00 00 00 32 00 07 00 00 00 28"));

    auto* other = make(QStringLiteral("05kInputSurround/kSurroundX"), CSurround::InChSurr, 200);
    ASSERT_EQ(api.MAPI_assignServer(other, 0), kOk);
    {
        QDataStream stream(bytes);
        stream.setVersion(QDataStream::Qt_3_3);
        other->pasteParameters(stream, 0);
    }
    EXPECT_EQ(api.stored(kInputSurround, 6, 5), -12);
    EXPECT_EQ(api.stored(kInputSurround, 7, 5), 40);
    EXPECT_EQ(other->position(), QPoint(-12, -40));

    // A record of another parameter is skipped; the next one still lands.
    QByteArray mixed;
    {
        QDataStream stream(&mixed, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_3_3);
        stream << qint16(0) << qint16(kInputSurround) << qint16(8) << qint32(33);
        stream << qint16(0) << qint16(kInputSurround) << qint16(7) << qint32(-5);
    }
    {
        QDataStream stream(mixed);
        stream.setVersion(QDataStream::Qt_3_3);
        other->pasteParameters(stream, 0);
    }
    EXPECT_EQ(api.stored(kInputSurround, 6, 5), -12);
    EXPECT_EQ(api.stored(kInputSurround, 7, 5), -5);

    api.defaults.insert({kInputSurround, 6}, 0);
    api.defaults.insert({kInputSurround, 7}, 0);
    pad->reset2defaults(0);
    EXPECT_EQ(api.stored(kInputSurround, 6, 0), 0);
    EXPECT_EQ(api.stored(kInputSurround, 7, 0), 0);
    EXPECT_EQ(pad->position(), QPoint(0, 0));
}

} // namespace
