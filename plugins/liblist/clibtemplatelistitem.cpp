/*
 * Builds one row of a library list. Init reads the entry object for the row's number and then
 * creates the column elements: number, title and protect mark for every kind, plus the scene
 * columns from the tables below when the kind is the scene kind. A double click first checks the
 * entry's read-only, protect and valid states. It then maps the list column to an element column,
 * shifted to the sub-column under the pointer when the column is divided, and passes the cell
 * rectangle to that element. Both a handled double click and each buffer write end in
 * updateDocumentStatus. The static create sets side and kind before calling Init, because Init
 * branches on kind().
 */
#include "plugins/liblist/clibtemplatelistitem.h"

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listcolumnlayout.h"
#include "plugins/liblist/citemelemdate.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemmidi.h"
#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/citemelempixgroup.h"
#include "plugins/liblist/citemelempixno.h"
#include "plugins/liblist/citemelemsring.h"
#include "plugins/liblist/citemelemstringno.h"
#include "plugins/liblist/citemelemvalue.h"

#include <QPoint>
#include <QScrollBar>
#include <QStringList>

namespace {

// Kind values compared with kind() in Init: kind 0 gets the scene columns, and kind 4 is the only
// kind whose entry 0 loses dragging.
constexpr int kSceneKind = 0;
constexpr int kOutputChannelKind = 4;
// The GPI columns take element columns 16 to 27, so remote and transport start at 28 = 16 + 12.
constexpr int kGpiOutputs = 12;

// The string tables of the pop-up columns.
constexpr int kTableMidi = 20;
constexpr int kTableNumbers = 256;     // "00" to "99"
constexpr int kTableHaNumbers = 257;   // "000" to "199"
// Table ids handed to setTableId of the remote (column 28) and transport (column 29) elements.
constexpr int kTableRemote = 258;
constexpr int kTableTransport = 259;

// Shared picture names; kBlank is the state-0 picture of every switch column but column 14.
constexpr const char* kBlank = "scne_bak_blank_big.png";
constexpr const char* kLink = "scne_bak_link.png";

// A picture column that the user switches: its property list, the group
// property of the recall-safe column (null for the others) and its pictures
// in state order.
struct SwitchColumn {
    // Used both as the element's own column and as the addColumn position.
    int column;
    const char* properties;
    const char* group;
    // Unused trailing slots are nullptr, and pictureList stops at the first one, so a two-state
    // column gets a two-entry list.
    const char* pictures[3];
};

// Only the column-3 entry has a group, so it alone becomes a CItemElemPixGroup.
constexpr SwitchColumn kSwitchColumns[] = {
    {3, "None;lib_recallsafeonoff", "lib_recallorsafe", {kBlank, "scne_bak_safe.png", "scne_bak_recall.png"}},
    {5, "None;lib_in_patch_on", nullptr, {kBlank, kLink, nullptr}},
    {7, "None;lib_out_patch_on", nullptr, {kBlank, kLink, nullptr}},
    {9, "None;lib_ha_patch_on", nullptr, {kBlank, kLink, nullptr}},
    {13, "None;lib_tx_on", nullptr, {kBlank, "scene_bak_tx.png", nullptr}},
    {14, "None;lib_midi_delay_enable", nullptr, {"scene_bak_post.png", "scene_bak_interval.png", nullptr}},
};

// A patch-link number column: its element column, the list column it shows
// in, its properties and its string table.
struct LinkColumn {
    int column;
    // Can differ from column: element 6 shows in list column 5, element 8 in list column 6.
    int listColumn;
    const char* properties;
    int table;
};

constexpr LinkColumn kLinkColumns[] = {
    {4, 4, "lib_in_patch_num;lib_in_patch_string", kTableNumbers},
    {6, 5, "lib_out_patch_num;lib_out_patch_string", kTableNumbers},
    {8, 6, "lib_ha_patch_num;lib_ha_patch_string", kTableHaNumbers},
};

// Takes at most count names and stops at the first null, e.g. {kBlank, kLink, nullptr} with count
// 3 gives a list of two.
QStringList pictureList(const char* const* names, int count)
{
    QStringList list;
    for (int i = 0; i < count && names[i]; ++i)
        list << QLatin1String(names[i]);
    return list;
}

} // namespace

// Side and kind stay unset here; create sets them before Init reads kind().
CLibTemplateListItem::CLibTemplateListItem(int number, CListWidge* list, IMemAPI* memApi, bool dragEnabled)
    : CBaseListItem(number, list, memApi)
{
    setDragEnabled(dragEnabled);
}

CLibTemplateListItem::~CLibTemplateListItem() = default;

