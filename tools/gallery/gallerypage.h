#pragma once
// What the gallery's pages share: the console values that show a page in a
// lived-in state (the pages list theirs and the gallery has the console set
// them), the captions over the controls, and the dark page.

#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>

struct TGalleryConsoleValue {
    short element;
    short parameter;
    short channel;
    int value;
};

// A small grey caption at (x, y).
inline QLabel* galleryCaption(QWidget* parent, const QString& text, int x, int y, int width = 200)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, width, 14);
    return label;
}

// A 480 x 240 page on the gallery's dark background, wherever it is shown.
inline QWidget* galleryDarkPage(QWidget* parent, const QString& objectName)
{
    auto* page = new QWidget(parent);
    page->setObjectName(objectName);
    page->setFixedSize(480, 240);
    page->setAutoFillBackground(true);
    QPalette dark = page->palette();
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2d, 0x30));
    dark.setColor(QPalette::WindowText, QColor(0xd0, 0xd0, 0xd0));
    page->setPalette(dark);
    return page;
}
