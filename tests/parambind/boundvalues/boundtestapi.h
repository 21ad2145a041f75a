/*
 * Stands in for the console memory API on top of TestMemAPI. Values, defaults, limits, names and
 * channel counts live in maps read and written under the API lock. Reads and write attempts are
 * counted, and only writes that change a value are logged. Both MAPI_setIndParam and consoleChange
 * call MemAPITask::refreshObservers synchronously while still holding the lock. MAPI_assignServer
 * walks an object tree in three passes: block signals, assign each TMemProxy its own address
 * through MAPI_assignServerChannel, then unblock and process. The destructor flags closing down
 * before releasing the task.
 */
#pragma once
// A small memory API for bound-value tests: a value store with defaults,
// alternative defaults and limits, writes that refresh their observers at
// once (as the console memory API does), a tiny named-address grammar and the
// window binding (parse once, "VOID", range choice, relative channel codes,
// connection and refresh passes).

#include "parambind/memapitask.h"
#include "parambind/tmemproxy.h"
#include "parambind/tobserverproxy.h"
#include "tests/parambind/testmemapi.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <tuple>
#include <vector>

class BoundTestAPI : public TestMemAPI {
public:
    using Address = std::tuple<int, int, int>; // element, parameter, channel
    using Pair = std::tuple<int, int>;         // element, parameter

    // post holds the EPostAction value as an int.
    struct Write {
        int element;
        int parameter;
        int channel;
        int value;
        unsigned int flags;
        int post;
    };

    // initialize() runs before the tables are filled. Parameter numbers are per element, so kFader
    // and kName can both be 0. Elements missing from channelCounts report 48 channels.
    BoundTestAPI()
    {
        initialize();
        elementNames = {{"kTestFader", 61}, {"kTestMixFader", 62}, {"kGEQ", 115}, {"kTestName", 40},
                        {"kTestSelect", 287}};
        parameterNames = {{"kFader", 0}, {"kPan", 1}, {"kOn", 2}, {"kGain1", 4}, {"kGain31", 34},
                          {"kName", 0}, {"kName2", 6}, {"kSelCh", 15}};
        channelCounts = {{61, 32}, {62, 24}, {115, 12}, {40, 48}, {287, 1}};
    }
    ~BoundTestAPI() override
    {
        // Flagging closing down first makes any later MAPI_assignServer return at once.
        MAPI_closingDown(true);
        task.reset();
    }

    // The store; every access under the API lock, so that changes from other
    // threads are safe.
    QMap<Address, int> values;
    QMap<Pair, int> defaults;
    QMap<Pair, int> altDefaults;
    QMap<Address, int> minimums;
    QMap<Address, int> maximums;
    QHash<QString, int> elementNames;
    QHash<QString, int> parameterNames;
    QHash<int, int> channelCounts;

    std::vector<Write> writes;     // writes that changed a value
    int writeAttempts = 0;         // every MAPI_setIndParam
    // The counter is atomic and mutable, so const reads from any thread can increment it without
    // taking the lock.
    mutable std::atomic<int> reads {0}; // every MAPI_getIndParam
    QList<QByteArray> undoSteps;   // pushed undo records
    // When true, GEQ bands 4 to 34 (kGain1 to kGain31) count as identical elements.
    bool identicalGEQ = true;

    int stored(int element, int parameter, int channel) const
    {
        Locker locker(*this);
        // An address never stored reads 0.
        return values.value({element, parameter, channel}, 0);
    }
    void store(int element, int parameter, int channel, int value)
    {
        Locker locker(*this);
        values.insert({element, parameter, channel}, value);
    }
    // A change that came from the console: stored and refreshed in the
    // calling thread (any thread), never written back.
    void consoleChange(int element, int parameter, int channel, int value)
    {
        Locker locker(*this);
        values.insert({element, parameter, channel}, value);
        MemAPITask::refreshObservers(this, element, parameter, channel);
    }

