/*
 * Builds the list page: a library list filled with seven GalleryRow items that show fixed slot
 * data, five operation buttons handed to the list, and a starting selection. GalleryRow answers
 * the list's item interface from its GallerySlot alone. Its text and key picture come from the
 * slot, its buffer getters return false, its operations return empty strings or do nothing, and it
 * returns a null memory API. The first and last rows are marked dummy through their numbers -1 and
 * 10000.
 */
#include "tools/gallery/page_list.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/picturekit/cpicturekit.h"

#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace {

// Like the other panels' caption helpers, but 300 pixels wide, and it returns the label.
QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: #b8b8b8; font-size: 10px;"));
    label->setGeometry(x, y, 300, 14);
    return label;
}

// A library slot of the gallery: a title, and whether it holds data and is
// protected.
struct GallerySlot {
    // Only the pointer is stored; here every title is a string literal, which lives as long as the
    // program.
    const char* title;
    bool valid;
    bool isProtected;
};

// A row that shows a slot: number, title and a key for protection.
class GalleryRow : public CListWidgeItem {
public:
    // The slot is copied into m_slot, so the local entries array may go out of scope after the
    // rows are made.
    GalleryRow(int number, CListWidge* list, const GallerySlot& slot)
        : CListWidgeItem(number, list), m_slot(slot)
    {
    }

    // Every pair of rows compares equal, so no row is ranked ahead of another.
    int compare(QTreeWidgetItem*, int, bool) const override { return 0; }
    int getItemNo() const override { return itemNumber; }
    void setItemNo(int number) override { itemNumber = number; }
    // Column 0 is zero-padded to three places, including any sign: 2 gives "002", -1 gives "-01"
    // and 10000 gives "10000".
    QString getText(int column, int) const override
    {
        if (column == 0)
            return QString::asprintf("%03d", itemNumber);
        if (column == 1)
            return m_slot.valid ? QString::fromLatin1(m_slot.title) : QStringLiteral("[   No Data!   ]");
        return QString();
    }
    // The picture name depends on protection, and the frame on selection: frame 1 when selected,
    // otherwise 0.
    QPixmap getPixmap(int, bool selected) const override
    {
        const char* name = m_slot.isProtected ? "scne_bak_key.png" : "scne_bak_blank_big.png";
        return CPictureKit::framePixmap(QString::fromLatin1(name), selected ? 1 : 0);
    }
    bool getBuffer(QByteArray&) const override { return false; }
    void setBuffer(const QByteArray&) override {}
    bool getBufferAll(QByteArray&) const override { return false; }
    void setBufferAll(const QByteArray&) override {}
    bool getBufferPlugin(int, QByteArray&) const override { return false; }
    void setBufferPlugin(int, const QByteArray&) override {}
    // Only column 2, the KEY column, reports non-text; getText returns an empty string for it.
    bool isText(int column, int) const override { return column != 2; }
    void setVal(int, int, int) override {}
    void setVal(int, const QString&) override {}
    QString Store() override { return QString(); }
    QString Recall() override { return QString(); }
    QString Clear() override { return QString(); }
    QString Protect() override { return QString(); }
    void Undo() override {}
    // Only item number 0 is read-only; no row on this page has that number.
    bool isReadOnly() const override { return itemNumber == 0; }
    bool isProtect() const override { return m_slot.isProtected; }
    bool isValid() const override { return m_slot.valid; }
    bool hasUndo() const override { return false; }
    IMemAPI* getMemApi() const override { return nullptr; }
    void goClearUndo() override {}
    QString getMyLibName() const override { return QStringLiteral("Scene"); }

private:
    GallerySlot m_slot;
};

// All the operation buttons sit at x=300 with a size of 52 by 15. The callers space them 20 pixels
// apart, at y = 40 to 120.
COnOffButton* operationButton(QWidget* parent, const char* name, const char* picture, int y)
{
    auto* button = new COnOffButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setCombinedImage(CPictureKit::picture(QString::fromLatin1(picture)));
    button->setnSubImages(4);
    button->setimagesSwapped(true);
    button->setHasDisableImage(true);
    button->setGeometry(300, y, 52, 15);
    return button;
}

} // namespace

// The background fill has to be turned on for the dark Window colour to be painted behind the
// page.
QWidget* makeListGalleryPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("listPage"));
    page->setFixedSize(480, 240);
    page->setAutoFillBackground(true);
    QPalette dark = page->palette();
    dark.setColor(QPalette::Window, QColor(31, 32, 42));
    page->setPalette(dark);

    caption(page, QStringLiteral("Library list: dummy / normal / selected / protected / empty"), 10, 6);
    auto* list = new CListWidge(page, "galleryList");
    list->setGeometry(10, 24, 275, 206);
    QPalette rows = list->viewport()->palette();
    rows.setColor(QPalette::Base, QColor(19, 21, 72));
    list->viewport()->setPalette(rows);
    // Three sizes and three titles, separated by semicolons, matching the three columns that
    // getText and isText handle.
    list->setColSizes(QStringLiteral("35.3;200.6;36.3"));
    list->setColTitles(QStringLiteral("No.;TITLE;KEY"));
    list->setRowHeight(20);

    const GallerySlot entries[] = {
        {"", false, false},           // dummy above
        {"Opening", true, false},     // normal
        {"Verse band", true, false},  // selected
        {"Speech", true, true},       // protected
        {"", false, false},           // empty
        {"Finale", true, false},      // normal
        {"", false, false},           // dummy below
    };
    // These numbers run parallel to entries; -1 and 10000 mark the dummy rows above and below.
    const int numbers[] = {-1, 1, 2, 3, 4, 5, 10000};
    QList<GalleryRow*> made;
    // Rows are built from index 6 down to 0 and prepended, so made[i] ends up as the row for
    // entries[i].
    for (int i = 6; i >= 0; --i) {
        auto* row = new GalleryRow(numbers[i], list, entries[i]);
        row->dummy = numbers[i] == -1 || numbers[i] == 10000;
        list->insertItem(row);
        made.prepend(row);
    }

    list->setStore(operationButton(page, "listStore", "scne_psw_store.png", 40));
    list->setRecall(operationButton(page, "listRecall", "scne_psw_recall.png", 60));
    list->setClear(operationButton(page, "listClear", "scne_psw_clear.png", 80));
    list->setUndo(operationButton(page, "listUndo", "scne_psw_undo.png", 100));
    list->setProtect(operationButton(page, "listProtect", "scne_nsw_protect.png", 120));
    caption(page, QStringLiteral("follow the selection"), 300, 142);

    // made[2] is the "Verse band" row, number 2, which the entries mark as the selected one.
    list->setCurrentItem(made[2], 0, QItemSelectionModel::ClearAndSelect);
    return page;
}
