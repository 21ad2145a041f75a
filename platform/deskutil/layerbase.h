#pragma once
// layerBase: what the layer menu (CLayerHandler) reads and changes of a
// window whose strips are stacks of sections ("layers"). Two index spaces:
// the layer index counts every layer of a strip, the collapsible index only
// the layers that can be collapsed. isLayerCollapsible and getLayerName take
// layer indexes; isLayerHidden and modifyLayer collapsible indexes.

#include <QString>

class QObject;

namespace NS_Utilities {
class CLayerHandler;
}

class layerBase {
public:
    virtual ~layerBase() = default;

    // The name of the first collapsible layer at or after layer index i;
    // i is moved onto that layer.
    virtual QString getLayerName(unsigned int& i) const = 0;
    // True when the n-th collapsible layer is collapsed.
    virtual bool isLayerHidden(int n) const = 0;
    // True when layer i can be collapsed.
    virtual bool isLayerCollapsible(int i) const = 0;
    // Collapses (true) or restores (false) the n-th collapsible layer.
    virtual void modifyLayer(int n, bool collapse) = 0;
    // The number of strips of the window.
    virtual int getNumLayers() const = 0;
    virtual void setVisibility(unsigned int mask) = 0;
    virtual unsigned int getVisibility() const = 0;
    virtual NS_Utilities::CLayerHandler* layerHandler() const = 0;
    // The object name of layer i's section, which the menu shows for a
    // layer without a name; empty when the window has none.
    virtual QString layerSectionName(unsigned int i) const { return (void)i, QString(); }

    // The window's object name.
    QString m_name;
};
