// CGrid: the model of the grid (cells to console parameters, reading,
// toggling, bulk changes, buffer, undo) and its binding to the memory API.
#include "mixwidgets/grid/cgrid.h"

#include "mixwidgets/grid/cgrid_pd.h"
#include "parambind/csimplenotifier.h"
#include "parambind/observerkey.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tobserverproxy.h"
#include "platform/deskutil/nsutilities.h"

#include <QBuffer>
#include <QDataStream>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// The bit of a bit number on a 32-bit word: numbers outside 0..31 give no
// bit (the word has no such bit).
quint32 bitOfNumber(unsigned int bit)
{
    // Shifting a 32-bit value by 32 or more is undefined behaviour in C++, so the test comes
    // before the shift. For example, bit 31 gives 0x80000000, and getMemApiBitMask's numbers 32 to
    // 63 give 0.
    return bit < 32 ? (quint32(1) << bit) : 0u;
}

void pinStream(QDataStream& stream)
{
    // recordUndo and setAllChannelsForField both call this before writing copy records, so every
    // undo buffer uses the same Qt 3.3 stream format and big-endian byte order.
    stream.setVersion(QDataStream::Qt_3_3);
    stream.setByteOrder(QDataStream::BigEndian);
}

// The cell code of the copy records: row in the upper, column in the lower
// 16 bits.
quint32 cellCode(int row, int col)
{
    // For example, row 2 and column 5 give 0x00020005. process() splits its extra argument the
    // same way, with extra >> 16 and extra & 0xFFFF. Columns above 65535 lose their upper bits.
    return (quint32(row) << 16) | (quint32(col) & 0xFFFFu);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

CGrid::CGrid(QWidget* parent, const char* name)
    : QWidget(parent)
    , d(new CGrid_PD)
    , m_cursorLineColor(Qt::red)
    , m_gridLineColor(58, 58, 71)
{
    // A null name leaves the object name unset.
    if (name)
        setObjectName(QString::fromLatin1(name));
    // The paint covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // With static contents, Qt repaints only the newly exposed area when the widget grows, not the
    // whole widget.
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
    // Mouse move events arrive even when no button is pressed.
    setMouseTracking(true);
    if (parent) {
        // Copies the colour of the parent's background role into this widget's Window role. The
        // widget paints opaquely, so this is the colour its own background uses.
        QPalette p = palette();
        p.setColor(QPalette::Window, parent->palette().color(parent->backgroundRole()));
        setPalette(p);
    }
    // The proxy starts with default kind 0 and undo off. The forwarding setters below can change
    // both later.
    TMemProxy::setNumDefaultKind(0);
    TMemProxy::setUndoEnable(false);
}

CGrid::~CGrid()
{
    // unregisterAll reads d->registeredKeys, so it has to run before d is deleted.
    unregisterAll();
    delete d;
    d = nullptr;
}

void CGrid::unregisterAll()
{
    // The appended addresses' keys are unregistered first, then the key of the grid's own address.
    leaveAppendedKeys();
    leaveOwnKey();
}

void CGrid::leaveAppendedKeys()
{
    // Without an API nothing can be unregistered, but the list is still cleared. Later calls then
    // do not try these keys again.
    if (IMemAPI* api = memAPI()) {
        for (unsigned int key : d->registeredKeys)
            api->MAPI_unregisterObserver(this, key);
    }
    d->registeredKeys.clear();
}

// ---------------------------------------------------------------------------
// Bound-control idiom

void CGrid::connectMemAPI()
{
    IMemAPI* api = memAPI();
    // This return comes before the counter is raised, so silentCounter stays balanced.
    if (!memAPIReady() || !api)
        return;
    ++silentCounter();
    api->MAPI_registerObserver(this, proxyKey(), nullptr);
    // setupAutoUpdate resolves channels through lookupAddress, so the parsed address must already
    // be in place when the grid connects.
    if (d->autoUpdates)
        setupAutoUpdate(api);
    applySize();
    --silentCounter();
}

// These accessors only forward to TMemProxy.
QString CGrid::namedAddress() const { return TMemProxy::namedAddress(); }
bool CGrid::isUndoEnable() const { return TMemProxy::isUndoEnable(); }
int CGrid::numDefaultKind() const { return TMemProxy::numDefaultKind(); }
void CGrid::setNamedAddress(const QString& text) { TMemProxy::setNamedAddress(text); }
void CGrid::setUndoEnable(bool enable) { TMemProxy::setUndoEnable(enable); }
void CGrid::setNumDefaultKind(int kind) { TMemProxy::setNumDefaultKind(kind); }

void CGrid::process(const quint8* data, int operation, quint32 extra)
{
    IMemAPI* api = memAPI();
    if (!isConnected() || !memAPIReady() || !api)
        return;
    // Off the GUI thread the notification goes to MAPI_postObserverEvent instead, and the widget
    // is not touched from that thread.
    if (!onGuiThread()) {
        MAPI_postObserverEvent(api, this);
        return;
    }
    // extra is unpacked the way cellCode packs it. For example, 0x00020005 gives row 2 and column
    // 5.
    const int row = int(extra >> 16);
    const int col = int(extra & 0xFFFFu);
    switch (operation) {
    case eRefresh:
        update();
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            TParamInfoReader record;
            // Only a whole record of a parameter this grid shows is taken.
            if (record.read(*stream) && servesParameter(record)) {
                // writeParam puts the value in the parameter buffer when buffering is on, so a
                // paste into a buffered grid reaches memory only at flushParamBuffer.
                writeParam(record.element, record.parameter, record.channel, record.value);
            }
        }
        // The grid redraws even when no record was taken.
        update();
        break;
    case eCopy:
        // A buffered grid writes no copy record. Otherwise the record of the addressed cell is
        // written only when cellRecord resolves an address for it.
        if (QDataStream* stream = streamFromData(data); stream && !d->useParamBuffer) {
            TParamInfo info;
            if (cellRecord(row, col, info))
                TParamInfoWriter(info, stream);
        }
        break;
    default: // resets change nothing on a grid
        break;
    }
}

