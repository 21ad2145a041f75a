#pragma once
// The gallery page of the helpers the patch and channel windows share: the
// selected-channel window's direct-out pop-up for channel 6 (CH 6, channel
// index 5), a searchable pop-up asked through its confirmation; an input
// patch pop-up with its confirmation; a name editor on CH 6's short name;
// output and input labels; an EQ frequency display that takes kilohertz; a
// library button.

class IMemAPI;
class QWidget;
class TestConsole;

QWidget* makePatchGalleryPage(QWidget* parent);

// Once the page is bound (MAPI_assignServer): connects the searchable pop-up
// and installs what needs the memory API. Nothing for another widget.
void connectPatchGalleryPage(QWidget* page, IMemAPI* api);

// Console values that show the page's helpers at work.
void showPatchGalleryStates(TestConsole& console);
