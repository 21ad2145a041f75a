/*
 * Builds list widgets styled as a library page's console-side list and fills them through the
 * memory API, with helpers for the scene list's columns and a time-code event row. makeList picks
 * column titles and sizes by kind: the scene kind gets the strings built here, any other kind the
 * shared library ones. fill hands the list and API to a CLibTemplateMemApi and returns what its
 * getValues gives, and rowOf fetches a filled row by its number as a HarnessRow. An EventRow keeps
 * its time and scene columns out of use until its event is in use, and the scene column also needs
 * a scene of 0 or above.
 */
#include "tests/plugins/liblist/liblistharness.h"

#include "mixwidgets/list/clistwidge.h"
#include "plugins/liblist/citemelemid.h"
#include "plugins/liblist/citemelemnonlib.h"
#include "plugins/liblist/clibtemplatememapi.h"

#include <QColor>
#include <QStringList>

namespace LibListHarness {

namespace {

// Kind value that selects the scene titles and sizes in makeList.
constexpr int kScene = 0;
// Number of GPI output sub-columns in the scene list.
constexpr int kGpiOutputs = 12;

} // namespace

// The GPI OUT CONTROL entry gets sub-titles 1 to 12 joined by ':', matching the twelve size
// entries that sceneSizes joins the same way.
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
    return {QStringLiteral("scne_bak_blank_big.png"), QStringLiteral("scne_bak_key.png"),
            QStringLiteral("scne_bak_read.png")};
}

void EventRow::Init(int number)
{
    // Column 0 shows the row's number and also carries it as its id.
    auto* id = new CItemElemId(0, *this, number, QString(), QStringLiteral("%03d"));
    id->setId(number);
    addColumn(0, id);
    addColumn(1, new CItemElemNonLibTrigger(1, *this, QStringLiteral("FEkSetupTCEvent/kTCEventTime"), 245, 0, number));
    addColumn(2, new CItemElemNonLibId(2, *this, QStringLiteral("FEkSetupTCEvent/kTCEventSceneNumber"), 245, 1,
                                       number));
    // Both event columns start out of use until setEventInUse turns them on.
    column(1)->setInUse(false);
    column(2)->setInUse(false);
}

void EventRow::setEventInUse(bool inUse)
{
    m_eventInUse = inUse;
    column(1)->setInUse(inUse);
    // The scene column also needs a scene of 0 or above; for example, an event in use with scene
    // -1 leaves only the time column in use.
    column(2)->setInUse(inUse && m_scene >= 0);
    updateScreen();
}

void EventRow::dataUpdate(int scene)
{
    m_scene = scene;
    // Every report is counted, repeats included.
    ++m_sceneReports;
    // The scene column is looked up and used only if the row has one.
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

int fill(CListWidge& list, IMemAPI* memApi, int kind)
{
    CLibTemplateMemApi filler;
    filler.memApi = memApi;
    filler.list = &list;
    return filler.getValues(kind);
}

HarnessRow* rowOf(const CListWidge& list, int number)
{
    // Null when no row has the number or the row is not a HarnessRow.
    return dynamic_cast<HarnessRow*>(list.rowOfNumber(number));
}

} // namespace LibListHarness