bool CGrid::servesParameter(const TParamInfo& record) const
{
    // Appended addresses must match element, parameter and channel exactly, and they are checked
    // before the parsed address.
    for (const IMemAPI::TSingleAddress& a : d->appended) {
        if (a.element == record.element && a.parameter == record.parameter && a.channel == record.channel)
            return true;
    }
    const IMemAPI::TCompleteAddress& parsed = parsedAddress();
    if (parsed.count <= 0 || !parsed.addresses) {
        // Bound by a hand-set address: the own one.
        return memAPIReady() && record.element == element && record.parameter == parameter;
    }
    // In multi mode each field is its own parameter. For example, parameter 40 with 8 fields
    // covers 40 to 47. fields() is raised to at least 1, so the span never goes empty.
    const int span = d->multiMode ? std::max(1, fields()) : 1;
    for (int i = 0; i < parsed.count; ++i) {
        const IMemAPI::TSingleAddress& a = parsed.addresses[i];
        // The address's own channel is not compared; any non-negative record channel is accepted.
        if (a.element == record.element && record.parameter >= a.parameter && record.parameter < a.parameter + span
            && record.channel >= 0)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Property getters

QPixmap CGrid::ballImg() const { return d->ballImage; }
int CGrid::horCount() const { return rows(); }
int CGrid::verCount() const { return cols(); }
int CGrid::groupIndexStart() const { return d->groupIndexStart; }
QString CGrid::cellWidths() const { return d->cellWidthsText; }
QString CGrid::cellHeights() const { return d->cellHeightsText; }
QString CGrid::gridWidths() const { return d->gridWidthsText; }
QString CGrid::gridHeights() const { return d->gridHeightsText; }
QString CGrid::bitOrder() const { return d->bitOrderText; }
QString CGrid::disabledRects() const { return d->disabledRectsText; }
int CGrid::cursorThickness() const { return d->cursorThickness; }
CGrid::GridOrientation CGrid::orientation() const { return d->orientation; }
bool CGrid::valueAsBitMask() const { return d->valueAsBitMask; }
QColor CGrid::cursorLineColor() const { return m_cursorLineColor; }
QColor CGrid::gridLineColor() const { return m_gridLineColor; }
bool CGrid::multiMode() const { return d->multiMode; }
int CGrid::allFieldIndex() const { return d->allFieldIndex; }

// ---------------------------------------------------------------------------
// Channels and fields

int CGrid::channels() const { return d->orientation == ChannelsDown ? rows() : cols(); }
// ChannelsDown puts channels on rows and fields on columns; any other orientation swaps them. For
// example, under ChannelsDown cell (3, 1) is channel 3, field 1, and getGridRow(3, 1) and
// getGridCol(3, 1) give that cell back.
int CGrid::fields() const { return d->orientation == ChannelsDown ? cols() : rows(); }
int CGrid::getChannelIndex(int row, int col) const { return d->orientation == ChannelsDown ? row : col; }
int CGrid::getFieldIndex(int row, int col) const { return d->orientation == ChannelsDown ? col : row; }
int CGrid::getGridRow(int channel, int field) const { return d->orientation == ChannelsDown ? channel : field; }
int CGrid::getGridCol(int channel, int field) const { return d->orientation == ChannelsDown ? field : channel; }

int CGrid::fieldToValue(int field) const
{
    // Until removeFieldRange is called, a field index is its own value. After that, the range's
    // lookupValue maps the index, which is truncated to 16 bits.
    if (!d->removedFields)
        return field;
    return d->removedFields->lookupValue(static_cast<quint16>(field));
}

void CGrid::removeFieldRange(unsigned short a, unsigned short b)
{
    // The range is created on the first removal, and later calls remove further runs from that
    // same range.
    if (!d->removedFields)
        d->removedFields = std::make_unique<TRange>();
    d->removedFields->removeRange(a, b);
}

// ---------------------------------------------------------------------------
// Addresses and values

void CGrid::appendAddress(short element, short parameter, short channel, int offset, int altOffset)
{
    IMemAPI* api = memAPI();
    // Without an API the address is not appended at all.
    if (!api)
        return;
    IMemAPI::TSingleAddress a;
    a.element = element;
    a.channel = channel;
    a.parameter = parameter;
    a.start = 0;
    a.count = 0;
    d->appended.push_back(a);
    // An address whose key does not fit is still appended and served, but no observer is
    // registered for it. Each key that is registered is kept so that leaveAppendedKeys can
    // unregister it.
    if (observerKeyFits(element, parameter, channel)) {
        const unsigned int key = observerKey(quint32(element), quint32(parameter), quint32(channel));
        api->MAPI_registerObserver(this, key, nullptr);
        d->registeredKeys.push_back(key);
    }
    // Offsets are kept per element, so a later address of the same element overwrites this one. An
    // altOffset of 0 or less leaves any earlier alternative offset in place.
    d->offsets[element] = offset;
    if (altOffset > 0)
        d->altOffsets[element] = altOffset;
}

void CGrid::clearAddresses()
{
    // The observers are unregistered before the address lists go.
    leaveAppendedKeys();
    d->appended.clear();
    d->offsets.clear();
    d->altOffsets.clear();
    update();
}

int CGrid::appendedAddressCount() const { return static_cast<int>(d->appended.size()); }

void CGrid::setAltChannelThreshold(unsigned short channel) { d->altChannelThreshold = channel; }

void CGrid::setRemapParams(unsigned int from, unsigned int to, unsigned int count, bool clear)
{
    // Without clear, the new run is merged in and overwrites values that were mapped before. For
    // example, from 3, to 10, count 2 maps 3 to 10 and 4 to 11.
    if (clear)
        d->fieldRemap.clear();
    // Field values are 16-bit: a longer run would only map values no grid has.
    count = std::min(count, 0x10000u);
    for (unsigned int i = 0; i < count; ++i)
        d->fieldRemap[from + i] = to + i;
}

unsigned int CGrid::remapParams(unsigned int value) const
{
    const auto it = d->fieldRemap.find(value);
    // Values with no mapping pass through unchanged.
    return it == d->fieldRemap.end() ? value : it->second;
}

void CGrid::swapChannels(unsigned int a, unsigned int b, unsigned int c, unsigned int dd)
{
    // Each call adds two-way swaps: a and b trade places in the forward map, c and dd in the
    // reverse map. Later calls overwrite earlier entries for the same values. cellState and
    // connectionChange use the forward map on channels; getValue uses the reverse map on read
    // values.
    d->forwardSwap[a] = b;
    d->forwardSwap[b] = a;
    d->reverseSwap[c] = dd;
    d->reverseSwap[dd] = c;
}

unsigned int CGrid::remapSwapValues(unsigned int value, bool forward) const
{
    const auto& map = forward ? d->forwardSwap : d->reverseSwap;
    const auto it = map.find(value);
    return it == map.end() ? value : it->second;
}

int CGrid::lookup_multiAddressModeOffset(short element, int channel, bool noAlt) const
{
    // The alternative offset applies from the threshold channel up, unless noAlt is set. For
    // example, with threshold 16 and an alternative offset of 32, channel 20 gets 32. An element
    // with no entry in either map gives 0.
    if (!noAlt && channel >= int(d->altChannelThreshold)) {
        const auto alt = d->altOffsets.find(element);
        if (alt != d->altOffsets.end())
            return alt->second;
    }
    const auto it = d->offsets.find(element);
    return it == d->offsets.end() ? 0 : it->second;
}

const IMemAPI::TSingleAddress* CGrid::lookupAddress(int channel, int* addressChannel) const
{
    const IMemAPI::TCompleteAddress& parsed = parsedAddress();
    const int n = parsed.addresses ? parsed.count : 0;
    // These early returns leave *addressChannel unwritten.
    if (n <= 0 || !addressChannel)
        return nullptr;
    // A single address serves every channel, and the channel passes through unchanged.
    if (n == 1) {
        *addressChannel = channel;
        return &parsed.addresses[0];
    }
    for (int i = 0; i < n; ++i) {
        const IMemAPI::TSingleAddress& a = parsed.addresses[i];
        // The first address whose [start, start + count) holds the channel is used. The position
        // within it is scaled by count / (channels() - start). For example, with 16 channels,
        // start 8 and count 16 the factor is 2, so channel 10 maps to 4. A factor of 0 leaves the
        // position unscaled.
        if (a.start <= channel && channel < a.start + a.count) {
            int within = channel - a.start;
            const int divisor = channels() - a.start;
            const int k = divisor != 0 ? a.count / divisor : 0;
            if (k != 0)
                within *= k;
            *addressChannel = within;
            return &a;
        }
    }
    *addressChannel = -1;
    return nullptr;
}

quint32 CGrid::getMemApiBitMask(int channel, int field) const
{
    // The first block whose channel range holds the channel reorders the field through its place
    // table. Fields outside 0 to kPlaces-1 keep their number.
    for (const CBitOrderBlock* block : d->bitOrderBlocks) {
        if (block->first <= channel && channel <= block->last) {
            if (field >= 0 && field < CBitOrderBlock::kPlaces)
                field = block->order[static_cast<std::size_t>(field)];
            break;
        }
    }
    // The bit number is field + groupIndexStart - 1, taken modulo 64. For example, groupIndexStart
    // 1 and field 3 give bit 3, mask 0x8. groupIndexStart 0 and field 0 wrap to 63, and any bit
    // from 32 up gives mask 0.
    const unsigned int bit = (unsigned(field) + unsigned(d->groupIndexStart) - 1u) & 63u;
    return bitOfNumber(bit);
}

namespace {

IMemAPI::TSingleBaseAddress bufferKey(short element, short parameter, short channel)
{
    IMemAPI::TSingleBaseAddress key;
    key.element = element;
    key.channel = channel;
    key.parameter = parameter;
    return key;
}

} // namespace

int CGrid::readParam(short element, short parameter, short channel)
{
    IMemAPI* api = memAPI();
    // Unbuffered reads always go to memory.
    if (!d->useParamBuffer)
        return api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    const IMemAPI::TSingleBaseAddress key = bufferKey(element, parameter, channel);
    const auto it = d->paramBuffer.find(key);
    // A buffered key answers from the buffer, whether it was filled by a read or by a write.
    if (it != d->paramBuffer.end())
        return it->second;
    const int value = api->MAPI_getIndParam(element, parameter, channel, false, nullptr);
    d->paramBuffer[key] = value;
    // paramRead keeps the value of the first read from memory, which changedParams compares
    // against.
    d->paramRead.emplace(key, value);
    return value;
}

int CGrid::getBitParam(short element, short parameter, short channel)
{
    IMemAPI* api = memAPI();
    if (!api)
        return 0;
    // These reads go straight to memory, outside the buffer.
    if (d->multiMode) {
        // Bit k of the word stands for parameter + k.
        quint32 word = 0;
        // The loop runs from the highest parameter down, shifting left each time, so parameter + k
        // lands in bit k. For example, with 3 fields and values 1, 0, 1 at p, p+1 and p+2, the
        // word is 0b101, which is 5.
        for (int i = parameter + fields() - 1; i >= parameter; --i) {
            const int value = api->MAPI_getIndParam(element, static_cast<short>(i), channel, false, nullptr);
            word = (word << 1) | (value != 0 ? 1u : 0u);
        }
        return static_cast<int>(word);
    }
    return readParam(element, parameter, channel);
}

HResult CGrid::setBitParam(short element, short parameter, short channel, int value)
{
    IMemAPI* api = memAPI();
    if (!api)
        return kFailure;
    // The hook gets the current word and the requested value, and the value it returns is what
    // gets written.
    if (d->preprocess)
        value = d->preprocess->preprocess(element, parameter, channel, getBitParam(element, parameter, channel), value);
    if (d->multiMode) {
        // One set of dirty flags serves all the writes. Every parameter is written even after a
        // failure, and the first failure is what gets returned.
        const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
        HResult result = kOk;
        quint32 bits = static_cast<quint32>(value);
        const int n = fields();
        for (int i = 0; i < n; ++i) {
            const HResult r = api->MAPI_setIndParam(element, static_cast<short>(parameter + i), channel, int(bits & 1u),
                                                    flags, IMemAPI::ePostToConsole);
            if (result == kOk && r != kOk)
                result = r;
            bits >>= 1;
        }
        return result;
    }
    // Outside multi mode the write goes through writeParam, so it is buffered when buffering is
    // on.
    return writeParam(element, parameter, channel, value);
}

HResult CGrid::writeParam(short element, short parameter, short channel, int value)
{
    IMemAPI* api = memAPI();
    if (!d->useParamBuffer) {
        if (!api)
            return kFailure;
        return api->MAPI_setIndParam(element, parameter, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                                     IMemAPI::ePostToConsole);
    }
    const IMemAPI::TSingleBaseAddress key = bufferKey(element, parameter, channel);
    // A buffered write always reports kOk; only flushParamBuffer sends it to memory.
    d->paramBuffer[key] = value;
    return kOk;
}

bool CGrid::cellState(int row, int col, TParamInfo* info, bool& found)
{
    found = false;
    if (!memAPI())
        return false;
    const int channel = getChannelIndex(row, col);
    const int fv = fieldToValue(getFieldIndex(row, col));
    // With appended addresses, the field value picks the address, and the channel is compared
    // against the value it holds.
    if (!d->appended.empty()) {
        if (fv < 0 || fv >= static_cast<int>(d->appended.size()))
            return false;
        const IMemAPI::TSingleAddress& a = d->appended[static_cast<std::size_t>(fv)];
        const int word = getBitParam(a.element, a.parameter, a.channel);
        const unsigned int s = remapSwapValues(unsigned(channel), true);
        // For example, channel 2 with no swap and offset 1 is on when the word is 3.
        const bool on = word == int(s) + lookup_multiAddressModeOffset(a.element, int(s), false);
        found = true;
        if (info) {
            info->element = a.element;
            info->channel = a.channel;
            info->parameter = d->multiMode ? static_cast<qint16>(a.parameter + fv) : a.parameter;
            info->value = d->multiMode ? (on ? 1 : 0) : word;
        }
        return on;
    }
    // Otherwise the parsed address is used. In bit-mask mode a cell is on when its field's bit is
    // set. In value mode field fv is on when the word equals the remapped fv + 1, so 0 selects no
    // field.
    int addressChannel = 0;
    const IMemAPI::TSingleAddress* a = lookupAddress(channel, &addressChannel);
    if (!a)
        return false;
    const int word = getBitParam(a->element, a->parameter, static_cast<short>(addressChannel));
    bool on = false;
    if (d->valueAsBitMask)
        on = (quint32(word) & getMemApiBitMask(channel, fv)) != 0;
    else
        on = word == int(remapParams(unsigned(fv))) + 1;
    // found is set only once an address has been resolved, so cellRecord can tell a cell that is
    // off from a cell with no address.
    found = true;
    if (info) {
        info->element = a->element;
        info->channel = static_cast<qint16>(addressChannel);
        if (d->multiMode) {
            info->parameter = static_cast<qint16>(a->parameter + fv);
            info->value = on ? 1 : 0;
        } else {
            info->parameter = a->parameter;
            info->value = word;
        }
    }
    return on;
}

bool CGrid::cellRecord(int row, int col, TParamInfo& info)
{
    // The cell's on state is thrown away; only the record and whether it was found are used.
    bool found = false;
    cellState(row, col, &info, found);
    return found;
}

int CGrid::valueAt(int row, int col, TParamInfo* info)
{
    bool found = false;
    return cellState(row, col, info, found) ? 1 : 0;
}

// index is an appended-address index when addresses are appended, otherwise a channel. -1 means
// there is no API or no address.
int CGrid::getValue(int index, bool noAlt)
{
    if (!memAPI())
        return -1;
    if (!d->appended.empty()) {
        if (index < 0 || index >= static_cast<int>(d->appended.size()))
            return -1;
        const IMemAPI::TSingleAddress& a = d->appended[static_cast<std::size_t>(index)];
        const int offset = lookup_multiAddressModeOffset(a.element, index, noAlt);
        // The read value is swapped back through the reverse map, then the element's offset is
        // removed. For example, a read value of 3 with no swap and offset 1 gives 2.
        return int(remapSwapValues(unsigned(getBitParam(a.element, a.parameter, a.channel)), false)) - offset;
    }
    int addressChannel = 0;
    const IMemAPI::TSingleAddress* a = lookupAddress(index, &addressChannel);
    if (!a)
        return -1;
    return int(remapSwapValues(unsigned(getBitParam(a->element, a->parameter, static_cast<short>(addressChannel))),
                               false));
}

void CGrid::connectionChange(int row, int col, bool recordUndo)
{
    IMemAPI* api = memAPI();
    if (row < 0 || row >= rows() || col < 0 || col >= cols())
        return; // no such cell (the pointer beside the grid)
    if (isCellDisabled(row, col) || !api || !NS_Utilities::mainThreadRunning())
        return;
    // Clicking a cell that is on turns it off; clicking one that is off turns it on.
    const int channel = getChannelIndex(row, col);
    const int fv = fieldToValue(getFieldIndex(row, col));
    const int all = d->allFieldIndex;

    short e = 0;
    short p = 0;
    short c = 0;
    int newValue = 0;
    bool wasOn = false;
    if (!d->appended.empty()) {
        if (fv < 0 || fv >= static_cast<int>(d->appended.size()))
            return;
        const IMemAPI::TSingleAddress& a = d->appended[static_cast<std::size_t>(fv)];
        e = a.element;
        p = a.parameter;
        c = a.channel;
        const int word = getBitParam(e, p, c);
        const int s = int(remapSwapValues(unsigned(channel), true));
        const int offset = lookup_multiAddressModeOffset(e, s, false);
        // The cell is on when the field's parameter names this channel.
        wasOn = word != 0 && word - offset == s;
        // The parameter holds a single channel, so setting this one replaces whichever channel it
        // named before.
        newValue = wasOn ? 0 : s + offset;
    } else {
        int addressChannel = 0;
        const IMemAPI::TSingleAddress* a = lookupAddress(channel, &addressChannel);
        if (!a)
            return;
        e = a->element;
        p = a->parameter;
        c = static_cast<short>(addressChannel);
        const int word = getBitParam(e, p, c);
        if (d->valueAsBitMask) {
            const quint32 mask = getMemApiBitMask(channel, fv);
            quint32 bits = quint32(word);
            if (all != -1) {
                // Setting the all field clears every other field; setting
                // any other field clears the all field.
                const quint32 allMask = getMemApiBitMask(channel, all);
                bits = fv == all ? (bits & allMask) : (bits & ~allMask);
            }
            wasOn = (bits & mask) != 0;
            // For example, with mask 0x4 and bits 0x5 the cell was on, and the new value is 0x1.
            // If the all field is bit 0x1 and the word is 0x6, clicking the all field first
            // reduces the bits to 0 and then writes 0x1.
            newValue = int(bits ^ mask);
        } else {
            // Clicking the field that is on writes 0 and deselects it; any other field is written
            // as its remapped value + 1.
            const int target = int(remapParams(unsigned(fv))) + 1;
            wasOn = word == target;
            newValue = wasOn ? 0 : target;
        }
    }

    QPointer<CGrid> self(this);
    // A handler may delete the grid or cancel the change. QPointer detects the deletion.
    emit aboutToChangeValue(this, channel, fv, newValue);
    if (!self)
        return;
    if (d->changeCancelled) {
        // The flag is reset here, so one cancel stops only one change.
        d->changeCancelled = false;
        return;
    }
    // Undo is recorded before the write, so it captures the old values.
    if (recordUndo)
        this->recordUndo({QPoint(row, col)});
    // Any non-negative result counts as success here.
    if (setBitParam(e, p, c, newValue) >= 0) {
        emit patchUpdated(row, col, !wasOn);
        if (self)
            update();
    }
}

// Writes one copy record per cell through copyParameters, keyed by cellCode, into an undo buffer
// from the API.
void CGrid::recordUndo(const QList<QPoint>& cellsRowCol)
{
    IMemAPI* api = memAPI();
    // A buffered grid edits a private copy: its edits reach the memory, and
    // its history, only when the buffer is written.
    if (!api || d->useParamBuffer)
        return;
    QBuffer* buffer = api->MAPI_createUndoObject();
    if (!buffer)
        return;
    if (buffer->open(QIODevice::WriteOnly)) {
        QDataStream stream(buffer);
        pinStream(stream);
        for (const QPoint& cell : cellsRowCol)
            copyParameters(stream, cellCode(cell.x(), cell.y()));
        buffer->close();
    }
    if (buffer->size() == 0) {
        delete buffer; // nothing that could be restored
        return;
    }
    // The memory API takes the buffer over.
    if (api->MAPI_pushUndoObject(buffer) != kOk)
        delete buffer;
}

void CGrid::setAllChannelsForField(const int field, const bool on)
{
    IMemAPI* api = memAPI();
    if (!api || !NS_Utilities::mainThreadRunning()) {
        update();
        return;
    }
    QList<QPoint> cells; // (row, col) of every channel's cell that is not disabled
    QList<int> cellChannels;
    for (int channel = 0; channel < channels(); ++channel) {
        const int row = getGridRow(channel, field);
        const int col = getGridCol(channel, field);
        if (isCellDisabled(row, col))
            continue;
        cells.append(QPoint(row, col));
        cellChannels.append(channel);
    }
    // A buffered grid records no undo. The snapshot of every enabled cell is written before any of
    // them changes.
    QBuffer* buffer = d->useParamBuffer ? nullptr : api->MAPI_createUndoObject();
    QDataStream stream;
    pinStream(stream);
    // If the buffer does not open, nothing is written, and the empty buffer is deleted at the end.
    if (buffer && buffer->open(QIODevice::WriteOnly)) {
        stream.setDevice(buffer);
        for (const QPoint& cell : cells)
            copyParameters(stream, cellCode(cell.x(), cell.y()));
    }
    QPointer<CGrid> self(this);
    // This walk always goes through lookupAddress; appended addresses are not used. The loop stops
    // if a patchUpdated handler destroys the grid.
    for (qsizetype i = 0; i < cells.size() && self; ++i) {
        const int channel = cellChannels[i];
        int addressChannel = 0;
        const IMemAPI::TSingleAddress* a = lookupAddress(channel, &addressChannel);
        if (!a)
            continue;
        const short e = a->element;
        const short p = a->parameter;
        const short c = static_cast<short>(addressChannel);
        const quint32 mask = getMemApiBitMask(channel, field);
        const quint32 word = quint32(getBitParam(e, p, c));
        // Only the field's bit changes; the channel's other bits are kept.
        if (setBitParam(e, p, c, int(on ? (word | mask) : (word & ~mask))) >= 0)
            emit patchUpdated(cells[i].x(), cells[i].y(), on);
    }
    if (buffer) {
        // The stream lets go of the buffer before the buffer is closed and handed over.
        stream.setDevice(nullptr);
        if (buffer->isOpen())
            buffer->close();
        // An empty buffer, or one the API does not accept, is deleted here. An accepted buffer
        // belongs to the API.
        if (buffer->size() == 0 || api->MAPI_pushUndoObject(buffer) != kOk)
            delete buffer;
    }
    if (self)
        update();
}

// The channel's whole word is set at once, and no undo is recorded. patchUpdated goes out for
// every field even when nothing could be written.
void CGrid::setAllFieldsForChannel(const int channel, const int on)
{
    IMemAPI* api = memAPI();
    if (api && NS_Utilities::mainThreadRunning()) {
        int addressChannel = 0;
        if (const IMemAPI::TSingleAddress* a = lookupAddress(channel, &addressChannel)) {
            const short c = static_cast<short>(addressChannel);
            // Every bit the word holds: the memory keeps a value within the
            // parameter's range, so an all-ones -1 would read back as its
            // minimum. Multi mode spreads the bits itself.
            int all = -1;
            if (on != 0 && !d->multiMode) {
                const int maximum = api->MAPI_getIndParamMax(a->element, a->parameter, c, nullptr);
                // A maximum of 0 or less keeps -1.
                if (maximum > 0)
                    all = maximum;
            }
            // In multi mode -1 has every bit set, so each of the fields() parameters gets 1.
            setBitParam(a->element, a->parameter, c, on != 0 ? all : 0);
        }
    }
    for (int field = 0; field < fields(); ++field)
        emit patchUpdated(getGridRow(channel, field), getGridCol(channel, field), on != 0);
    update();
}

void CGrid::clearAll()
{
    // No undo is recorded for this.
    for (int channel = 0; channel < channels(); ++channel)
        setAllFieldsForChannel(channel, 0);
}

void CGrid::clearRow(int row)
{
    if (!memAPI() || row < 0 || row >= rows())
        return;
    QList<QPoint> cells;
    for (int col = 0; col < cols(); ++col)
        cells.append(QPoint(row, col));
    // One undo entry covers the whole row. The toggles below then run without undo entries of
    // their own.
    recordUndo(cells);
    QPointer<CGrid> self(this);
    for (int col = 0; col < cols() && self; ++col) {
        // Only cells that are on are toggled, so each ends up off. A handler can still cancel any
        // single toggle.
        if (valueAt(row, col))
            connectionChange(row, col, false);
    }
}

void CGrid::setChangeOperationCancelled(bool cancelled) { d->changeCancelled = cancelled; }
bool CGrid::changeOperationCancelled() const { return d->changeCancelled; }
// Switching buffering neither flushes nor clears the buffer.
void CGrid::setUseParamBuffer(bool use) { d->useParamBuffer = use; }
bool CGrid::isUseParamBuffer() const { return d->useParamBuffer; }

void CGrid::flushParamBuffer()
{
    IMemAPI* api = memAPI();
    if (!api)
        return; // kept until there is somewhere to write it
    // After the move, clear() turns the moved-from map into a known empty one.
    auto pending = std::move(d->paramBuffer);
    d->paramBuffer.clear();
    d->paramRead.clear();
    const unsigned int flags = api->MAPI_dirtyAllFlags(nullptr);
    // All writes share one set of dirty flags, and their results are ignored.
    for (const auto& [key, value] : pending)
        api->MAPI_setIndParam(key.element, key.parameter, key.channel, value, flags, IMemAPI::ePostToConsole);
}

QList<TParamInfo> CGrid::changedParams() const
{
    QList<TParamInfo> changed;
    // A key is reported when its buffered value differs from its first read, or when it was
    // written without ever being read.
    for (const auto& [key, value] : d->paramBuffer) {
        const auto read = d->paramRead.find(key);
        if (read != d->paramRead.end() && read->second == value)
            continue;
        TParamInfo record;
        record.element = key.element;
        record.channel = key.channel;
        record.parameter = key.parameter;
        record.value = value;
        changed.append(record);
    }
    return changed;
}

void CGrid::discardParamBuffer()
{
    d->paramBuffer.clear();
    d->paramRead.clear();
    update();
}

void CGrid::setPreprocessSetBitParam(PreprocessSetBitParam* hook)
{
    // The grid takes ownership of the hook and deletes the one it had. Passing the current hook
    // again returns early so it is not deleted, and null removes the hook.
    if (hook == d->preprocess)
        return;
    delete d->preprocess;
    d->preprocess = hook;
}

void CGrid::setMultiMode(bool on) { d->multiMode = on; update(); }
void CGrid::setValueAsBitMask(bool on) { d->valueAsBitMask = on; update(); }
void CGrid::setAllFieldIndex(const int field) { d->allFieldIndex = field; }
// Only the next connectMemAPI acts on this flag.
void CGrid::setAutoUpdates(bool on) { d->autoUpdates = on; }
bool CGrid::autoUpdates() const { return d->autoUpdates; }

void CGrid::setupAutoUpdate(IMemAPI* api)
{
    if (!api)
        return;
    const int n = channels();
    // The notifier list only grows. Channels that have no address keep whatever notifier they had.
    if (static_cast<int>(m_autoNotifiers.size()) < n)
        m_autoNotifiers.resize(static_cast<std::size_t>(n));
    for (int channel = 0; channel < n; ++channel) {
        int addressChannel = 0;
        const IMemAPI::TSingleAddress* a = lookupAddress(channel, &addressChannel);
        if (!a || addressChannel < 0)
            continue;
        IMemAPI::TSingleAddress address = *a;
        address.channel = static_cast<std::int16_t>(addressChannel);
        // A notifier made at an earlier binding is taken again.
        CSimpleNotifier* reuse = m_autoNotifiers[static_cast<std::size_t>(channel)].data();
        m_autoNotifiers[static_cast<std::size_t>(channel)] =
            CSimpleNotifier::Create(*api, this, &address, 0, SLOT(onAutoUpdate()), reuse);
    }
}

// Notifications are coalesced. The first one schedules onUpdate after kAutoUpdateDelayMs, and
// later ones only raise the count. For example, five notifications within that delay give one
// repaint.
void CGrid::onAutoUpdate()
{
    if (++d->pendingUpdates == 1)
        QTimer::singleShot(kAutoUpdateDelayMs, this, SLOT(onUpdate()));
}

void CGrid::onUpdate()
{
    // Resetting the count lets the next notification schedule a new timer.
    d->pendingUpdates = 0;
    update();
}
