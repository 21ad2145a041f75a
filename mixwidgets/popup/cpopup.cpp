/*
 * Implements the list selector button. Its names come from a fixed label list or from a memory-API
 * string table that is loaded on first need. A press opens a CPopupItem grid, and a chosen
 * position becomes a raw value, which is offset by the parameter minimum, forward-remapped and
 * written to the bound parameter. process runs the other way: it selects the position of the
 * memory value, or shows the table text of a value that is not in the list. All state sits in the
 * CPopup_PD record; the grid is held by a guarded pointer and deleted by the button. Without an
 * image strip, the face is drawn into a cached pixmap that is redrawn on every text, focus, enable
 * or size change.
 */
#include "mixwidgets/popup/cpopup.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "mixwidgets/popup/cpopupitem.h"
#include "parambind/tmemsilenthelper.h"

#include <QEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

// Shared by every instance; a change affects each pop-up at its next updateLabelSize.
int CPopup::smallBorder = 6;
int CPopup::smallBorderHeight = 4;

namespace {

// The colour tinted toward the focus colour: its hue, the saturation
// sf + s * (255 - sf) / 255 and the colour's own value.
QColor tinted(const QColor& colour, const QColor& focus)
{
    const int sf = focus.hsvSaturation();
    const int s = colour.hsvSaturation();
    const int hue = focus.hsvHue();
    // With focus saturation 100 and own saturation 200: 100 + 200 * 155 / 255 = 100 + 121 = 221,
    // so the result never falls below the focus saturation and never exceeds 255.
    return QColor::fromHsv(hue, sf + s * (255 - sf) / 255, colour.value(), colour.alpha());
}

} // namespace

CPopup::CPopup(QWidget* parent, const char* name)
    // The name is not the button's sharing key: a pop-up never shares a
    // prepared record with another button. It only names the object.
    : COnOffButton(parent)
    , m_pd(std::make_unique<CPopup_PD>())
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // A toggle button like every on/off button: with an image strip its face
    // follows the toggle state. Toggling writes nothing; the choice in the
    // grid does.
    disconnectAutomaticObserver();
    // The grid opens on the press, not on a full click.
    connect(this, SIGNAL(pressed()), this, SLOT(dynamicPopup()));
    // The button takes no focus until a focus colour or focus rectangle is set; both setters
    // switch it to StrongFocus.
    setFocusPolicy(Qt::NoFocus);
    setNumDefaultKind(0);
}

CPopup::~CPopup()
{
    // No observer may reach the button once its own parts start to go.
    leaveOwnKey();
    // The grid is detached from the button before deletion, as in dynamicPopup; the guarded
    // pointer is null if the grid is already gone.
    if (CPopupItem* grid = m_pd->grid.data()) {
        grid->setPopupParent(nullptr);
        delete grid;
    }
}

// ---------------------------------------------------------------- settings

void CPopup::setAlignment(int alignment)
{
    m_pd->alignment = alignment;
}

