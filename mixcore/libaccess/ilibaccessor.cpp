/*
 * Implements the side-independent parts of the accessor. It turns library result codes into kOk or
 * kFailure and keeps their words in m_errorText. It finds the library column and channel that a
 * store or recall of the current data applies to, using the memory API's key-select parameters. It
 * also makes output buffers, converts dates to and from the six-byte record, and redraws the
 * editors or wakes the worker after a change. goSetCurrentData and updateCurrentDateTime chain
 * these steps: parameters first, then the library write through libResult, then the worker. With a
 * null memory API, each helper reads 0 or does nothing.
 */
#include "mixcore/libaccess/ilibaccessor.h"

#include "mixcore/library/libids.h"
#include "mixcore/library/librarybase.h"
#include "mixcore/library/libstatus.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "parambind/memapitask.h"

#include <QDateTime>
#include <QMdiArea>

#include <cstring>

const char* const ILibAccessor::kDifferentKinds = "Different Kinds of Data";

namespace {

// The console-file category of each library kind.
constexpr unsigned char kCategoryOfKind[LibKind::kCount] = {16, 55, 56, 53, 61, 49, 60, 50, 51, 54, 52, 59};
// Returned by getCatId for a kind outside the table, and by getPluginCatId for a slot past the
// last one.
constexpr unsigned char kNoCategory = 255;

// The words of the library results.
struct ErrorWords {
    short code;
    const char* text;
};
// Looked up by checkForError; a code not listed leaves "Unknown Error". Codes -12 and -13 share
// one text.
constexpr ErrorWords kErrorWords[] = {
    {-3, ILibAccessor::kNotAvailable},
    {-5, "Read only."},
    {-7, "Different kinds of data."},
    {-11, "Protected."},
    {-12, "Effect is unavailable."},
    {-13, "Effect is unavailable."},
    {-15, "Insufficient memory capacity."},
    {-18, "Read only  or  Protected."},
};

// Which kBackupKeySelect parameter names the channel of a store or recall.
struct SelectRange {
    // An inclusive range of the selected-channel parameter; a selection inside it picks variant as
    // the library column and reads channelParam for the channel.
    int low;
    int high;
    unsigned short variant;
    std::uint32_t channelParam;
};

} // namespace

ILibAccessor::ILibAccessor(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin)
    : m_library(library), m_plugin(plugin), m_memApi(memApi), m_kind(kind)
{
}

ILibAccessor::~ILibAccessor() = default;

HResult ILibAccessor::CheckData(unsigned short, const unsigned char*, unsigned int)
{
    // The base answer offers no check, so callers see the "Not available." words.
    m_errorText = QString::fromLatin1(kNotAvailable);
    return kFailure;
}

unsigned char ILibAccessor::getCatId() const
{
    return m_kind >= 0 && m_kind < int(LibKind::kCount) ? kCategoryOfKind[m_kind] : kNoCategory;
}

unsigned char ILibAccessor::getPluginCatId(unsigned short slot)
{
    return slot < kPluginSlots ? static_cast<unsigned char>(0xF1 + slot) : kNoCategory;
}

short ILibAccessor::checkForError(short code)
{
    // Success clears any earlier words, so getRecallStoreError then returns an empty text.
    if (code == 0) {
        m_errorText = QString();
        return code;
    }
    m_errorText = QStringLiteral("Unknown Error");
    // The loop does not stop at a match; since the codes in the table all differ, at most one
    // entry matches.
    for (const ErrorWords& words : kErrorWords)
        if (words.code == code)
            m_errorText = QString::fromLatin1(words.text);
    return code;
}

HResult ILibAccessor::libResult(std::int32_t code)
{
    // A code outside the short range is no library result: it still fails.
    const short shortCode = code >= -32768 && code <= 32767 ? static_cast<short>(code) : short(1);
    // Example: -11 leaves "Protected." in the error text and returns kFailure, while 0 clears the
    // text and returns kOk.
    return checkForError(shortCode) == 0 ? kOk : kFailure;
}

