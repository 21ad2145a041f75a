#pragma once
// What the tests of the shared patch helpers use: the real memory API with
// the test console, parameter access on both sides of the link, a user's
// choice in a pop-up's grid, and a question function that records what is
// asked and answers from a script.

#include "mixwidgets/controls/questionbox.h"
#include "mixwidgets/popup/cpopup.h"
#include "mixwidgets/popup/cpopupitem.h"
#include "mixwidgets/popup/cpopuplabel.h"
#include "parambind/imemapi.h"
#include "tools/gallery/consolesession.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace PatchTest {

// Element numbers of the patch parameters the tests touch.
enum Element : short {
    kNumActiveFx = 117,
    kPatchInInput = 125,
    kPatchInOMNIOutSrc = 127,
    kPatchInSlotOutSrc = 128,
    kPatchInEffectSrc = 129,
    kPatchInGEQSrc = 130,
    kPatchInD2trSrc = 131,
    kNameInputChannel = 132,
    kPatchOutOMNIOutSrc = 135,
    kPatchOutSlotOutSrc = 136,
    kPatchOutEffectSrc = 137,
    kPatchOutGEQSrc = 138,
    kPatchOutD2trSrc = 139,
    kNameMixModule = 140,
    kNameMatrixModule = 141,
    kNameStereoOutModule = 142,
    kSetupPairMode = 148,
    kSetupDIOCascade = 197,
    kNXBSetup = 354,
};

// A four-character short name as the console's memory holds it: the first
// character in the top byte.
inline int packed(const char* name)
{
    return int(quint32(quint8(name[0])) << 24 | quint32(quint8(name[1])) << 16 | quint32(quint8(name[2])) << 8
               | quint32(quint8(name[3])));
}

// The real memory API with the test console attached, opened for each test.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(session.open(QCoreApplication::applicationDirPath())) << session.errorString().toStdString();
    }

    IMemAPI& api() { return *session.api(); }
    int memory(short element, short parameter, short channel)
    {
        return api().MAPI_getIndParam(element, parameter, channel, false, nullptr);
    }
    // An edit made in the editor.
    void write(short element, short parameter, short channel, int value)
    {
        ASSERT_EQ(api().MAPI_setIndParam(element, parameter, channel, value, api().MAPI_dirtyAllFlags(nullptr),
                                         IMemAPI::ePostToConsole),
                  kOk);
    }
    // A change made on the console, once the editor's memory holds it.
    bool changeOnConsole(short element, short parameter, short channel, int value)
    {
        if (!session.console().changeOnConsole(element, parameter, channel, value))
            return false;
        if (!session.console().waitUntilDelivered(TestWait::kDeadlineMs))
            return false;
        return TestWait::waitUntil([&] { return memory(element, parameter, channel) == value; });
    }
    // The console holds the value (it went out over the link).
    bool consoleHolds(short element, short parameter, short channel, int value)
    {
        return TestWait::waitUntil(
            [&] { return session.console().consoleValue(element, parameter, channel) == value; });
    }

    ConsoleSession session;
};

// The user opens the pop-up's grid and clicks the name at a position.
inline void choose(CPopup* popup, int position)
{
    QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(5, 5));
    CPopupItem* grid = popup->PopupItem();
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(grid->cell(position), nullptr);
    QTest::mouseClick(grid->cell(position), Qt::LeftButton, {}, QPoint(3, 3));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Installed for a test's life: records each question ("title|text"), runs
// whileOpen (when set) as if the user did something while it is open, and
// answers from the script (No when it runs out).
class ScriptedQuestions {
public:
    ScriptedQuestions()
    {
        m_previous = NS_Utilities::setQuestionFunction([this](QWidget* parent, const QString& title,
                                                              const QString& text) {
            asked << title + QLatin1Char('|') + text;
            parents.append(parent);
            if (whileOpen)
                whileOpen();
            if (answers.empty())
                return false;
            const bool answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    ~ScriptedQuestions() { NS_Utilities::setQuestionFunction(std::move(m_previous)); }
    ScriptedQuestions(const ScriptedQuestions&) = delete;
    ScriptedQuestions& operator=(const ScriptedQuestions&) = delete;

    QStringList asked;
    QList<QWidget*> parents;
    std::deque<bool> answers;
    std::function<void()> whileOpen;

private:
    NS_Utilities::QuestionFunction m_previous;
};

} // namespace PatchTest
