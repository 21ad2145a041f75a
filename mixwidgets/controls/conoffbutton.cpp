/*
 * Implements a QPushButton bound to one memory parameter through TMemProxy. A click toggles the
 * checked state; toggled is turned into stateChanged (0 or 2), and handleStateChanged writes the
 * on value or 0 to the parameter or to a selection object. Changes from the memory come back
 * through process, which reads the value, handles reset, paste and copy operations, and lets
 * handleProcessChange set the checked state. The look is cut by reloadImage from an image strip
 * into on, off, tracking and disabled images in a private record, which buttons of one window may
 * share after polish. updateErasePixmap picks one of these into m_background, which paintEvent
 * draws.
 */
#include "mixwidgets/controls/conoffbutton.h"

#include "mixwidgets/controls/boundcontrol.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QDataStream>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

COnOffButton::COnOffButton(QWidget* parent, const char* name)
    : QPushButton(parent)
    , m_pd(new COnOffButton_PD)
{
    if (name) {
        setObjectName(QString::fromLatin1(name));
        m_pd->key = QString::fromLatin1(name);
    }
    setCheckable(true);
    setNumDefaultKind(0);
    // The second connection sends every toggle, from a click or from setChecked, to
    // handleStateChanged, unless disconnectAutomaticObserver removes it.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit stateChanged(on ? 2 : 0); });
    connect(this, SIGNAL(stateChanged(int)), this, SLOT(handleStateChanged(int)));
}

COnOffButton::~COnOffButton()
{
    // A record handed to the cache server in polishRecord is not deleted here; only an unshared
    // one is.
    leaveOwnKey();
    if (!m_shared)
        delete m_pd;
}

void COnOffButton::connectMemAPI()
{
    // The button registers itself under its proxy key, and only when an interface exists, the
    // button is connected and the interface is ready.
    if (memAPI() && isConnected() && memAPIReady())
        memAPI()->MAPI_registerObserver(this, proxyKey(), nullptr);
}

void COnOffButton::disconnectMemAPI()
{
    TMemProxy::disconnectMemAPI();
}

QString COnOffButton::namedAddress() const { return TMemProxy::namedAddress(); }
bool COnOffButton::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int COnOffButton::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
bool COnOffButton::disabledUI() const { return TMemProxy::disabledUI(); }
bool COnOffButton::disableAutoHide() const { return m_pd->disableAutoHide; }
void COnOffButton::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void COnOffButton::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void COnOffButton::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void COnOffButton::setDisabledUI(bool disabled)
{
    TMemProxy::setDisabledUI(disabled);
    updateErasePixmap();
}

COnOffButton::TOnOffStateTrigger COnOffButton::onStateTrigger() const { return m_pd->onTrigger; }
COnOffButton::TOnOffStateTrigger COnOffButton::offStateTrigger() const { return m_pd->offTrigger; }

void COnOffButton::setInvertedLogic(bool on) { m_pd->invertedLogic = on; }
void COnOffButton::setBoolClipValue(int value) { m_pd->clipValue = value; }
void COnOffButton::setHasOffState(bool on) { m_pd->hasOffState = on; }
void COnOffButton::setDisableAutoHide(bool on) { m_pd->disableAutoHide = on; }
void COnOffButton::setHasDisableImage(bool on) { m_pd->hasDisableImage = on; }
void COnOffButton::setUseTrackingImage(bool on) { m_pd->useTrackingImage = on; }
void COnOffButton::setimagesSwapped(bool on) { m_pd->imagesSwapped = on; }
void COnOffButton::setOnStateTrigger(const TOnOffStateTrigger trigger) { m_pd->onTrigger = trigger; }
void COnOffButton::setOffStateTrigger(const TOnOffStateTrigger trigger) { m_pd->offTrigger = trigger; }

void COnOffButton::setCombinedImage(const QPixmap& strip)
{
    m_pd->strip = strip;
    m_redraw = true;
    NS_Utilities::geometry_change(this);
}

void COnOffButton::setnSubImages(int rows) { m_pd->rows = static_cast<quint8>(rows); }
void COnOffButton::setnImageCategories(int columns) { m_pd->columns = static_cast<quint8>(columns); }

void COnOffButton::setPixmap(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    m_redraw = true;
    update();
}

int COnOffButton::onValue() const
{
    // Example: a clip value of 3 gives an on value of 2; a clip value of 0 (none) gives 1.
    return m_pd->clipValue != 0 ? m_pd->clipValue - 1 : 1;
}

