#pragma once
// What the tests of the library-list rows share: library entry objects whose
// properties a test sets and whose writes it reads back, a memory API that
// hands them out by kind, number and side, and a list of harness rows over
// them.

#include "mixwidgets/list/clistwidge.h"
#include "tests/plugins/common/fakememapi.h"
#include "tests/plugins/liblist/liblistharness.h"

#include <QByteArray>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <tuple>

namespace LibListTest {

// An entry object with the properties a test gives it (dynamic properties:
// one never set reads as no value). Writes are recorded in order.
class FakeEntry : public QObject {
public:
    using Write = QPair<QByteArray, QVariant>;

    // Sets properties without recording them.
    void preset(const char* name, const QVariant& value)
    {
        m_recording = false;
        setProperty(name, value);
        m_recording = true;
    }
    QList<Write> writes;
    // The names written, in order.
    QList<QByteArray> written() const
    {
        QList<QByteArray> names;
        for (const Write& w : writes)
            names << w.first;
        return names;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange && m_recording) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            writes.append({name, property(name.constData())});
        }
        return QObject::event(e);
    }

private:
    bool m_recording = true;
};

// A memory API with entry objects of the test's making.
class EntryMemAPI : public FakeMemAPI {
public:
    IMemAPI::TLibData limits {1, 128, 40, 1024, 40};
    // Kinds that have a library; others are refused.
    QList<int> kinds {0, 5, 8};
    mutable int lookups = 0;

    // The entry of a kind, number and side, made on first use.
    FakeEntry& entry(int kind, int number, int side = 0)
    {
        auto& e = m_entries[std::make_tuple(kind, number, side)];
        if (!e)
            e = std::make_unique<FakeEntry>();
        return *e;
    }

    // The string tables of the scene list's pop-ups: 20 the MIDI event
    // choices, 256 the input and output patch libraries, 258 the remote settings, 259 the transport commands.
    HResult MAPI_stringList(int tableId, QStringList* list) const override
    {
        if (!list)
            return kFailure;
        list->clear();
        switch (tableId) {
        case 20:
            for (int i = 0; i < 0x100; ++i)
                *list << QStringLiteral("%1").arg(i, 2, 16, QLatin1Char('0')).toUpper();
            *list << QStringLiteral("SW") << QStringLiteral("ENC/FAD") << QStringLiteral("NOP") << QStringLiteral("END");
            return kOk;
        case 256:
            for (int i = 0; i < 100; ++i)
                *list << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
            return kOk;
        case 258:
            *list << QStringLiteral(" - ") << QStringLiteral("MMC") << QStringLiteral("RS422");
            return kOk;
        case 259:
            *list << QStringLiteral("PLAY") << QStringLiteral("STOP");
            for (int i = 1; i <= 20; ++i)
                *list << QStringLiteral("PLAY(LOCATE%1)").arg(i, 2, 10, QLatin1Char(' '));
            return kOk;
        default:
            return kFailure;
        }
    }

    HResult MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info, bool fileSide,
                            unsigned char) const override
    {
        ++lookups;
        if (entry)
            *entry = nullptr;
        if (!kinds.contains(kind))
            return kFailure;
        if (info)
            *info = limits;
        if (!entry)
            return kOk;
        const auto at = m_entries.find(std::make_tuple(kind, int(index), fileSide ? 1 : 0));
        if (at == m_entries.end())
            return kFailure;
        *entry = at->second.get();
        return kOk;
    }

private:
    std::map<std::tuple<int, int, int>, std::unique_ptr<FakeEntry>> m_entries;
};

// A list with harness rows of one kind over an entry memory API.
struct RowList {
    EntryMemAPI api;
    std::unique_ptr<CListWidge> list {LibListHarness::makeList(nullptr, 5)};

    // An entry with valid data and a title.
    FakeEntry& validEntry(int number, const QString& title = QStringLiteral("Entry"), int kind = 5)
    {
        FakeEntry& e = api.entry(kind, number);
        e.preset("lib_valid", true);
        e.preset("lib_title", title);
        return e;
    }
    // A row of the list, built as the list fillers build them.
    LibListHarness::HarnessRow* row(int number, int kind = 5)
    {
        auto* r = new LibListHarness::HarnessRow(number, list.get(), &api);
        r->setKind(kind);
        r->Init(number);
        list->insertItem(r);
        return r;
    }
};

} // namespace LibListTest
