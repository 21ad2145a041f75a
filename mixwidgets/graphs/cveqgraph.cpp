// CVEQGraph: construction, the parameter map, binding, the commands of
// process, the editor's actions and the view range.

#include "mixwidgets/graphs/cveqgraph.h"

#include "mixwidgets/graphs/filters/cveq.h"
#include "mixwidgets/graphs/filters/veqparam.h"
#include "mixwidgets/graphs/filters/veqtables.h"
#include "parambind/csimplenotifier.h"
#include "parambind/tmemsilenthelper.h"
#include "parambind/tparaminfo.h"
#include "platform/deskutil/nsutilities.h"

#include <QDataStream>

#include <array>
#include <vector>

namespace {

// The model's effect index of memory parameters 11 .. 36.
constexpr std::array<int, CVEQGraph::kParameters> kEffectOfMemory {
    3, 6, 5, 4,     // band 1: type, frequency, gain, on
    9, 10, 8, 7,    // band 2: Q, frequency, gain, on
    13, 14, 12, 11, // band 3
    17, 18, 16, 15, // band 4
    21, 22, 20, 19, // band 5
    23, 26, 25, 24, // band 6: type, frequency, gain, on
    2, 27,          // input and output level
};

// Band tags: frequency, gain and Q effect indices of bands 1 .. 6.
constexpr int kBandTags[6][3] = {{6, 5, -1}, {10, 8, 9}, {14, 12, 13}, {18, 16, 17}, {22, 20, 21}, {26, 25, -1}};

} // namespace

// Returns -1 for an index outside 0 .. 25 instead of reading past the table; for example 0 gives
// effect index 3, band 1's type.
int memAPI2Effect(int i) { return i >= 0 && i < CVEQGraph::kParameters ? kEffectOfMemory[i] : -1; }

// A linear search over the 26 entries that returns the first memory index whose effect index is e;
// for example 10 gives 5, band 2's frequency.
int effect2MemAPI(int e)
{
    for (int i = 0; i < CVEQGraph::kParameters; ++i)
        if (kEffectOfMemory[i] == e)
            return i;
    return -1;
}

// The converters and the picture name sit behind d, so the header needs only forward declarations
// of VEQParam and CVEQ.
struct CVEQGraph::CVEQGraphPrivate {
    // Index i converts memory parameter i + 11.
    std::vector<std::unique_ptr<VEQParam>> params;
    QString pointerImgFilename;
    // The unit's effect type the converters were made for.
    int effectType = -1;
};

const char* const CVEQGraph::kDefaultPointerImage = "rx8c_tsh7_VEQPointer.png";

const QColor CVEQGraph::kColours[14] = {
    QColor(255, 255, 255), QColor(0, 0, 0),                        // whole equalizer
    QColor(255, 0, 0),     QColor(120, 9, 11),                     // band 1
    QColor(255, 152, 0),   QColor(120, 78, 12),                    // band 2
    QColor(255, 255, 0),   QColor(108, 112, 13),                   // band 3
    QColor(0, 255, 0),     QColor(6, 112, 13),                     // band 4
    QColor(0, 255, 255),   QColor(6, 112, 115),                    // band 5
    QColor(204, 0, 255),   QColor(108, 8, 139),                    // band 6
};

// The model must exist before ChangeHighFreq and setDefault, because both dereference m_model.
CVEQGraph::CVEQGraph(QWidget* parent, const char* name)
    : CBoundGraph(parent, name), d(std::make_unique<CVEQGraphPrivate>()), m_graphArea(28, 21, 474, 140)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPointerImgFilename(QString::fromLatin1(kDefaultPointerImage));
    m_model = std::make_unique<CVEQ>();
    ChangeHighFreq();
    setDefault();
    setNumDefaultKind(0);
}

// Stops following the memory parameters before the graph goes away.
CVEQGraph::~CVEQGraph() { leaveFollowed(); }