void COnOffButton::setOnOffConfirm(COnOffConfirm* hook)
{
    // Installing the same hook again returns early, because deleting it first would leave the
    // record pointing at a freed hook. Otherwise the previous hook is deleted.
    if (hook == m_pd->confirm)
        return;
    delete m_pd->confirm;
    m_pd->confirm = hook;
}

bool COnOffButton::setClicked(bool pressed)
{
    // Returns the pressed flag as it was before the call. It marks a redraw but neither re-renders
    // nor repaints.
    const bool previous = m_pressed;
    m_pressed = pressed;
    m_redraw = true;
    return previous;
}

void COnOffButton::disconnectAutomaticObserver()
{
    disconnect(this, SIGNAL(stateChanged(int)), this, SLOT(handleStateChanged(int)));
}

void COnOffButton::setSelectionObject(CSimpleNotifier* notifier)
{
    m_selection = notifier;
}

void COnOffButton::setCurrentImage(int column)
{
    // Columns outside the strip are ignored. m_category picks the strip column that reloadImage
    // cuts from.
    if (column < 0 || column >= m_pd->columns)
        return;
    m_category = static_cast<quint16>(column);
    reloadImage();
    updateErasePixmap();
}

void COnOffButton::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || !memAPI())
        return;
    // Example with clip value 3 and inverted logic: state 2 gives 2 and then 0; state 0 gives 0
    // and then 2.
    int value = state == 2 ? onValue() : 0;
    if (m_pd->invertedLogic)
        value = value != 0 ? 0 : onValue();
    // A switch-off that writes 0 is dropped only for a clipped button without an off state. With
    // clip value 0 or hasOffState, every change writes.
    const bool mayWrite = state == 2 || value != 0 || m_pd->clipValue == 0 || m_pd->hasOffState;
    if (!isSilent() && mayWrite) {
        bool written = false;
        if (memAPIReady()) {
            // When the memory is not ready, the selection object takes the value instead. With
            // neither, nothing is written and valueChanged is not emitted.
            written = NS_Controls::writeValue(*this, value);
        } else if (m_selection) {
            m_selection->setValue(value);
            written = true;
        }
        if (written)
            emit valueChanged(value);
    }
    m_redraw = true;
    updateErasePixmap();
}

void COnOffButton::process(const quint8* data, int op, quint32 extra)
{
    IMemAPI* api = memAPI();
    // Off the main thread the widget is not touched: the event is posted through
    // MAPI_postObserverEvent and the call ends.
    if (!NS_Utilities::mainThreadRunning()) {
        if (api)
            MAPI_postObserverEvent(api, this);
        return;
    }
    // Op -1 comes from setNonBoolValue and carries its value in extra, so it needs no memory.
    // Every other op needs a selection object or a ready interface.
    if (op != -1 && !m_selection && (!memAPIReady() || !api))
        return;
    int v = 0;
    if (op == -1)
        v = static_cast<int>(extra);
    else
        v = currentParameterValue();

    // The selection object's address takes precedence over the button's own.
    const IMemAPI::TSingleAddress& address = m_selection ? m_selection->ownAddress() : ownAddress();
    switch (op) {
    case eResetDefault:
        if (!api)
            return;
        // Reset replaces v with the parameter's default value.
        v = api->MAPI_getIndParamDefault(address.element, address.parameter, address.channel, false, nullptr);
        break;
    case ePaste:
        if (!api)
            return;
        // Paste takes the stored value only from a valid record of an identical element; otherwise
        // v keeps the current value.
        if (QDataStream* stream = streamFromData(data)) {
            const TParamInfoReader record(stream);
            if (record.isValid() && api->MAPI_identicalElements(address.element, address.parameter, record.parameter,
                                                                nullptr))
                v = record.value;
        }
        break;
    case eCopy:
        if (QDataStream* stream = streamFromData(data))
            TParamInfoWriter(*this, v, stream, -1);
        return;
    default:
        // Any other op of 4 or more returns; lower ops go on with the value read above.
        if (op >= 4)
            return;
        break;
    }
    // Only an exact match with the on value counts as on. Example: with clip value 3, a value of 1
    // shows off.
    bool on = v == onValue();
    if (m_pd->invertedLogic)
        on = !on;
    // A redraw is forced only for non-negative ops with a nonzero extra, so setNonBoolValue never
    // forces one.
    handleProcessChange(op, on, extra != 0 && op >= 0);
}

