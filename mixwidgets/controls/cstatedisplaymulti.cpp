/*
 * Draws a column of lamps by copying the off picture and painting over it bands cut from the on
 * picture, one band per item whose bit is set in the bound parameter or in extra parameters parsed
 * from the xtraInfo text. Settings live in a record the widget owns until polish, when a cache
 * server keyed by the object name takes it and the widget uses the record the server returns.
 * Setters store into the record and call sortGroups, which rebuilds the group map and then calls
 * reCalc, or reCalc directly. connectMemAPI registers the own key and one key per fitting extra
 * address, and process redraws on changes, posting itself to the main thread when called
 * elsewhere.
 */
#include "mixwidgets/controls/cstatedisplaymulti.h"

#include "parambind/observerkey.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QPainter>

CStateDisplayMulti::CStateDisplayMulti(QWidget* parent, const char* name)
    : TDoubleBuffer<QWidget>(parent, name), m_pd(new CStateDisplayMulti_PD)
{
}

// Extra keys are left before the own key, and the record is deleted only if it was never handed to
// a cache server.
CStateDisplayMulti::~CStateDisplayMulti()
{
    leaveExtraKeys();
    leaveOwnKey();
    if (m_ownsRecord)
        delete m_pd;
}

QString CStateDisplayMulti::namedAddress() const { return TMemProxy::namedAddress(); }
bool CStateDisplayMulti::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CStateDisplayMulti::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CStateDisplayMulti::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CStateDisplayMulti::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CStateDisplayMulti::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

bool CStateDisplayMulti::event(QEvent* e)
{
    if (e->type() == QEvent::Polish) {
        const bool result = TDoubleBuffer<QWidget>::event(e);
        // The sharing key is the object name, which forms often give only
        // after construction; a display without a name shares nothing.
        if (m_ownsRecord && !objectName().isEmpty()) {
            // Without a cache server above the parent the widget keeps its own record; with one,
            // the record is inserted under the object name and the widget uses whatever record
            // insert returns, which it no longer deletes.
            if (TCacheServer* server = TCacheServer::find(parentWidget())) {
                const QString key = objectName();
                m_pd->key = key;
                m_pd = static_cast<CStateDisplayMulti_PD*>(server->insert(key, m_pd));
                m_ownsRecord = false;
            }
        }
        return result;
    }
    return TDoubleBuffer<QWidget>::event(e);
}

void CStateDisplayMulti::setImgOnList(const QPixmap& image)
{
    m_pd->on = image;
    // A non-null picture fixes the widget to its logical size: a picture of 40 x 200 pixels at a
    // device pixel ratio of 2 makes the widget 20 x 100.
    if (!image.isNull())
        setFixedSize(image.deviceIndependentSize().toSize());
    reCalc();
}

void CStateDisplayMulti::setImgOffList(const QPixmap& image)
{
    m_pd->off = image;
    if (!image.isNull())
        setFixedSize(image.deviceIndependentSize().toSize());
    reCalc();
}

void CStateDisplayMulti::setTtlNumber(const int count)
{
    // The group map depends on the count (a zero count leaves only the default entry), so it is
    // rebuilt.
    m_pd->count = count;
    sortGroups();
}

void CStateDisplayMulti::setItemGroups(const QString& text)
{
    m_pd->groups = text;
    sortGroups();
}

void CStateDisplayMulti::setItemStarts(const QString& text)
{
    m_pd->starts = text;
    sortGroups();
}

void CStateDisplayMulti::setImageHeight(const int height)
{
    if (height == m_pd->itemHeight)
        return;
    m_pd->itemHeight = height;
    sortGroups();
}

void CStateDisplayMulti::setXtraInfo(const QString& text)
{
    if (text == m_pd->xtraInfo)
        return;
    m_pd->xtraInfo = text;
    // The parsed addresses are dropped so the next parseExtra reads the new text; observer keys
    // already registered stay until the next connect.
    delete[] m_pd->extra.addresses;
    m_pd->extra = IMemAPI::TCompleteAddress();
}

void CStateDisplayMulti::sortGroups()
{
    m_pd->groupMap.clear();
    // Both lists are split on ';' and paired by position. Example: groups "0;5" and starts "0;60"
    // give {0:0, 5:60}; lists of unequal length, or a zero count, give only {0:0}. Text that atoi
    // cannot read counts as 0.
    if (m_pd->count != 0 && !m_pd->groups.isEmpty() && !m_pd->starts.isEmpty()) {
        const QStringList groups = m_pd->groups.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QStringList starts = m_pd->starts.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        if (!groups.isEmpty() && groups.size() == starts.size()) {
            for (qsizetype k = 0; k < groups.size(); ++k)
                m_pd->groupMap.emplace(atoi(groups[k].toLatin1().constData()),
                                       atoi(starts[k].toLatin1().constData()));
        }
    }
    // emplace does not overwrite, so a start given for item 0 is kept; otherwise item 0 starts at
    // the top.
    m_pd->groupMap.emplace(0, 0);
    reCalc();
}

int CStateDisplayMulti::itemHeight() const
{
    if (m_pd->itemHeight != 0)
        return m_pd->itemHeight;
    // Without a set height the off picture is split evenly: 180 logical pixels over 18 items gives
    // 10 each; a zero count gives 0.
    return m_pd->count > 0 ? int(m_pd->off.deviceIndependentSize().height()) / m_pd->count : 0;
}

