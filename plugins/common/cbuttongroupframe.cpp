/*
 * Wraps a non-exclusive QButtonGroup owned by the frame and forwards its idClicked as the frame's
 * clicked signal, so callers add buttons through insert and listen on the frame.
 */
#include "plugins/common/cbuttongroupframe.h"

#include <QAbstractButton>
#include <QButtonGroup>

CButtonGroupFrame::CButtonGroupFrame(QWidget* parent, const char* name)
    : QFrame(parent)
    , m_group(new QButtonGroup(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_group->setExclusive(false);
    connect(m_group, &QButtonGroup::idClicked, this, &CButtonGroupFrame::clicked);
}

CButtonGroupFrame::~CButtonGroupFrame() = default;

int CButtonGroupFrame::insert(QAbstractButton* button, int id)
{
    if (!button)
        return -1;
    // A negative id takes the current count, so buttons inserted one after another get ids 0, 1,
    // 2.
    if (id < 0)
        id = count();
    m_group->addButton(button, id);
    return id;
}

QAbstractButton* CButtonGroupFrame::find(int id) const
{
    return m_group->button(id);
}

int CButtonGroupFrame::count() const
{
    return int(m_group->buttons().size());
}
