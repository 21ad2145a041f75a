/*
 * Tests TCacheServer, which keeps one record per key: the first record inserted under a key is
 * kept and returned, later ones are deleted and the kept record's reference count grows. Buttons
 * with the same object name in a window that is also a server must share one prepared record.
 */
#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/controls/tcacheserver.h"

#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

namespace {
struct Counted : TCachedData {
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

class CacheWindow : public QWidget, public TCacheServer {};

QPixmap strip(int width, int height, int rows)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::black);
    QPainter painter(&pixmap);
    // Each row is height / rows high, e.g. 30 / 3 = 10, in a hue 60 degrees on from the last.
    for (int r = 0; r < rows; ++r)
        painter.fillRect(0, r * height / rows, width, height / rows, QColor::fromHsv(r * 60, 255, 255));
    return pixmap;
}
} // namespace

TEST(TCacheServer, FirstRecordIsKeptLaterOnesAreDeletedAndCounted)
{
    int deaths = 0;
    {
        TCacheServer server;
        EXPECT_EQ(server.insert(QStringLiteral("k"), nullptr), nullptr);
        auto* first = new Counted(&deaths);
        first->key = QStringLiteral("k");
        EXPECT_EQ(server.insert(QStringLiteral("k"), first), first);
        EXPECT_TRUE(first->key.isNull());
        auto* second = new Counted(&deaths);
        // The second record is deleted at once, one death, and the first now counts two users.
        EXPECT_EQ(server.insert(QStringLiteral("k"), second), first);
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(first->refCount, 2);
        EXPECT_EQ(server.recordCount(), 1);
    }
    // Destroying the server deletes the kept record, the second death.
    EXPECT_EQ(deaths, 2);
}

TEST(TCacheServer, ButtonsWithTheSameNameShareOnePreparedRecord)
{
    CacheWindow window;
    auto* a = new COnOffButton(&window, "mute");
    auto* b = new COnOffButton(&window, "mute");
    auto* c = new COnOffButton(&window, "other");
    for (COnOffButton* button : {a, b, c}) {
        button->setnSubImages(3);
        button->setCombinedImage(strip(20, 30, 3));
        button->ensurePolished();
    }
    // The two "mute" buttons share one record and "other" has its own, so the window holds two
    // records.
    EXPECT_EQ(a->privateRecord(), b->privateRecord());
    EXPECT_NE(a->privateRecord(), c->privateRecord());
    EXPECT_TRUE(a->recordShared() && b->recordShared());
    EXPECT_EQ(window.recordCount(), 2);
    // The prepared images were made once, and the one-column strip released.
    EXPECT_FALSE(b->privateRecord()->onImage.isNull());
    EXPECT_TRUE(b->privateRecord()->strip.isNull());
}
