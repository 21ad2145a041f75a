// Undo and redo of parameter edits through the memory API.

#include "companionfixture.h"

#include "parambind/csimplenotifier.h"
#include "parambind/tparaminfo.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>

#include <memory>

namespace {

// The input fader of channel c.
constexpr short kFader = 39;

// One copy/paste record as its bytes are laid down: channel, element,
// parameter as 16-bit and the value as 32-bit numbers, big-endian.
QByteArray recordBytes(int element, int parameter, int channel, qint32 value)
{
    QByteArray b;
    for (int n : {channel, element, parameter}) {
        b.append(char((n >> 8) & 0xFF));
        b.append(char(n & 0xFF));
    }
    for (int shift : {24, 16, 8, 0})
        b.append(char((static_cast<quint32>(value) >> shift) & 0xFF));
    return b;
}

QBuffer* recordOf(const QByteArray& bytes)
{
    auto* buffer = new QBuffer;
    buffer->setData(bytes);
    return buffer;
}

void press(QWidget& widget)
{
    QMouseEvent event(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

class Undo : public CompanionTest {
protected:
    void SetUp() override
    {
        CompanionTest::SetUp();
        control = std::make_unique<BoundControl>(api, kFader, 0, 0);
        control->installEventFilter(companion());
    }
    void TearDown() override
    {
        control.reset();
        CompanionTest::TearDown();
    }
    // Waits for a parameter message with exactly these bytes.
    bool waitForMessage(const QByteArray& bytes)
    {
        return waitUntil([&] { return proxy.sent().contains(bytes); });
    }

    std::unique_ptr<BoundControl> control;
};

TEST_F(Undo, ASnapshotIsTheValuesCopyPasteRecord)
{
    write(kFader, 0, 0, 823);
    ASSERT_EQ(api->MAPI_save4undo(control.get()), kOk);
    ASSERT_EQ(api->undoData().size(), 1);
    EXPECT_EQ(api->undoData().front()->data(), QByteArray::fromHex("0000 0027 0000 00000337"));
    EXPECT_TRUE(api->MAPI_hasUndoData());
    EXPECT_FALSE(api->MAPI_hasRedoData());
}

TEST_F(Undo, TwoPressesWithoutAChangeMakeOneRecord)
{
    write(kFader, 0, 0, 300);
    press(*control);
    press(*control);
    EXPECT_EQ(api->undoData().size(), 1);
    // After a change the next press is a record of its own.
    write(kFader, 0, 0, 400);
    press(*control);
    ASSERT_EQ(api->undoData().size(), 2);
    EXPECT_EQ(api->undoData().front()->data(), recordBytes(kFader, 0, 0, 400));
    EXPECT_EQ(api->undoData().records().back()->data(), recordBytes(kFader, 0, 0, 300));
}

TEST_F(Undo, UndoRestoresAndSendsTheValueAndRedoPutsTheMoveBack)
{
    api->MAPI_setOnline(3);
    write(kFader, 0, 0, 823);
    press(*control);
    // The move, as a fader makes it.
    ASSERT_EQ(api->MAPI_setIndParam(kFader, 0, 0, 100, 0x1FFF, IMemAPI::ePostToConsole), kOk);
    const QByteArray moved = QByteArray::fromHex("f07d102a0b0128010100000000 64f7");
    ASSERT_TRUE(waitForMessage(moved));
    proxy.clear();

    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(kFader, 0, 0), 823);
    EXPECT_TRUE(waitForMessage(QByteArray::fromHex("f07d102a0b012801010000000637f7")));
    EXPECT_FALSE(api->MAPI_hasUndoData());
    EXPECT_TRUE(api->MAPI_hasRedoData());
    proxy.clear();

    ASSERT_EQ(api->MAPI_performUndoRedo(false), kOk);
    EXPECT_EQ(value(kFader, 0, 0), 100);
    EXPECT_TRUE(waitForMessage(moved));
    EXPECT_TRUE(api->MAPI_hasUndoData());
    EXPECT_FALSE(api->MAPI_hasRedoData());
}

TEST_F(Undo, ARecordOfSeveralParametersIsUndoneWhole)
{
    write(kFader, 0, 1, 10);
    write(kFader, 0, 2, 20);
    // Two records and the start of a third that was cut off.
    const QByteArray bytes = recordBytes(kFader, 0, 1, 500) + recordBytes(kFader, 0, 2, 600)
        + recordBytes(kFader, 0, 3, 700).left(5);
    ASSERT_EQ(api->MAPI_pushUndoObject(recordOf(bytes)), kOk);
    const int before3 = value(kFader, 0, 3);

    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(value(kFader, 0, 1), 500);
    EXPECT_EQ(value(kFader, 0, 2), 600);
    EXPECT_EQ(value(kFader, 0, 3), before3);
    ASSERT_EQ(api->redoData().size(), 1);
    EXPECT_EQ(api->redoData().front()->data(), recordBytes(kFader, 0, 1, 10) + recordBytes(kFader, 0, 2, 20));

    ASSERT_EQ(api->MAPI_performUndoRedo(false), kOk);
    EXPECT_EQ(value(kFader, 0, 1), 10);
    EXPECT_EQ(value(kFader, 0, 2), 20);
}

TEST_F(Undo, TheListKeepsThe1024MostRecentRecords)
{
    for (int i = 0; i < 1030; ++i)
        ASSERT_EQ(api->MAPI_pushUndoObject(recordOf(recordBytes(kFader, 0, 0, i))), kOk);
    const UndoStack& undo = api->undoData();
    ASSERT_EQ(undo.size(), 1024);
    EXPECT_EQ(undo.front()->data(), recordBytes(kFader, 0, 0, 1029));
    EXPECT_EQ(undo.records().back()->data(), recordBytes(kFader, 0, 0, 6)); // 0 to 5 are gone
}

TEST_F(Undo, NothingToUndoOrRedoAnswersNoAndStillUpdatesTheMenu)
{
    int menuChanges = 0;
    QObject::connect(companion(), &CorvoIMemAPIQObject::editMenuChanged, &receiverScope, [&] { ++menuChanges; });
    EXPECT_EQ(api->MAPI_performUndoRedo(false), kFailure);
    EXPECT_EQ(api->MAPI_performUndoRedo(true), kFailure);
    EXPECT_EQ(menuChanges, 0); // posted, never emitted inside the call
    EXPECT_TRUE(waitUntil([&] { return menuChanges == 2; }));
}

TEST_F(Undo, WhatCannotBeASnapshotIsRefused)
{
    EXPECT_EQ(api->MAPI_save4undo(nullptr), kFailure);
    EXPECT_EQ(api->MAPI_pushUndoObject(nullptr), kFailure);
    // An empty record (or one without a whole parameter) restores nothing
    // and is not kept.
    EXPECT_EQ(api->MAPI_pushUndoObject(new QBuffer), kOk);
    EXPECT_EQ(api->MAPI_pushUndoObject(recordOf(QByteArray::fromHex("000000270000"))), kOk);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    // So is a snapshot of no values.
    std::unique_ptr<QBuffer> empty(CorvoIMemAPI::buildUndoRecord(nullptr, 1));
    EXPECT_TRUE(empty->data().isEmpty());
    EXPECT_FALSE(empty->isOpen());
}

// After an undo, a new edit leaves the redo records behind; a press that
// changed nothing keeps them. The Edit menu's question in between (as the
// host asks it on every change of the history) does not count as either.
TEST_F(Undo, ANewEditClearsRedoAPressAloneDoesNot)
{
    struct Case {
        const char* name;
        bool moved;
        bool redoAfter;
    };
    for (const Case& c : {Case {"press and move", true, false}, Case {"press only", false, true}}) {
        SCOPED_TRACE(c.name);
        api->MAPI_flushUndoBuffers();
        write(kFader, 0, 0, 200);
        press(*control);
        write(kFader, 0, 0, 250);
        ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
        ASSERT_EQ(value(kFader, 0, 0), 200);
        ASSERT_TRUE(api->MAPI_hasRedoData());

        press(*control);
        EXPECT_TRUE(api->MAPI_hasRedoData());
        if (c.moved)
            write(kFader, 0, 0, 210);
        EXPECT_EQ(api->MAPI_hasRedoData(), c.redoAfter);
        EXPECT_EQ(api->MAPI_performUndoRedo(false) == kOk, c.redoAfter);
        EXPECT_EQ(value(kFader, 0, 0), c.moved ? 210 : 250);
    }
}

TEST_F(Undo, TheHistoryIsThrownAwayWhenItCannotRestore)
{
    auto fill = [&] {
        api->MAPI_pushUndoObject(recordOf(recordBytes(kFader, 0, 0, 1)));
        api->MAPI_pushUndoObject(recordOf(recordBytes(kFader, 0, 0, 2)));
        ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
        ASSERT_TRUE(api->MAPI_hasUndoData());
        ASSERT_TRUE(api->MAPI_hasRedoData());
    };

    fill();
    EXPECT_EQ(api->MAPI_flushUndoBuffers(), kOk);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    EXPECT_FALSE(api->MAPI_hasRedoData());

    // A change of the console's sampling frequency.
    CSimpleNotifier* fs = api->MAPI_fsNotifier(nullptr);
    ASSERT_NE(fs, nullptr);
    EXPECT_EQ(api->MAPI_fsNotifier(nullptr), fs); // one notifier for every caller
    fill();
    const int current = value(312, 0, 0);
    write(312, 0, 0, current == 0 ? 2 : 0);
    EXPECT_TRUE(waitUntil([&] { return !api->MAPI_hasUndoData() && !api->MAPI_hasRedoData(); }));

    // A reset of the memory, which makes a new notifier.
    fill();
    api->reset2defaults(true);
    EXPECT_FALSE(api->MAPI_hasUndoData());
    EXPECT_FALSE(api->MAPI_hasRedoData());
    EXPECT_NE(api->MAPI_fsNotifier(nullptr), nullptr);
}

} // namespace
