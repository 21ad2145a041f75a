/*
 * Implements a row of the library list. Each row owns its column elements, keyed by column number,
 * and looks up its library entry through the memory API by kind and entry number, caching the
 * entry QObject and the library's limits in members changed even by const methods. Data and
 * operations go through that entry's Qt properties: reading gets a property, and writing one such
 * as lib_store or lib_clear triggers the operation, with lib_recallstoreerr read back as the
 * message. Sorting uses the number column's id, or itemNumber for dummy rows.
 */
#include "plugins/liblist/cbaselistitem.h"

#include "mixcore/libaccess/ilibaccessor.h"
#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/cbaselistitemelem.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelempix.h"

#include <QObject>
#include <QVariant>

#include <array>

namespace {

// The element column of the number, and of the protect column that the
// read-only and protected states come from.
constexpr int kNumberColumn = 0;
constexpr int kProtectColumn = 2;

// The library names by kind.
constexpr std::array<const char*, 12> kLibNames = {
    "Scene Memory",          "Input Patch Library",   "Output Patch Library", "Input Channel Library",
    "Output Channel Library", "Input EQ Library",     "Output EQ Library",    "Gate Library",
    "Comp Library",          "GEQ Library",           "Effect Library",       "HA Library",
};

// The plug-in data properties of slots 0 to 3.
constexpr std::array<const char*, 4> kPluginBuffers = {
    "lib_buffer_plugin1", "lib_buffer_plugin2", "lib_buffer_plugin3", "lib_buffer_plugin4"};

} // namespace

// The row keeps its number twice: the base item gets it, and m_rowNumber keeps it here.
CBaseListItem::CBaseListItem(int number, CListWidge* list, IMemAPI* memApi)
    : CListWidgeItem(number, list), m_memApi(memApi), m_rowNumber(number)
{
}

void CBaseListItem::updateDocumentStatus()
{
    if (m_document)
        m_document->updateStatus();
}

void CBaseListItem::dataUpdate(int) {}

CBaseListItem::~CBaseListItem()
{
    // The row owns every element added to it and deletes them all here.
    for (auto& [column, element] : m_columns)
        delete element;
    m_columns.clear();
}

void CBaseListItem::addColumn(int column, CBaseListItemElem* element)
{
    if (!element)
        return;
    // A null element is ignored. A second element for the same column replaces the first and
    // deletes it; the same pointer added twice is kept, not deleted.
    auto [at, added] = m_columns.try_emplace(column, element);
    if (!added && at->second != element) {
        delete at->second;
        at->second = element;
    }
}

CBaseListItemElem* CBaseListItem::column(int column) const
{
    const auto at = m_columns.find(column);
    return at == m_columns.end() ? nullptr : at->second;
}

// ---------------------------------------------------------------- lookup

QObject* CBaseListItem::getLibInfo() const
{
    // Without an entry number or a kind, the cached entry is returned as it is: null after
    // getLibInfo(-1).
    if (m_entryNumber == -1 || m_kind == -1)
        return m_entry;
    QObject* entry = nullptr;
    // A missing memory API counts as a failed lookup. A successful lookup also refreshes
    // m_libData.
    const HResult result = m_memApi
        ? m_memApi->MAPI_getLibInfo(m_kind, static_cast<short>(m_entryNumber), &entry, &m_libData,
                                    m_side != kConsoleSide, 0)
        : kFailure;
    // A failed lookup clears the cache, so later property reads do nothing.
    m_entry = result == kOk ? entry : nullptr;
    return m_entry;
}

QObject* CBaseListItem::getLibInfo(int number) const
{
    // The number is kept, so every later getLibInfo() and property read uses this entry.
    m_entryNumber = number;
    if (number == -1)
        m_entry = nullptr;
    return getLibInfo();
}

bool CBaseListItem::lookUpLimits(int n) const
{
    // This switches the row's current entry to n; calling getMaxNo(n) therefore moves later reads
    // and operations to entry n.
    if (getLibInfo(n))
        return true;
    // A number the library does not have (the list fillers ask with 0,
    // below the lowest number of most libraries) still has the library's
    // limits.
    if (!m_memApi || m_kind == -1)
        return false;
    // A null entry pointer asks only for the limits in m_libData.
    return m_memApi->MAPI_getLibInfo(m_kind, static_cast<short>(n), nullptr, &m_libData, m_side != kConsoleSide, 0)
        == kOk;
}

