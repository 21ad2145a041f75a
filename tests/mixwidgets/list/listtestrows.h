#pragma once
// Test doubles for the library list: a small library of entries, rows over
// it (the row interface the pages implement), a preference store reached
// through a memory API, and question and error functions that never block.

#include "mixwidgets/list/clistwidge.h"
#include "mixwidgets/list/listuserdialogs.h"
#include "tests/parambind/fakehost.h"
#include "tests/mixwidgets/controls/controlstestapi.h"
#include "tests/parambind/testmemapi.h"

#include <QApplication>
#include <QProgressDialog>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

// One slot of the library.
struct FakeEntry {
    QByteArray data;       // the payload, "E<n>" at the start
    bool valid = true;
    bool isProtected = false;
    bool readOnly = false;
    bool hasUndo = false;
    QByteArray undoData;
    bool undoValid = false;
};

// The entries by number, and a log of what the rows were asked to do.
struct FakeLibrary {
    std::map<int, FakeEntry> entries;
    QStringList log;
    QString storeError;   // answered by Store when not empty
    QString clearError;   // answered by Clear when not empty

    // Entries 1..n holding "E1".."En".
    void fill(int n)
    {
        for (int i = 1; i <= n; ++i)
            entries[i].data = QByteArray("E") + QByteArray::number(i);
    }
};

// A memory API whose only part the list uses is its preference store; it
// also answers one string table for in-place choices.
class PrefsMemAPI : public WithStringTables<TestMemAPI> {
public:
    PrefsMemAPI()
    {
        MAPI_associate(nullptr, &prefs, 0, nullptr);
        tables.insert(77, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    }
    MapPrefs prefs;
};

class FakeRow : public CListWidgeItem {
public:
    FakeRow(int number, CListWidge* list, FakeLibrary* library, IMemAPI* api = nullptr)
        : CListWidgeItem(number, list), m_library(library), m_api(api)
    {
        setDragEnabled(true);
    }

    FakeEntry& entry() const { return m_library->entries[itemNumber]; }

    int compare(QTreeWidgetItem*, int, bool) const override { return 0; }
    int getItemNo() const override { return itemNumber; }
    void setItemNo(int number) override { itemNumber = number; }
    QString getText(int column, int) const override
    {
        if (dummy)
            return QString();
        if (column == 0)
            return QString::asprintf("%03d", itemNumber);
        return entry().valid ? QString::fromLatin1(entry().data) : QString();
    }
    QPixmap getPixmap(int, bool) const override { return QPixmap(); }
    bool getBuffer(QByteArray& data) const override
    {
        data = entry().data;
        return true;
    }
    void setBuffer(const QByteArray& data) override { entry().data = data; }
    // The complete data: the protect attribute, then the payload.
    bool getBufferAll(QByteArray& data) const override
    {
        if (!entry().valid)
            return false;
        data = QByteArray(1, entry().isProtected ? 'P' : '-') + entry().data;
        return true;
    }
    void setBufferAll(const QByteArray& data) override
    {
        m_library->log << QStringLiteral("set %1").arg(itemNumber);
        keepUndo();
        entry().valid = true;
        entry().isProtected = data.startsWith('P');
        entry().data = data.mid(1);
    }
    bool getBufferPlugin(int, QByteArray&) const override { return false; }
    void setBufferPlugin(int, const QByteArray&) override {}
    bool isText(int, int) const override { return true; }
    void setVal(int column, int value, int extra) override
    {
        m_library->log << QStringLiteral("choice %1 %2 %3 %4").arg(itemNumber).arg(column).arg(value).arg(extra);
    }
    void setVal(int column, const QString& text) override
    {
        m_library->log << QStringLiteral("name %1 %2 %3").arg(itemNumber).arg(column).arg(text);
        entry().data = text.toLatin1();
    }
    QString Store() override
    {
        m_library->log << QStringLiteral("store %1").arg(itemNumber);
        if (!m_library->storeError.isEmpty())
            return m_library->storeError;
        keepUndo();
        entry().valid = true;
        entry().data = QByteArray("S") + QByteArray::number(itemNumber);
        return QString();
    }
    QString Recall() override
    {
        m_library->log << QStringLiteral("recall %1").arg(itemNumber);
        return QString();
    }
    QString Clear() override
    {
        m_library->log << QStringLiteral("clear %1").arg(itemNumber);
        if (!m_library->clearError.isEmpty())
            return m_library->clearError;
        keepUndo();
        entry().valid = false;
        entry().data.clear();
        return QString();
    }
    QString Protect() override
    {
        m_library->log << QStringLiteral("protect %1").arg(itemNumber);
        entry().isProtected = !entry().isProtected;
        return QString();
    }
    void Undo() override
    {
        if (!entry().hasUndo)
            return;
        m_library->log << QStringLiteral("undo %1").arg(itemNumber);
        entry().data = entry().undoData;
        entry().valid = entry().undoValid;
        entry().hasUndo = false;
    }
    bool isReadOnly() const override { return entry().readOnly; }
    bool isProtect() const override { return entry().isProtected; }
    bool isValid() const override { return entry().valid; }
    bool hasUndo() const override { return entry().hasUndo; }
    IMemAPI* getMemApi() const override { return m_api; }
    void goClearUndo() override { entry().hasUndo = false; }
    QString getMyLibName() const override { return QStringLiteral("Scene"); }