bool ILibAccessor::getStoreRecallParams(unsigned short& variant, unsigned short& channel)
{
    using namespace libid;
    // Example: with the selection at 90, a compressor kind falls in 88 to 95 and gets variant 2
    // with the channel from kKeySelectMatrix, while output kinds get variant 1 for the same
    // selection. A selection of 60 fits no output range, so output kinds return false.
    static constexpr SelectRange kOutputRanges[] = {
        {64, 87, 0, kKeySelectMix}, {88, 95, 1, kKeySelectMatrix}, {96, 99, 2, kKeySelectStereo}};
    static constexpr SelectRange kInputRanges[] = {{0, 63, 0, kKeySelectIn}};
    static constexpr SelectRange kGateRanges[] = {{0, 55, 0, kKeySelectIn}};
    static constexpr SelectRange kCompRanges[] = {{0, 63, 0, kKeySelectIn},
                                                  {64, 87, 1, kKeySelectMix},
                                                  {88, 95, 2, kKeySelectMatrix},
                                                  {96, 99, 3, kKeySelectStereo}};

    // Without a memory API every read gives 0, so a range lookup then sees selection 0, which only
    // the ranges starting at 0 accept.
    auto selectParam = [this](std::uint32_t param) {
        return m_memApi ? m_memApi->MAPI_getIndParam(short(kBackupKeySelect), short(param), 0, false, nullptr) : 0;
    };
    // Variant and channel are written only here, so a false return leaves both untouched.
    auto take = [&](unsigned short v, std::uint32_t param) {
        variant = v;
        channel = static_cast<unsigned short>(selectParam(param));
        return true;
    };
    auto fromRanges = [&](const SelectRange* begin, const SelectRange* end) {
        const int selected = selectParam(kKeySelectSelCh);
        for (const SelectRange* r = begin; r != end; ++r)
            if (selected >= r->low && selected <= r->high)
                return take(r->variant, r->channelParam);
        return false;
    };

    // Scene, patch and HA kinds take column 0 and channel 0 whatever is selected.
    switch (m_kind) {
    case LibKind::kScene:
    case LibKind::kInPatch:
    case LibKind::kOutPatch:
    case LibKind::kHA:
        variant = 0;
        channel = 0;
        return true;
    case LibKind::kInputChannel:
    case LibKind::kInputEQ:
        return fromRanges(std::begin(kInputRanges), std::end(kInputRanges));
    case LibKind::kGate:
        return fromRanges(std::begin(kGateRanges), std::end(kGateRanges));
    case LibKind::kOutputEQ: {
        // When the extended interface reports the output-EQ library as PEQ, variant 3 with the GEQ
        // selection is taken, and the selected channel is not consulted.
        IMemAPIxtnd* extended = m_memApi ? m_memApi->MAPI_xtndInterface(nullptr) : nullptr;
        if (extended && extended->MAPI_isOutEQLibPEQ())
            return take(3, kKeySelectGEQ);
        return fromRanges(std::begin(kOutputRanges), std::end(kOutputRanges));
    }
    case LibKind::kOutputChannel:
        return fromRanges(std::begin(kOutputRanges), std::end(kOutputRanges));
    case LibKind::kComp:
        return fromRanges(std::begin(kCompRanges), std::end(kCompRanges));
    case LibKind::kGEQ:
        return take(0, kKeySelectGEQ);
    case LibKind::kEffect:
        return take(0, kKeySelectEff);
    // A kind not listed has no store or recall target; storeRecallParamsOrError reports it as
    // different kinds of data.
    default:
        return false;
    }
}

bool ILibAccessor::storeRecallParamsOrError(unsigned short& variant, unsigned short& channel)
{
    if (getStoreRecallParams(variant, channel))
        return true;
    m_errorText = QString::fromLatin1(kDifferentKinds);
    return false;
}

void ILibAccessor::getBuffer(unsigned char** buffer, unsigned int* size, unsigned short) const
{
    // A non-null *buffer makes this a no-op, and the size is not written either; the trailing ()
    // zero-fills the new array.
    if (!buffer || !size || *buffer || !m_library)
        return;
    *size = m_library->GetDataSize();
    *buffer = new unsigned char[*size]();
}

void ILibAccessor::getBufferPlugin(unsigned char** buffer, unsigned int* size, unsigned short, unsigned short)
{
    if (!buffer || !size || *buffer)
        return;
    *size = kPluginSize;
    *buffer = new unsigned char[kPluginSize]();
}

HResult ILibAccessor::goSetCurrentData(const unsigned char* data, unsigned int size, bool force)
{
    // Rejected before the parameter lookup, so the error text keeps its earlier words.
    if (!data || size == 0 || !m_library)
        return kFailure;
    unsigned short variant = 0;
    unsigned short channel = 0;
    if (!storeRecallParamsOrError(variant, channel))
        return kFailure;
    // The write marks every dirty flag; the worker is woken only after the library accepted it, so
    // a failed write wakes nothing.
    if (libResult(m_library->SetCurrentData(variant, channel, kAllDirty, data, size, force)) != kOk)
        return kFailure;
    wake();
    return kOk;
}

HResult ILibAccessor::updateCurrentDateTime(unsigned int)
{
    if (!m_library)
        return kFailure;
    const DateTimeRecord record = dateTimeRecord(QDateTime::currentDateTime());
    // The scene date-time element is processed right away instead of through alert as wake does.
    if (libResult(m_library->SetDateTime(LibNumber::kCurrent, &record, kAllDirty)) != kOk)
        return kFailure;
    if (MemAPITask* worker = m_memApi ? m_memApi->MAPI_memApiTaskObject(nullptr) : nullptr)
        worker->processSingleElement(int(libid::kSceneDateTime));
    return kOk;
}

DateTimeRecord ILibAccessor::dateTimeRecord(const QDateTime& moment)
{
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Example: the year 2024 gives (2024 + 48) % 256 = 24, the same as year - 2000 modulo 256
    // because 2048 is 8 × 256. Month and day are stored from 0, so 15 March becomes month 2, day
    // 14.
    return DateTimeRecord{static_cast<std::uint8_t>((date.year() + 48) % 256),
                          static_cast<std::uint8_t>(date.month() - 1),
                          static_cast<std::uint8_t>(date.day() - 1),
                          static_cast<std::uint8_t>(time.hour()),
                          static_cast<std::uint8_t>(time.minute()),
                          static_cast<std::uint8_t>(time.second())};
}

QDateTime ILibAccessor::fromDateTimeRecord(const DateTimeRecord& record)
{
    // Adds back 2000 and the one taken from month and day, undoing dateTimeRecord for years 2000
    // to 2255.
    return QDateTime(QDate(record.year + 2000, record.month + 1, record.day + 1),
                     QTime(record.hour, record.minute, record.second, 0));
}

void ILibAccessor::refresh() const
{
    if (!m_memApi)
        return;
    // Without a workspace nothing is redrawn.
    if (QMdiArea* workspace = m_memApi->MAPI_workspace(nullptr))
        m_memApi->MAPI_forceRecursiveUpdate(workspace);
}

void ILibAccessor::wake() const
{
    if (MemAPITask* worker = m_memApi ? m_memApi->MAPI_memApiTaskObject(nullptr) : nullptr)
        worker->alert(true);
}
