// The image-sequence label: which animation shows, when the animations are
// loaded again, the playing speed, files that cannot be read, and the
// frames of the screen's pixel ratio (run again at 200 %).

#include "mixwidgets/meters/cmoviewidget.h"

#include <QFile>
#include <QImage>
#include <QMovie>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder holding two 20 x 10 green PNG files, a.png and b.png,
// and a label with no folder and no list set.
class MovieWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // SetUp stops here if the folder could not be created, so no test writes into a path that
        // does not exist.
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a.png", "b.png"}) {
            QImage frame(20, 10, QImage::Format_RGB32);
            frame.fill(Qt::green);
            // QImage::save picks the format from the .png suffix; a failed save ends the test
            // before it starts.
            ASSERT_TRUE(frame.save(folder.filePath(QString::fromLatin1(name))));
        }
    }
    // Members are destroyed in reverse order, so the label and its movies go before the folder and
    // its files are removed.
    QTemporaryDir folder;
    CMovieWidget label;
};

TEST_F(MovieWidget, ToggleShowsTheSecondAnimationWhenThereIsOne)
{
    // Before any setup the label has a fixed size hint and no current animation, shown as -1.
    EXPECT_EQ(label.sizeHint(), QSize(530, 37));
    EXPECT_EQ(label.currentMovie(), -1);
    label.setPathPrefix(folder.path());
    label.setImageFileNameList(QStringLiteral("a.png"));
    // toggleMovie(true) asks for the second entry and toggleMovie(false) for the first, so with
    // one name only false shows a movie.
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), nullptr) << "index 1 is outside a list of one";
    label.toggleMovie(false);
    ASSERT_NE(label.movie(), nullptr);
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/a.png")));

    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.toggleMovie(true);
    ASSERT_NE(label.movie(), nullptr);
    // The shown movie is the very pointer held at index 1 of the loaded list, and it is already
    // running.
    EXPECT_EQ(label.movie(), label.movies().at(1));
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/b.png")));
    EXPECT_EQ(label.movie()->state(), QMovie::Running);
}

TEST_F(MovieWidget, TheSameListOrFolderDoesNotLoadAgain)
{
    // Empty entries between, before and after the semicolons are dropped when the list is stored.
    label.setImageFileNameList(QStringLiteral(";a.png;;b.png;"));
    EXPECT_EQ(label.imageFileNameList(), QStringLiteral("a.png;b.png"));
    EXPECT_TRUE(label.movies().isEmpty()) << "nothing loads without a folder";
    label.setPathPrefix(folder.path());
    // Both the folder and the list are now set, so choosing index 0 loads one movie per name.
    label.setCurrentMovie(0);
    const QList<QMovie*> loaded = label.movies();
    ASSERT_EQ(loaded.size(), 2);
    // Setting the same list and folder again keeps the same QMovie pointers, which shows nothing
    // was loaded again; a different list replaces them.
    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.setPathPrefix(folder.path());
    EXPECT_EQ(label.movies(), loaded);
    label.setImageFileNameList(QStringLiteral("b.png"));
    EXPECT_EQ(label.movies().size(), 1);
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/b.png")));
}

TEST_F(MovieWidget, SpeedAppliesToTheLoadedAnimations)
{
    // Halving the speed with nothing loaded must not fail, and the movies loaded afterwards still
    // start at 100.
    label.playBackSpeed(false); // nothing loaded yet
    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.setPathPrefix(folder.path());
    label.setCurrentMovie(0);
    for (QMovie* movie : label.movies())
        EXPECT_EQ(movie->speed(), 100);
    // The speed change reaches every loaded movie, not only the one shown: false sets 50 and true
    // sets 100.
    label.playBackSpeed(false);
    for (QMovie* movie : label.movies())
        EXPECT_EQ(movie->speed(), 50);
    label.playBackSpeed(true);
    for (QMovie* movie : label.movies())
        EXPECT_EQ(movie->speed(), 100);
}

