#include "plugins/liblist/ceventlistmemmemapi.h"

#include "mixwidgets/list/clistwidge.h"
#include "parambind/csimplenotifier.h"
#include "plugins/liblist/ceventlistlistitem.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {

constexpr int kSceneMemory = 0;

// A dummy row: no columns, never selected.
void makeDummyRow(CListWidge& list, IMemAPI* api, int number, bool hidden)
{
    auto* row = new CEventListListItem(number, &list, api);
    row->dummy = true;
    row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
    list.insertItem(row);
    row->setHidden(hidden);
}

} // namespace

CEventListMemMemApi::CEventListMemMemApi() : QObject(nullptr) {}

CEventListMemMemApi::~CEventListMemMemApi() = default;

void CEventListMemMemApi::setList(CListWidge* list)
{
    m_list = list;
}

void CEventListMemMemApi::getValues(int kind)
{
    if (!m_api || !m_list || m_filled)
        return;
    m_filled = true;
    {
        CEventListListItem scratch(0, nullptr, m_api);
        m_highest = scratch.getMaxNo(kind);
        m_lowest = scratch.getMinNo(kind);
    }
    for (int i = 0; i < kDummyRows; ++i)
        makeDummyRow(*m_list, m_api, kBottomDummyNumber, false);
    // Each row goes in front: the last made, event 0, stands at the top.
    for (int n = m_highest; n >= m_lowest; --n) {
        if (m_api->MAPI_getLibInfo(kSceneMemory, static_cast<short>(n), nullptr, nullptr, false, 0) != kOk)
            continue;
        auto* row = new CEventListListItem(n, m_list, m_api);
        row->setKind(kSceneMemory);
        row->Init(n);
        // The list's colours and row height.
        m_list->insertItem(row);
    }
    QTimer::singleShot(kTopRowsDelayMs, this, &CEventListMemMemApi::bringTopItemIntoView);
}

void CEventListMemMemApi::bringTopItemIntoView()
{
    if (!m_list || !m_api || m_currentEvent)
        return;
    const QList<CListWidgeItem*> rows = m_list->rows();
    if (rows.isEmpty())
        return;
    const int height = rows.first()->height();
    const int shown = height > 0 ? m_list->visibleHeight() / height / 2 : 0;
    // The first ones made end up directly above event 000.
    for (int i = 0; i < kDummyRows; ++i)
        makeDummyRow(*m_list, m_api, kTopDummyNumber, i >= shown);
    m_currentEvent = CSimpleNotifier::Create(*m_api, this, QStringLiteral("00kSetupTCEventSetting/kTCEventNow"), 0,
                                             SLOT(slotCurrItem(int)));
    m_validCount = CSimpleNotifier::Create(*m_api, this, QStringLiteral("00kSetupTCEventSetting/kTCEventNumValid"),
                                           0, SLOT(slotValidStartItem(int)));
}

void CEventListMemMemApi::slotCurrItem(int event)
{
    if (!m_list)
        return;
    // The keyboard stays where the user works: the list takes it only while
    // its page is the window in use, since in the host's workspace taking
    // the focus would activate and raise the page's frame.
    if (pageInUse())
        m_list->setFocus();
    // Also forgets a selection kept over a focus change, which would come
    // back beside the new one.
    m_list->clearSelection();
    if (event < m_lowest || event > m_highest)
        return;
    if (CListWidgeItem* row = m_list->rowOfNumber(event))
        row->setSelected(true);
}

bool CEventListMemMemApi::pageInUse() const
{
    // In a workspace the page's frame is the window in use when it is the
    // workspace's active one; on its own, when its window is active.
    for (QWidget* w = m_list; w; w = w->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(w))
            return frame->mdiArea() && frame->mdiArea()->activeSubWindow() == frame;
    return m_list->isActiveWindow();
}

void CEventListMemMemApi::slotValidStartItem(int count)
{
    if (!m_list)
        return;
    for (CListWidgeItem* row : m_list->rows(true)) {
        auto* event = dynamic_cast<CEventListListItem*>(row);
        if (!event)
            continue;
        event->setInUse(count >= 0 && event->getItemNo() < count);
        m_list->repaintItem_Polymorphic(row);
    }
}
