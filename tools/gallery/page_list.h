#pragma once
// Gallery page of the library list: rows in their looks (normal, selected,
// protected, empty, dummy) beside the operation buttons the list enables.

class QWidget;

QWidget* makeListGalleryPage(QWidget* parent);
