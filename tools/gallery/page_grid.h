#pragma once
// The grid page of the gallery: a mute-assign grid of eight groups over
// sixteen input channels.

class QWidget;

QWidget* makeGridGalleryPage(QWidget* parent);
