#pragma once
// The gallery page of the pop-up selectors: pop-ups with string-table and
// fixed lists, remapped values, a picture face, disabled looks, and the
// pull-down menu selector, each bound by a real named address.

class QWidget;

QWidget* makePopupGalleryPage(QWidget* parent);
