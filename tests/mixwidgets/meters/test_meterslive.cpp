// The meters page of the gallery shown in the host's main window, with the
// host's session wired to the built-in test console as "--console test"
// wires it: the input meter lights the rows of the level the console sends
// and goes dark when the link drops; the lamps and image meters follow the
// console; the counter runs and a destroyed counter stops the console's time
// code. The page and the host window are kept as pictures beside the test
// build.

#include "host/mainwindow.h"
#include "mixwidgets/meters/cmeter.h"
#include "mixwidgets/meters/cpixmapmeter.h"
#include "mixwidgets/meters/cthresholdmeter.h"
#include "mixwidgets/meters/ctimedisplay.h"
#include "tests/common/waituntil.h"
#include "tests/host/testconsolehost.h"
#include "tools/gallery/page_meters.h"

#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

// Input group, kMeterInPreFader, input 1.
constexpr int kInputGroup = 0;
constexpr int kPreFader = 2;

void save(const QPixmap& picture, const char* name)
{
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + QLatin1String(name)));
}

// The rows of the meter's picture that show its meter image, if they are
// exactly first .. height - 1, and the rest its background (rows of the
// widget, whatever the pixel ratio).
::testing::AssertionResult lightsRowsFrom(const CMeter& meter, int widgetRow)
{
    const QImage shown = meter.background().toImage();
    const int first = qRound(widgetRow * shown.devicePixelRatio());
    const QImage lit = meter.meterImage().toImage().convertToFormat(shown.format());
    const QImage dark = meter.meterBgndImage().toImage().convertToFormat(shown.format());
    if (shown.size() != lit.size() || shown.size() != dark.size())
        return ::testing::AssertionFailure() << "sizes differ";
    const auto row = [](const QImage& image, int y) {
        return QByteArray(reinterpret_cast<const char*>(image.constScanLine(y)), int(image.bytesPerLine()));
    };
    for (int y = 0; y < shown.height(); ++y) {
        const QImage& expected = y >= first ? lit : dark;
        if (row(shown, y) != row(expected, y))
            return ::testing::AssertionFailure() << "row " << y << " is not " << (y >= first ? "lit" : "dark");
    }
    return ::testing::AssertionSuccess();
}

class MetersLive : public ::testing::Test {
protected:
    void TearDown() override { host.stop(); }
    TestConsoleHost host;
};

TEST_F(MetersLive, TheHostShowsTheTestConsoleOnTheMetersPage)
{
    ASSERT_NO_FATAL_FAILURE(host.start());
    IMemAPI* api = host.api;
    TestConsole& console = *host.console;
    ASSERT_TRUE(console.streams().holdLevel(kInputGroup, kPreFader, 0, 3000));

    QWidget* page = makeMetersGalleryPage(nullptr);
    MainWindow* window = host.session()->mainWindow();
    QMdiSubWindow* frame = window->workspace()->addSubWindow(page);
    frame->setWindowTitle(QStringLiteral("Meters"));
    window->resize(640, 360);
    window->show();
    frame->show();
    ASSERT_EQ(api->MAPI_assignServer(page, 0), kOk);
    for (const TGalleryConsoleValue& v : metersGalleryStates())
        console.changeOnConsole(v.element, v.parameter, v.channel, v.value);
    for (QObject* child : page->children()) {
        if (auto* proxy = dynamic_cast<TMemProxy*>(child))
            EXPECT_TRUE(proxy->memAPIReady()) << child->objectName().toStdString();
    }

    // Input 1 at 3000 on the 121-row meter: 43 rows light.
    auto* meter = page->findChild<CMeter*>(QStringLiteral("inputMeter"));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->meterSelector(), CMeter::eMtr_Normal);
    EXPECT_EQ(meter->size(), QSize(11, 121));
    ASSERT_TRUE(TestWait::waitUntil([&] { return meter->value() == 36; })) << meter->value();
    EXPECT_TRUE(lightsRowsFrom(*meter, 121 - 43));

    // The gate and compressor are on: their lamps follow the meters; the
    // image meters and the counter run.
    auto* gate = page->findChild<CThresholdMeter*>(QStringLiteral("gateLamp"));
    auto* vu = page->findChild<CPixmapMeter*>(QStringLiteral("vuMeter"));
    auto* counter = page->findChild<CTimeDisplay*>(QStringLiteral("timedisplay"));
    ASSERT_TRUE(gate && vu && counter);
    EXPECT_TRUE(TestWait::waitUntil([&] { return gate->currentImage() != 0; }));
    EXPECT_TRUE(TestWait::waitUntil([&] { return vu->currentSubImage() != 0; }));
    EXPECT_TRUE(TestWait::waitUntil(
        [&] { return counter->text().endsWith(QLatin1Char('.')) && counter->text() != QStringLiteral("00:00:00.00."); }))
        << counter->text().toStdString();
    EXPECT_TRUE(console.streams().timeCodeRunning());
    save(page->grab(), "meters.png");
    save(window->grab(), "meters-host.png");

    // A counter that goes stops the console's time code.
    delete counter;
    EXPECT_TRUE(TestWait::waitUntil([&] { return !console.streams().timeCodeRunning(); }));

    // The link drops: no row stays lit.
    console.setSilent(true);
    ASSERT_TRUE(TestWait::waitUntil([&] { return api->MAPI_online() != 3u; })) << "the link did not drop";
    EXPECT_TRUE(TestWait::waitUntil([&] { return lightsRowsFrom(*meter, 121); }));
    EXPECT_LE(meter->value(), 1);
    EXPECT_EQ(gate->currentImage(), 0);
    save(page->grab(), "meters-offline.png");
}

} // namespace