void CPopup::setFocusColor(const QColor& colour)
{
    m_pd->focusColor = colour;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setEnableFocusRect(bool on)
{
    m_pd->focusRect = on;
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup::setColumnsCount(int count) { m_pd->columnsCount = count; }
void CPopup::setLabelSize(const QSize& size) { m_pd->labelSize = size; }
void CPopup::setCellMargin(int margin) { m_pd->cellMargin = margin; }
void CPopup::setCellSpacing(int spacing) { m_pd->cellSpacing = spacing; }
void CPopup::setTableId(int id) { m_pd->tableId = id; }
void CPopup::setGrouping(bool on) { m_pd->grouping = on; }
void CPopup::setgroupMatchCnt(int count) { m_pd->groupMatchCount = count; }
void CPopup::setGreyOnDisable(bool on) { m_pd->greyOnDisable = on; }

void CPopup::setButtonTextColor(const QColor& colour)
{
    // An equal colour returns early and so avoids a re-render.
    if (colour == m_pd->buttonTextColor)
        return;
    m_pd->buttonTextColor = colour;
    updateErasePixmapBridge();
}

void CPopup::setLabelSizeToContents(bool on)
{
    m_pd->labelSizeToContents = on;
    updateLabelSize();
}

void CPopup::setLabels(const QString& text)
{
    if (text == labels())
        return;
    // Empty parts are dropped, so "a;;b" gives two names and labels() then reads "a;b". The
    // current position is not reset.
    m_pd->labels = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    updateLabelSize();
}

void CPopup::setGroupOverride(const QString& text)
{
    if (text == m_pd->groupOverrideText)
        return;
    m_pd->groupSizes.clear();
    const QStringList parts = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& part : parts)
        m_pd->groupSizes.push_back(static_cast<quint16>(part.toInt(nullptr, 10)));
    // Because the text is never kept, the check above only matches an empty text, which therefore
    // leaves the sizes unchanged.
    m_pd->groupOverrideText.clear();
}

void CPopup::updateLabelSize()
{
    // Otherwise labelSize keeps whatever was set.
    if (!m_pd->labelSizeToContents || m_pd->labels.isEmpty())
        return;
    const QFontMetrics metrics(font());
    QRect bounds;
    for (const QString& label : std::as_const(m_pd->labels))
        bounds = bounds.united(metrics.boundingRect(label));
    if (bounds.isValid())
        m_pd->labelSize = QSize(bounds.width() + smallBorder, bounds.height() + smallBorderHeight);
}

void CPopup::setRemapParams(unsigned int from, unsigned int to, unsigned int count, bool reset)
{
    if (reset) {
        m_pd->forwardRemap.clear();
        m_pd->reverseRemap.clear();
    }
    for (unsigned int i = 0; i < count; ++i) {
        // For example, from 0, to 10 and count 3 give forward 0→10, 1→11, 2→12 and the matching
        // reverse entries. Without reset, entries accumulate and later ones overwrite equal keys.
        m_pd->forwardRemap.insert(from + i, to + i);
        m_pd->reverseRemap.insert(to + i, from + i);
    }
}

unsigned int CPopup::remapParams(unsigned int v, bool reverse) const
{
    const QMap<unsigned int, unsigned int>& map = reverse ? m_pd->reverseRemap : m_pd->forwardRemap;
    // A value without an entry passes through unchanged.
    return map.value(v, v);
}

void CPopup::setItemEnabled(int first, bool enabled, int count, bool reset)
{
    if (reset)
        m_pd->enabledItems.clear();
    for (int i = 0; i < count; ++i)
        m_pd->enabledItems.insert(first + i, enabled);
}

bool CPopup::isItemEnabled(int position) const
{
    // Positions never set count as enabled.
    return m_pd->enabledItems.value(position, true);
}

// ---------------------------------------------------------------- numbering

int CPopup::positionOfRaw(int raw) const
{
    // indexOf gives -1 for a raw value that is not in the list.
    if (m_pd->valueList)
        return static_cast<int>(m_pd->valueList->indexOf(raw));
    return raw;
}

int CPopup::calculateValueFromIndex(int position) const
{
    // Any out-of-range position, including -1, is treated as position 0, and a value list shorter
    // than the labels gives 0.
    if (position < 0 || position >= m_pd->labels.size())
        position = 0;
    if (m_pd->valueList)
        return position < m_pd->valueList->size() ? m_pd->valueList->at(position) : 0;
    return position;
}

QString CPopup::labelOrFirst(int position) const
{
    if (m_pd->labels.isEmpty())
        return QString();
    if (position < 0 || position >= m_pd->labels.size())
        position = 0;
    return m_pd->labels.at(position);
}

QString CPopup::tableText(int raw) const
{
    IMemAPI* api = memAPI();
    if (!api)
        return QString();
    // A negative id marks a loaded table, and its complement recovers the number: ~(-6) is 5.
    const int id = m_pd->tableId < 0 ? ~m_pd->tableId : m_pd->tableId;
    QStringList table;
    api->MAPI_stringList(id, &table);
    return raw >= 0 && raw < table.size() ? table.at(raw) : QString();
}

// ---------------------------------------------------------------- refresh

void CPopup::process(const quint8* data, int op, quint32)
{
    // The alternative default shows the current value (written back, as a
    // reset writes what it selects).
    int value = 0;
    if (!processValue(data, op == eResetAltDefault ? eRefresh : op, value))
        return;
    setWidgetShowState(this);
    // A refresh only shows; a reset or a paste writes what it selects.
    TMemSilentHelper silent(silentCounter(), op);
    double current = 0;
    double minimum = 0;
    double maximum = 0;
    bool valid = false;
    // When getInformation fails, the previous minimum stays in use.
    if (getInformation(current, minimum, maximum, valid))
        m_pd->parameterMinimum = static_cast<int>(minimum);
    // Memory value 12 with minimum 10 gives 2, which passes through the reverse table (unchanged
    // without an entry) to raw 2.
    const int raw = static_cast<int>(
        remapParams(static_cast<unsigned int>(value - m_pd->parameterMinimum), true));
    setRawSelection(raw);
    // setRawSelection has just set currentPosition, which is -1 for a value outside the list.
    if (CPopupItem* grid = m_pd->grid.data())
        grid->updateSelected(m_pd->currentPosition);
}

// ---------------------------------------------------------------- selecting

void CPopup::setSelection(int n)
{
    applySelection(n, false);
}

void CPopup::applySelection(int n, bool force)
{
    // A pending table list is loaded first, so n is checked against the names actually shown.
    createDynamicStringList();
    if (n < 0 || n >= m_pd->labels.size())
        return;
    // Reselecting the same position is skipped, unless always-emit is on or the call is forced
    // (forceDynamicListRecreation forces it to rewrite after a reload).
    if (n == m_pd->currentPosition && !m_pd->alwaysEmitSelectionChanged && !force)
        return;
    if (!isEnabled() && !m_pd->greyOnDisable)
        return;
    m_pd->currentPosition = n;
    // With an image strip, the face is the strip image and carries no text.
    if (!hasStrip())
        setFaceText(m_pd->labels.at(n));
    // For example, position 3 with value list 0,1,2,5 gives raw 5; with minimum 10 that is 15,
    // which then passes through the forward table.
    const int written = static_cast<int>(
        remapParams(static_cast<unsigned int>(calculateValueFromIndex(n) + m_pd->parameterMinimum), false));
    // The write refreshes this button at once (silently); what it then shows
    // is the current position from here on.
    NS_Controls::writeValue(*this, written);
    // currentRaw is computed after the write, so it matches currentPosition as the write's refresh
    // left it.
    m_pd->currentRaw = calculateValueFromIndex(m_pd->currentPosition);
    emitSelection();
}

void CPopup::emitSelection()
{
    // Both values are read once, so all four signals carry the same pair even if a receiver
    // changes the selection.
    const int position = m_pd->currentPosition;
    const int raw = m_pd->currentRaw;
    emit selectionChanged(position);
    emit selectionChanged(position, this);
    emit rawSelectionChanged(raw);
    emit rawSelectionChanged(raw, this);
}

void CPopup::setRawSelection(int raw)
{
    // A negative raw value is never looked up; it falls through to the table-text path.
    const int position = raw < 0 ? -1 : positionOfRaw(raw);
    if (position >= 0) {
        setSelection(position);
        return;
    }
    // A value that is not in the list: shown by its string-table text (or
    // empty), never written.
    m_pd->currentPosition = -1;
    m_pd->currentRaw = raw;
    setFaceText(tableText(raw));
    emitSelection();
}

void CPopup::setSelectionConfirm(int n)
{
    if (n == m_pd->currentPosition)
        return;
    NS_Utilities::IConfirmUserAction* hook = m_pd->confirm;
    if (!hook) {
        setSelection(n);
        return;
    }
    // Without a value list, positions stand in for raw values. With one, a current position
    // outside the list falls back to currentRaw, and a new one outside it gives -1.
    int oldRaw = m_pd->currentPosition;
    int newRaw = n;
    if (const QList<int>* list = m_pd->valueList.get()) {
        const int current = m_pd->currentPosition;
        oldRaw = current >= 0 && current < list->size() ? list->at(current) : m_pd->currentRaw;
        newRaw = n >= 0 && n < list->size() ? list->at(n) : -1;
    }
    // Thus, without a value list and with a hook, a button that has no selection yet (position -1)
    // cannot be changed through this path.
    if (oldRaw == -1 || newRaw == -1)
        return;
    // The hook may ask a modal question, during which the button may go.
    const QPointer<CPopup> self(this);
    // Only an answer of 0 applies the choice, and only if the button still exists after the hook
    // returns.
    if (hook->CUA_accept(this, oldRaw, newRaw) == 0 && self)
        setSelection(n);
}

void CPopup::setSelectText(int n)
{
    setSelectText(n, true);
}

void CPopup::setSelectText(int n, bool mapped)
{
    if (!isEnabled() && !m_pd->greyOnDisable)
        return;
    // A raw value is turned into its position, or -1 when absent.
    if (mapped && m_pd->valueList)
        n = static_cast<int>(m_pd->valueList->indexOf(n));
    // The position is stored without a write or a signal; an out-of-range position takes the raw
    // value and face text of position 0.
    m_pd->currentPosition = n;
    m_pd->currentRaw = calculateValueFromIndex(n);
    createDynamicStringList();
    if (!hasStrip())
        setFaceText(labelOrFirst(m_pd->currentPosition));
}

// ---------------------------------------------------------------- lists

void CPopup::createDynamicStringList()
{
    // Emitted on every call, before the pending check.
    emit updateTableId(m_pd->tableId);
    if (m_pd->tableId <= 0)
        return;
    IMemAPI* api = memAPI();
    // Without a memory API the list stays pending and nothing changes: the
    // receivers of dynamicListCreated remove entries from the fresh list,
    // which would land here again and again, and the value list must stay
    // with the labels it describes.
    if (!api)
        return;
    // The fresh list has every entry again, so the value list describing earlier removals is
    // dropped.
    m_pd->valueList.reset();
    api->MAPI_stringList(m_pd->tableId, &m_pd->labels);
    // The complement marks the table as loaded: 5 becomes -6.
    m_pd->tableId = ~m_pd->tableId;
    // A receiver that calls removeMenuEntry comes back here and returns at once, since the id is
    // now negative.
    emit dynamicListCreated(this);
}

void CPopup::forceDynamicListRecreation(int)
{
    // An open grid is closed first, because its names are about to change.
    cancel();
    // A loaded id is flipped back to pending, so the list is fetched again.
    if (m_pd->tableId < 0)
        m_pd->tableId = ~m_pd->tableId;
    createDynamicStringList();
    // Forced, so the value is written and the signals fire even though the position is unchanged;
    // that position may now name a different entry.
    if (m_pd->currentPosition >= 0)
        applySelection(m_pd->currentPosition, true);
    updateErasePixmapBridge();
}

void CPopup::removeMenuEntry(int n)
{
    createDynamicStringList();
    if (n < 0 || n >= m_pd->labels.size())
        return;
    if (!m_pd->valueList) {
        // The first removal builds an identity list, so the remaining positions keep their
        // original raw values: removing 1 from a,b,c,d leaves a,c,d with values 0,2,3.
        m_pd->valueList = std::make_unique<QList<int>>();
        for (int i = 0; i < m_pd->labels.size(); ++i)
            m_pd->valueList->append(i);
    }
    if (!m_pd->valueList->contains(n) || n >= m_pd->valueList->size())
        return;
    m_pd->labels.removeAt(n);
    m_pd->valueList->removeAt(n);
}

void CPopup::removeMenuRange(int first, int last)
{
    // Removing from the top down keeps the lower positions from shifting: for 1..2 of a,b,c,d, c
    // goes first, then b.
    for (int n = last; n >= first; --n)
        removeMenuEntry(n);
    // The refresh re-reads the memory value and maps it onto the shortened list.
    process(nullptr, eRefresh, 1);
}

// ---------------------------------------------------------------- grid

CPopupItem* CPopup::PopupItem() const
{
    return m_pd->grid.data();
}

bool CPopup::cancel()
{
    CPopupItem* grid = m_pd->grid.data();
    // Returns false when there is no grid or it is already closed.
    if (!grid || grid->isClosed())
        return false;
    grid->cancelClose();
    return true;
}

void CPopup::dynamicPopup()
{
    // A new grid is built at every opening; the previous one is detached and deleted.
    if (CPopupItem* old = m_pd->grid.data()) {
        old->setPopupParent(nullptr);
        delete old;
    }
    createDynamicStringList();
    // The enable map is cleared before aboutToShow, so receivers set the enable states for this
    // opening.
    m_pd->enabledItems.clear();
    emit aboutToShow();
    auto* grid = new CPopupItem(this, m_pd->labels, parentWidget());
    m_pd->grid = grid;
    // Position -1 leaves no cell marked.
    grid->setSelectedItem(m_pd->currentPosition);
    grid->popup();
}

// ---------------------------------------------------------------- input

void CPopup::mousePressEvent(QMouseEvent* event)
{
    // The base handler is skipped, so pressed() does not fire and the grid does not open for a
    // press in the label area.
    if (m_labelArea.isValid() && m_labelArea.contains(event->position().toPoint())) {
        emit hideLabel();
        emit labelEdit();
        return;
    }
    COnOffButton::mousePressEvent(event);
}

void CPopup::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEnabled()) {
        emit closePopup();
        emit closePopup(!m_pd->noChoiceMade);
        // Reset after every release, so the next release reports false unless markChoiceMade is
        // called again.
        m_pd->noChoiceMade = true;
    }
    COnOffButton::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- drawing

