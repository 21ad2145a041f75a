/*
 * Builds, shows and applies the layer menu of a layerBase window. menuEntries turns the window's
 * layers into entries, and buildMenu makes checkable actions that carry each entry's index.
 * executeLayerMenu runs the menu modally, hands the chosen action to applyChoice and deletes the
 * menu.
 */
#include "platform/deskutil/clayerhandler.h"

#include "platform/deskutil/layerbase.h"

#include <QAction>
#include <QMenu>
#include <QPoint>

namespace NS_Utilities {

namespace {
// The layer masks have 32 bits.
constexpr unsigned int kMaxLayers = 32;
} // namespace

CLayerHandler::CLayerHandler(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CLayerHandler"));
}

CLayerHandler::~CLayerHandler() = default;

std::vector<CLayerHandler::TEntry> CLayerHandler::menuEntries(const layerBase& window)
{
    std::vector<TEntry> entries;
    int n = 0;
    // n counts up with i, so each entry's index equals its layer number.
    for (unsigned int i = 0; i < kMaxLayers; ++i, ++n) {
        QString text = window.getLayerName(i);
        // The list ends at the first layer that is not collapsible, or after 32.
        if (i >= kMaxLayers || !window.isLayerCollapsible(int(i)))
            break;
        if (text.isEmpty())
            text = window.layerSectionName(i);
        // The last fallback is numbered from 1, so layer 0 becomes "Layer 1".
        if (text.isEmpty())
            text = QStringLiteral("Layer %1").arg(i + 1);
        entries.push_back({n, text, !window.isLayerHidden(n)});
    }
    return entries;
}

QMenu* CLayerHandler::buildMenu(const layerBase& window, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("layerMenu"));
    for (const TEntry& entry : menuEntries(window)) {
        QAction* action = menu->addAction(entry.text);
        action->setCheckable(true);
        action->setChecked(entry.shown);
        action->setData(entry.collapsible);
    }
    return menu;
}

void CLayerHandler::applyChoice(layerBase& window, const QAction* chosen)
{
    // Actions without data, such as those from another menu, are ignored.
    if (!chosen || !chosen->data().isValid())
        return;
    const int n = chosen->data().toInt();
    // The action's check mark was taken when the menu was built: a shown
    // layer is collapsed, a collapsed one restored.
    window.modifyLayer(n, !window.isLayerHidden(n));
}

void CLayerHandler::executeLayerMenu(layerBase* window, const QPoint& globalPos)
{
    if (!window)
        return;
    QMenu* menu = buildMenu(*window);
    const QAction* chosen = menu->exec(globalPos);
    applyChoice(*window, chosen);
    // chosen is used only before this point, while the menu still exists.
    delete menu;
}

} // namespace NS_Utilities
