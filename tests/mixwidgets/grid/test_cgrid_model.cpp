// The cell models of the grid against the real memory API with the test
// console attached: bit-mask, index and multi-address grids, multi mode,
// the parameter buffer, refusal by a listener and the undo steps.

#include "gridsession.h"

#include "mixwidgets/grid/cgrid.h"

#include <QBuffer>
#include <QDataStream>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the grid's cell models against the memory API with the console attached, reading words
// back with read() and the console's copy with consoleHas(). Each test changes cells through
// connectionChange, mouse clicks or the set-all and clear calls, then checks the stored word, the
// patchUpdated and aboutToChangeValue signals, valueAt and the undo stack. Tests that loop over
// cases replace window before makeGrid so that every case gets a new grid; the others reuse one
// grid and reset the word first. kChannel is the channel most tests click on.
constexpr short kChannel = 5;

TEST_F(GridOnConsole, BitMaskCellsHonourTheAllField)
{
    // Each case toggles one field of channel 5 and gives the word before and after; allField -1
    // turns the all field off, so the field's bit just flips, as in 0b00101 with field 1 becoming
    // 0b00111.
    const struct {
        int before;
        int allField;
        int row; // the field clicked on channel 5
        int after;
        bool on; // the cell's new state
    } cases[] = {
        {0b10110, 0, 0, 0b00001, true},  // setting the all field clears every other
        {0b00001, 0, 2, 0b00100, true},  // any other field clears the all field
        {0b00101, -1, 1, 0b00111, true}, // no all field
        {0b00101, -1, 2, 0b00001, false},
        {0b00001, 0, 0, 0b00000, false},
    };
    CGrid* g = makeMuteGrid();
    // The spy lives across all cases, so it is cleared before each toggle to count that case's
    // signal alone.
    QSignalSpy updated(g, &CGrid::patchUpdated);
    for (const auto& c : cases) {
        write(kInputMute, kMuteAssign, kChannel, c.before);
        g->setAllFieldIndex(c.allField);
        updated.clear();
        g->connectionChange(c.row, kChannel, true);
        EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), c.after) << c.before << " field " << c.row;
        EXPECT_TRUE(consoleHas(kInputMute, kMuteAssign, kChannel, c.after)) << "the console did not get " << c.after;
        ASSERT_EQ(updated.count(), 1);
        // The signal carries the field row, the channel and the cell's new state, in that order.
        EXPECT_EQ(updated.at(0).at(0).toInt(), c.row);
        EXPECT_EQ(updated.at(0).at(1).toInt(), int(kChannel));
        EXPECT_EQ(updated.at(0).at(2).toBool(), c.on);
        EXPECT_EQ(g->valueAt(c.row, kChannel), c.on ? 1 : 0);
    }
}

TEST_F(GridOnConsole, IndexCellsWriteTheFieldValuePlusOne)
{
    // In index mode the word holds the chosen field value plus one, and a second click on the
    // chosen field writes 0; in the remapped case field value 150 falls in 148..155, moves by 158
    // − 148 = 10 to 160, and 160 + 1 gives 161.
    const struct {
        const char* name;
        bool remap;
        int first;  // written by the first click on field row 3
        int second; // by the second
    } cases[] = {
        {"plain", false, 4, 0},
        {"remapped 148..155 to 158.., field value 150", true, 161, 0},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16, [&](CGrid& grid) {
            grid.setValueAsBitMask(false);
            if (c.remap) {
                grid.setRemapParams(148, 158, 8, false);
                grid.removeFieldRange(0, 146); // field index 3 is field value 150
            }
        });
        write(kInputMute, kMuteAssign, kChannel, 0);
        // The listener's arguments are the grid, the channel, the field value and the word about
        // to be written.
        QSignalSpy about(g, &CGrid::aboutToChangeValue);
        g->connectionChange(3, kChannel, true);
        EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), c.first) << c.name;
        EXPECT_EQ(g->valueAt(3, kChannel), 1) << c.name;
        EXPECT_EQ(g->valueAt(2, kChannel), 0) << c.name;
        ASSERT_EQ(about.count(), 1);
        EXPECT_EQ(about.at(0).at(1).toInt(), int(kChannel));
        EXPECT_EQ(about.at(0).at(2).toInt(), c.remap ? 150 : 3);
        EXPECT_EQ(about.at(0).at(3).toInt(), c.first);
        // getValue returns the channel's stored word, the same value the click wrote.
        EXPECT_EQ(g->getValue(kChannel, false), c.first);
        g->connectionChange(3, kChannel, true);
        EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), c.second) << c.name;
    }
}

