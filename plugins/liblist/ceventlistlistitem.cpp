#include "plugins/liblist/ceventlistlistitem.h"

#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemnonlib.h"
#include "plugins/liblist/citemelemsring.h"

namespace {

constexpr int kSceneMemory = 0;
// kSetupTCEvent: the event's trigger and recalled scene, one channel per event.
constexpr int kTCEvent = 245;
constexpr int kTCEventTime = 0;
constexpr int kTCEventSceneNumber = 1;

} // namespace

CEventListListItem::CEventListListItem(int number, CListWidge* list, IMemAPI* memApi)
    : CBaseListItem(number, list, memApi)
{
    setKind(kSceneMemory);
}

CEventListListItem::~CEventListListItem() = default;

QPixmap CEventListListItem::getPixmap(int column, bool selected) const
{
    CBaseListItemElem* element = this->column(column);
    if (element && !element->isText(0))
        return element->getPixmap(selected);
    return QPixmap();
}

void CEventListListItem::Init(int number)
{
    m_event = number;
    auto* id = new CItemElemId(kNumberColumn, *this, number, QString(), QStringLiteral("%03d"));
    id->setId(number);
    addColumn(kNumberColumn, id);
    addColumn(kTriggerColumn, new CItemElemNonLibTrigger(kTriggerColumn, *this,
                                                         QStringLiteral("FEkSetupTCEvent/kTCEventTime"), kTCEvent,
                                                         kTCEventTime, number));
    // Binding the scene column reports the scene at once (dataUpdate), which
    // already points the row at it.
    addColumn(kSceneColumn, new CItemElemNonLibId(kSceneColumn, *this,
                                                  QStringLiteral("FEkSetupTCEvent/kTCEventSceneNumber"), kTCEvent,
                                                  kTCEventSceneNumber, number));
    addColumn(kTitleColumn,
              new CItemElemSring(kTitleColumn, *this, QStringLiteral("lib_title"), 0, QString(), QString(), QString()));
    for (int c : {kTriggerColumn, kSceneColumn, kTitleColumn})
        column(c)->setInUse(false);
}

int CEventListListItem::getMaxNo(int)
{
    return kLastEvent;
}

int CEventListListItem::getMinNo(int)
{
    return kFirstEvent;
}

void CEventListListItem::dataUpdate(int sceneIndex)
{
    if (dummy)
        return;
    // A scene the library does not have (also a stored value out of range)
    // counts as none: the row then reads no entry.
    m_hasScene = sceneIndex >= 0 && getLibInfo(sceneIndex) != nullptr;
    if (!m_hasScene)
        getLibInfo(-1);
    applySceneInUse();
    updateScreen();
}

void CEventListListItem::setInUse(bool inUse)
{
    if (inUse != m_inUse) {
        m_inUse = inUse;
        if (CBaseListItemElem* number = column(kNumberColumn))
            number->setInUse(inUse);
        if (CBaseListItemElem* trigger = column(kTriggerColumn))
            trigger->setInUse(inUse);
        applySceneInUse();
    }
    updateScreen();
}

void CEventListListItem::applySceneInUse()
{
    // The scene's number and title only while the event is valid and
    // recalls a scene: an event whose scene was taken away shows neither
    // when it becomes valid again.
    const bool shown = m_inUse && m_hasScene;
    for (int c : {kTitleColumn, kSceneColumn})
        if (CBaseListItemElem* element = column(c))
            element->setInUse(shown);
}
