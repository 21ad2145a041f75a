#pragma once
// A dark window with every family of bound control in its states, each bound
// by a real named address.

#include <QStringList>
#include <QWidget>

class GalleryWindow : public QWidget {
    Q_OBJECT
public:
    explicit GalleryWindow(QWidget* parent = nullptr);
};

// The main families: buttons, dials, faders, text slider, labels.
class ControlsPanel : public QWidget {
    Q_OBJECT
public:
    explicit ControlsPanel(QWidget* parent = nullptr);
    // The size the panel is laid out for.
    static QSize fixedLayoutSize() { return {480, 240}; }
};

class IMemAPI;
class TestConsole;

// After the window is bound: has the console set the values that show each
// family in its states. Answers the named addresses that did not resolve.
QStringList showGalleryStates(GalleryWindow& window, TestConsole& console);

// After the window is bound: connects the pages that need the memory API
// itself (searchable pop-ups, confirmations, name editors).
void connectGalleryPages(GalleryWindow& window, IMemAPI* api);