TEST_F(GridOnConsole, TheBallSitsInTheMiddleOfItsCellAtAnyPixelDensity)
{
    // Both ratios run, so the check covers a plain screen and one with two device pixels per
    // point.
    for (const qreal ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        window = std::make_unique<QWidget>();
        CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16,
                            [](CGrid& grid) { grid.setValueAsBitMask(false); });
        // An 11 x 11 ball, drawn with the ratio's device pixels: red within
        // a white edge (which the grid's mask takes away).
        QPixmap ball(QSize(11, 11) * ratio);
        ball.setDevicePixelRatio(ratio);
        ball.fill(Qt::white);
        {
            QPainter painter(&ball);
            painter.fillRect(QRectF(1, 1, 9, 9), Qt::red);
        }
        g->setBallImg(ball);
        // In index mode word 4 chooses field 3, so exactly that cell shows the ball.
        write(kInputMute, kMuteAssign, kChannel, 4); // field 3 of the channel
        ASSERT_EQ(g->valueAt(3, kChannel), 1);
        const QImage picture = g->grab().toImage();
        QRect cell;
        // The cell rectangle is in logical pixels, so its centre and each step are scaled by the
        // picture's ratio before reading a pixel.
        g->index2PixelRect(QPoint(kChannel, 3), cell);
        const QPoint centre = cell.center() * picture.devicePixelRatio();
        // The 9 x 9 red square spans four logical pixels each way from its middle, so the centre
        // and the four diagonal points at ±4 all fall on red only if the ball is centred.
        for (const QPoint step : {QPoint(0, 0), QPoint(-4, -4), QPoint(4, 4), QPoint(-4, 4), QPoint(4, -4)})
            EXPECT_EQ(picture.pixelColor(centre + step * picture.devicePixelRatio()), QColor(Qt::red))
                << step.x() << "," << step.y();
        // Clears the word so the next ratio starts from an empty channel.
        write(kInputMute, kMuteAssign, kChannel, 0);
    }
}

TEST_F(GridOnConsole, IndexCellsReportTheCellsNewState)
{
    // Word 2 marks field 1 chosen; clicking field 3 replaces it with 3 + 1 = 4, and the signal
    // reports the clicked cell as on.
    CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 16,
                        [](CGrid& grid) { grid.setValueAsBitMask(false); });
    write(kInputMute, kMuteAssign, kChannel, 2); // field 1 chosen
    QSignalSpy updated(g, &CGrid::patchUpdated);
    g->connectionChange(3, kChannel, true); // choosing field 3 turns its cell on
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 4);
    ASSERT_EQ(updated.count(), 1);
    EXPECT_TRUE(updated.at(0).at(2).toBool());
}

TEST_F(GridOnConsole, MultiAddressCellsWriteTheChannelPlusOffset)
{
    // Each of the four fields gets its own address, channels 10 to 13, with offset 1 and no
    // alternative offset.
    CGrid* g = makeMuteGrid(4, 8);
    for (short f = 0; f < 4; ++f) {
        write(kInputMute, kMuteAssign, static_cast<short>(10 + f), 0);
        g->appendAddress(kInputMute, kMuteAssign, static_cast<short>(10 + f), 1, 0);
    }
    const short fieldParam = 12; // field 2's own parameter channel
    // Clicking field 2 on channel 5 writes 5 + 1 = 6 to channel 12, and getValue takes the offset
    // off again to give 5.
    g->connectionChange(2, kChannel, true);
    EXPECT_EQ(read(kInputMute, kMuteAssign, fieldParam), 6);
    EXPECT_EQ(g->getValue(2, false), 5);
    EXPECT_EQ(g->valueAt(2, kChannel), 1);
    EXPECT_EQ(g->valueAt(2, 4), 0);
    EXPECT_EQ(g->valueAt(1, kChannel), 0);
    EXPECT_TRUE(consoleHas(kInputMute, kMuteAssign, fieldParam, 6));
    g->connectionChange(2, kChannel, true);
    EXPECT_EQ(read(kInputMute, kMuteAssign, fieldParam), 0);
    // With the field's word back at 0 no channel is chosen, which getValue reports as -1.
    EXPECT_EQ(g->getValue(2, false), -1);
    EXPECT_EQ(g->getValue(9, false), -1); // past the appended addresses
}