void COnOffButton::handleProcessChange(int op, bool on, bool redraw)
{
    if (op > 2)
        return;
    // Per the header, op 0 is silent for the rest of this scope. setChecked runs only on a real
    // difference, because it emits toggled and so reaches handleStateChanged.
    TMemSilentHelper silent(silentCounter(), op);
    if (isChecked() != on) {
        m_redraw = true;
        setChecked(on);
    }
    // Without a background yet, the first refresh renders one.
    if (redraw || m_background.isNull())
        updateErasePixmap();
}

void COnOffButton::setNonBoolValue(int value)
{
    process(nullptr, -1, static_cast<quint32>(value));
}

int COnOffButton::currentParameterValue() const
{
    if (m_selection)
        return m_selection->getValue();
    // The value for the current checked state is passed to readBack as its second argument.
    return NS_Controls::readBack(*this, isChecked() ? onValue() : 0);
}

bool COnOffButton::hitButton(const QPoint& pos) const
{
    // A clipped button without an off state cannot be clicked off. Example: with clip value 3 and
    // the parameter at 2, every click misses the button.
    if (m_pd->clipValue != 0 && !m_pd->hasOffState && (m_selection || NS_Controls::canReach(*this))
        && currentParameterValue() == onValue())
        return false;
    return QPushButton::hitButton(pos);
}

bool COnOffButton::pushTriggers() const
{
    // True when the transition the next click makes (off to on while unchecked, on to off while
    // checked) is set to fire on push.
    return (!isChecked() && m_pd->onTrigger == buttonPush) || (isChecked() && m_pd->offTrigger == buttonPush);
}

void COnOffButton::mousePressEvent(QMouseEvent* event)
{
    m_redraw = true;
    if (disabledUI())
        return;
    // A second press while still pressed, and any button other than the left one, are ignored.
    if (m_pressed || event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    if (pushTriggers()) {
        // Push trigger: press and release are both sent now, so the toggle happens on the press,
        // and clickDelayDone clears the pressed look at once.
        clickDelayDone();
        QPushButton::mousePressEvent(event);
        QPushButton::mouseReleaseEvent(event);
    } else if (m_pd->confirm) {
        // With a confirm hook, the press is not kept. A true answer replays the press and this
        // class's own release; a false one leaves the state as it is.
        m_pressed = false;
        if (m_pd->confirm->confirm(this)) {
            QPushButton::mousePressEvent(event);
            mouseReleaseEvent(event);
        }
    } else {
        QPushButton::mousePressEvent(event);
    }
    updateErasePixmap();
}

void COnOffButton::mouseReleaseEvent(QMouseEvent* event)
{
    m_redraw = true;
    if (disabledUI()) {
        m_pressed = false;
    } else if (!m_pd->trackingImage.isNull()) {
        if (pushTriggers())
            clickDelayDone();
        else
            QTimer::singleShot(100, this, &COnOffButton::clickDelayDone);
    } else {
        m_pressed = false;
    }
    QPushButton::mouseReleaseEvent(event);
    updateErasePixmap();
}

void COnOffButton::keyReleaseEvent(QKeyEvent* event)
{
    // Space clicks the button on its release: the confirmation hook is asked
    // as for a click of the mouse, and a refusal leaves the state as it is.
    const bool clicks = (event->key() == Qt::Key_Space || event->key() == Qt::Key_Select) && !event->isAutoRepeat()
        && isDown();
    if (clicks && m_pd->confirm && !pushTriggers() && !m_pd->confirm->confirm(this)) {
        setDown(false);
        event->accept();
        updateErasePixmap();
        return;
    }
    QPushButton::keyReleaseEvent(event);
}

void COnOffButton::clickDelayDone()
{
    m_pressed = false;
    updateErasePixmap();
    update();
}

void COnOffButton::polishRecord()
{
    // Buttons of one window with the same name and a single look share one
    // prepared record.
    if (m_shared || m_pd->key.isEmpty() || m_pd->columns != 1)
        return;
    if (TCacheServer* server = TCacheServer::find(parent())) {
        // m_pd becomes whatever record insert returns for the key, so later images are cut into
        // that record.
        auto* record = static_cast<COnOffButton_PD*>(server->insert(m_pd->key, m_pd));
        m_pd = record;
        m_shared = true;
    }
}

bool COnOffButton::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        // QPushButton polishes first; the record is then shared before the images are cut, so the
        // images land in the shared record.
        const bool result = QPushButton::event(e);
        polishRecord();
        reloadImage();
        updateErasePixmap();
        return result;
    }
    return QPushButton::event(e);
}