QSize CVEQGraph::sizeHint() const
{
    // The size is in device-independent pixels, so a high-density background picture does not
    // double the hint.
    return m_pixmap.isNull() ? QSize(40, 30) : m_pixmap.deviceIndependentSize().toSize();
}

void CVEQGraph::setDefault()
{
    // Gives every one of the model's effect parameters the default from the effect table, without
    // touching memory.
    for (int i = 0; i < NS_VEQ::kEffectParameters; ++i)
        m_model->setParameter(i, NS_VEQ::kEffectParameterTable[i].defaultValue);
}

QString CVEQGraph::pointerImgFilename() const { return d->pointerImgFilename; }

void CVEQGraph::setPointerImgFilename(const QString& name)
{
    d->pointerImgFilename = name;
    m_pointerPixmap = NS_Utilities::loadPixmap(name);
    update();
}

QPixmap CVEQGraph::pixmap() const { return m_pixmap; }

void CVEQGraph::setPixmap(const QPixmap& picture)
{
    m_pixmap = picture;
    update();
}

const VEQParam* CVEQGraph::converter(int i) const
{
    // Out of range, including when no converters were built, the result is null; callers treat
    // null as "skip".
    return i >= 0 && i < converterCount() ? d->params[static_cast<size_t>(i)].get() : nullptr;
}

int CVEQGraph::converterCount() const { return static_cast<int>(d->params.size()); }

// Bands outside 1 .. 6 give -1; bands 1 and 6 have no Q, so GetQTag(1) is -1, while GetFreqTag(2)
// is 10.
int CVEQGraph::GetFreqTag(qint16 band) { return band >= 1 && band <= 6 ? kBandTags[band - 1][0] : -1; }
int CVEQGraph::GetLevTag(qint16 band) { return band >= 1 && band <= 6 ? kBandTags[band - 1][1] : -1; }
int CVEQGraph::GetQTag(qint16 band) { return band >= 1 && band <= 6 ? kBandTags[band - 1][2] : -1; }

// ---------------------------------------------------------------------------
// Binding

void CVEQGraph::InitialiseEffect(IMemAPI& api)
{
    // Clearing first lets a later call rebuild the list instead of appending to it.
    d->params.clear();
    // refreshModel compares the unit's current effect type with this value to tell when the
    // converters are out of date.
    d->effectType = api.MAPI_getIndParam(element, kEffectType, channel, false, nullptr);
    for (int i = 0; i < kParameters; ++i) {
        const int e = memAPI2Effect(i);
        const NS_VEQ::TEffectParameter& range = NS_VEQ::kEffectParameterTable[static_cast<size_t>(e)];
        const auto p = static_cast<short>(kFirstParameter + i);
        // Each converter maps between the memory parameter's min .. max and the model's range for
        // the same effect index, in the way range.kind selects.
        std::unique_ptr<VEQParam> converter = VEQParam::createParam(
            range.kind, api.MAPI_getIndParamMin(element, p, channel, nullptr),
            api.MAPI_getIndParamMax(element, p, channel, nullptr), range.min, range.max);
        // Only converters that were actually made are kept.
        if (converter)
            d->params.push_back(std::move(converter));
    }
}

void CVEQGraph::connectMemAPI()
{
    IMemAPI* api = memAPI();
    if (!api || !memAPIReady())
        return;
    // The helper is scoped, so it is released at the end of the method, after the lock is dropped.
    TMemSilentHelper silent(silentCounter(), eRefresh);
    api->MAPI_lock(true);
    InitialiseEffect(*api);
    // Drops earlier follows, so a second connect replaces them rather than adding to them.
    leaveFollowed();
    for (int i = 0; i < kParameters; ++i)
        follow(element, kFirstParameter + i, channel);
    // The memory ranges are the unit's effect type's: the converters are
    // made again when the type changes while the graph shows the unit.
    follow(element, kEffectType, channel);
    // UniqueConnection keeps repeated connects from calling handle_sampleFreqChange more than once
    // per change.
    if (CSimpleNotifier* fs = api->MAPI_fsNotifier(nullptr))
        connect(fs, SIGNAL(valueChanged(int)), this, SLOT(handle_sampleFreqChange(int)), Qt::UniqueConnection);
    api->MAPI_lock(false);
}

