#pragma once
// What the selected-channel tests share: the window's children by name and
// class, and pictures of the window kept beside the test build.

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

namespace ChaneditTest {

// The child of the window with that object name and class, or null.
template <class Widget>
Widget* child(QWidget* window, const char* name)
{
    return window->findChild<Widget*>(QString::fromLatin1(name));
}

// Saves the window drawn at scale 1 and 2 as <stem>@1.png and <stem>@2.png
// in the artefact folder.
inline void savePictures(QWidget* window, const QString& stem)
{
    const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    for (int scale : {1, 2}) {
        QPixmap picture(window->size() * scale);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::black);
        window->render(&picture);
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/%1@%2.png").arg(stem).arg(scale)));
    }
}

} // namespace ChaneditTest
