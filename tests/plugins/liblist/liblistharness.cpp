#include "tests/plugins/liblist/liblistharness.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/citemelemdate.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemmidi.h"
#include "plugins/liblist/citemelemnonlib.h"
#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/citemelempixgroup.h"
#include "plugins/liblist/citemelempixno.h"
#include "plugins/liblist/citemelemsring.h"
#include "plugins/liblist/citemelemstringno.h"
#include "plugins/liblist/citemelemvalue.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>

namespace LibListHarness {

namespace {

constexpr int kScene = 0;
constexpr int kGpiOutputs = 12;

const QString kBlank = QStringLiteral("scne_bak_blank_big.png");

const QString kLink = QStringLiteral("scne_bak_link.png");

// A picture column of the scene list: property list, the second property of
// the recall-safe column (or null), pictures in state order.
CItemElemPix* pixColumn(int column, CBaseListItem& row, const char* properties, const char* group,
                        const QStringList& pictures)
{
    CItemElemPix* pix = group ? new CItemElemPixGroup(column, row, QLatin1String(properties), QLatin1String(group))
                              : new CItemElemPix(column, row, QLatin1String(properties), true);
    pix->setPixFiles(pictures);
    return pix;
}

// A patch-link number column, its list column and its string table.
CItemElemStringVariable* linkColumn(int column, int listColumn, CBaseListItem& row, const char* properties,
                                    int table)
{
    auto* link = new CItemElemStringVariable(column, listColumn, 0, row, QLatin1String(properties), true,
                                             QStringLiteral(" - "));
    link->setTableId(table);
    return link;
}

QStringList gpiPictures()
{
    return {QStringLiteral("scne_bak_empty.png"), QStringLiteral("scne_bak_gpi_002.png"),
            QStringLiteral("scne_bak_gpi_003.png"), QStringLiteral("scne_bak_gpi_004.png"),
            QStringLiteral("scne_bak_gpi_005.png")};
}

} // namespace

QString sceneTitles()
{
    QStringList gpi;
    for (int i = 1; i <= kGpiOutputs; ++i)
        gpi << QString::number(i);
    return QStringLiteral("No.;TITLE;PROTECT;SEL.,RECALL;INPUT?INPUT PATCH LIBRARY;OUTPUT?OUTPUT PATCH LIBRARY;"
                          "HA?HA LIBRARY;COMMENT;TIME STAMP;MIDI EVENT;TX;DELAY TIME;GPI OUT CONTROL,")
        + gpi.join(QLatin1Char(':')) + QStringLiteral(";REMOTE TRANSPORT");
}

QString sceneSizes()
{
    QStringList gpi;
    for (int i = 0; i < kGpiOutputs; ++i)
        gpi << QStringLiteral("20.6");
    return QStringLiteral("35.3;115.6;55.6;48.6;48.6?140.6:36.3;48.6?140.6:36.3;48.6?140.6:36.3;230.6;130.6;480.6;"
                          "36.6;58.6:80.3;")
        + gpi.join(QLatin1Char(':')) + QStringLiteral(";50.6:130.6");
}

QStringList protectPictures()
{
    return {kBlank, QStringLiteral("scne_bak_key.png"), QStringLiteral("scne_bak_read.png")};
}

void HarnessRow::Init(int number)
{
    if (!getLibInfo(number))
        return;
    auto* id = new CItemElemId(0, *this, number, QString(), QStringLiteral("%03d"));
    id->setId(number);
    addColumn(0, id);
    addColumn(1, new CItemElemSring(1, *this, QStringLiteral("lib_title"), 16, QStringLiteral("[NO DATA!]"),
                                    QString(), QString()));
    auto* protect = new CItemElemPix(2, *this, QStringLiteral("None;lib_protect;lib_read_only"), false);
    protect->setPixFiles(protectPictures());
    addColumn(2, protect);
    if (kind() != kScene)
        return;

    addColumn(3, pixColumn(3, *this, "None;lib_recallsafeonoff", "lib_recallorsafe",
                           {kBlank, QStringLiteral("scne_bak_safe.png"), QStringLiteral("scne_bak_recall.png")}));
    addColumn(4, linkColumn(4, 4, *this, "lib_in_patch_num;lib_in_patch_string", 256));
    addColumn(5, pixColumn(5, *this, "None;lib_in_patch_on", nullptr, {kBlank, kLink}));
    addColumn(6, linkColumn(6, 5, *this, "lib_out_patch_num;lib_out_patch_string", 256));
    addColumn(7, pixColumn(7, *this, "None;lib_out_patch_on", nullptr, {kBlank, kLink}));
    addColumn(8, linkColumn(8, 6, *this, "lib_ha_patch_num;lib_ha_patch_string", 257));
    addColumn(9, pixColumn(9, *this, "None;lib_ha_patch_on", nullptr, {kBlank, kLink}));
    addColumn(10, new CItemElemSring(10, *this, QStringLiteral("lib_comment"), 32, QString(), QString(), QString()));
    addColumn(11, new CItemElemDate(11, *this, QStringLiteral("lib_data_time")));
    auto* midi = new CItemElemMidi(12, *this, QStringLiteral("lib_midi_msg"));
    midi->setTableId(20);
    addColumn(12, midi);
    addColumn(13, pixColumn(13, *this, "None;lib_tx_on", nullptr, {kBlank, QStringLiteral("scene_bak_tx.png")}));
    addColumn(14, pixColumn(14, *this, "None;lib_midi_delay_enable", nullptr,
                            {QStringLiteral("scene_bak_post.png"), QStringLiteral("scene_bak_interval.png")}));
    addColumn(15, new CItemElemValue(15, *this, QStringLiteral("lib_midi_delay"), 0.0, 9.9, 10, QStringLiteral("%.1fs")));
    for (int i = 0; i < kGpiOutputs; ++i) {
        auto* gpi = new CItemElemPixNo(16 + i, *this, QStringLiteral("lib_gpi_%1").arg(i));
        gpi->setPixFiles(gpiPictures());
        addColumn(16 + i, gpi);
    }
    auto* remote = new CItemElemStringNo(28, 13, 0, *this, QStringLiteral("lib_remote;lib_remote_string"), false,
                                         QStringLiteral(""), QString());
    remote->setTableId(258);
    addColumn(28, remote);
    auto* transport = new CItemElemStringNo(29, 13, 1, *this, QStringLiteral("lib_transport;lib_transport_string"),
                                            false, QStringLiteral(""), QStringLiteral("2;5;5;5;5"));
    transport->setTableId(259);
    addColumn(29, transport);
}

bool HarnessRow::doubleClicked(int listColumn, const QPoint& globalPos)
{
    CListWidge* list = this->list();
    if (!list)
        return false;
    // The GPI outputs share one list column: the sub-column under the pointer.
    const QPoint at = list->mapFromGlobal(globalPos);
    const int parts = int(list->getSubWidths(unsigned(listColumn)).split(QLatin1Char(':'), Qt::SkipEmptyParts).size());
    int sub = 0;
    for (int i = 1; i < parts; ++i)
        if (list->cellRect(this, listColumn, i).contains(at))
            sub = i;
    CBaseListItemElem* element = column(list->getRealColumn(listColumn, sub));
    if (!element)
        return false;
    QRect cell = list->cellRect(this, listColumn, sub);
    const bool changed = element->doubleClicked(*this, *list, cell, getMemApi(), globalPos);
    if (changed)
        updateDocumentStatus();
    return changed;
}

void EventRow::Init(int number)
{
    auto* id = new CItemElemId(0, *this, number, QString(), QStringLiteral("%03d"));
    id->setId(number);
    addColumn(0, id);
    addColumn(1, new CItemElemNonLibTrigger(1, *this, QStringLiteral("FEkSetupTCEvent/kTCEventTime"), 245, 0, number));
    addColumn(2, new CItemElemNonLibId(2, *this, QStringLiteral("FEkSetupTCEvent/kTCEventSceneNumber"), 245, 1,
                                       number));
    column(1)->setInUse(false);
    column(2)->setInUse(false);
}

void EventRow::setEventInUse(bool inUse)
{
    m_eventInUse = inUse;
    column(1)->setInUse(inUse);
    column(2)->setInUse(inUse && m_scene >= 0);
    updateScreen();
}

void EventRow::dataUpdate(int scene)
{
    m_scene = scene;
    ++m_sceneReports;
    if (CBaseListItemElem* sceneColumn = column(2))
        sceneColumn->setInUse(m_eventInUse && scene >= 0);
    updateScreen();
}

CListWidge* makeList(QWidget* parent, int kind)
{
    auto* list = new CListWidge(parent, "cListInternal");
    // The console-side list of a library page.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(19, 21, 72));
    palette.setColor(QPalette::Window, QColor(19, 21, 72));
    palette.setColor(QPalette::Text, Qt::white);
    list->setPalette(palette);
    list->setColTitle(QColor(67, 68, 78));
    list->setcolTitleBorder(Qt::black);
    list->setColNormText(QColor(145, 204, 238));
    list->setColSelectBack(QColor(145, 204, 238));
    list->setColSelectText(QColor(19, 21, 72));
    list->setHoriLines(QColor(35, 43, 102));
    list->setRowHeight(20);
    list->setColTitles(kind == kScene ? sceneTitles() : kLibraryTitles);
    list->setColSizes(kind == kScene ? sceneSizes() : kLibrarySizes);
    list->setContentType(kind);
    return list;
}

int fill(CListWidge& list, IMemAPI* memApi, int kind, int side)
{
    // A scratch row outside the list answers the library's range.
    HarnessRow scratch(0, nullptr, memApi);
    scratch.setSide(side);
    scratch.setKind(kind);
    const int highest = scratch.getMaxNo(0);
    const int lowest = scratch.getMinNo(0);
    int rows = 0;
    for (int n = highest; n >= lowest && highest > 0; --n) {
        auto* row = new HarnessRow(n, &list, memApi);
        row->setSide(side);
        row->setKind(kind);
        row->Init(n);
        row->setDragEnabled(!list.bDoCentreSel());
        list.insertItem(row);
        ++rows;
    }
    return rows;
}

HarnessRow* rowOf(const CListWidge& list, int number)
{
    return dynamic_cast<HarnessRow*>(list.rowOfNumber(number));
}

} // namespace LibListHarness