CLibTemplateListItem* CLibTemplateListItem::create(int number, CListWidge& list, IMemAPI* memApi, int side, int kind)
{
    // Dragging is on unless the list centres its selection; Init may turn it off again for the
    // output-channel kind's entry 0.
    auto* row = new CLibTemplateListItem(number, &list, memApi, !list.bDoCentreSel());
    row->setSide(side);
    row->setKind(kind);
    // Must follow setKind, since the columns built depend on kind().
    row->Init(number);
    list.insertItem(row);
    return row;
}

void CLibTemplateListItem::Init(int number)
{
    // Without an entry object for the number the row gets no columns, and its drag state stays as
    // constructed.
    if (!getLibInfo(number))
        return;
    addCommonColumns(number);
    if (kind() == kOutputChannelKind && number == 0)
        setDragEnabled(false);
    if (kind() == kSceneKind)
        addSceneColumns();
}

void CLibTemplateListItem::addCommonColumns(int number)
{
    // Shows the number zero-padded to three digits, e.g. 7 as "007".
    auto* id = new CItemElemId(0, *this, number, QString(), QStringLiteral("%03d"));
    id->setId(number);
    addColumn(0, id);
    addColumn(1, new CItemElemSring(1, *this, QStringLiteral("lib_title"), 16, QStringLiteral("[NO DATA!]"), QString(),
                                    QString()));
    // The three property slots and the three pictures line up by state: none shows blank,
    // lib_protect the key, lib_read_only the read picture.
    auto* protect = new CItemElemPix(2, *this, QStringLiteral("None;lib_protect;lib_read_only"), false);
    protect->setPixFiles({QLatin1String(kBlank), QStringLiteral("scne_bak_key.png"), QStringLiteral("scne_bak_read.png")});
    addColumn(2, protect);
}

void CLibTemplateListItem::addSceneColumns()
{
    for (const SwitchColumn& s : kSwitchColumns) {
        // The grouped column takes the group property as a second argument; the others are plain
        // CItemElemPix with the flag true.
        CItemElemPix* pix = s.group
            ? new CItemElemPixGroup(s.column, *this, QLatin1String(s.properties), QLatin1String(s.group))
            : new CItemElemPix(s.column, *this, QLatin1String(s.properties), true);
        pix->setPixFiles(pictureList(s.pictures, 3));
        addColumn(s.column, pix);
    }
    for (const LinkColumn& l : kLinkColumns) {
        auto* link = new CItemElemStringVariable(l.column, l.listColumn, 0, *this, QLatin1String(l.properties), true,
                                                 QStringLiteral(" - "));
        // Column 8 takes the three-digit table 257, columns 4 and 6 the two-digit table 256.
        link->setTableId(l.table);
        addColumn(l.column, link);
    }
    addColumn(10, new CItemElemSring(10, *this, QStringLiteral("lib_comment"), 32, QString(), QString(), QString()));
    addColumn(11, new CItemElemDate(11, *this, QStringLiteral("lib_data_time")));
    auto* midi = new CItemElemMidi(12, *this, QStringLiteral("lib_midi_msg"));
    midi->setTableId(kTableMidi);
    addColumn(12, midi);
    // The delay runs from 0.0 to 9.9 and is shown with one decimal, e.g. 2.5 as "2.5s".
    addColumn(15, new CItemElemValue(15, *this, QStringLiteral("lib_midi_delay"), 0.0, 9.9, 10, QStringLiteral("%.1fs")));

    const char* const gpiPictures[] = {"scne_bak_empty.png", "scne_bak_gpi_002.png", "scne_bak_gpi_003.png",
                                       "scne_bak_gpi_004.png", "scne_bak_gpi_005.png"};
    // For i = 0 to 11 this adds columns 16 to 27 with properties lib_gpi_0 to lib_gpi_11, each
    // using the same five pictures.
    for (int i = 0; i < kGpiOutputs; ++i) {
        auto* gpi = new CItemElemPixNo(16 + i, *this, QStringLiteral("lib_gpi_%1").arg(i));
        gpi->setPixFiles(pictureList(gpiPictures, 5));
        addColumn(16 + i, gpi);
    }
    // The remote and transport choices never show expanded: their list
    // column and sub-column are not consulted.
    auto* remote = new CItemElemStringNo(28, 13, 0, *this, QStringLiteral("lib_remote;lib_remote_string"), false,
                                         QStringLiteral(""), QString());
    remote->setTableId(kTableRemote);
    addColumn(28, remote);
    auto* transport = new CItemElemStringNo(29, 13, 1, *this, QStringLiteral("lib_transport;lib_transport_string"),
                                            false, QStringLiteral(""), QStringLiteral("2;5;5;5;5"));
    transport->setTableId(kTableTransport);
    addColumn(29, transport);
}