TEST_F(GridOnConsole, ClearedAddressesGiveWayToNewOnes)
{
    CGrid* g = makeMuteGrid(4, 8);
    for (short f = 0; f < 4; ++f) {
        write(kInputMute, kMuteAssign, static_cast<short>(10 + f), 0);
        g->appendAddress(kInputMute, kMuteAssign, static_cast<short>(10 + f), 1, 5);
    }
    ASSERT_EQ(g->appendedAddressCount(), 4);
    // Clearing removes every appended address, so the count drops to 0 and reads fall back to the
    // address the grid was made with.
    g->clearAddresses();
    EXPECT_EQ(g->appendedAddressCount(), 0);
    // Without appended addresses the grid reads its named address again.
    write(kInputMute, kMuteAssign, 2, 0x21);
    EXPECT_EQ(g->getValue(2, false), 0x21);

    // Appended anew, with new offsets: the old ones are gone too.
    write(kInputMute, kMuteAssign, 20, 0);
    g->appendAddress(kInputMute, kMuteAssign, 20, 3, 0);
    // A threshold of 0 puts every grid channel at or above it, but with an alternative offset of 0
    // the plain offset 3 is used, so channel 5 writes 8.
    g->setAltChannelThreshold(0);
    EXPECT_EQ(g->appendedAddressCount(), 1);
    g->connectionChange(0, kChannel, true);
    EXPECT_EQ(read(kInputMute, kMuteAssign, 20), kChannel + 3);
    // Channel 10 belonged to the cleared addresses and must stay untouched by the new click.
    EXPECT_EQ(read(kInputMute, kMuteAssign, 10), 0);
    EXPECT_EQ(g->getValue(1, false), -1);
    write(kInputMute, kMuteAssign, 2, 0);
    write(kInputMute, kMuteAssign, 20, 0);
}

TEST_F(GridOnConsole, AlternativeOffsetsApplyFromTheThreshold)
{
    // With threshold 4, channel 4 writes 4 + 3 = 7 and channel 5 writes 5 + 3 = 8; channel 2 lies
    // below it and writes 2 + 1 = 3; an alternative of 0 keeps the plain offset, so 5 + 2 = 7.
    const struct {
        const char* name;
        short element;
        short channel; // the field's parameter channel
        int offset;
        int altOffset;
        int gridChannel;
        int written;
    } cases[] = {
        {"at the threshold, alternative given", kInputMute, 20, 1, 3, 4, 7},
        {"above the threshold, alternative given", kInputMute, 20, 1, 3, 5, 8},
        {"below the threshold", kInputMute, 20, 1, 3, 2, 3},
        {"above the threshold, no alternative", kMixGroup, 3, 2, 0, 5, 7},
    };
    for (const auto& c : cases) {
        window = std::make_unique<QWidget>();
        // One field with one appended address, so field 0 is the only field written.
        CGrid* g = makeMuteGrid(1, 8);
        g->setAltChannelThreshold(4);
        write(c.element, kMuteAssign, c.channel, 0);
        g->appendAddress(c.element, kMuteAssign, c.channel, c.offset, c.altOffset);
        g->connectionChange(0, c.gridChannel, true);
        EXPECT_EQ(read(c.element, kMuteAssign, c.channel), c.written) << c.name;
        EXPECT_EQ(g->valueAt(0, c.gridChannel), 1) << c.name;
        EXPECT_EQ(g->getValue(0, true), c.written - c.offset) << c.name;
        write(c.element, kMuteAssign, c.channel, 0);
    }
}