    int MAPI_getIndParam(short e, short p, short c, bool, long* result) const override
    {
        reads.fetch_add(1);
        // A non-positive element, or a negative parameter or channel, fails with result kFailure
        // and returns 0.
        if (e <= 0 || p < 0 || c < 0) {
            setResult(result, kFailure);
            return 0;
        }
        setResult(result, kOk);
        return stored(e, p, c);
    }
    int MAPI_getIndParamDefault(short e, short p, short, bool alternative, long* result) const override
    {
        Locker locker(*this);
        // A missing alternative default fails. A missing plain default returns 0 with kOk.
        if (alternative) {
            const auto it = altDefaults.constFind({e, p});
            if (it == altDefaults.constEnd()) {
                setResult(result, kFailure);
                return 0;
            }
            setResult(result, kOk);
            return *it;
        }
        setResult(result, kOk);
        return defaults.value({e, p}, 0);
    }
    int MAPI_getIndParamMin(short e, short p, short c, long* result) const override
    {
        setResult(result, kOk);
        Locker locker(*this);
        return minimums.value({e, p, c}, 0);
    }
    int MAPI_getIndParamMax(short e, short p, short c, long* result) const override
    {
        setResult(result, kOk);
        Locker locker(*this);
        // Without a stored limit the range is 0 to 127.
        return maximums.value({e, p, c}, 127);
    }
    HResult MAPI_setIndParam(short e, short p, short c, int value, unsigned int flags, EPostAction post) override
    {
        Locker locker(*this);
        ++writeAttempts;
        if (e <= 0 || p < 0 || c < 0)
            return kFailure;
        // An equal value is turned away before anything else.
        if (values.value({e, p, c}, 0) == value && values.contains({e, p, c}))
            return kOk;
        values.insert({e, p, c}, value);
        writes.push_back({e, p, c, value, flags, int(post)});
        MemAPITask::refreshObservers(this, e, p, c);
        return kOk;
    }
    bool MAPI_identicalElements(short e, short a, short b, long* result) const override
    {
        setResult(result, kOk);
        // The pair is identical when it is the same index, or when both indexes lie in 4 to 34 for
        // element 115.
        return a == b || (identicalGEQ && e == 115 && a >= 4 && a <= 34 && b >= 4 && b <= 34);
    }
    MemAPITask* MAPI_memApiTaskObject(long* result) const override
    {
        Locker locker(*this);
        // The task is created lazily under the lock on first request and kept until the
        // destructor.
        if (!task)
            task = std::make_unique<MemAPITask>(const_cast<BoundTestAPI*>(this));
        setResult(result, kOk);
        return task.get();
    }
    HResult MAPI_pushUndoObject(QBuffer* buffer) override
    {
        // The buffer's bytes are copied into undoSteps and the buffer is deleted, so the caller
        // gives up ownership.
        if (!buffer)
            return kFailure;
        undoSteps.append(buffer->data());
        delete buffer;
        return kOk;
    }
    int MAPI_getNumChannels(short e, long* result) const override
    {
        setResult(result, kOk);
        return channelCounts.value(e, 48);
    }

    // The grammar: head = two-character channel code, element name,
    // optionally "/" and a parameter name (which may start with "@" or "#");
    // tails = two-character count, channel code, element and parameter;
    // ranges separated by ";".
    HResult MAPI_parse(TCompleteAddress& out, const QString* text) const override
    {
        out.count = 0;
        out.addresses = nullptr;
        // Null text, or text shorter than two characters, leaves an empty address and still
        // reports kOk.
        if (!text || text->size() < 2)
            return kOk;
        std::vector<TSingleAddress> ranges;
        const QStringList parts = text->split(QLatin1Char(';'), Qt::SkipEmptyParts);
        int startSum = 0;
        for (int i = 0; i < parts.size(); ++i) {
            QString part = parts.at(i);
            TSingleAddress range;
            if (i > 0) {
                // Only the tail ranges begin with a two-character count.
                range.count = static_cast<std::int16_t>(code(part.left(2)));
                part = part.mid(2);
            }
            // Passing through int8 makes codes of 0x80 and above negative: "FF" gives -1 and "FE"
            // gives -2.
            range.channel = static_cast<std::int16_t>(static_cast<std::int8_t>(code(part.left(2))));
            part = part.mid(2);
            const int slash = part.indexOf(QLatin1Char('/'));
            const QString elementName = slash < 0 ? part : part.left(slash);
            QString parameterName = slash < 0 ? QString() : part.mid(slash + 1);
            int prefix = 0;
            if (parameterName.startsWith(QLatin1Char('@')))
                prefix = 1;
            else if (parameterName.startsWith(QLatin1Char('#')))
                prefix = 2;
            if (prefix)
                parameterName = parameterName.mid(1);
            range.element = static_cast<std::int16_t>(elementNames.value(elementName, 0));
            int p = parameterNames.value(parameterName, 0);
            // Only the head's prefix is encoded. For example, "@kGain1" (4) becomes -5 and
            // "#kGain1" becomes -1005.
            if (i == 0 && prefix == 1)
                p = -p - 1;
            else if (i == 0 && prefix == 2)
                p = -p - 1001;
            range.parameter = static_cast<std::int16_t>(p);
            if (i == 0)
                range.count = static_cast<std::int16_t>(range.element ? channelCounts.value(range.element, 48) : 48);
            // Starts accumulate. For example, a head over kTestFader covers 0 to 31, so the next
            // range starts at 32.
            range.start = static_cast<std::int16_t>(startSum);
            startSum += range.count;
            ranges.push_back(range);
        }
        // The array is allocated with new[] and its ownership passes to out.
        out.addresses = new TSingleAddress[ranges.size()];
        for (size_t i = 0; i < ranges.size(); ++i)
            out.addresses[i] = ranges[i];
        out.count = static_cast<std::int32_t>(ranges.size());
        return kOk;
    }

