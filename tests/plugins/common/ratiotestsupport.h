#pragma once
// A window drawn for a screen at twice the pixels per point must keep the
// logical geometry it has at one: every widget its size and place. The
// helpers make a window with the picture kit drawing at a given ratio and
// list its widgets.

#include "mixwidgets/picturekit/cpicturekit.h"
#include "platform/deskutil/nsutilities.h"

#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace PluginTest {

// Every widget of a window: its class, name and place in the window.
inline QStringList geometryOf(QWidget& window)
{
    QStringList rows;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
        rows << QStringLiteral("%1 %2 %3,%4 %5x%6")
                    .arg(QLatin1String(w->metaObject()->className()), w->objectName())
                    .arg(r.x())
                    .arg(r.y())
                    .arg(r.width())
                    .arg(r.height());
    }
    return rows;
}

// Makes the window while the pictures are drawn at the ratio, shows it and
// answers its geometry as shown; the check runs on it after that.
inline QStringList geometryAtRatio(int ratio, const std::function<std::unique_ptr<QWidget>()>& make,
                                   const std::function<void(QWidget&)>& check = {})
{
    const NS_Utilities::PixmapProvider before = NS_Utilities::setPixmapProvider([ratio](const QString& name) {
        return CPictureKit::contains(name) ? CPictureKit::picture(name, ratio) : QPixmap();
    });
    QStringList rows;
    {
        std::unique_ptr<QWidget> window = make();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        rows = geometryOf(*window);
        if (check)
            check(*window);
    }
    NS_Utilities::setPixmapProvider(before);
    return rows;
}

// The window's geometry at ratio 2 is its geometry at ratio 1, widget by
// widget.
inline void expectSameGeometryAtRatioTwo(const std::function<std::unique_ptr<QWidget>()>& make,
                                         const std::function<void(QWidget&, int ratio)>& check = {})
{
    QStringList atRatio[2];
    for (const int ratio : {1, 2})
        atRatio[ratio - 1] = geometryAtRatio(ratio, make, [&](QWidget& window) {
            if (check)
                check(window, ratio);
        });
    ASSERT_FALSE(atRatio[0].isEmpty());
    EXPECT_EQ(atRatio[1].size(), atRatio[0].size());
    for (qsizetype i = 0; i < qMin(atRatio[0].size(), atRatio[1].size()); ++i)
        if (atRatio[0][i] != atRatio[1][i])
            ADD_FAILURE() << atRatio[0][i].toStdString() << " became " << atRatio[1][i].toStdString();
}

} // namespace PluginTest