    bool clicked(int column, const QPoint&) override
    {
        m_library->log << QStringLiteral("clicked %1 %2").arg(itemNumber).arg(column);
        return true;
    }
    bool doubleClicked(int column, const QPoint&) override
    {
        m_library->log << QStringLiteral("double %1 %2").arg(itemNumber).arg(column);
        return true;
    }

private:
    void keepUndo()
    {
        entry().hasUndo = true;
        entry().undoData = entry().data;
        entry().undoValid = entry().valid;
    }

    FakeLibrary* m_library;
    IMemAPI* m_api;
};

// Questions answered from a script (Yes when it runs out), errors recorded.
struct ScriptedDialogs {
    QStringList questions;
    QStringList errors;       // "title|text"
    std::vector<bool> answers;
    std::vector<int> progressMaximum; // of the progress dialog open at each question

    CListUserDialogs functions()
    {
        CListUserDialogs dialogs;
        dialogs.question = [this](QWidget*, const QString& title, const QString& text) {
            questions << title + QLatin1Char('|') + text;
            int maximum = -1;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* progress = qobject_cast<QProgressDialog*>(top))
                    maximum = progress->maximum();
            progressMaximum.push_back(maximum);
            if (answers.empty())
                return true;
            const bool answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        dialogs.critical = [this](QWidget*, const QString& title, const QString& text) {
            errors << title + QLatin1Char('|') + text;
        };
        return dialogs;
    }
};

// Lists made without a script never open a modal box in a test.
inline const bool kQuietListDialogs = [] {
    CListUserDialogs quiet;
    quiet.question = [](QWidget*, const QString& title, const QString& text) {
        ADD_FAILURE() << "unexpected question " << title.toStdString() << ": " << text.toStdString();
        return false;
    };
    quiet.critical = [](QWidget*, const QString& title, const QString& text) {
        ADD_FAILURE() << "unexpected error box " << title.toStdString() << ": " << text.toStdString();
    };
    CListUserDialogs::setDefaults(quiet);
    return true;
}();

// A list of rows 1..n (made from the last up, so that they stand in order),
// shown at a known size.
struct ListFixture {
    FakeLibrary library;
    PrefsMemAPI api;
    ScriptedDialogs dialogs;

    void fillList(CListWidge& list, int n)
    {
        library.fill(n);
        list.setUserDialogs(dialogs.functions());
        list.setColSizes(QStringLiteral("35.3;115.6"));
        list.setColTitles(QStringLiteral("No.;TITLE"));
        for (int i = n; i >= 1; --i)
            list.insertItem(new FakeRow(i, &list, &library, &api));
        list.resize(300, 24 * n + 80);
    }

    // The entry numbers whose payloads stand in the slots, in list order.
    QList<int> order(const CListWidge& list)
    {
        QList<int> out;
        for (CListWidgeItem* row : list.rows()) {
            const FakeEntry& e = library.entries[row->getItemNo()];
            out << (e.valid ? e.data.mid(1).toInt() : 0);
        }
        return out;
    }
};