TEST_F(GridOnConsole, TheParameterBufferHoldsWritesUntilFlushed)
{
    CGrid* g = makeMuteGrid();
    // Bit 3 is already set, so clicking field 1 should buffer 0b1010 while the stored word stays
    // 0b1000.
    write(kInputMute, kMuteAssign, 3, 0b1000);
    g->setUseParamBuffer(true);
    QTest::mouseClick(g, Qt::LeftButton, {}, centre(*g, 3, 1)); // channel 3, field 1
    EXPECT_EQ(read(kInputMute, kMuteAssign, 3), 0b1000) << "written before the flush";
    EXPECT_EQ(g->valueAt(1, 3), 1) << "the buffered value is not read back";
    // getBitParam answers from the buffer while it holds the word, not from the memory API.
    EXPECT_EQ(g->getBitParam(kInputMute, kMuteAssign, 3), 0b1010);
    EXPECT_FALSE(hasUndo()) << "a buffered change records no undo";
    // Only the edited word counts as changed, not one merely read.
    EXPECT_EQ(g->valueAt(1, 2), 0);
    // Reading channel 2 through valueAt does not put it in the list, which holds only the word the
    // click changed.
    const QList<TParamInfo> changed = g->changedParams();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0], (TParamInfo {.element = kInputMute, .channel = 3, .parameter = kMuteAssign, .value = 0b1010}));
    g->setUseParamBuffer(false); // turning it off does not flush
    EXPECT_EQ(read(kInputMute, kMuteAssign, 3), 0b1000);
    g->flushParamBuffer();
    EXPECT_EQ(read(kInputMute, kMuteAssign, 3), 0b1010);
    EXPECT_TRUE(consoleHas(kInputMute, kMuteAssign, 3, 0b1010));

    // A set-all into the buffer makes no undo step either; discarding the
    // buffer forgets it and writes nothing.
    g->setUseParamBuffer(true);
    // Setting field 0 on every channel into the buffer records entries without writing, and
    // discarding drops them all, so channel 3 keeps the flushed 0b1010.
    g->setAllChannelsForField(0, true);
    EXPECT_FALSE(hasUndo());
    EXPECT_FALSE(g->changedParams().isEmpty());
    g->discardParamBuffer();
    EXPECT_TRUE(g->changedParams().isEmpty());
    EXPECT_EQ(read(kInputMute, kMuteAssign, 3), 0b1010);
}

TEST_F(GridOnConsole, MultiModeSpreadsTheWordOverConsecutiveParameters)
{
    // In multi mode each bit of the grid's word lives in its own parameter, bit n in parameter n,
    // all on channel 0.
    CGrid* g = makeGrid(QStringLiteral("00kRemoteOn/kRemoteChannel1"), 1, 4, [](CGrid& grid) {
        grid.setOrientation(CGrid::ChannelsDown);
        grid.setMultiMode(true);
    });
    for (short p = 0; p < 4; ++p)
        write(kRemoteOn, p, 0, 1 - p % 2); // 1,0,1,0 first
    // Parameters 0 to 3 hold 1, 0, 1, 0, so bits 0 and 2 give 0b0101.
    EXPECT_EQ(g->getBitParam(kRemoteOn, 0, 0), 0b0101);
    // Writing 0b1010 must spread bit n to parameter n, which gives 0, 1, 0, 1.
    EXPECT_EQ(g->setBitParam(kRemoteOn, 0, 0, 0b1010), kOk);
    const int expected[] = {0, 1, 0, 1};
    for (short p = 0; p < 4; ++p)
        EXPECT_EQ(read(kRemoteOn, p, 0), expected[p]) << "parameter " << p;
    EXPECT_EQ(g->getBitParam(kRemoteOn, 0, 0), 0b1010);
    EXPECT_EQ(g->valueAt(0, 1), 1);
    EXPECT_EQ(g->valueAt(0, 2), 0);
    // Turning field 0 on sets parameter 0 and leaves parameter 3, set a moment before, at 1.
    g->connectionChange(0, 0, true); // field 0 on
    EXPECT_EQ(read(kRemoteOn, 0, 0), 1);
    EXPECT_EQ(read(kRemoteOn, 3, 0), 1);
}

