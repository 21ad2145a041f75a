/*
 * Draws one name cell of a pop-up grid as a flat rectangle coloured by one of three palettes, all
 * built from the cell's own polished palette. install() records which look is in use. pushPalette
 * remembers the look it replaces, and popPalette restores it, which is how a hover is undone. A
 * click goes through customPressed to the parent grid as the choice, and entering the cell moves
 * the grid's highlight there.
 */
#include "mixwidgets/popup/cpopuplabel.h"

#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"

#include <QEvent>
#include <QPainter>

CPopupLabel::CPopupLabel(QWidget* grid)
    : QPushButton(grid)
{
    // The grid takes the keys; a cell never holds the focus.
    setFocusPolicy(Qt::NoFocus);
}

bool CPopupLabel::event(QEvent* e)
{
    // The base class runs first, so the palette copied on Polish already carries the style's
    // colours.
    const bool result = QPushButton::event(e);
    if (e->type() == QEvent::Polish)
        polishPalettes();
    return result;
}

void CPopupLabel::polishPalettes()
{
    m_normal = palette();
    m_hover = m_normal;
    m_selected = m_normal;
    // The pop-up window may be active or not, depending on the platform:
    // both groups get the look.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        m_hover.setColor(group, QPalette::Button, m_normal.color(group, QPalette::Highlight));
        m_hover.setColor(group, QPalette::ButtonText, m_normal.color(group, QPalette::HighlightedText));
    }
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Selected cells use the highlight colour at half brightness: darker(200) halves the
        // value, so 200 becomes 100; the disabled group is set too, so a disabled selected cell
        // keeps the look.
        m_selected.setColor(group, QPalette::Button, m_normal.color(group, QPalette::Highlight).darker(200));
        m_selected.setColor(group, QPalette::ButtonText, m_normal.color(group, QPalette::BrightText));
    }
}

const QPalette& CPopupLabel::paletteOf(Look look) const
{
    switch (look) {
    case Hover:
        return m_hover;
    case Selected:
        return m_selected;
    default:
        return m_normal;
    }
}

void CPopupLabel::install(Look look)
{
    m_inUse = look;
    setPalette(paletteOf(look));
    update();
}

void CPopupLabel::pushPalette(Look look)
{
    m_saved = m_inUse;
    install(look);
}

void CPopupLabel::popPalette()
{
    // With no push yet, the cell returns to the normal look.
    install(m_saved == None ? Normal : m_saved);
}

void CPopupLabel::setSelectedPalette() { install(Selected); }
void CPopupLabel::setNormalPalette() { install(Normal); }
void CPopupLabel::setHoverPalette() { pushPalette(Hover); }

void CPopupLabel::customPressed()
{
    // The constructor's widget is the parent, so the grid is reached through parentWidget; a cell
    // placed elsewhere does nothing when clicked.
    auto* grid = qobject_cast<CPopupItem*>(parentWidget());
    if (!grid)
        return;
    if (CPopup* button = grid->getPopupParent())
        button->markChoiceMade();
    grid->customClose(this, true);
}

void CPopupLabel::enterEvent(QEnterEvent* e)
{
    QPushButton::enterEvent(e);
    if (auto* grid = qobject_cast<CPopupItem*>(parentWidget()))
        grid->setHighlightedItem(this);
}

void CPopupLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.color(QPalette::Button));
    const int flags = Qt::AlignLeft | Qt::AlignVCenter;
    if (isEnabled()) {
        painter.setPen(colours.color(QPalette::ButtonText));
        painter.drawText(rect(), flags, text());
    } else if (isHighlighted()) {
        painter.setPen(colours.color(QPalette::HighlightedText));
        painter.drawText(rect(), flags, text());
    } else {
        painter.setPen(colours.color(QPalette::Light));
        // Other disabled text is embossed: a light copy one pixel down and right, with the dark
        // text over it.
        painter.drawText(rect().translated(1, 1), flags, text());
        painter.setPen(colours.color(QPalette::Dark));
        painter.drawText(rect(), flags, text());
    }
}
