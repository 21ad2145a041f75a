#pragma once
// Gallery page of the tab widget and the sliding menu frame.

class QWidget;

// The tab widget over a widget stack (a bound on button on its first page),
// and the sliding menu frame closed, open and sliding.
QWidget* makeTabsGalleryPage(QWidget* parent);
