#pragma once
// An editor window opened in the host's workspace, kept as a picture beside
// the test build: the workspace frame is sized so that the window has the
// size it starts with on its own, and the window is grabbed; or the window
// grabbed as it is.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace PluginTest {

// Saves the window at its starting size as folder/fileName.
inline void keepWindowPicture(QWidget& window, QSize startSize, const QString& folder, const QString& fileName)
{
    if (QWidget* frame = window.parentWidget())
        frame->resize(frame->size() + startSize - window.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), startSize);

    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), window.size() * picture.devicePixelRatio());
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + fileName));
}

// Saves the window as it is shown, at the pixel ratio the test runs at, as
// folder/name.png, or name@2x.png where QT_SCALE_FACTOR=2 runs the test.
inline void saveWindowPicture(QWidget& window, const QString& folder, const QString& name)
{
    const QImage picture = window.grab().toImage();
    EXPECT_EQ(picture.size(), window.size() * picture.devicePixelRatio());
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString suffix = picture.devicePixelRatio() > 1.0
        ? QStringLiteral("@%1x").arg(picture.devicePixelRatio())
        : QString();
    EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + name + suffix + QStringLiteral(".png")));
}

// The same at the window's starting size (its frame resized to give it).
inline void saveWindowPicture(QWidget& window, QSize startSize, const QString& folder, const QString& name)
{
    if (QWidget* frame = window.parentWidget())
        frame->resize(frame->size() + startSize - window.size());
    QCoreApplication::processEvents();
    EXPECT_EQ(window.size(), startSize);
    saveWindowPicture(window, folder, name);
}

} // namespace PluginTest
