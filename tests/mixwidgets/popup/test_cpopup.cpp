// The pop-up selector against the controls' test memory API: the three
// numberings (position, raw value, memory value), removed entries, the
// confirmation hook, dynamic lists and the by-name interface.

#include "tests/common/waituntil.h"
#include "mixwidgets/controls/tcacheserver.h"
#include "tests/mixwidgets/popup/popuptestapi.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// Builds count names joined by semicolons: names(3) gives "N0;N1;N2", so each label also shows its
// own position.
QString names(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("N%1").arg(i);
    return list.join(QLatin1Char(';'));
}

} // namespace

using PopupTest = PopupFixture;

// Three numberings meet here: the position in the shown list, the raw value (the label's index in
// the full list), and the memory value, which is the raw value plus the parameter's minimum. With
// minimum 10, choosing position 0 writes 10. A console value of 12 is raw 2, shown as position 2,
// "C".
TEST_F(PopupTest, ChoosingWritesRawValuePlusMinimumAndRefreshShowsIt)
{
    const struct {
        int minimum;
        int choose;
        int written;
        int consoleValue;
        int shownPosition;
        const char* shownText;
    } cases[] = {
        {0, 1, 1, 2, 2, "C"},   // B writes 1; 2 shows C
        {10, 0, 10, 12, 2, "C"}, // minimum 10: position 0 writes 10; 12 shows position 2
    };
    for (const auto& c : cases) {
        // Each case builds its own API and window, so minimums and recorded writes from the first
        // case cannot leak into the second.
        PopupTestAPI localApi;
        QWidget w;
        auto* p = new CPopup(&w);
        p->setLabels(QStringLiteral("A;B;C"));
        localApi.minimums.insert({kPopupElement, kPopupParameter, 0}, c.minimum);
        // For both minimums the stored value falls inside the list, so binding starts from a known
        // position.
        localApi.store(kPopupElement, kPopupParameter, 0, c.minimum + 2);
        p->setNamedAddress(QStringLiteral("00kTestFader/kPan"));
        w.show();
        localApi.MAPI_assignServer(&w, 0);
        // Clearing after the bind leaves only the write caused by the choice to be counted.
        localApi.writes.clear();
        EXPECT_EQ(p->parameterMinimum(), c.minimum);

        p->setSelectionConfirm(c.choose);
        ASSERT_EQ(localApi.writes.size(), 1u) << c.minimum;
        EXPECT_EQ(localApi.writes[0].value, c.written);
        EXPECT_EQ(localApi.writes[0].flags, 0x1FFFu);
        EXPECT_EQ(localApi.writes[0].post, 1);
        EXPECT_EQ(p->currentSelection(), c.choose);

        // A console change moves the display without writing back, as the unchanged write count
        // shows.
        localApi.consoleChange(kPopupElement, kPopupParameter, 0, c.consoleValue);
        EXPECT_EQ(p->currentSelection(), c.shownPosition);
        EXPECT_EQ(p->text(), QLatin1String(c.shownText));
        EXPECT_EQ(localApi.writes.size(), 1u) << "a refresh never writes";
    }
}