TEST_F(MovieWidget, AFileThatCannotBeReadShowsNothing)
{
    label.setPathPrefix(folder.path());
    label.setImageFileNameList(QStringLiteral("a.png;missing.gif"));
    label.setCurrentMovie(0);
    ASSERT_NE(label.movie(), nullptr);
    // Switching to the unreadable entry leaves no movie, no text and no pixmap, instead of keeping
    // the frame of a.png.
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), nullptr);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(label.pixmap().isNull());
}

TEST(MovieFiles, TheVariantOfTheRatioWhenThereIsOne)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The files are created empty, so the choice depends only on which names exist. d.png itself
    // is never created, yet it can still be returned.
    for (const char* name : {"a.png", "a@2x.png", "b.png", "c.anim.gif", "c@2x.anim.gif", "d@3x.png"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString at = folder.path() + QLatin1Char('/');
    const struct {
        const char* name;
        qreal ratio;
        const char* file;
    } cases[] = {
        {"a.png", 1.0, "a.png"},
        {"a.png", 2.0, "a@2x.png"},
        {"a.png", 1.5, "a@2x.png"},     // drawn down rather than up
        {"a.png", 3.0, "a@2x.png"},     // the largest there is
        {"b.png", 2.0, "b.png"},        // none: the file itself
        {"c.anim.gif", 2.0, "c@2x.anim.gif"},
        {"d.png", 2.0, "d.png"},        // only a larger one
        {"d.png", 3.0, "d@3x.png"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CMovieWidget::animationFile(folder.path(), QString::fromLatin1(c.name), c.ratio),
                  at + QString::fromLatin1(c.file))
            << c.name << " at " << c.ratio;
}

// A frame at 100 % of 20 x 10 pixels in two halves, and at 200 % with a
// chequer of single device pixels that no 100 % frame can show. The label
// plays the frame of its own ratio, at the frame's logical size.
TEST_F(MovieWidget, PlaysTheFramesOfItsOwnPixelRatio)
{
    QImage twice(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            twice.setPixel(x, y, (x + y) % 2 != 0 ? qRgb(250, 250, 250) : qRgb(0, 0, 160));
    ASSERT_TRUE(twice.save(folder.filePath(QStringLiteral("a@2x.png"))));
    QImage once(20, 10, QImage::Format_RGB32);
    once.fill(qRgb(0, 0, 160));
    {
        QPainter painter(&once);
        painter.fillRect(10, 0, 10, 10, QColor(250, 250, 250));
    }
    ASSERT_TRUE(once.save(folder.filePath(QStringLiteral("a.png"))));

    // Top-left alignment places the frame at the grab's origin, so the compared region starts at
    // 0,0.
    label.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label.setPathPrefix(folder.path());
    label.setImageFileNameList(QStringLiteral("a.png"));
    label.setCurrentMovie(0);
    ASSERT_NE(label.movie(), nullptr);
    // Only ratios 1 and 2 are supported here; the truncated ratio picks the expected frame. At 200
    // % the pixmap has ratio 2 but still a logical size of 20 x 10.
    const int ratio = static_cast<int>(label.devicePixelRatioF());
    ASSERT_TRUE(ratio == 1 || ratio == 2) << ratio;
    const QImage frame = ratio == 2 ? twice : once;
    EXPECT_EQ(label.movie()->currentPixmap().devicePixelRatio(), ratio);
    EXPECT_EQ(label.movie()->currentPixmap().deviceIndependentSize(), QSizeF(20, 10));

    // The grab carries the widget's ratio. The top-left 20*ratio by 10*ratio device pixels, 40 x
    // 20 at 200 %, must equal the source frame pixel for pixel.
    const QImage shown = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_EQ(shown.copy(0, 0, 20 * ratio, 10 * ratio).convertToFormat(QImage::Format_RGB32),
              frame.convertToFormat(QImage::Format_RGB32));
}

} // namespace