int CBaseListItem::getMaxNo(int n)
{
    // Gives 0 when neither lookup succeeds; the two callers below fall back the same way.
    return lookUpLimits(n) ? m_libData.highest : 0;
}

int CBaseListItem::getMinNo(int n)
{
    return lookUpLimits(n) ? m_libData.lowest : 0;
}

int CBaseListItem::getMaxReadOnly(int n)
{
    return lookUpLimits(n) ? m_libData.readOnlyMax : 0;
}

QVariant CBaseListItem::entryProperty(const char* name) const
{
    QObject* entry = getLibInfo();
    return entry ? entry->property(name) : QVariant();
}

void CBaseListItem::setEntryProperty(const char* name, const QVariant& value) const
{
    if (QObject* entry = getLibInfo())
        entry->setProperty(name, value);
}

bool CBaseListItem::readBytes(const char* name, QByteArray& data) const
{
    // An entry without such data gives an empty array.
    const QByteArray bytes = entryProperty(name).toByteArray();
    if (bytes.isEmpty())
        return false;
    data = bytes;
    return true;
}

bool CBaseListItem::readFlag(const char* name) const
{
    const QVariant v = entryProperty(name);
    // A missing property or a missing entry gives an invalid variant, which reads as false.
    return v.isValid() && v.toBool();
}

// ---------------------------------------------------------------- order

int CBaseListItem::compare(QTreeWidgetItem* other, int, bool) const
{
    // Any item that is not a CBaseListItem compares as equal.
    const auto* row = dynamic_cast<const CBaseListItem*>(other);
    if (!row)
        return 0;
    const int mine = getItemNo();
    const int theirs = row->getItemNo();
    // Numbers 3 and 7 give -1, 7 and 3 give 1, and equal numbers give 0.
    return mine < theirs ? -1 : mine > theirs ? 1 : 0;
}

bool CBaseListItem::operator<(const QTreeWidgetItem& other) const
{
    const QTreeWidget* list = treeWidget();
    // compare ignores the column, so rows sort by item number whatever column the list sorts by.
    return compare(const_cast<QTreeWidgetItem*>(&other), list ? list->sortColumn() : 0, true) < 0;
}

int CBaseListItem::getItemNo() const
{
    // Dummy rows take their number from itemNumber rather than from a number element.
    if (dummy)
        return itemNumber;
    const auto* number = dynamic_cast<const CItemElemId*>(column(kNumberColumn));
    // A row without an id element in column 0 reports -1.
    return number ? number->getId() : -1;
}

void CBaseListItem::setItemNo(int number)
{
    itemNumber = number;
    if (auto* id = dynamic_cast<CItemElemId*>(column(kNumberColumn)))
        id->setId(number);
    // Setting the number also re-fetches the entry, so the row now reads entry number.
    getLibInfo(number);
}

// ---------------------------------------------------------------- cells

bool CBaseListItem::isText(int column, int extra) const
{
    CBaseListItemElem* element = this->column(column);
    return element && element->isText(extra);
}

QString CBaseListItem::getText(int column, int extra) const
{
    CBaseListItemElem* element = this->column(column);
    // An element that is not text, or no element, gives m_nullText.
    if (element && element->isText(0))
        return element->getText(extra);
    return m_nullText;
}

QPixmap CBaseListItem::getPixmap(int column, bool selected) const
{
    CBaseListItemElem* element = this->column(column);
    return element ? element->getPixmap(selected) : m_emptyPixmap;
}

void CBaseListItem::setVal(int column, int value, int position)
{
    if (CBaseListItemElem* element = this->column(column))
        element->setVal(value, position);
}

void CBaseListItem::setVal(int column, const QString& text)
{
    if (CBaseListItemElem* element = this->column(column))
        element->setVal(text);
}

// ---------------------------------------------------------------- data