TEST_F(PopupTest, ValueBeyondTheListKeepsTheShownName)
{
    // With three labels, console value 5 has no entry. This leaves position 1 and text "B" in
    // place and writes nothing, unlike a removed entry, which clears the position.
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(1);
    ASSERT_EQ(popup->text(), QStringLiteral("B"));
    consoleChange(5);
    EXPECT_EQ(popup->text(), QStringLiteral("B"));
    EXPECT_EQ(popup->currentSelection(), 1);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(PopupTest, RemapsTurnRawValuesIntoMemoryValuesAndBack)
{
    // 170 labels give raw values up to 169, room for both remapped ranges.
    popup->setLabels(names(170));
    // The two tables together map raw 150 to memory 160 and memory 149 back to raw 157, as the
    // checks below trace. Raw 3 lies outside them and passes unchanged.
    popup->setRemapParams(149, 159, 8, true);
    popup->setRemapParams(157, 149, 10, false);
    EXPECT_EQ(popup->remapParams(150, false), 160u);
    EXPECT_EQ(popup->remapParams(3, false), 3u);
    bind(0);

    popup->setSelectionConfirm(150);
    EXPECT_EQ(writtenValues(), std::vector<int>({160}));

    // Passing through 0 first makes 160 differ from the value just stored, so the next line is a
    // real change of value.
    consoleChange(0);
    consoleChange(160);
    EXPECT_EQ(popup->currentRawSelection(), 150);
    EXPECT_EQ(popup->currentSelection(), 150);
    // Memory 149 maps back to raw 157, so both the raw selection and the text "N157" follow the
    // remap rather than the plain index.
    consoleChange(149);
    EXPECT_EQ(popup->currentRawSelection(), 157);
    EXPECT_EQ(popup->text(), QStringLiteral("N157"));

    // A reset clears both tables.
    popup->setRemapParams(0, 0, 0, true);
    EXPECT_EQ(popup->remapParams(150, false), 150u);
    EXPECT_EQ(popup->remapParams(160, true), 160u);
}

TEST_F(PopupTest, RemovedEntriesKeepTheRawValuesOfTheOthers)
{
    popup->setLabels(QStringLiteral("A;B;C;D;E"));
    bind(0);
    // removeMenuRange takes an inclusive range of positions. Removing 2..3 drops C and D, and the
    // value list now records that positions 0, 1 and 2 stand for raw values 0, 1 and 4.
    popup->removeMenuRange(2, 3);
    EXPECT_EQ(popup->labelList(), QStringList({"A", "B", "E"}));
    ASSERT_NE(popup->valueList(), nullptr);
    EXPECT_EQ(*popup->valueList(), QList<int>({0, 1, 4}));
    EXPECT_EQ(popup->calculateValueFromIndex(2), 4);
    EXPECT_EQ(popup->calculateValueFromIndex(7), 0) << "outside the list counts as position 0";

    // Choosing position 2 writes its raw value 4, not the position.
    popup->setSelectionConfirm(2);
    EXPECT_EQ(writtenValues(), std::vector<int>({4}));
    EXPECT_EQ(popup->currentRawSelection(), 4);

    // Going through 1 makes the next value, 4, a change from the stored one.
    consoleChange(1);
    consoleChange(4);
    EXPECT_EQ(popup->currentSelection(), 2);
    EXPECT_EQ(popup->text(), QStringLiteral("E"));

    // The spy starts here, so it counts only the emission caused by the removed value.
    QSignalSpy raw(popup, SIGNAL(rawSelectionChanged(int)));
    // Raw 3 belongs to a removed entry. The position becomes -1 and the text empty, while the raw
    // selection still follows 3 and is signalled once, and nothing is written.
    consoleChange(3);
    EXPECT_EQ(popup->currentSelection(), -1);
    EXPECT_EQ(popup->currentRawSelection(), 3);
    EXPECT_EQ(popup->text(), QString());
    ASSERT_EQ(raw.count(), 1);
    EXPECT_EQ(raw.at(0).at(0).toInt(), 3);
    EXPECT_EQ(writtenValues(), std::vector<int>({4}));
}

TEST_F(PopupTest, ConfirmationHookDecidesAndARefusalChangesNothing)
{
    RecordingConfirm hook;
    popup->setLabels(QStringLiteral("A;B;C;D;E"));
    popup->setUserConfirmAction(&hook);
    bind(0);

    QSignalSpy selection(popup, SIGNAL(selectionChanged(int)));
    // An answer of 1 refuses. The hook is asked once with the widget and the old and new values.
    // Afterwards there is no write and no selectionChanged, and the position and text stay at 0
    // and "A".
    hook.answer = 1;
    popup->setSelectionConfirm(1);
    ASSERT_EQ(hook.questions.size(), 1u);
    EXPECT_EQ(hook.questions[0].widget, popup);
    EXPECT_EQ(hook.questions[0].oldValue, 0);
    EXPECT_EQ(hook.questions[0].newValue, 1);
    EXPECT_TRUE(api.writes.empty());
    EXPECT_EQ(selection.count(), 0);
    EXPECT_EQ(popup->currentSelection(), 0);
    EXPECT_EQ(popup->text(), QStringLiteral("A"));

    // With removed entries the hook is told raw values.
    popup->removeMenuRange(1, 2);
    // An answer of 0 accepts. After removing positions 1..2 the list is A, D, E over raw 0, 3, 4,
    // so choosing position 2 is put to the hook as 0 to 4 and writes 4.
    hook.answer = 0;
    popup->setSelectionConfirm(2);
    ASSERT_EQ(hook.questions.size(), 2u);
    EXPECT_EQ(hook.questions[1].oldValue, 0);
    EXPECT_EQ(hook.questions[1].newValue, 4);
    EXPECT_EQ(writtenValues(), std::vector<int>({4}));

    // Choosing the current position asks nothing.
    popup->setSelectionConfirm(2);
    EXPECT_EQ(hook.questions.size(), 2u);
}

TEST_F(PopupTest, ConfirmationHookWithoutCurrentPositionIgnoresTheClick)
{
    RecordingConfirm hook;
    popup->setLabels(QStringLiteral("A;B;C"));
    popup->setUserConfirmAction(&hook);
    bind(0);
    consoleChange(-1); // below the list: no current position
    ASSERT_EQ(popup->currentSelection(), -1);
    // With no current position the click is dropped before the hook: nothing is asked and nothing
    // is written.
    popup->setSelectionConfirm(1);
    EXPECT_TRUE(hook.questions.empty());
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(PopupTest, SelectingTheCurrentPositionAgainOnlyWithAlwaysEmit)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(1);
    QSignalSpy spy(popup, SIGNAL(selectionChanged(int)));
    // Choosing the position already shown normally does nothing: no signal and not even a write
    // attempt.
    popup->setSelection(1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(api.writeAttempts, 0);

    // With always-emit set, the same choice fires all four signals and attempts the write again.
    // The position signals come before the raw ones, and each plain form comes before its form
    // with the button.
    popup->setAlwaysEmitSelectionChanged(true);
    std::vector<std::string> order;
    // Each connection pushes a tag into order, so the vector records the sequence in which the
    // signals are emitted.
    QObject::connect(popup, qOverload<int>(&CPopup::selectionChanged), popup,
                     [&](int n) { order.push_back("position " + std::to_string(n)); });
    QObject::connect(popup, qOverload<int, CPopup*>(&CPopup::selectionChanged), popup,
                     [&](int n, CPopup*) { order.push_back("position+button " + std::to_string(n)); });
    QObject::connect(popup, qOverload<int>(&CPopup::rawSelectionChanged), popup,
                     [&](int n) { order.push_back("raw " + std::to_string(n)); });
    QObject::connect(popup, qOverload<int, CPopup*>(&CPopup::rawSelectionChanged), popup,
                     [&](int n, CPopup*) { order.push_back("raw+button " + std::to_string(n)); });
    popup->setSelection(1);
    EXPECT_EQ(order, std::vector<std::string>({"position 1", "position+button 1", "raw 1", "raw+button 1"}));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(api.writeAttempts, 1) << "the value is written again";
}

TEST_F(PopupTest, DisabledButtonShowsDashesAndFollowsOnlyValuesOutsideTheList)
{
    popup->setLabels(QStringLiteral("A;B;C;D"));
    bind(1);
    popup->removeMenuRange(3, 3);
    // Without grey-on-disable, a disabled button shows "---" and ignores position choices and
    // shown-text changes.
    popup->setEnabled(false);
    EXPECT_EQ(popup->text(), QStringLiteral("---"));

    popup->setSelection(2);
    popup->setSelectText(0, false);
    EXPECT_EQ(popup->currentSelection(), 1);
    EXPECT_EQ(popup->text(), QStringLiteral("---"));
    EXPECT_TRUE(api.writes.empty());

    // Even while disabled, a raw value outside the list is still followed, which drops the
    // position to -1.
    popup->setRawSelection(3); // removed: outside the list
    EXPECT_EQ(popup->currentSelection(), -1);
    EXPECT_EQ(popup->currentRawSelection(), 3);

    // Enabled again while the value lies outside the list, it shows the
    // first name.
    popup->setEnabled(true);
    EXPECT_EQ(popup->text(), QStringLiteral("A"));

    // Grey on disable: the button stays usable.
    popup->setGreyOnDisable(true);
    // With grey-on-disable set, a disabled button still takes setSelection(2): it shows "C" and
    // writes raw 2.
    popup->setEnabled(false);
    popup->setSelection(2);
    EXPECT_EQ(popup->text(), QStringLiteral("C"));
    EXPECT_EQ(writtenValues(), std::vector<int>({2}));
}

// setSelectText takes a raw value and only changes what is shown. With B removed, the list is A,
// C, D over raw 0, 2, 3, which is why raw 3 lands on position 2 and reads "D".
TEST_F(PopupTest, SetSelectTextShowsWithoutWritingOrSignalling)
{
    popup->setLabels(QStringLiteral("A;B;C;D"));
    bind(0);
    popup->removeMenuRange(1, 1);
    QSignalSpy spy(popup, SIGNAL(selectionChanged(int)));
    popup->setSelectText(3); // raw value 3 is at position 2
    EXPECT_EQ(popup->currentSelection(), 2);
    EXPECT_EQ(popup->currentRawSelection(), 3);
    EXPECT_EQ(popup->text(), QStringLiteral("D"));
    popup->setSelectText(7, false);
    EXPECT_EQ(popup->text(), QStringLiteral("A")) << "outside the list shows the first name";
    // Neither display-only call emitted a selection change or wrote to memory.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(api.writes.empty());
}

TEST_F(PopupTest, DynamicListLoadsOnceAndReceiversRemoveEntries)
{
    // Table 7 holds four strings. Binding loads it once and fires dynamicListCreated, whose
    // receiver drops position 1 (Y), leaving X, Z, W over raw 0, 2, 3. The stored value 3
    // therefore shows as position 2, "W".
    api.tables.insert(7, {"X", "Y", "Z", "W"});
    popup->setTableId(7);
    int created = 0;
    QObject::connect(popup, &CPopup::dynamicListCreated, popup, [&](CPopup* p) {
        ++created;
        p->removeMenuRange(1, 1);
    });
    bind(3);
    EXPECT_EQ(created, 1);
    // After loading, tableId reads as the bitwise complement of the table (~7 is -8). The unbound
    // test shows an unloaded table keeping its plain id.
    EXPECT_EQ(popup->tableId(), ~7);
    EXPECT_EQ(popup->labelList(), QStringList({"X", "Z", "W"}));
    EXPECT_EQ(popup->currentSelection(), 2);
    EXPECT_EQ(popup->text(), QStringLiteral("W"));

    // A value whose entry was removed shows the table's own text.
    consoleChange(1);
    // A static list shows empty text for a removed value, whereas a dynamic list shows the table's
    // string.
    EXPECT_EQ(popup->currentSelection(), -1);
    EXPECT_EQ(popup->text(), QStringLiteral("Y"));

    // Forced recreation loads the table again and applies the position.
    api.tables.insert(7, {"X2", "Y2", "Z2", "W2"});
    consoleChange(0);
    QSignalSpy spy(popup, SIGNAL(selectionChanged(int)));
    // The stored value is 0 at this point. The rebuild runs the receiver again, so Y2 is removed
    // just as Y was, and it ends on position 0, "X2", with one selectionChanged.
    popup->forceDynamicListRecreation(0);
    EXPECT_EQ(created, 2);
    EXPECT_EQ(popup->labelList(), QStringList({"X2", "Z2", "W2"}));
    EXPECT_EQ(popup->text(), QStringLiteral("X2"));
    EXPECT_EQ(spy.count(), 1);

    // An unknown table leaves an empty list.
    popup->setTableId(99);
    popup->createDynamicStringList();
    EXPECT_TRUE(popup->labelList().isEmpty());
    // An unknown table also ends complemented, just like a loaded one.
    EXPECT_EQ(popup->tableId(), ~99);
}

TEST_F(PopupTest, DynamicListWithoutMemoryApiStaysPendingAndDoesNotRecurse)
{
    // Unbound: a receiver that removes entries from every fresh list would
    // otherwise be called again from its own removal.
    CPopup unbound;
    unbound.setLabels(QStringLiteral("A;B;C"));
    unbound.setTableId(7);
    int created = 0;
    QObject::connect(&unbound, &CPopup::dynamicListCreated, &unbound, [&](CPopup* p) {
        ++created;
        p->removeMenuRange(0, 0);
    });
    // Without an API, neither setSelection nor removeMenuEntry loads the table: the receiver never
    // runs and tableId keeps the plain 7.
    unbound.setSelection(1);
    unbound.removeMenuEntry(0);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(unbound.tableId(), 7);
}

TEST_F(PopupTest, GroupOverrideIsParsedAndReadsBackEmpty)
{
    // groupOverride reads back as an empty string, while the parsed numbers are kept as 16-bit
    // values.
    popup->setProperty("groupOverride", QStringLiteral("1;24;64;16;16;4;6"));
    EXPECT_EQ(popup->property("groupOverride").toString(), QString());
    EXPECT_EQ(popup->getGroupOverride(), std::vector<quint16>({1, 24, 64, 16, 16, 4, 6}));
    // Empty fields are skipped and values are cut to 16 bits, so 70000 is kept as 70000 & 0xFFFF,
    // which is 4464.
    popup->setGroupOverride(QStringLiteral("2;;70000"));
    EXPECT_EQ(popup->getGroupOverride(), std::vector<quint16>({2, 70000 & 0xFFFF}));
}

TEST_F(PopupTest, LabelSizeFollowsTheNamesWhenAsked)
{
    // By default the label is 37 by 16 whatever the names. With size-to-contents it becomes the
    // union of the names' bounding rectangles, plus 6 in width and 4 in height.
    popup->setLabels(QStringLiteral("A;WWWWWWWWWW"));
    EXPECT_EQ(popup->labelSize(), QSize(37, 16));
    popup->setLabelSizeToContents(true);
    const QFontMetrics metrics(popup->font());
    const QRect widest = metrics.boundingRect(QStringLiteral("WWWWWWWWWW")).united(metrics.boundingRect(QStringLiteral("A")));
    EXPECT_EQ(popup->labelSize(), QSize(widest.width() + 6, widest.height() + 4));
}

TEST_F(PopupTest, PropertiesSlotsAndSignalsAreReachableByName)
{
    const struct {
        const char* name;
        QVariant value;
    } properties[] = {
        {"labels", QStringLiteral("A;B")},       {"columnsCount", 8},
        {"labelSize", QSize(55, 16)},            {"cellMargin", 2},
        {"cellSpacing", 0},                      {"tableId", 23},
        {"buttonTextColor", QColor(255, 255, 255)}, {"grouping", false},
        {"labelSizeToContents", false},          {"groupMatchCnt", 2},
        {"focusColor", QColor(10, 20, 30)},      {"alignment", int(Qt::AlignLeft | Qt::AlignVCenter)},
        {"enableFocusRect", true},               {"greyOnDisable", true},
        {"namedAddress", QStringLiteral("00kTestFader/kPan")}, {"undoEnable", false},
        {"numDefaultKind", 0},
    };
    for (const auto& p : properties) {
        // QObject::setProperty returns true only for properties declared to the meta-object
        // system. This checks that each name is a declared property, and the read-back checks that
        // it round-trips.
        EXPECT_TRUE(popup->setProperty(p.name, p.value)) << p.name;
        EXPECT_EQ(popup->property(p.name), p.value) << p.name;
    }
    EXPECT_EQ(popup->focusPolicy(), Qt::StrongFocus);
    // indexOfSlot and indexOfSignal expect normalised signatures, hence the forms without spaces
    // or parameter names.
    for (const char* slot :
         {"process(const quint8*,int,quint32)", "setAlignment(int)", "setFocusColor(QColor)", "setLabels(QString)",
          "setColumnsCount(int)", "setLabelSize(QSize)", "setCellMargin(int)", "setCellSpacing(int)",
          "setSelection(int)", "setRawSelection(int)", "setSelectionConfirm(int)", "setSelectText(int)",
          "setSelectText(int,bool)", "updateErasePixmapBridge()", "setTableId(int)", "setButtonTextColor(QColor)",
          "setGrouping(bool)", "setLabelSizeToContents(bool)", "setGroupOverride(QString)", "setgroupMatchCnt(int)",
          "dynamicPopup()", "forceDynamicListRecreation(int)", "setEnableFocusRect(bool)", "setGreyOnDisable(bool)",
          "setNamedAddress(QString)", "setUndoEnable(bool)", "setNumDefaultKind(int)"})
        EXPECT_GE(popup->metaObject()->indexOfSlot(slot), 0) << slot;
    for (const char* signal :
         {"aboutToShow()", "selectionChanged(int)", "selectionChanged(int,CPopup*)", "rawSelectionChanged(int)",
          "rawSelectionChanged(int,CPopup*)", "updateTableId(int)", "closePopup()", "closePopup(bool)",
          "dynamicListCreated(CPopup*)", "labelEdit()", "hideLabel()"})
        EXPECT_GE(popup->metaObject()->indexOfSignal(signal), 0) << signal;
}

TEST_F(PopupTest, WheelChangesNothingAndPressInLabelAreaOnlyAsksForEditing)
{
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(1);
    // A one-notch vertical wheel step (120) sent straight to the button changes neither the
    // position nor memory.
    QWheelEvent wheel(QPointF(5, 5), popup->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(popup, &wheel);
    EXPECT_EQ(popup->currentSelection(), 1);
    EXPECT_EQ(api.writeAttempts, 0);

    // A press inside the label area asks once each for editing and for hiding the label. It opens
    // no grid: aboutToShow stays silent and PopupItem is null.
    popup->setLabelContains(QRect(0, 0, 10, 14));
    QSignalSpy edit(popup, SIGNAL(labelEdit()));
    QSignalSpy hide(popup, SIGNAL(hideLabel()));
    QSignalSpy shown(popup, SIGNAL(aboutToShow()));
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(hide.count(), 1);
    EXPECT_EQ(shown.count(), 0);
    EXPECT_EQ(popup->PopupItem(), nullptr);
    QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(3, 3));
}

TEST_F(PopupTest, FaceIsDrawnInTheButtonTextColourAndGreyWhenDisabled)
{
    popup->setLabels(QStringLiteral("WWWW;B"));
    popup->setButtonTextColor(QColor(255, 0, 0));
    popup->setAutoFillBackground(true);
    bind(0);
    popup->updateErasePixmapBridge();
    // hasColour needs an exact pixel match somewhere in the image.
    auto hasColour = [](const QImage& image, const QColor& colour) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(popup->face().toImage(), QColor(255, 0, 0)));
    // With grey-on-disable and the button disabled, the face loses the button colour entirely and
    // shows mid grey (128) instead.
    popup->setGreyOnDisable(true);
    popup->setEnabled(false);
    EXPECT_FALSE(hasColour(popup->face().toImage(), QColor(255, 0, 0)));
    EXPECT_TRUE(hasColour(popup->face().toImage(), QColor(128, 128, 128)));
}

// With a picture strip the selector is drawn as an on/off button: each
// opening and closing of the grid flips it between its On and Off rows.
TEST_F(PopupTest, WithAPictureStripTheFaceFollowsTheToggleState)
{
    // A 20 by 30 strip of three 10-pixel rows, matching the three sub-images set below.
    QPixmap strip(20, 30);
    QPainter painter(&strip);
    painter.fillRect(0, 0, 20, 10, Qt::red);    // On
    painter.fillRect(0, 10, 20, 10, Qt::green); // Off
    painter.fillRect(0, 20, 20, 10, Qt::blue);  // tracking
    painter.end();
    popup->setCombinedImage(strip);
    popup->setnSubImages(3);
    popup->setLabels(QStringLiteral("A;B;C"));
    bind(0);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Renders the button into a transparent image and samples its centre pixel, which shows
    // whichever strip row is drawn.
    const auto shown = [this] {
        QImage face(popup->size(), QImage::Format_ARGB32_Premultiplied);
        face.fill(Qt::transparent);
        popup->render(&face, QPoint(), QRegion(), QWidget::RenderFlags());
        return face.pixelColor(face.width() / 2, face.height() / 2);
    };
    EXPECT_TRUE(popup->isCheckable());
    // Before any click the face shows the Off row.
    EXPECT_EQ(shown(), QColor(Qt::green));
    for (const QColor& after : {QColor(Qt::red), QColor(Qt::green)}) {
        // Each click opens the grid, so cancel() returns true and closes it. The toggle then
        // flips, and the face alternates between the On and Off rows.
        QTest::mouseClick(popup, Qt::LeftButton);
        EXPECT_TRUE(popup->cancel()) << "the click opened the grid";
        // The clicked state is waited for rather than checked at once.
        ASSERT_TRUE(TestWait::waitUntil([this] { return !popup->isClicked(); }));
        EXPECT_EQ(shown(), after);
    }
    EXPECT_EQ(api.writeAttempts, 0) << "toggling writes nothing";
}

// The name given to a pop-up names the object (forms find their pop-ups by
// it), but never makes two pop-ups share one prepared record.
TEST(PopupName, NamesTheObjectWithoutSharingTheRecord)
{
    // The parent also derives from TCacheServer. Its recordCount stays 0 even though three pop-ups
    // are prepared with one strip and two share a name.
    class CacheWindow : public QWidget, public TCacheServer {};
    CacheWindow window;
    QPixmap strip(20, 30);
    strip.fill(Qt::darkGray);
    auto* first = new CPopup(&window, "busPopup");
    auto* second = new CPopup(&window, "busPopup");
    auto* unnamed = new CPopup(&window);
    for (CPopup* popup : {first, second, unnamed}) {
        popup->setnSubImages(3);
        popup->setCombinedImage(strip);
        popup->ensurePolished();
    }
    EXPECT_EQ(first->objectName(), QStringLiteral("busPopup"));
    EXPECT_EQ(window.findChildren<CPopup*>(QStringLiteral("busPopup")).size(), 2);
    EXPECT_TRUE(unnamed->objectName().isEmpty());
    // The same name and the same strip still give two distinct private records, neither marked as
    // shared.
    EXPECT_NE(first->privateRecord(), second->privateRecord());
    EXPECT_FALSE(first->recordShared() || second->recordShared());
    EXPECT_EQ(window.recordCount(), 0);
}
