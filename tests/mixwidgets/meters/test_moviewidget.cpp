// The image-sequence label: which animation shows, when the animations are
// loaded again, the playing speed, and files that cannot be read.

#include "mixwidgets/meters/cmoviewidget.h"

#include <QImage>
#include <QMovie>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class MovieWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        for (const char* name : {"a.png", "b.png"}) {
            QImage frame(20, 10, QImage::Format_RGB32);
            frame.fill(Qt::green);
            ASSERT_TRUE(frame.save(folder.filePath(QString::fromLatin1(name))));
        }
    }
    QTemporaryDir folder;
    CMovieWidget label;
};

TEST_F(MovieWidget, ToggleShowsTheSecondAnimationWhenThereIsOne)
{
    EXPECT_EQ(label.sizeHint(), QSize(530, 37));
    EXPECT_EQ(label.currentMovie(), -1);
    label.setPathPrefix(folder.path());
    label.setImageFileNameList(QStringLiteral("a.png"));
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), nullptr) << "index 1 is outside a list of one";
    label.toggleMovie(false);
    ASSERT_NE(label.movie(), nullptr);
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/a.png")));

    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.toggleMovie(true);
    ASSERT_NE(label.movie(), nullptr);
    EXPECT_EQ(label.movie(), label.movies().at(1));
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/b.png")));
    EXPECT_EQ(label.movie()->state(), QMovie::Running);
}

TEST_F(MovieWidget, TheSameListOrFolderDoesNotLoadAgain)
{
    label.setImageFileNameList(QStringLiteral(";a.png;;b.png;"));
    EXPECT_EQ(label.imageFileNameList(), QStringLiteral("a.png;b.png"));
    EXPECT_TRUE(label.movies().isEmpty()) << "nothing loads without a folder";
    label.setPathPrefix(folder.path());
    label.setCurrentMovie(0);
    const QList<QMovie*> loaded = label.movies();
    ASSERT_EQ(loaded.size(), 2);
    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.setPathPrefix(folder.path());
    EXPECT_EQ(label.movies(), loaded);
    label.setImageFileNameList(QStringLiteral("b.png"));
    EXPECT_EQ(label.movies().size(), 1);
    EXPECT_TRUE(label.movie()->fileName().endsWith(QStringLiteral("/b.png")));
}

TEST_F(MovieWidget, SpeedAppliesToTheLoadedAnimations)
{
    label.playBackSpeed(false); // nothing loaded yet
    label.setImageFileNameList(QStringLiteral("a.png;b.png"));
    label.setPathPrefix(folder.path());
    label.setCurrentMovie(0);
    for (QMovie* movie : label.movies())
        EXPECT_EQ(movie->speed(), 100);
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
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), nullptr);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(label.pixmap().isNull());
}

} // namespace