bool CLibTemplateListItem::doubleClicked(int listColumn, const QPoint& globalPos)
{
    // Nothing happens unless an element sits at the index given by the list column itself.
    if (!column(listColumn))
        return false;
    CListWidge* list = qobject_cast<CListWidge*>(treeWidget());
    if (!list)
        return false;
    // The states are worked out from the entry again, not from the last paint.
    if (isReadOnly() || isProtect() || !isValid()) {
        // Only a valid entry gets the refusal message; an invalid one is refused silently.
        if (isValid())
            list->userDialogs().critical(list, refusalTitle(), refusalText());
        return false;
    }

    // The sub-column index is added to the element column of sub 0, e.g. the pointer over the
    // second sub-column gives real column + 1.
    int elementColumn = list->getRealColumn(listColumn, 0);
    QRect cell = getMyItemRect(listColumn);
    // Sub-column widths come as a ':'-separated list; a single entry means the column is not
    // divided.
    const QStringList subs = NSListLayout::entries(list->getSubWidths(unsigned(listColumn)), QLatin1Char(':'));
    if (subs.size() > 1) {
        const int sub = subColumnAt(listColumn, subs, globalPos.x());
        elementColumn += sub;
        cell = getMyItemRect(listColumn, sub);
    }
    CBaseListItemElem* element = column(elementColumn);
    // The document status is updated only when the element reports that it acted.
    if (!element || !element->doubleClicked(*this, *list, cell, getMemApi(), globalPos))
        return false;
    updateDocumentStatus();
    return true;
}

int CLibTemplateListItem::subColumnAt(int listColumn, const QStringList& subs, int globalX) const
{
    const CListWidge* list = this->list();
    // The left edge of the list column, in global coordinates: hit-testing
    // uses the widths the row shows, expanded ones included.
    const QPoint origin(list->columnViewportPosition(listColumn), 0);
    // Maps the column's viewport left edge to global x so it can be compared with globalPos.x().
    int left = list->viewport()->mapToGlobal(origin).x();
    // With left 100 and widths 30 and 40, x 100–129 gives 0, 130–169 gives 1, and x 170 falls past
    // both and gives 0.
    for (int i = 0; i < subs.size(); ++i) {
        // Uses expanded widths, whereas getMyItemRect(column, sub) counts normal widths only.
        const int width = NSListLayout::subColumnWidth(subs[i], getExpanded(listColumn, i));
        if (globalX >= left && globalX < left + width)
            return i;
        left += width;
    }
    return 0;
}

QRect CLibTemplateListItem::getMyItemRect(int listColumn) const
{
    const CListWidge* list = this->list();
    // A missing list, a row that belongs to another tree, or a column out of range gives the empty
    // rectangle.
    if (!list || treeWidget() != list || listColumn < 0 || listColumn >= list->columnCount())
        return QRect();
    if (list->columnWidth(listColumn) == 0 || (listColumn == 0 && list->horizontalScrollBar()->value() == 0))
        return QRect();
    // Sub-column -1 asks cellRect for the whole cell.
    return list->cellRect(this, listColumn, -1);
}

QRect CLibTemplateListItem::getMyItemRect(int listColumn, int sub) const
{
    const QRect whole = getMyItemRect(listColumn);
    // An empty whole-cell rectangle is passed on unchanged.
    if (!whole.isValid())
        return whole;
    const QStringList subs = NSListLayout::entries(list()->getSubWidths(unsigned(listColumn)), QLatin1Char(':'));
    // Out of range, sub 0 still gets the whole cell (an undivided column), while any other sub
    // gets the empty rectangle.
    if (sub < 0 || sub >= subs.size())
        return sub == 0 ? whole : QRect();
    int left = whole.left();
    // With widths 30:40:50 and sub 2, left = whole.left() + 70 and the width is 50.
    for (int s = 0; s < sub; ++s)
        left += NSListLayout::subColumnWidth(subs[s], false);
    return QRect(left, whole.top(), NSListLayout::subColumnWidth(subs[sub], false), whole.height());
}

void CLibTemplateListItem::setBuffer(const QByteArray& data)
{
    CBaseListItem::setBuffer(data);
    // Runs after the base write so the status reflects the new data.
    updateDocumentStatus();
}

void CLibTemplateListItem::setBufferAll(const QByteArray& data)
{
    CBaseListItem::setBufferAll(data);
    updateDocumentStatus();
}
