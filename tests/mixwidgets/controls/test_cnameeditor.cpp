/*
 * Checks the name editor's character validator, its truncate modes, how its edits start and end,
 * and that its slots can be reached by name; it also checks the frame, label and tab widgets from
 * the small-widgets header. The edit tests share a fixture: an editor inside a window, with signal
 * spies on abortEdit and acceptEdit. startEdit sends a FocusIn event and requires the editor to
 * report editing. Escape, Return and FocusOut then drive the edit, and the spy counts show that
 * each edit ends at most once. Properties and slots are reached through the meta-object, the way
 * forms reach them.
 */
#include "mixwidgets/controls/cnameeditor.h"
#include "mixwidgets/controls/csmallwidgets.h"

#include <QSignalSpy>
#include <QTest>
#include <QValidator>
#include <QWidget>
#include <gtest/gtest.h>

TEST(NameEditor, ValidatorTakesOnlyNameCharacters)
{
    CNameEditor editor;
    // The editor always has a validator, so the cases below can call it directly. Each case
    // validates the whole string from position 0, and only a result of Acceptable counts as taken;
    // Intermediate counts as refused.
    const QValidator* validator = editor.validator();
    ASSERT_NE(validator, nullptr);
    struct Case {
        const char* text;
        bool accepted;
    } const cases[] = {
        {"Kick 1", true}, {"#", true}, {"\"", true}, {"\\", true}, {"a/b!$%&*+,-.:;<=>?@^_'`", true},
        {"(x)[y]", true}, {"{", false}, {"}", false}, {"~", false}, {"|", false},
    };
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        // The case's text is streamed into the failure message, so a failing line names its input.
        EXPECT_EQ(validator->validate(text, pos) == QValidator::Acceptable, c.accepted) << c.text;
    }
    QString accented = QStringLiteral("\u00e9");
    int pos = 0;
    // A Latin-1 letter outside the allowed set, é, is not acceptable.
    EXPECT_NE(validator->validate(accented, pos), QValidator::Acceptable);

    // Typed characters go through the same check.
    QTest::keyClicks(&editor, QStringLiteral("a{#\"\\"));
    // Typed keys go through the validator one at a time. Only the "{" is dropped, so the five keys
    // leave four characters.
    EXPECT_EQ(editor.text(), QStringLiteral("a#\"\\"));
}

TEST(NameEditor, TruncateModes)
{
    // Two leading spaces and one trailing space make the result of every mode different.
    const QString name = QStringLiteral("  Vox ");
    struct Case {
        CNameEditor::TrancateMode mode;
        const char* shown;
    } const cases[] = {
        {CNameEditor::TrancateNone, "  Vox "},
        {CNameEditor::TrancateLeading, "Vox "},
        {CNameEditor::TrancateTrailing, "  Vox"},
        {CNameEditor::TrancateBoth, "Vox"},
    };
    CNameEditor editor;
    for (const Case& c : cases) {
        // The mode is set through the property system and the text through an invoked slot, as
        // forms do. The text is set again after each mode change, so each case checks the mode
        // that is current at that setText.
        editor.setProperty("trancateMode", QVariant::fromValue(c.mode));
        EXPECT_EQ(editor.trancateMode(), c.mode);
        QMetaObject::invokeMethod(&editor, "setText", Q_ARG(QString, name));
        EXPECT_EQ(editor.text(), QString::fromLatin1(c.shown)) << int(c.mode);
    }
    // A blank text has no non-white character: modes 1 and 2 keep it.
    EXPECT_EQ(CNameEditor::trimmed(QStringLiteral("   "), CNameEditor::TrancateLeading), QStringLiteral("   "));
    EXPECT_EQ(CNameEditor::trimmed(QStringLiteral("   "), CNameEditor::TrancateTrailing), QStringLiteral("   "));
}

// Members are built in declaration order, so the editor exists before the spies connect to it; the
// window, as its parent, deletes it.
class NameEditorEditTest : public ::testing::Test {
protected:
    QWidget window;
    CNameEditor* editor = new CNameEditor(&window, "name");
    QSignalSpy aborted {editor, SIGNAL(abortEdit())};
    QSignalSpy accepted {editor, SIGNAL(acceptEdit())};