bool CBaseListItem::getBuffer(QByteArray& data) const
{
    return readBytes("lib_buffer", data);
}

void CBaseListItem::setBuffer(const QByteArray& data)
{
    setEntryProperty("lib_buffer", data);
}

bool CBaseListItem::acceptsBuffer(const QByteArray& data) const
{
    QObject* entry = getLibInfo();
    bool accepted = false;
    // invokeMethod fails when the entry lacks lib_check_buffer, so a buffer is accepted only when
    // the call runs and returns true.
    return entry
        && QMetaObject::invokeMethod(entry, "lib_check_buffer", Qt::DirectConnection, Q_RETURN_ARG(bool, accepted),
                                     Q_ARG(QByteArray, data))
        && accepted;
}

bool CBaseListItem::getBufferAll(QByteArray& data) const
{
    return readBytes("lib_buffer_all", data);
}

void CBaseListItem::setBufferAll(const QByteArray& data)
{
    setEntryProperty("lib_buffer_all", data);
}

bool CBaseListItem::getBufferPlugin(int slot, QByteArray& data) const
{
    // Only slots 0 to 3 have a plug-in property; others read nothing.
    if (slot < 0 || slot >= int(kPluginBuffers.size()))
        return false;
    return readBytes(kPluginBuffers[std::size_t(slot)], data);
}

void CBaseListItem::setBufferPlugin(int slot, const QByteArray& data)
{
    if (slot >= 0 && slot < int(kPluginBuffers.size()))
        setEntryProperty(kPluginBuffers[std::size_t(slot)], data);
}

bool CBaseListItem::isValid() const
{
    return readFlag("lib_valid");
}

bool CBaseListItem::hasUndo() const
{
    return readFlag("lib_has_undo");
}

// ---------------------------------------------------------------- operations

QString CBaseListItem::runWithMessage(const char* name)
{
    QObject* entry = getLibInfo();
    // With no entry, the library accessor's not-available text is the message.
    if (!entry)
        return QString::fromLatin1(ILibAccessor::kNotAvailable);
    entry->setProperty(name, 1);
    return entry->property("lib_recallstoreerr").toString();
}

QString CBaseListItem::Store()
{
    return runWithMessage("lib_store");
}

QString CBaseListItem::Recall()
{
    return runWithMessage("lib_recall_lib");
}

QString CBaseListItem::Clear()
{
    setEntryProperty("lib_clear", 1);
    return QString();
}

void CBaseListItem::Undo()
{
    setEntryProperty("lib_undo", 1);
}

QString CBaseListItem::Protect()
{
    // Protect toggles the flag: a set lib_protect becomes 0, a clear one 1; with no entry nothing
    // is written.
    if (getLibInfo())
        setEntryProperty("lib_protect", readFlag("lib_protect") ? 0 : 1);
    return QString();
}

void CBaseListItem::goClearUndo()
{
    setEntryProperty("lib_clear_undo", 1);
}

bool CBaseListItem::isReadOnly() const
{
    auto* protect = dynamic_cast<CItemElemPix*>(column(kProtectColumn));
    if (!protect)
        return false;
    // The state of the last paint may be old (a row not painted yet, a
    // change on the console): work it out again.
    protect->getMemVal();
    return protect->isReadOnly();
}

bool CBaseListItem::isProtect() const
{
    auto* protect = dynamic_cast<CItemElemPix*>(column(kProtectColumn));
    // Unlike isReadOnly, this trusts the state the element already holds.
    return protect && protect->isProtected();
}

IMemAPI* CBaseListItem::getMemApi() const
{
    return m_memApi;
}

QString CBaseListItem::libName(int kind)
{
    // A kind outside 0 to 11, such as -1, gives an empty name.
    if (kind < 0 || kind >= int(kLibNames.size()))
        return QString();
    return QString::fromLatin1(kLibNames[std::size_t(kind)]);
}

QString CBaseListItem::getMyLibName() const
{
    return libName(m_kind);
}

void CBaseListItem::updateScreen()
{
    // Only the list's viewport is repainted; a row outside a list does nothing.
    if (QTreeWidget* list = treeWidget())
        list->viewport()->update();
}
