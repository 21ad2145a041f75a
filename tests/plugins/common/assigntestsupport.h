#pragma once
// What the tests of the group assign windows share: parameter 0 of the
// assign words, the answering of a modal question box, the look of a clicked
// button and the confirmed clear of a group.

#include "mixwidgets/controls/conoffbutton.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "tests/common/waituntil.h"
#include "tests/common/questionanswer.h"
#include "tests/plugins/common/plugintestsession.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace PluginTest {

// Parameter 0 of the element's channel.
inline int value(short element, short channel)
{
    return value(element, 0, channel);
}

inline void write(short element, short channel, int v)
{
    write(element, 0, channel, v);
}

// Waits until the console holds the value in parameter 0.
inline bool consoleHolds(short element, short channel, int v)
{
    return consoleHolds(element, 0, channel, v);
}

using TestDialogs::QuestionAnswer;

// A clicked button shows its tracking look for a moment; then its state's.
inline bool trackingLookEnded(const COnOffButton& button)
{
    return TestWait::waitUntil([&] { return !button.isClicked(); });
}

// What the button paints (without the background it shows through) is its
// On picture.
inline bool showsItsOnLook(COnOffButton& button)
{
    const QImage on = button.privateRecord()->onImage.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage shown(on.size(), QImage::Format_ARGB32_Premultiplied);
    shown.setDevicePixelRatio(on.devicePixelRatio());
    shown.fill(Qt::transparent);
    button.render(&shown, QPoint(), QRegion(), QWidget::RenderFlags());
    return !on.isNull() && shown == on;
}

// A test of a group assign window: editor 1 of the module, bound to the
// program's memory API when asked, after clearMemory has set the memory the
// window shows to its empty state.
class AssignWindowTest : public AddOnTest {
protected:
    AssignWindowTest(const QString& module, std::function<void()> clearMemory)
        : AddOnTest(module)
        , m_clearMemory(std::move(clearMemory))
    {
    }

    QWidget* open(bool bind)
    {
        long error = -1;
        window = addOn->GP_create(1, &error);
        EXPECT_EQ(error, kOk);
        if (window && bind) {
            EXPECT_NE(programSession().api(), nullptr);
            m_clearMemory();
            EXPECT_EQ(extensions()->EX_postInitialize(&api()), kOk);
        }
        return window;
    }
    // The window's notifiers (its direct children).
    int notifiers() { return int(window->findChildren<CSimpleNotifier*>(Qt::FindDirectChildrenOnly).size()); }

private:
    std::function<void()> m_clearMemory;
};

// A word of memory a clear is checked against: its value before the clear
// and after a clear answered Yes.
struct ClearedWord {
    short element;
    short channel;
    int before;
    int afterYes;
    short parameter = 0;
};

inline void expectWords(std::span<const ClearedWord> words, bool cleared)
{
    for (const ClearedWord& w : words)
        EXPECT_EQ(value(w.element, w.parameter, w.channel), cleared ? w.afterYes : w.before)
            << "element " << w.element << " parameter " << w.parameter << " channel " << w.channel
            << (cleared ? " after the clear" : "");
}

// How a window asks before a clear: the question box's caption, and whether
// the clear is one undo step.
struct ClearQuestion {
    QString caption = QStringLiteral("CONFIRMATION");
    bool oneUndoStep = true;
};

// The clear flow through the modal question box, with the words written
// first: a click answered by Escape asks the question (the caption, No the
// default and the Escape answer) and changes nothing; afterNo runs then. A
// click answered Yes clears, afterYes runs, and, for a clear of one undo
// step, one undo brings every word back.
inline void expectConfirmedClear(COnOffButton& button, std::span<const ClearedWord> words, const QString& question,
                                 const std::function<void()>& afterNo = {},
                                 const std::function<void()>& afterYes = {}, const ClearQuestion& asks = {})
{
    for (const ClearedWord& w : words)
        write(w.element, w.parameter, w.channel, w.before);

    QuestionAnswer no;
    no.answerNext(QMessageBox::No);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(no.asked);
    EXPECT_EQ(no.caption, asks.caption);
    EXPECT_EQ(no.text, question);
    EXPECT_EQ(no.defaultButton, QMessageBox::No);
    EXPECT_EQ(no.escapeButton, QMessageBox::No);
    expectWords(words, false);
    if (afterNo)
        afterNo();
    ASSERT_TRUE(trackingLookEnded(button));

    QuestionAnswer yes;
    yes.answerNext(QMessageBox::Yes);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(yes.asked);
    expectWords(words, true);
    if (afterYes)
        afterYes();
    if (!asks.oneUndoStep)
        return;

    ASSERT_EQ(api().MAPI_performUndoRedo(true), kOk);
    expectWords(words, false);
}

} // namespace PluginTest
