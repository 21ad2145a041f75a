#pragma once
// The layer window: several copies of one channel-strip form side by side in
// a scrolling window, one strip per channel. Every strip is a column of
// sections ("layers"); the layer menu collapses and restores a section in
// all strips at once and the sections below move up.
//
//   TLayerWindow<T>      the window: a scroll area holding one strip group;
//                        implements layerBase for the layer menu.
//   TStripGroup<T>       the row of strips; keeps the visibility mask (by
//                        collapsible index) and the collapsible mask (by
//                        layer index) and stacks the sections.
//   EX_postInitializeHelper  binds strip k to server index first + k * step.
//
// A strip class T offers: a constructor (parent, object name, window flags);
// getLayeringData() answering its CLayerData; modifyOverride(layer, show,
// mask) answering 1 (show at the stacked place), 0 (hide) or anything else
// (leave alone); setLayerNumber(int); and a fixed-size outline QFrame as its
// first QFrame descendant, whose size is the strip's size.

#include "guiserver/cmarshalldispatcher.h"
#include "guiserver/tmarshallevent.h"
#include "mixwidgets/graphs/ccompositeaux.h"
#include "parambind/imemapi.h"
#include "platform/deskutil/clayerdata.h"
#include "platform/deskutil/clayerhandler.h"
#include "platform/deskutil/layerbase.h"
#include "platform/deskutil/nsutilities.h"

#include <QContextMenuEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QList>
#include <QScrollArea>
#include <QWidget>

#include <cstdint>

namespace NS_LayerWindow {

// The masks have 32 bits.
inline constexpr unsigned int kMaskBits = 32;
inline constexpr unsigned int kAllShown = 0xFFFFFFFFu;

// Static contents, painted opaque: strips, groups and windows repaint only
// what is newly exposed and never erase first.
inline void setStaticContents(QWidget* widget)
{
    widget->setAttribute(Qt::WA_StaticContents);
    widget->setAttribute(Qt::WA_OpaquePaintEvent);
}

// True when bit i of the mask is set (false past the 32 bits).
inline bool bit(unsigned int mask, unsigned int i)
{
    return i < kMaskBits && ((mask >> i) & 1u);
}

} // namespace NS_LayerWindow