TEST_F(GridOnConsole, AListenerCanRefuseOneChange)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, kChannel, 0);
    int asked = 0;
    // Only the first request is refused; the second passes, so the test sees the refusal consumed
    // and a later change still work.
    QObject::connect(g, &CGrid::aboutToChangeValue, g, [&](CGrid* grid, int, int, int) {
        if (++asked == 1)
            grid->setChangeOperationCancelled(true);
    });
    QSignalSpy updated(g, &CGrid::patchUpdated);
    g->connectionChange(4, kChannel, true);
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0);
    EXPECT_EQ(updated.count(), 0);
    // The grid resets the cancel flag after acting on it, so one refusal does not block the next
    // change.
    EXPECT_FALSE(g->changeOperationCancelled()) << "the refusal is consumed";
    EXPECT_FALSE(hasUndo());
    g->connectionChange(4, kChannel, true);
    EXPECT_EQ(asked, 2);
    // Field 4 sets bit 4, so the word is 0b10000.
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0b10000);
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(GridOnConsole, AHookDecidesTheWrittenValue)
{
    struct Hook : CGrid::PreprocessSetBitParam {
        int* seenOld;
        explicit Hook(int* seen) : seenOld(seen) {}
        // The hook sees the word before the change and returns the word that is actually written,
        // here with 0x80 added.
        int preprocess(short, short, short, int oldValue, int newValue) override
        {
            *seenOld = oldValue;
            return newValue | 0x80;
        }
    };
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, kChannel, 0b1);
    int seen = -1;
    g->setPreprocessSetBitParam(new Hook(&seen));
    // Setting a second hook replaces the first, which the grid deletes.
    g->setPreprocessSetBitParam(new Hook(&seen)); // the first is deleted (ASan watches)
    // Setting field 1 on word 0b1 asks for 0b11, and the hook turns that into 0b11 | 0x80 = 0x83.
    g->connectionChange(1, kChannel, true);
    EXPECT_EQ(seen, 0b1);
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0x83);
}

TEST_F(GridOnConsole, OneToggleIsOneUndoStep)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, kChannel, 0b100);
    // Emptying the undo buffers first leaves the toggle as the only step, so one undo restores
    // 0b100 and none is left after it.
    api->MAPI_flushUndoBuffers();
    g->connectionChange(0, kChannel, true);
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0b101);
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0b100);
    EXPECT_FALSE(hasUndo());
}

TEST_F(GridOnConsole, ClearRowIsOneUndoStepForTheWholeRow)
{
    CGrid* g = makeMuteGrid();
    // Bit 2 is set on channels 1, 4 and 7 only, so clearing row 2 changes three cells and sends
    // three signals.
    const int words[] = {0, 0b100, 0, 0, 0b1100, 0, 0, 0b101};
    for (short c = 0; c < 16; ++c)
        write(kInputMute, kMuteAssign, c, c < 8 ? words[c] : 0);
    api->MAPI_flushUndoBuffers();
    QSignalSpy updated(g, &CGrid::patchUpdated);
    g->clearRow(2); // bit 2
    EXPECT_EQ(updated.count(), 3);
    for (short c = 0; c < 8; ++c)
        EXPECT_EQ(read(kInputMute, kMuteAssign, c), words[c] & ~0b100) << c;
    ASSERT_TRUE(hasUndo());
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    for (short c = 0; c < 8; ++c)
        EXPECT_EQ(read(kInputMute, kMuteAssign, c), words[c]) << c;
    // One undo restored every channel, and a second step remaining would mean the row was split
    // into several.
    EXPECT_FALSE(hasUndo()) << "clearing the row made more than one step";
}

TEST_F(GridOnConsole, SetAllChannelsForFieldSkipsDisabledCells)
{
    // The disabled rectangle (2,0,2,8) covers channels 2 and 3 over all eight fields, so six of
    // the eight channels get bit 3.
    CGrid* g = makeGrid(QStringLiteral("FEkInputMute/kMuteAssign"), 8, 8,
                        [](CGrid& grid) { grid.setDisabledRects(QStringLiteral("(2,0,2,8)")); });
    for (short c = 0; c < 8; ++c)
        write(kInputMute, kMuteAssign, c, 0b1);
    api->MAPI_flushUndoBuffers();
    QSignalSpy updated(g, &CGrid::patchUpdated);
    g->setAllChannelsForField(3, true);
    EXPECT_EQ(updated.count(), 6);
    for (short c = 0; c < 8; ++c)
        EXPECT_EQ(read(kInputMute, kMuteAssign, c), (c == 2 || c == 3) ? 0b1 : 0b1001) << c;
    ASSERT_EQ(api->MAPI_performUndoRedo(true), kOk);
    for (short c = 0; c < 8; ++c)
        EXPECT_EQ(read(kInputMute, kMuteAssign, c), 0b1) << c;
    EXPECT_FALSE(hasUndo());
}

