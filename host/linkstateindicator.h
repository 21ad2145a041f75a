#pragma once
// The link state shown in the corner of the menu bar: a coloured dot and a
// word.

#include "host/linkstate.h"

#include <QLabel>

class LinkStateIndicator : public QLabel {
    Q_OBJECT
    Q_PROPERTY(int linkState READ linkStateValue)
public:
    explicit LinkStateIndicator(QWidget* parent = nullptr);

    LinkState linkState() const { return m_state; }
    int linkStateValue() const { return int(m_state); }
    void setLinkState(LinkState state);

private:
    LinkState m_state = LinkState::Offline;
};
