#include "tests/plugins/liblist/liblistharness.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelempix.h"
#include "plugins/liblist/citemelempixgroup.h"
#include "plugins/liblist/citemelempixno.h"
#include "plugins/liblist/citemelemsring.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QStringList>

namespace LibListHarness {

namespace {

constexpr int kScene = 0;
constexpr int kGpiOutputs = 12;

const QString kBlank = QStringLiteral("scne_bak_blank_big.png");

struct PixColumn {
    const char* properties;
    const char* group; // CItemElemPixGroup's second property, or null
    QStringList pictures;
};

// The scene list's picture columns after the protect column.
const std::vector<PixColumn>& sceneColumns()
{
    static const std::vector<PixColumn> columns = {
        {"None;lib_recallsafeonoff", "lib_recallorsafe",
         {kBlank, QStringLiteral("scne_bak_safe.png"), QStringLiteral("scne_bak_recall.png")}},
        {"None;lib_in_patch_on", nullptr, {kBlank, QStringLiteral("scne_bak_link.png")}},
        {"None;lib_out_patch_on", nullptr, {kBlank, QStringLiteral("scne_bak_link.png")}},
        {"None;lib_ha_patch_on", nullptr, {kBlank, QStringLiteral("scne_bak_link.png")}},
        {"None;lib_tx_on", nullptr, {kBlank, QStringLiteral("scene_bak_tx.png")}},
        {"None;lib_midi_delay_enable", nullptr,
         {QStringLiteral("scene_bak_post.png"), QStringLiteral("scene_bak_interval.png")}},
    };
    return columns;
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
    return QStringLiteral("No.;TITLE;PROTECT;SEL.,RECALL;IN;OUT;HA;TX;DELAY;GPI OUT CONTROL,") + gpi.join(':');
}

QString sceneSizes()
{
    QStringList gpi;
    for (int i = 0; i < kGpiOutputs; ++i)
        gpi << QStringLiteral("20.6");
    return QStringLiteral("35.3;115.6;55.6;48.6;36.3;36.3;36.3;36.6;58.6;") + gpi.join(':');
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

    int column = 3;
    for (const PixColumn& c : sceneColumns()) {
        CItemElemPix* pix = c.group
            ? new CItemElemPixGroup(column, *this, QLatin1String(c.properties), QLatin1String(c.group))
            : new CItemElemPix(column, *this, QLatin1String(c.properties), true);
        pix->setPixFiles(c.pictures);
        addColumn(column++, pix);
    }
    for (int i = 0; i < kGpiOutputs; ++i) {
        auto* gpi = new CItemElemPixNo(column, *this, QStringLiteral("lib_gpi_%1").arg(i));
        gpi->setPixFiles(gpiPictures());
        addColumn(column++, gpi);
    }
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
    return element->doubleClicked(*this, *list, cell, getMemApi(), globalPos);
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
