// The question boxes: which answers each kind offers, which one Escape and
// Return give, and that an installed question function answers instead of
// the box.

#include "mixwidgets/controls/questionbox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using NS_Utilities::QuestionButtons;

struct BoxCase {
    QuestionButtons buttons;
    QMessageBox::StandardButton goAhead;
    QMessageBox::StandardButton holdBack;
};

const BoxCase kBoxes[] = {
    {QuestionButtons::YesNo, QMessageBox::Yes, QMessageBox::No},
    {QuestionButtons::OkCancel, QMessageBox::Ok, QMessageBox::Cancel},
};

TEST(QuestionBox, OffersTwoAnswersAndHoldsBackByDefaultAndOnEscape)
{
    for (const BoxCase& c : kBoxes) {
        std::unique_ptr<QMessageBox> box(NS_Utilities::createQuestionBox(nullptr, QStringLiteral("Confirmation"),
                                                                         QStringLiteral("Go?"), c.buttons));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirmation"));
        EXPECT_EQ(box->text(), QStringLiteral("Go?"));
        EXPECT_EQ(box->icon(), QMessageBox::Question);
        EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(c.goAhead | c.holdBack));
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.holdBack);
        EXPECT_EQ(box->standardButton(qobject_cast<QAbstractButton*>(box->escapeButton())), c.holdBack);
    }
}

// Runs the modal box and answers it once it shows: Escape, or a click on the
// given button.
bool answerModalBox(QuestionButtons buttons, QMessageBox::StandardButton click)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        if (click == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(click)->click();
    });
    poll.start(10);
    return NS_Utilities::standardQuestion(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"), buttons);
}

TEST(QuestionBox, OnlyTheAnswerThatGoesAheadAnswersTrue)
{
    for (const BoxCase& c : kBoxes) {
        EXPECT_TRUE(answerModalBox(c.buttons, c.goAhead));
        EXPECT_FALSE(answerModalBox(c.buttons, c.holdBack));
        EXPECT_FALSE(answerModalBox(c.buttons, QMessageBox::NoButton));
    }
}

TEST(QuestionBox, AnInstalledFunctionAnswersForEveryKindOfBox)
{
    QStringList asked;
    NS_Utilities::QuestionFunction previous = NS_Utilities::setQuestionFunction(
        [&asked](QWidget*, const QString& title, const QString& text) {
            asked << title + QLatin1Char('|') + text;
            return true;
        });
    for (const BoxCase& c : kBoxes)
        EXPECT_TRUE(
            NS_Utilities::askQuestion(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"), c.buttons));
    EXPECT_EQ(asked, QStringList({QStringLiteral("Confirmation|Go?"), QStringLiteral("Confirmation|Go?")}));
    NS_Utilities::setQuestionFunction(std::move(previous));
}

} // namespace

// A question closed by a signal while it is open holds back: the box is
// rejected, and an installed function's Yes no longer counts.
class Closer : public QObject {
    Q_OBJECT

public:
    void fire() { emit closeNow(); }

signals:
    void closeNow();
};

TEST(QuestionBox, ASignalWhileTheQuestionIsOpenClosesItAsHeldBack)
{
    Closer closer;
    // The modal box, closed by the signal before anyone answers.
    QTimer poll;
    bool sawBox = false;
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        if (!qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            return;
        poll.stop();
        sawBox = true;
        closer.fire();
    });
    poll.start(10);
    EXPECT_FALSE(NS_Utilities::askQuestionClosedBy(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"),
                                                   &closer, SIGNAL(closeNow())));
    EXPECT_TRUE(sawBox);

    // An installed function answering Yes: it counts unless the signal came.
    bool fireWhileOpen = true;
    NS_Utilities::QuestionFunction previous =
        NS_Utilities::setQuestionFunction([&](QWidget*, const QString&, const QString&) {
            if (fireWhileOpen)
                closer.fire();
            return true;
        });
    EXPECT_FALSE(NS_Utilities::askQuestionClosedBy(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"),
                                                   &closer, SIGNAL(closeNow())));
    fireWhileOpen = false;
    EXPECT_TRUE(NS_Utilities::askQuestionClosedBy(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"),
                                                  &closer, SIGNAL(closeNow())));
    // A signal after the question is over changes nothing later on.
    closer.fire();
    EXPECT_TRUE(NS_Utilities::askQuestionClosedBy(nullptr, QStringLiteral("Confirmation"), QStringLiteral("Go?"),
                                                  nullptr, nullptr));
    NS_Utilities::setQuestionFunction(std::move(previous));
}

#include "test_questionbox.moc"
