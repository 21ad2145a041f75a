#pragma once
// CPopup: the bound selector that chooses one value out of a list of names.
// It is a push button showing the name of the current value; pressing it
// opens a choice grid (CPopupItem) with every name, and choosing a name writes
// the matching value to the bound parameter. The names come from a fixed
// ";"-separated list (labels) or from a string table of the memory API
// (tableId).
//
// Three numberings are in use: the position of a name in the list; its raw
// value (the position, or the value-list entry at that position once entries
// were removed); and the memory value. A raw value r is written as
// forward(r + minimum); a memory value m is shown as reverse(m - minimum),
// where forward and reverse are the remap tables (identity without entry).

#include "mixwidgets/controls/conoffbutton.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>
#include <vector>

class CPopupItem;

namespace NS_Utilities {
class IConfirmUserAction;
}

class CPopup : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)

public:
    // Added to the widest name when the cell size follows the names.
    static int smallBorder;
    // Added to the tallest name when the cell size follows the names.
    static int smallBorderHeight;

    // The private record.
    struct CPopup_PD {
        QPointer<CPopupItem> grid;
        QStringList labels;
        QColor buttonTextColor {165, 207, 211};
        // Raw value of each position; exists only after entries were removed.
        std::unique_ptr<QList<int>> valueList;
        int columnsCount = 12;
        QSize labelSize {37, 16};
        int cellMargin = 3;
        int cellSpacing = 1;
        // 0 none; above 0 a list to load; below 0 the complement of the
        // table whose list is loaded.
        int tableId = 0;
        int currentPosition = -1;
        int currentRaw = -1;
        unsigned int refCon = 0;
        QColor focusColor;
        bool focusRect = false;
        NS_Utilities::IConfirmUserAction* confirm = nullptr;
        int alignment = Qt::AlignCenter;
        int parameterMinimum = 0;
        bool grouping = true;
        bool labelSizeToContents = false;
        int groupMatchCount = 1;
        QString groupOverrideText;
        std::vector<quint16> groupSizes;
        bool greyOnDisable = false;
        bool alwaysEmitSelectionChanged = false;
        bool noChoiceMade = true;
        QMap<unsigned int, unsigned int> forwardRemap;
        QMap<unsigned int, unsigned int> reverseRemap;
        QMap<int, bool> enabledItems;
    };

    explicit CPopup(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPopup() override;

    // Properties.
    QString namedAddress() const override { return COnOffButton::namedAddress(); }
    bool isUndoEnable() const override { return COnOffButton::isUndoEnable(); }
    int numDefaultKind() const override { return COnOffButton::numDefaultKind(); }
    QString labels() const { return m_pd->labels.join(QLatin1Char(';')); }
    const QStringList& labelList() const { return m_pd->labels; }
    int columnsCount() const { return m_pd->columnsCount; }
    QSize labelSize() const { return m_pd->labelSize; }
    int cellMargin() const { return m_pd->cellMargin; }
    int cellSpacing() const { return m_pd->cellSpacing; }
    int tableId() const { return m_pd->tableId; }
    QColor buttonTextColor() const { return m_pd->buttonTextColor; }
    bool grouping() const { return m_pd->grouping; }
    bool labelSizeToContents() const { return m_pd->labelSizeToContents; }
    // Always empty once a text was parsed (see setGroupOverride).
    QString groupOverride() const { return m_pd->groupOverrideText; }
    int groupMatchCnt() const { return m_pd->groupMatchCount; }
    QColor focusColor() const { return m_pd->focusColor; }
    int alignment() const { return m_pd->alignment; }
    bool focusRectEnabled() const { return m_pd->focusRect; }
    bool isGreyOnDisable() const { return m_pd->greyOnDisable; }

    // Installs the confirmation hook (not owned); null removes it.
    void setUserConfirmAction(NS_Utilities::IConfirmUserAction* hook) { m_pd->confirm = hook; }
    NS_Utilities::IConfirmUserAction* userConfirmAction() const { return m_pd->confirm; }
    // reset clears both remap tables first; then for i below count:
    // forward[from + i] = to + i and reverse[to + i] = from + i.
    void setRemapParams(unsigned int from, unsigned int to, unsigned int count, bool reset);
    // v through the reverse table (true) or the forward table (false).
    unsigned int remapParams(unsigned int v, bool reverse) const;
    // reset clears the map first; then positions first .. first + count - 1
    // become enabled or disabled in the grid. The map is cleared again at
    // every opening of the grid.
    void setItemEnabled(int first, bool enabled, int count, bool reset);
    bool isItemEnabled(int position) const;
    // Removes the positions last down to first, then refreshes.
    void removeMenuRange(int first, int last);
    void removeMenuEntry(int n);
    int currentSelection() const { return m_pd->currentPosition; }
    int currentRawSelection() const { return m_pd->currentRaw; }
    // Raw value of a position; a position outside the list counts as 0.
    int calculateValueFromIndex(int position) const;
    // Loads a pending string-table list.
    void createDynamicStringList();
    // Closes an open grid without a choice; answers whether one was open.
    bool cancel();
    CPopupItem* PopupItem() const;
    void setLabelContains(const QRect& area) { m_labelArea = area; }
    QRect labelContains() const { return m_labelArea; }
    void setRefCon(unsigned int word) { m_pd->refCon = word; }
    unsigned int refCon() const { return m_pd->refCon; }
    void setAlwaysEmitSelectionChanged(bool on) { m_pd->alwaysEmitSelectionChanged = on; }
    bool isAlwaysEmitSelectionChanged() const { return m_pd->alwaysEmitSelectionChanged; }
    const std::vector<quint16>& getGroupOverride() const { return m_pd->groupSizes; }
    void mappingsDelete() { m_pd->valueList.reset(); }
    void updateLabelSize();

    // The value list (null until entries were removed).
    const QList<int>* valueList() const { return m_pd->valueList.get(); }
    int parameterMinimum() const { return m_pd->parameterMinimum; }
    // The grid reports a click on a name; the next release of the button then
    // tells closePopup(true).
    void markChoiceMade() { m_pd->noChoiceMade = false; }
    bool noChoiceMade() const { return m_pd->noChoiceMade; }
    // The face as last rendered (without an image strip).
    const QPixmap& face() const { return m_face; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { COnOffButton::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { COnOffButton::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { COnOffButton::setNumDefaultKind(kind); }
    void setAlignment(int alignment);
    void setFocusColor(const QColor& colour);
    void setLabels(const QString& text);
    void setColumnsCount(int count);
    void setLabelSize(const QSize& size);
    void setCellMargin(int margin);
    void setCellSpacing(int spacing);
    void setSelection(int n);
    void setRawSelection(int raw);
    void setSelectionConfirm(int n);
    void setSelectText(int n);
    void setSelectText(int n, bool mapped);
    void updateErasePixmapBridge();
    void setTableId(int id);
    void setButtonTextColor(const QColor& colour);
    void setGrouping(bool on);
    void setLabelSizeToContents(bool on);
    void setGroupOverride(const QString& text);
    void setgroupMatchCnt(int count);
    void dynamicPopup();
    void forceDynamicListRecreation(int unused);
    void setEnableFocusRect(bool on);
    void setGreyOnDisable(bool on);

signals:
    void aboutToShow();
    void selectionChanged(int position);
    void selectionChanged(int position, CPopup* popup);
    void rawSelectionChanged(int raw);
    void rawSelectionChanged(int raw, CPopup* popup);
    void updateTableId(int id);
    void closePopup();
    void closePopup(bool chosen);
    void dynamicListCreated(CPopup* popup);
    void labelEdit();
    void hideLabel();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool hasStrip() const { return nSubImages() > 0; }
    // The position of a raw value: the raw value itself, or its place in the
    // value list (-1 when absent).
    int positionOfRaw(int raw) const;
    // Label of a position, label 0 for a position outside the list, empty
    // without labels.
    QString labelOrFirst(int position) const;
    // The string-table text of a raw value outside the list.
    QString tableText(int raw) const;
    void applySelection(int n, bool force);
    void emitSelection();
    void setFaceText(const QString& text);
    void renderFace();

    std::unique_ptr<CPopup_PD> m_pd;
    QRect m_labelArea;
    QPixmap m_face;
};
