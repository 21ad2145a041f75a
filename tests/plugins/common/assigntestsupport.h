#pragma once
// What the tests of the group assign windows share: parameter reads and
// writes through the program's memory API, the console's copy, the cells of
// a grid, the answering of a modal question box and the look of a clicked
// button.

#include "mixwidgets/controls/conoffbutton.h"
#include "mixwidgets/grid/cgrid.h"
#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/common/plugintestsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPoint>
#include <QRect>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace PluginTest {

inline IMemAPI& programApi()
{
    return *programSession().api();
}

// Parameter 0 of the element's channel.
inline int value(short element, short channel)
{
    return programApi().MAPI_getIndParam(element, 0, channel, false, nullptr);
}

// A write as a control makes it: all dirty flags, sent to the console.
inline void write(short element, short channel, int v)
{
    IMemAPI& api = programApi();
    ASSERT_EQ(api.MAPI_setIndParam(element, 0, channel, v, api.MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole),
              kOk)
        << "element " << element << " channel " << channel << " value " << v;
}

// Waits until the console holds the value in parameter 0.
inline bool consoleHolds(short element, short channel, int v)
{
    return TestWait::waitUntil(
        [&] { return programSession().console().consoleValue(element, 0, channel) == v; });
}

// The centre of a grid cell, in the grid's own pixels.
inline QPoint cellCentre(const CGrid& grid, int column, int row)
{
    QRect cell;
    grid.index2PixelRect(QPoint(column, row), cell);
    return cell.center();
}

inline void clickCell(CGrid& grid, int column, int row)
{
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cellCentre(grid, column, row));
}

// Answers the next modal question box and records what it asked: No by the
// Escape key, Yes by its button.
struct QuestionAnswer {
    QString caption;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    bool asked = false;
    QTimer poll;

    void answerNext(QMessageBox::StandardButton answer)
    {
        QObject::connect(&poll, &QTimer::timeout, &poll, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            poll.stop();
            asked = true;
            caption = box->windowTitle();
            text = box->text();
            defaultButton = box->standardButton(box->defaultButton());
            escapeButton = box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton()));
            if (answer == QMessageBox::No)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (QAbstractButton* button = box->button(answer))
                button->click();
        });
        poll.start(10);
    }
};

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
            EXPECT_EQ(extensions()->EX_postInitialize(&programApi()), kOk);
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
};

inline void expectWords(std::span<const ClearedWord> words, bool cleared)
{
    for (const ClearedWord& w : words)
        EXPECT_EQ(value(w.element, w.channel), cleared ? w.afterYes : w.before)
            << "element " << w.element << " channel " << w.channel << (cleared ? " after the clear" : "");
}

// The clear flow through the modal question box, with the words written
// first: a click answered by Escape asks the question (caption
// "CONFIRMATION", No the default and the Escape answer) and changes
// nothing; afterNo runs then. A click answered Yes clears, afterYes runs,
// and one undo brings every word back.
inline void expectConfirmedClear(COnOffButton& button, std::span<const ClearedWord> words, const QString& question,
                                 const std::function<void()>& afterNo = {},
                                 const std::function<void()>& afterYes = {})
{
    for (const ClearedWord& w : words)
        write(w.element, w.channel, w.before);

    QuestionAnswer no;
    no.answerNext(QMessageBox::No);
    QTest::mouseClick(&button, Qt::LeftButton);
    ASSERT_TRUE(no.asked);
    EXPECT_EQ(no.caption, QStringLiteral("CONFIRMATION"));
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

    ASSERT_EQ(programApi().MAPI_performUndoRedo(true), kOk);
    expectWords(words, false);
}

} // namespace PluginTest