void CPopup::setFaceText(const QString& text)
{
    setText(text);
    updateErasePixmapBridge();
}

void CPopup::updateErasePixmapBridge()
{
    if (hasStrip())
        updateErasePixmap();
    else
        renderFace();
    update();
}

void CPopup::renderFace()
{
    const QSize pixels = size();
    // A null face is re-rendered by paintEvent once the widget has a size.
    if (pixels.isEmpty()) {
        m_face = QPixmap();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // Sized in device pixels: 40 x 20 at ratio 2 gives 80 x 40, drawn back at 40 x 20.
    QPixmap face((QSizeF(pixels) * dpr).toSize());
    face.setDevicePixelRatio(dpr);
    QPainter painter(&face);
    QColor background = palette().color(backgroundRole());
    QColor foreground = m_pd->buttonTextColor;
    // The grey of a disabled button takes precedence over the focus tint.
    if (!isEnabled() && m_pd->greyOnDisable) {
        foreground = QColor(128, 128, 128);
    } else if (m_pd->focusColor.isValid() && hasFocus()) {
        background = tinted(background, m_pd->focusColor);
        foreground = tinted(foreground, m_pd->focusColor);
    }
    const QRect whole(QPoint(0, 0), pixels);
    // A background picture set through the palette is kept; a plain colour
    // is the (possibly tinted) colour.
    const QBrush brush = palette().brush(backgroundRole());
    // The texture is kept only while the background is untinted; a tint changes the colour, so the
    // comparison fails.
    if (brush.style() == Qt::TexturePattern && background == palette().color(backgroundRole()))
        painter.fillRect(whole, brush);
    else
        painter.fillRect(whole, background);
    // Disabled without grey-on-disable, only the background is drawn and no text.
    if (isEnabled() || m_pd->greyOnDisable) {
        painter.setPen(foreground);
        painter.setFont(font());
        painter.drawText(whole, m_pd->alignment, text());
        if (hasFocus() && m_pd->focusRect) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = whole;
            option.backgroundColor = background;
            painter.setPen(palette().color(QPalette::WindowText));
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
    m_face = face;
}

void CPopup::paintEvent(QPaintEvent* event)
{
    if (hasStrip()) {
        COnOffButton::paintEvent(event);
        return;
    }
    // The cached face is reused unless it is missing or its size no longer matches the widget.
    if (m_face.isNull() || m_face.deviceIndependentSize().toSize() != size())
        renderFace();
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_face);
}

void CPopup::resizeEvent(QResizeEvent* event)
{
    COnOffButton::resizeEvent(event);
    if (!hasStrip())
        renderFace();
}

void CPopup::focusInEvent(QFocusEvent* event)
{
    COnOffButton::focusInEvent(event);
    // Focus changes the tint and the focus rectangle, so the face is redrawn.
    updateErasePixmapBridge();
}

void CPopup::focusOutEvent(QFocusEvent* event)
{
    COnOffButton::focusOutEvent(event);
    updateErasePixmapBridge();
}

void CPopup::changeEvent(QEvent* event)
{
    COnOffButton::changeEvent(event);
    // Other events, and every event in strip mode, end here; in strip mode an enable change only
    // repaints.
    if (event->type() != QEvent::EnabledChange || hasStrip()) {
        if (event->type() == QEvent::EnabledChange)
            update();
        return;
    }
    if (!isEnabled() && !m_pd->greyOnDisable)
        setText(QStringLiteral("---"));
    else
        setText(labelOrFirst(m_pd->currentPosition));
    updateErasePixmapBridge();
}
