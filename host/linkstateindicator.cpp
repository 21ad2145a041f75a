/*
 * Shows the link state as a rich-text label with a coloured dot, the state's text and a matching
 * tooltip. It redraws only when setLinkState receives a state different from the stored one.
 */
#include "host/linkstateindicator.h"

#include <algorithm>

namespace {
const char* colour(LinkState state)
{
    switch (state) {
    case LinkState::Offline: return "#8a8a8a";
    case LinkState::Waiting: return "#d8a22a";
    case LinkState::Online: return "#3fbf4f";
    case LinkState::NotResponding: return "#e0463a";
    }
    return "#8a8a8a";
}

QString markup(LinkState state)
{
    // The state's text is HTML-escaped because the label renders rich text.
    return QStringLiteral("<span style=\"color:%1\">&#9679;</span> %2")
        .arg(QLatin1String(colour(state)), LinkStates::text(state).toHtmlEscaped());
}
} // namespace

LinkStateIndicator::LinkStateIndicator(QWidget* parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("linkStateIndicator"));
    setTextFormat(Qt::RichText);
    setContentsMargins(6, 0, 6, 0);
    // The menu bar sizes its corner once: make room for the longest text.
    int width = 0;
    // The loop runs while isValid holds, so it measures states 0 to 3 in turn and keeps the widest
    // size hint as the minimum width.
    for (int s = 0; LinkStates::isValid(s); ++s) {
        setText(markup(LinkState(s)));
        width = std::max(width, sizeHint().width());
    }
    setMinimumWidth(width);
    m_state = LinkState::Waiting; // differs, so the first call draws
    setLinkState(LinkState::Offline);
}

void LinkStateIndicator::setLinkState(LinkState state)
{
    if (state == m_state)
        return;
    m_state = state;
    setText(markup(state));
    setToolTip(QStringLiteral("Console link: %1").arg(LinkStates::text(state)));
}
