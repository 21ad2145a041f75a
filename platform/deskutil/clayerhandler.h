#pragma once
// CLayerHandler: the layer menu of a layer window. It lists the window's
// collapsible layers by name, checked while shown, and applies the user's
// choice with modifyLayer on the collapsible index. A layer without a name
// is listed under its section's object name.

#include <QObject>
#include <QString>

#include <vector>

class QAction;
class QMenu;
class QWidget;
class QPoint;
class layerBase;

namespace NS_Utilities {

class CLayerHandler : public QObject {
    Q_OBJECT

public:
    explicit CLayerHandler(QObject* parent = nullptr);
    ~CLayerHandler() override;

    // One entry of the menu: the collapsible index, the text and whether the
    // layer is shown.
    struct TEntry {
        int collapsible;
        QString text;
        bool shown;
    };
    // The entries the menu offers for the window, in layer order. Layers
    // whose index the window skips (the several layers of one section) are
    // each listed once under the name the window gives.
    static std::vector<TEntry> menuEntries(const layerBase& window);

    // Builds the menu (for tests and for executeLayerMenu); the caller owns it.
    // Each action carries its collapsible index as data.
    static QMenu* buildMenu(const layerBase& window, QWidget* parent = nullptr);
    // Applies a chosen action of such a menu: a shown layer is collapsed, a
    // collapsed one restored. Null: nothing.
    static void applyChoice(layerBase& window, const QAction* chosen);

    // Shows the menu at the global position and applies the choice.
    void executeLayerMenu(layerBase* window, const QPoint& globalPos);
};

} // namespace NS_Utilities