TEST_F(GridOnConsole, SetAllFieldsForChannelWritesTheWholeWord)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, kChannel, 0b10);
    QSignalSpy updated(g, &CGrid::patchUpdated);
    g->setAllFieldsForChannel(kChannel, 1);
    // Setting all eight fields sends eight signals, field 1 included even though it was already
    // set.
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 255); // every bit of the 8-bit word
    EXPECT_EQ(updated.count(), 8);
    g->clearAll();
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0);
}

TEST_F(GridOnConsole, CopyAndPasteRecordsOfACell)
{
    CGrid* g = makeMuteGrid();
    write(kInputMute, kMuteAssign, kChannel, 0b110);
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QDataStream s(&buffer);
        // The stream version fixes the byte layout that the expected bytes below are checked
        // against.
        s.setVersion(QDataStream::Qt_3_3);
        // The key holds the field in its upper 16 bits and the channel in its lower 16, here field
        // 2 on channel 5.
        g->copyParameters(s, (2u << 16) | quint32(kChannel));
    }
    // channel, element, parameter, value: 5, 51, 0, 6, big-endian.
    EXPECT_EQ(bytes, QByteArray::fromHex("0005" "0033" "0000" "00000006"));
    write(kInputMute, kMuteAssign, kChannel, 0);
    QDataStream in(bytes);
    // Pasting the record writes 0b110 back to channel 5, the word that was copied.
    g->pasteParameters(in, 0);
    EXPECT_EQ(read(kInputMute, kMuteAssign, kChannel), 0b110);
    // A record of a parameter the grid does not show is not taken.
    const QByteArray foreign = QByteArray::fromHex("0001" "0027" "0000" "00000100"); // element 39
    const int before = read(39, 0, 1);
    QDataStream other(foreign);
    g->pasteParameters(other, 0);
    EXPECT_EQ(read(39, 0, 1), before);
}

// A ball drawn for a screen at twice the pixels per point still lies centred
// in its cell: its logical size, not its pixel count, places it.
TEST_F(GridOnConsole, TheBallLiesCentredInItsCellAtEveryPixelRatio)
{
    // Word 0b10 on channel 1 turns on the cell of field 1, the cell whose rectangle is measured.
    CGrid* g = makeMuteGrid(2, 4);
    write(kInputMute, kMuteAssign, 1, 0b10);
    ASSERT_EQ(g->valueAt(1, 1), 1);
    QRect cell;
    g->index2PixelRect(QPoint(1, 1), cell);
    for (const int ratio : {1, 2}) {
        // A 9 x 9 ball on an 11 x 11 picture with a clear rim.
        QPixmap ball(QSize(11, 11) * ratio);
        ball.setDevicePixelRatio(ratio);
        ball.fill(Qt::transparent);
        // The rim is transparent here, so outside the 9 x 9 red square the widget's own white
        // shows through.
        QPainter(&ball).fillRect(QRect(1, 1, 9, 9), Qt::red);
        g->setBallImg(ball);
        // The image has the ratio's device pixels and that ratio set, so render draws in logical
        // coordinates and at() scales each point back to a pixel.
        QImage shown(g->size() * ratio, QImage::Format_ARGB32);
        shown.setDevicePixelRatio(ratio);
        g->render(&shown);
        const auto at = [&](QPoint logical) { return shown.pixelColor(logical * ratio); };
        // The ball covers the 13 x 13 cell but for a two-pixel rim.
        const QPoint corner = cell.topLeft();
        // A 9 x 9 ball in a 13 x 13 cell leaves (13 − 9) / 2 = 2 pixels each side, so red runs
        // from offset 2 to 10 and offsets 1 and 11 stay white.
        EXPECT_EQ(at(corner + QPoint(2, 2)), QColor(Qt::red)) << ratio;
        EXPECT_EQ(at(corner + QPoint(10, 10)), QColor(Qt::red)) << ratio;
        EXPECT_EQ(at(corner + QPoint(1, 1)), QColor(Qt::white)) << ratio;
        EXPECT_EQ(at(corner + QPoint(11, 11)), QColor(Qt::white)) << ratio;
    }
}

} // namespace