    HResult MAPI_assignServerChannel(TMemProxy* v, int n) const override
    {
        if (!v || n < 0)
            return kFailure;
        Locker locker(*this);
        v->setMemAPI(const_cast<BoundTestAPI*>(this));
        if (v->isConnected())
            v->disconnectMemAPI();
        if (!v->eventFilterInstalled())
            v->setEventFilterInstalled(true);
        // The text is parsed only while the parsed address is empty. Afterwards the stored text
        // becomes "VOID".
        if (v->parsedAddress().count == 0) {
            const QString text = v->namedAddress();
            if (!text.isEmpty()) {
                MAPI_parse(v->parsedAddress(), &text);
                v->storeNamedAddressText(QStringLiteral("VOID"));
            }
        }
        const TCompleteAddress& parsed = v->parsedAddress();
        const TSingleAddress* chosen = nullptr;
        for (int i = 0; i < parsed.count && !chosen; ++i) {
            const TSingleAddress& r = parsed.addresses[i];
            // A head with channel of at least -1 and a non-negative parameter is chosen at once.
            // Otherwise the first range whose start to start+count includes n is chosen, or a "#"
            // head (parameter below -1000).
            if ((i == 0 && r.channel >= -1 && r.parameter >= 0) || (r.start <= n && n < r.start + r.count)
                || r.parameter < -1000)
                chosen = &r;
        }
        if (chosen) {
            TSingleAddress own = *chosen;
            // Channel -2 is relative to the range. For example, start 32 with n = 35 gives channel
            // 3.
            if (own.channel == -2)
                own.channel = static_cast<std::int16_t>(n - own.start);
            if (own.parameter < 0) {
                // The encoded parameter is decoded and offset by n. For example, -5 gives 4+n, and
                // -1005 gives 1004-1000 = 4, also 4+n.
                int q = -own.parameter - 1;
                if (q > 999)
                    q -= 1000;
                own.parameter = static_cast<std::int16_t>(q + n);
            }
            v->setOwnAddress(own);
            v->setConnected(true);
        }
        // applyConnection runs even when no range matched.
        v->applyConnection(n);
        return kOk;
    }

    HResult MAPI_assignServer(QObject* root, int n) const override
    {
        if (MAPI_closingDown(false) == kOk)
            return kOk;
        Locker locker(*this);
        // The pass order is 0, 2, 1: signals are blocked, channels are assigned, then signals are
        // unblocked and each proxy processes once.
        pass(0, root, n);
        pass(2, root, n);
        pass(1, root, n);
        return kOk;
    }

    mutable std::unique_ptr<MemAPITask> task;

private:
    static int code(const QString& two)
    {
        int v[2] = {0, 0};
        // Each character is read as a case-insensitive hex digit, the first as the high nibble.
        // For example, "1F" gives 31. A missing character counts as 0.
        for (int i = 0; i < 2 && i < two.size(); ++i) {
            const char c = two.at(i).toUpper().toLatin1();
            v[i] = c <= '@' ? c - 0x30 : c - 0x37;
        }
        return ((v[0] << 4) & 0xF0) | (v[1] & 0xFF);
    }

    void pass(int mode, QObject* object, int n) const
    {
        if (!object)
            return;
        // Children are handled before their parent in every pass.
        for (QObject* child : object->children())
            pass(mode, child, n);
        auto* v = dynamic_cast<TMemProxy*>(object);
        if (!v)
            return;
        // The proxy's silent counter is raised for the step and lowered after it.
        ++v->silentCounter();
        switch (mode) {
        case 0:
            object->blockSignals(true);
            break;
        case 1:
            object->blockSignals(false);
            v->process(nullptr, 0, 1);
            break;
        case 2:
            MAPI_assignServerChannel(v, n);
            break;
        default:
            break;
        }
        --v->silentCounter();
    }
};