template <class T>
class TStripGroup : public QWidget {
public:
    TStripGroup(QWidget* parent, const char* name) : QWidget(parent)
    {
        if (name)
            setObjectName(QString::fromLatin1(name));
        NS_LayerWindow::setStaticContents(this);
        auto* row = new QHBoxLayout(this);
        row->setSpacing(0);
        row->setContentsMargins(0, 0, 0, 0);
        row->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Makes strips first .. first + count - 1.
    void Init(int count, int first)
    {
        m_count = count;
        for (int k = 0; k < count; ++k)
            addChannelStrip(nullptr, first + k);
    }

    // A strip named "ChannelStrip<number>", a child of parent or else of the
    // group. The first strip that yields a size is measured and gives the
    // group its collapsible mask.
    void addChannelStrip(QWidget* parent, int number)
    {
        const QByteArray name = QByteArray("ChannelStrip") + QByteArray::number(number);
        T* strip = new T(parent ? parent : this, name.constData(), Qt::WindowFlags());
        NS_LayerWindow::setStaticContents(strip);
        if (!parent || parent == this)
            layout()->addWidget(strip);
        if (m_stripHeight == 0 || m_stripWidth == 0) {
            calcSizes(strip);
            m_collapsible = strip->getLayeringData().collapsibleMask();
        }
        strip->setLayerNumber(number);
    }

    // The size of the strip's first QFrame descendant (depth first, in
    // creation order); nothing without one.
    void calcSizes(QWidget* strip)
    {
        if (!strip)
            return;
        if (auto* frame = strip->template findChild<QFrame*>()) {
            m_stripWidth = frame->width();
            m_stripHeight = frame->height();
        }
    }

    // Stores the mask and re-lays the strips when it differs; true then.
    bool setVisibility(unsigned int mask)
    {
        if (mask == m_visibility)
            return false;
        m_visibility = mask;
        updateLayers();
        return true;
    }

    // Collapses (true) or restores (false) collapsible layer n and always
    // re-lays the strips.
    void modifyLayer(int n, bool collapse)
    {
        if (n >= 0 && n < int(NS_LayerWindow::kMaskBits)) {
            if (collapse)
                m_visibility &= ~(1u << n);
            else
                m_visibility |= 1u << n;
        }
        updateLayers();
    }

    // Stacks the shown sections of every strip from the top. A section with
    // several layers (the send composite) is placed once, by its first
    // layer, and shows its own layers from that collapsible index on.
    void updateLayers()
    {
        using NS_LayerWindow::bit;
        const QList<T*> all = strips();
        // Strips without layers keep the form's height: there is nothing to
        // stack.
        if (all.isEmpty() || all.first()->getLayeringData().count() == 0) {
            setMaximumHeight(m_stripHeight);
            return;
        }
        int y = 0;
        for (T* strip : all) {
            const NS_Utilities::CLayerData& data = strip->getLayeringData();
            y = 0;
            bool compositeDone = false;
            unsigned int n = 0;
            for (int i = 0; i < data.count(); ++i) {
                const bool collapsible = bit(m_collapsible, unsigned(i));
                const bool show = !collapsible || bit(m_visibility, n);
                const int r = strip->modifyOverride(i, show, m_visibility);
                QWidget* w = data.section(i);
                auto* composite = qobject_cast<CCompositeAux*>(w);
                if (composite && composite->hasLayering()) {
                    if (!compositeDone) {
                        const unsigned int own = n < NS_LayerWindow::kMaskBits ? m_visibility >> n : 0;
                        composite->setLayerCollapsed(quint8(own & 0xFFu));
                        composite->setLayerMoved(y);
                        y += composite->height();
                        compositeDone = true;
                    }
                } else if (w && r == 1) {
                    if (w->y() != y)
                        w->move(0, y);
                    y += w->height();
                    w->show();
                } else if (w && r == 0) {
                    w->hide();
                }
                if (collapsible)
                    ++n;
            }
        }
        setMaximumHeight(y);
    }

    // The name of the first collapsible layer at or after layer index i,
    // with i moved onto it; null without strips or past the last name.
    QString getLayerName(unsigned int& i) const
    {
        const QList<T*> all = strips();
        if (all.isEmpty())
            return QString();
        const NS_Utilities::CLayerData& data = all.first()->getLayeringData();
        const unsigned int m = data.collapsibleMask();
        if (m != 0) {
            unsigned int j = i;
            while (j < NS_LayerWindow::kMaskBits && !NS_LayerWindow::bit(m, j))
                ++j;
            // No collapsible layer left: i goes past the last layer.
            i = j < NS_LayerWindow::kMaskBits ? j : qMax(i, unsigned(data.count()));
        }
        if (i >= unsigned(data.names().size()))
            return QString();
        return QString::fromLatin1(data.names().at(int(i)).toLatin1());
    }

    // The object name of layer i's section in the first strip.
    QString sectionName(unsigned int i) const
    {
        const QList<T*> all = strips();
        if (all.isEmpty())
            return QString();
        QWidget* w = all.first()->getLayeringData().section(int(i));
        return w ? w->objectName() : QString();
    }

    // The strips: the group's descendants of class T, in creation order.
    QList<T*> strips() const { return findChildren<T*>(); }

    int stripCount() const { return m_count; }
    int stripHeight() const { return m_stripHeight; }
    int stripWidth() const { return m_stripWidth; }
    unsigned int visibility() const { return m_visibility; }
    unsigned int collapsibleMask() const { return m_collapsible; }

private:
    int m_count = 0;
    int m_stripHeight = 0;
    int m_stripWidth = 0;
    unsigned int m_visibility = NS_LayerWindow::kAllShown;
    unsigned int m_collapsible = 0;
};

template <class T>
class TLayerWindow : public QScrollArea, public layerBase {
public:
    // parent, object name, window flags, strip count, caption, number of the
    // first strip.
    TLayerWindow(QWidget* parent, const char* name, Qt::WindowFlags flags, int count, const QString& caption,
                 int first)
        : QScrollArea(parent)
    {
        setWindowFlags(flags);
        if (name)
            setObjectName(QString::fromLatin1(name));
        NS_LayerWindow::setStaticContents(this);
        // The mask may come back from another thread (safe_setVisibility_bridge).
        CMarshallDispatcher::ensureInstance();
        m_name = objectName();
        setWindowTitle(caption);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setLineWidth(0);
        m_group = new TStripGroup<T>(viewport(), nullptr);
        m_group->Init(count, first);
        setWidget(m_group);
        const int w = count * m_group->stripWidth() + 2;
        const int h = m_group->stripHeight() + 2;
        setMaximumSize(w, h);
        resize(w, h);
        m_handler = new NS_Utilities::CLayerHandler(this);
    }

