#pragma once
// Gallery page of a stereo pair: the pans of inputs 3 and 4, their pan mode
// and the pair switch, which pairs and breaks the pair as the windows do.

class QWidget;

// Object names: "pairPan0" and "pairPan1" (the two pans), "panMode0" to
// "panMode3", "pairSwitch" (input 3's pair switch) and "partnerPair" (input
// 4's pair state).
QWidget* makePairGalleryPage(QWidget* parent);