bool CVEQGraph::canWrite() const { return memAPI() && memAPIReady(); }

// The memory API is used without a check here; every caller first checks canWrite, or readyToDraw
// in process.
void CVEQGraph::write(int parameter, int value)
{
    IMemAPI* api = memAPI();
    api->MAPI_setIndParam(element, static_cast<short>(parameter), channel, value, api->MAPI_dirtyAllFlags(nullptr),
                          IMemAPI::ePostToConsole);
}

void CVEQGraph::refreshModel()
{
    IMemAPI& api = *memAPI();
    // The converters are rebuilt under the lock only when the unit's effect type differs from the
    // one they were made for.
    if (read(kEffectType) != d->effectType) {
        api.MAPI_lock(true);
        InitialiseEffect(api);
        api.MAPI_lock(false);
    }
    const int rate = api.MAPI_frequency(nullptr);
    // Any rate other than 44.1, 88.2 or 96 kHz counts as 48 kHz; for example, 32000 becomes 48000.
    m_model->setSampleRate(rate == 44100 || rate == 88200 || rate == 96000 ? rate : 48000.0);
    // This must come after the rate is set, because it reads the model's rate: 96 kHz gives a 40
    // kHz axis end.
    ChangeHighFreq();
    for (int i = 0; i < kParameters; ++i) {
        const VEQParam* c = converter(i);
        // A parameter without a converter puts 0 into the model.
        const float value = c ? c->toEffect(read(kFirstParameter + i)) : 0.0f;
        m_model->setParameter(memAPI2Effect(i), value);
    }
}

void CVEQGraph::process(const quint8* data, int operation, quint32)
{
    if (!readyToDraw())
        return;
    IMemAPI& api = *memAPI();
    switch (operation) {
    case eRefresh:
        refreshModel();
        break;
    case eResetDefault:
    case eResetAltDefault:
        // Only the twelve handle parameters get their defaults, not the Q, type or on parameters.
        for (int p : kHandleParameters)
            write(p, api.MAPI_getIndParamDefault(element, static_cast<short>(p), channel, false, nullptr));
        break;
    case eCopy:
        // Without a stream, copy and paste do nothing.
        if (QDataStream* stream = streamFromData(data)) {
            for (int p : kHandleParameters)
                TParamInfoWriter(*this, read(p), stream, static_cast<short>(p));
        }
        break;
    case ePaste:
        if (QDataStream* stream = streamFromData(data)) {
            for (int p : kHandleParameters) {
                // Records are read in the order copy wrote them, and a record is applied only when
                // it is valid and names an identical parameter.
                TParamInfoReader record(stream);
                if (record.isValid()
                    && api.MAPI_identicalElements(element, static_cast<short>(p), record.parameter, nullptr))
                    write(p, record.value);
            }
        }
        break;
    default:
        break;
    }
    // Repaints after every operation, including unknown ones.
    update();
}

// ---------------------------------------------------------------------------
// Edits

void CVEQGraph::SetVolatileData(long index, float value)
{
    // Only stores the value; valueChanged writes it later.
    m_pendingIndex = index;
    m_pendingValue = value;
}

void CVEQGraph::GetVolatileData(long& index, float& value) const
{
    index = m_pendingIndex;
    value = m_pendingValue;
}

void CVEQGraph::valueChanged()
{
    if (!canWrite())
        return;
    // An index with no memory parameter gives -1, so converter returns null and nothing is
    // written.
    const int i = effect2MemAPI(static_cast<int>(m_pendingIndex));
    if (const VEQParam* c = converter(i))
        write(kFirstParameter + i, c->toMem(m_pendingValue));
}

