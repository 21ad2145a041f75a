#pragma once
// The small grey caption above a group of controls on a gallery page.

#include <QLabel>
#include <QString>

inline QLabel* galleryCaption(QWidget* parent, const QString& text, int x, int y, int width = 200)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, width, 14);
    return label;
}