    ~TLayerWindow() override
    {
        delete takeWidget();
        m_group = nullptr;
        delete m_handler;
        m_handler = nullptr;
    }

    TStripGroup<T>* stripGroup() const { return m_group; }

    bool isLayerHidden(int n) const override
    {
        return m_group && (n < 0 || !NS_LayerWindow::bit(m_group->visibility(), unsigned(n)));
    }
    bool isLayerCollapsible(int i) const override
    {
        return m_group && i >= 0 && NS_LayerWindow::bit(m_group->collapsibleMask(), unsigned(i));
    }
    void modifyLayer(int n, bool collapse) override
    {
        if (!m_group)
            return;
        m_group->modifyLayer(n, collapse);
        fitToGroup();
    }
    // The number of strips.
    int getNumLayers() const override { return m_group ? m_group->stripCount() : 0; }
    QString getLayerName(unsigned int& i) const override
    {
        return m_group ? m_group->getLayerName(i) : QString(QLatin1String(""));
    }
    void setVisibility(unsigned int mask) override
    {
        if (!m_group || mask == m_group->visibility())
            return;
        setUpdatesEnabled(false);
        m_group->setVisibility(mask);
        fitToGroup();
        setUpdatesEnabled(true);
    }
    unsigned int getVisibility() const override { return m_group ? m_group->visibility() : 0; }
    NS_Utilities::CLayerHandler* layerHandler() const override { return m_handler; }
    QString layerSectionName(unsigned int i) const override
    {
        return m_group ? m_group->sectionName(i) : QString();
    }

    // setVisibility for the window from any thread: at once on the GUI
    // thread, else carried there. A null object or another class: nothing.
    static void safe_setVisibility_bridge(QObject* object, unsigned int mask)
    {
        auto* window = dynamic_cast<TLayerWindow<T>*>(object);
        if (!window)
            return;
        if (NS_Utilities::mainThreadRunning())
            window->setVisibility(mask);
        else
            CMarshallDispatcher::post(new TMarshallEvent(object, &TLayerWindow<T>::safe_setVisibility_bridge, mask));
    }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        if (!m_handler)
            return;
        setFocus();
        m_handler->executeLayerMenu(this, event->globalPos());
    }

private:
    // The window as high as the stacked sections.
    void fitToGroup()
    {
        const int h = m_group->maximumHeight() + 2;
        setMaximumHeight(h);
        resize(width(), h);
    }

    TStripGroup<T>* m_group = nullptr;
    NS_Utilities::CLayerHandler* m_handler = nullptr;
};

// Binds strip k of the window (the strip group's descendants of className in
// creation order, or the given list) to server index first + k * step.
template <class Window>
void EX_postInitializeHelper(Window* window, IMemAPI* api, const char* className, std::uint16_t first, int step,
                             QList<QObject*>* strips = nullptr)
{
    if (!api || !window)
        return;
    QList<QObject*> found;
    if (!strips) {
        QWidget* group = window->stripGroup();
        if (!group)
            return;
        for (QObject* child : group->findChildren<QObject*>())
            if (child->inherits(className))
                found.append(child);
        strips = &found;
    }
    int k = 0;
    for (QObject* strip : *strips) {
        api->MAPI_assignServer(strip, int(std::uint16_t(first + k * step)));
        ++k;
    }
}