void COnOffButton::reloadImage()
{
    COnOffButton_PD& pd = *m_pd;
    // Nothing is cut without rows, columns or a strip, or while the record's refCount is above 1;
    // such a record keeps the images already in it.
    if (pd.rows < 1 || pd.refCount > 1 || pd.strip.isNull() || pd.columns < 1)
        return;
    const qreal dpr = pd.strip.devicePixelRatio();
    const QSize stripSize = pd.strip.deviceIndependentSize().toSize();
    // Example: a 120x160 strip with 2 columns and 4 rows gives 60x40 cells.
    const QSize cell(stripSize.width() / pd.columns, stripSize.height() / pd.rows);
    if (cell.isEmpty())
        return;
    QSize size = cell;
    // A set pixmap larger than a cell enlarges the button, and each cell is drawn centred on that
    // pixmap.
    if (!m_pixmap.isNull())
        size = size.expandedTo(m_pixmap.deviceIndependentSize().toSize());
    setFixedSize(size);

    QPixmap base;
    if (!m_pixmap.isNull()) {
        base = m_pixmap;
    } else {
        base = QPixmap((QSizeF(size) * dpr).toSize());
        base.setDevicePixelRatio(dpr);
        base.fill(Qt::transparent);
    }
    // Example: a size of 80x50 with a 60x40 cell puts the cell at (10, 5).
    const QPoint at((size.width() - cell.width()) / 2, (size.height() - cell.height()) / 2);
    const int column = qMin<int>(m_category, pd.columns - 1);
    auto cellImage = [&](int row) {
        QPixmap image = base.copy();
        QPainter painter(&image);
        NS_Utilities::drawPartialPixmap(painter, QPoint(column, row), pd.strip, QSize(pd.columns, pd.rows), &at);
        return image;
    };
    pd.onImage = cellImage(0);
    // With one row the off image is the bare base. With fewer than 3 rows, tracking reuses the on
    // image, or the off image when the images are swapped.
    pd.offImage = pd.rows > 1 ? cellImage(1) : base.copy();
    if (pd.rows >= 3)
        pd.trackingImage = cellImage(2);
    else
        pd.trackingImage = pd.imagesSwapped ? pd.offImage : pd.onImage;
    pd.disabledImage = pd.onImage;
    // The last row is used as the disabled image when hasDisableImage is set or there are 4 rows;
    // otherwise the on image is used.
    if (pd.hasDisableImage || pd.rows == 4)
        pd.disabledImage = cellImage(pd.rows - 1);
    // With one column the strip is released after cutting. Later reloads then stop at the
    // null-strip check and keep the images already cut.
    if (pd.columns <= 1)
        pd.strip = QPixmap();
    m_redraw = true;
}

QPixmap COnOffButton::staticPixmap() const
{
    const COnOffButton_PD& pd = *m_pd;
    const bool on = isChecked();
    // While blinking, the timer phase alternates between the real state and its opposite, so the
    // shown image flips with each phase.
    if (blinkingMode() && !m_pressed) {
        bool phase = false;
        if (memAPI())
            memAPI()->MAPI_blinkingTimer(&phase, nullptr);
        const bool showOn = phase ? on : !on;
        return (showOn != pd.imagesSwapped) ? pd.onImage : pd.offImage;
    }
    // Order of choice: the disabled image, then the tracking image while pressed (if used), then
    // on or off as swapped by imagesSwapped.
    if (!isEnabled() && !pd.disabledImage.isNull())
        return pd.disabledImage;
    if (m_pressed && pd.useTrackingImage)
        return pd.trackingImage;
    return (on != pd.imagesSwapped) ? pd.onImage : pd.offImage;
}

void COnOffButton::updateErasePixmap(QPixmap*)
{
    const COnOffButton_PD& pd = *m_pd;
    if (pd.hasDisableImage || isEnabled()) {
        m_background = staticPixmap();
    } else {
        // Disabled without its own image: the image for the current state is greyed instead.
        const QPixmap current = (isChecked() != pd.imagesSwapped) ? pd.onImage : pd.offImage;
        m_background = current.isNull() ? QPixmap() : QPixmap::fromImage(NS_Utilities::applyGreyTransformation(current));
    }
    m_redraw = false;
    update();
}

void COnOffButton::updateErasePixmapSlot()
{
    updateErasePixmap();
}

void COnOffButton::changeEvent(QEvent* e)
{
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        updateErasePixmap();
}

void COnOffButton::paintEvent(QPaintEvent* e)
{
    // With no background, the standard QPushButton look is drawn.
    if (m_background.isNull()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}