void CVEQGraph::doFlat()
{
    if (!canWrite() || !m_model)
        return;
    // Memory parameters 14 and 34 are the on switches of bands 1 and 6 (effect indices 4 and 24).
    constexpr int kBand1On = 14;
    constexpr int kBand6On = 34;
    if (m_model->band1Type() == 0 || m_model->band1Type() == 1)
        write(kBand1On, 0);
    if (m_model->band6Type() == 0 || m_model->band6Type() == 1)
        write(kBand6On, 0);
    for (int b = 1; b <= 6; ++b) {
        // The gain of band b: list entry 4b - 2, memory parameter 4b + 9.
        if (const auto* gain = dynamic_cast<const LinearVEQParam*>(converter(4 * b - 2))) {
            const float middle = static_cast<float>(gain->memMin())
                + static_cast<float>(gain->memMax() - gain->memMin()) * 0.5f;
            write(4 * b + 9, static_cast<int>(middle));
        }
    }
    update();
}

void CVEQGraph::doDefault()
{
    if (!canWrite() || !m_model)
        return;
    IMemAPI& api = *memAPI();
    // Covers 11 .. 37, one parameter more than the graph follows.
    for (int p = kFirstParameter; p < kFirstParameter + kDefaultedParameters; ++p)
        write(p, api.MAPI_getIndParamDefault(element, static_cast<short>(p), channel, false, nullptr));
    update();
}

// On a change of the sampling frequency the console is sent each band
// frequency one step off and back, which has it recompute the bands at the
// new rate. The console may rely on it, so it stays, although it marks the
// session modified.
void CVEQGraph::handle_sampleFreqChange(int)
{
    // The model takes the new rate before the band frequencies are re-sent.
    process(nullptr, eRefresh, 0);
    if (canWrite()) {
        // These are the frequency parameters of bands 1 to 6; each is written one lower and then
        // back to its own value.
        for (int p : {12, 16, 20, 24, 28, 32}) {
            const int v = read(p);
            write(p, v - 1);
            write(p, v);
        }
    }
    update();
}

void CVEQGraph::setG1Status(int type)
{
    // Types 0 and 1 disable the band's level, and any higher type enables it.
    m_g1Enabled = type > 1 ? 1 : 0;
    update();
}

void CVEQGraph::setG6Status(int type)
{
    m_g6Enabled = type > 1 ? 1 : 0;
    update();
}

// ---------------------------------------------------------------------------
// View range

void CVEQGraph::ZoomIn()
{
    // From ±18 dB the span goes 36, 18, 9, 4.5, 2.25, and the next halving (1.125) is refused.
    if ((m_levTop - m_levBottom) * 0.5 <= 2.0)
        return;
    m_levTop *= 0.5;
    m_levBottom *= 0.5;
}

void CVEQGraph::ZoomOut()
{
    // From a span of 36, doubling gives 72 and then 144; 288 is refused.
    if ((m_levTop - m_levBottom) * 2.0 >= 200.0)
        return;
    m_levTop *= 2.0;
    m_levBottom *= 2.0;
}

void CVEQGraph::ShiftUp()
{
    // Moves the view toward lower levels by an eighth of the span while the top is above 0 dB: ±18
    // becomes 13.5 .. -22.5.
    if (m_levTop <= 0.0)
        return;
    const double step = (m_levTop - m_levBottom) * 0.125;
    m_levTop -= step;
    m_levBottom -= step;
}

void CVEQGraph::ShiftDown()
{
    // Mirrors ShiftUp: it moves the view up only while the bottom is below 0 dB.
    if (m_levBottom >= 0.0)
        return;
    const double step = (m_levTop - m_levBottom) * 0.125;
    m_levTop += step;
    m_levBottom += step;
}

void CVEQGraph::ChangeHighFreq() { m_fHigh = m_model->sampleRate() < 88200.0 ? 20000.0 : 40000.0; }

// The zoom steps do not repaint, so these slots call update themselves.
void CVEQGraph::doZoomIn()
{
    ZoomIn();
    update();
}

void CVEQGraph::doZoomOut()
{
    ZoomOut();
    update();
}