    void startEdit()
    {
        // The FocusIn event goes straight to the editor, so starting an edit does not depend on
        // the window being shown or active.
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(editor, &in);
        // A failing ASSERT inside this void helper returns only from the helper, not from the
        // test.
        ASSERT_TRUE(editor->isEditing());
    }
};

TEST_F(NameEditorEditTest, EscapeOutsideAnEditDoesNothing)
{
    // No edit was started, so Escape emits neither signal.
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 0);
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(NameEditorEditTest, EscapeAbortsOnceAndLeavingAfterwardsAcceptsNothing)
{
    startEdit();
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 1);
    EXPECT_FALSE(editor->isEditing());
    // After an abort, losing focus must not accept the edit, and a second Escape must not abort it
    // again.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(aborted.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
}

TEST_F(NameEditorEditTest, ReturnOrLeavingAcceptsOnce)
{
    startEdit();
    // Return accepts the edit; the FocusOut that follows leaves the accept count at 1.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(editor, &out);
    EXPECT_EQ(accepted.count(), 1);

    // A second edit, ended only by losing focus, accepts once more and brings the count to 2.
    startEdit();
    QCoreApplication::sendEvent(editor, &out);
    EXPECT_EQ(accepted.count(), 2);
    EXPECT_EQ(aborted.count(), 0);
}

TEST(NameEditorSlots, ReachableByName)
{
    CNameEditor editor;
    // indexOfSlot returns -1 when the signature is unknown, so each name must match a declared
    // slot exactly.
    for (const char* slot : {"forceAbort()", "finishEditing()", "setText(QString)", "setTrancateMode(TrancateMode)"})
        EXPECT_GE(editor.metaObject()->indexOfSlot(slot), 0) << slot;
}

TEST(SmallWidgets, FrameRoundnessAndColour)
{
    CFrame frame;
    // Both roundness values default to 25, and the inside colour is invalid until it is set.
    EXPECT_EQ(frame.property("xRnd").toUInt(), 25u);
    EXPECT_EQ(frame.property("yRnd").toUInt(), 25u);
    EXPECT_FALSE(frame.insideColor().isValid());
    QMetaObject::invokeMethod(&frame, "setxRnd", Q_ARG(uint, 150));
    // 150 is not taken as a roundness, so the value stays 25; 0 and 99 are taken.
    EXPECT_EQ(frame.xRnd(), 25u);
    QMetaObject::invokeMethod(&frame, "setxRnd", Q_ARG(uint, 0));
    QMetaObject::invokeMethod(&frame, "setyRnd", Q_ARG(uint, 99));
    EXPECT_EQ(frame.xRnd(), 0u);
    EXPECT_EQ(frame.yRnd(), 99u);
    frame.setProperty("insideColor", QColor(Qt::red));
    EXPECT_EQ(frame.insideColor(), QColor(Qt::red));
    frame.resize(40, 30);
    frame.setFrameStyle(QFrame::Box);
    frame.setLineWidth(2);
    QPixmap canvas(40, 30);
    frame.render(&canvas); // rounded painting path
    // After rendering with roundness and a red inside colour, the centre pixel (20, 15) of the
    // 40×30 frame is red.
    EXPECT_EQ(canvas.toImage().pixelColor(20, 15), QColor(Qt::red));
    frame.setyRnd(0);
    // With yRnd at 0 the frame takes its other painting path; this call is only rendered, with no
    // pixel checked.
    frame.render(&canvas); // plain frame path
}

TEST(SmallWidgets, TransLabelAndTabWidget)
{
    QWidget window;
    CTransLabel label(&window, "t");
    label.show();
    // hideLabel and showLabel are invoked by name, and each is seen to toggle the label's hidden
    // state.
    QMetaObject::invokeMethod(&label, "hideLabel");
    EXPECT_TRUE(label.isHidden());
    QMetaObject::invokeMethod(&label, "showLabel");
    EXPECT_FALSE(label.isHidden());

    CTabWidget tabs(nullptr, "tabs");
    // A null parent and a name still set the object name, and the tab widget exposes its tab bar.
    EXPECT_EQ(tabs.objectName(), QStringLiteral("tabs"));
    EXPECT_NE(tabs.getTabBar(), nullptr);
}