std::vector<int> CStateDisplayMulti::itemTops() const
{
    std::vector<int> tops;
    const int h = itemHeight();
    int y = 0;
    for (int i = 0; i < m_pd->count; ++i) {
        const auto group = m_pd->groupMap.find(i);
        y = group != m_pd->groupMap.end() ? group->second : y + h;
        tops.push_back(y);
    }
    return tops;
}

void CStateDisplayMulti::parseExtra()
{
    IMemAPI* api = memAPI();
    // Parsing happens once per text: a parsed address list with entries, or an empty text, returns
    // at once.
    if (!api || m_pd->extra.count > 0 || m_pd->xtraInfo.isEmpty())
        return;
    delete[] m_pd->extra.addresses;
    m_pd->extra = IMemAPI::TCompleteAddress();
    const QString text = m_pd->xtraInfo;
    // A failed parse, a negative count or no address array leaves an empty list, so the next call
    // tries again.
    if (api->MAPI_parse(m_pd->extra, &text) != 0 || m_pd->extra.count < 0 || !m_pd->extra.addresses) {
        delete[] m_pd->extra.addresses;
        m_pd->extra = IMemAPI::TCompleteAddress();
    }
}

// The value of the own parameter (-1) or of an extra address, at the
// widget's own channel; 0 when there is none.
int CStateDisplayMulti::readAt(int extraIndex) const
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return 0;
    if (extraIndex < 0)
        return api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    if (extraIndex >= m_pd->extra.count || !m_pd->extra.addresses)
        return 0;
    const IMemAPI::TSingleAddress& a = m_pd->extra.addresses[extraIndex];
    return api->MAPI_getIndParam(a.element, a.parameter, channel, false, nullptr);
}

bool CStateDisplayMulti::itemBit(int item) const
{
    // The item position is moved up by 6 unless there are 18 items, then mapped to a value and a
    // bit: below 8 the own parameter, 8..15 extra address 0, 16 and 17 bit 0 of extras 1 and 2,
    // from 18 on extra 3. Example: 12 items, item 3 gives position 9, bit 1 of extra 0; 18 items,
    // item 17 gives bit 0 of extra 2. A missing extra reads 0, so its item stays unlit.
    const int s = item + (m_pd->count == 18 ? 0 : 6);
    int source = -1;
    int bit = s;
    if (s >= 8 && s < 16) {
        source = 0;
        bit = s - 8;
    } else if (s == 16) {
        source = 1;
        bit = 0;
    } else if (s == 17) {
        source = 2;
        bit = 0;
    } else if (s >= 18) {
        source = 3;
        bit = s - 18;
    }
    // A bit beyond the 32 of a value is off rather than an undefined shift.
    if (bit < 0 || bit > 31)
        return false;
    return ((static_cast<quint32>(readAt(source)) >> bit) & 1u) != 0;
}

void CStateDisplayMulti::reCalc()
{
    // Nothing is recomposed, and the previous picture stays, without an API, items, both pictures
    // or with pictures of different pixel size.
    if (!memAPI() || m_pd->count <= 0 || m_pd->on.isNull() || m_pd->off.isNull() ||
        m_pd->on.size() != m_pd->off.size())
        return;
    // Item heights and tops are logical pixels; the bands are cut from the
    // on picture in its own pixels.
    const int h = itemHeight();
    const QSize size = m_pd->off.deviceIndependentSize().toSize();
    const qreal dpr = m_pd->on.devicePixelRatio();
    setFixedSize(size);
    m_composed = m_pd->off.copy();
    parseExtra();
    const std::vector<int> tops = itemTops();
    QPainter painter(&m_composed);
    // Source mode replaces the off pixels, alpha included, instead of blending the on band over
    // them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < m_pd->count; ++i) {
        if (itemBit(i) && h > 0)
            painter.drawPixmap(QRectF(0, tops[i], size.width(), h), m_pd->on,
                               QRectF(0, tops[i] * dpr, m_pd->on.width(), h * dpr));
    }
    painter.end();
    updateErasePixmap(m_composed);
}

void CStateDisplayMulti::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    // The own key is registered first; the extra keys come from the parsed addresses, hence
    // parseExtra before them.
    api->MAPI_registerObserver(this, proxyKey(), nullptr);
    parseExtra();
    // Leaving the old extra keys first keeps a repeated connect from registering them twice.
    leaveExtraKeys();
    for (int k = 0; k < m_pd->extra.count; ++k) {
        const IMemAPI::TSingleAddress& a = m_pd->extra.addresses[k];
        // Addresses whose key does not fit are not observed, though readAt still reads them when
        // the widget recomposes.
        if (!observerKeyFits(a.element, a.parameter, channel))
            continue;
        const quint32 key = observerKey(a.element, a.parameter, channel);
        api->MAPI_registerObserver(this, key, nullptr);
        m_extraKeys.push_back(key);
    }
    setConnected(true);
    reCalc();
}

void CStateDisplayMulti::leaveExtraKeys()
{
    if (IMemAPI* api = memAPI())
        for (quint32 key : m_extraKeys)
            api->MAPI_unregisterObserver(this, key);
    m_extraKeys.clear();
}

void CStateDisplayMulti::disconnectMemAPI()
{
    // Extra keys are left here only while connected and ready; the base class handles the own key.
    if (isConnected() && memAPIReady())
        leaveExtraKeys();
    TMemProxy::disconnectMemAPI();
}

void CStateDisplayMulti::process(const quint8*, int op, quint32)
{
    IMemAPI* api = memAPI();
    // Copy operations cause no redraw. Calls off the main thread are posted so that painting runs
    // on the main thread.
    if (op == eCopy || !api)
        return;
    if (!NS_Utilities::mainThreadRunning()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    reCalc();
    update();
}
