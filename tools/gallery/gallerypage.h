#pragma once
// What the gallery's pages share: the console values that show a page in a
// lived-in state (the pages list theirs and the gallery has the console set
// them), and the captions over the controls.

#include <QLabel>
#include <QString>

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
