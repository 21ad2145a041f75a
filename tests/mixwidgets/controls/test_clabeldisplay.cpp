/*
 * Exercises CLabelDisplay, CHotspotLabel and EditorOpener on shown widgets. The label cases cover
 * the touch display first: between altDisplayBegin and altDisplayEnd a set text is the value
 * shown, each end takes effect at least 700 ms later, and the text from before the touch returns
 * once no touch is left. They also cover unit stripping, the background taken from an image strip,
 * meta-object names, the number editor, preprocessor ownership and QLabel's own setters. The
 * hotspot cases check that a left click counts only strictly inside the hot rectangle, and that a
 * double click reports its modifiers as a state. EditorOpener runs against stub client services
 * that count window starts, a memory API that hands them out and a proxy that does nothing.
 */
#include "mixwidgets/controls/chotspotlabel.h"
#include "mixwidgets/controls/clabeldisplay.h"
#include "mixwidgets/controls/editoropener.h"
#include "mixwidgets/controls/widgetutilities.h"
#include "tests/mixwidgets/controls/controlstestapi.h"
#include "tests/common/timermark.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A strip of one column whose rows are plain colours.
QPixmap stripOf(const QList<QColor>& rows, int w = 40, int h = 16)
{
    // Each colour becomes one band h pixels high across the full width, top to bottom in list
    // order.
    QPixmap strip(w, h * int(rows.size()));
    QPainter painter(&strip);
    for (int i = 0; i < rows.size(); ++i)
        painter.fillRect(0, i * h, w, h, rows[i]);
    return strip;
}

// Every pixel of the image has the colour.
bool uniform(const QImage& image, QColor colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != colour.rgb())
                return false;
    return true;
}

class LabelTest : public ::testing::Test {
protected:
    QWidget window;
    CLabelDisplay* label = new CLabelDisplay(&window, "l");

    void SetUp() override
    {
        // 40 by 16 matches the frame size stripOf makes by default, so one frame fills the label.
        label->setGeometry(0, 0, 40, 16);
        window.resize(60, 30);
        window.show();
    }
};

} // namespace

TEST_F(LabelTest, ValueWhileTouchedAndNameAgain700msAfterRelease)
{
    label->setText(QStringLiteral("Ch 1"));
    // From here a set text is the value shown, and the name set before is kept to come back.
    label->altDisplayBegin();
    label->setText(QStringLiteral("-3.5"));
    EXPECT_EQ(label->text(), QStringLiteral("-3.5"));
    // The name comes back no earlier than 700 ms after the release: after a
    // mark of 700 ms started before it.
    const TestWait::TimerMark delay(700);
    // The end does not switch back at once.
    label->altDisplayEnd();
    EXPECT_EQ(label->text(), QStringLiteral("-3.5"));
    bool backAfterTheDelay = false;
    ASSERT_TRUE(TestWait::waitUntil([&] {
        // Sampled at each poll, so it ends up holding whether 700 ms had passed when the text
        // changed.
        backAfterTheDelay = delay.passed();
        return label->text() != QLatin1String("-3.5");
    }));
    EXPECT_EQ(label->text(), QStringLiteral("Ch 1"));
    EXPECT_TRUE(backAfterTheDelay);
    EXPECT_EQ(label->altDisplayCount(), 0);
    // A second touch at the same value shows the value again at once.
    label->altDisplayBegin();
    // The touch value was kept, so no new setText is needed to show it.
    EXPECT_EQ(label->text(), QStringLiteral("-3.5"));
}

TEST_F(LabelTest, TwoBeginsAndOneEndStayOnTheValue)
{
    label->setText(QStringLiteral("Ch 1"));
    label->altDisplayBegin();
    // Two begins raise the count to two; the one end brings it to one, so the touch is still on.
    label->altDisplayBegin();
    label->setText(QStringLiteral("0.0"));
    label->altDisplayEnd();
    // Once the end has been taken, one touch is left.
    ASSERT_TRUE(TestWait::waitUntil([&] { return label->altDisplayCount() == 1; }));
    EXPECT_EQ(label->text(), QStringLiteral("0.0"));
}

TEST_F(LabelTest, TextWithoutItsTwoLetterUnit)
{
    // The last two characters are taken off; a text shorter than that leaves nothing.
    label->setTextNoUnit(QStringLiteral("-3.5dB"));
    EXPECT_EQ(label->text(), QStringLiteral("-3.5"));
    label->setTextNoUnit(QStringLiteral("x"));
    EXPECT_EQ(label->text(), QString());
}

TEST_F(LabelTest, LookOfTheBackground)
{
    const QColor normal(10, 200, 30), middle(0, 0, 255), disabled(200, 10, 10);
    struct Case {
        QList<QColor> rows;
        bool enabled;
        QColor expected;
    };
    // A disabled label with no disabled frame, one frame or none, gets the flat (52, 54, 63); with
    // three frames a disabled label shows the third and an enabled one the first.
    const Case cases[] = {
        {{normal}, false, QColor(52, 54, 63)},
        {{}, false, QColor(52, 54, 63)},
        {{normal, middle, disabled}, false, disabled},
        {{normal, middle, disabled}, true, normal},
    };
    for (const Case& c : cases) {
        label->setcombinedImage(c.rows.isEmpty() ? QPixmap() : stripOf(c.rows));
        // An empty strip is still given one frame.
        label->setnSubImages(int(c.rows.size()) > 0 ? int(c.rows.size()) : 1);
        label->setText(QString()); // no text: the look alone
        label->setEnabled(c.enabled);
        // Rebuilds the background from the settings just made.
        label->updateErasePixmap(nullptr);
        EXPECT_TRUE(uniform(label->background().toImage(), c.expected)) << c.rows.size() << c.enabled;
        // Re-enabled so the next case starts from an enabled label.
        label->setEnabled(true);
    }
}

TEST_F(LabelTest, DisabledLabelWithoutGreyShowsNoText)
{
    label->setcombinedImage(stripOf({Qt::white}));
    label->setText(QStringLiteral("MMMM"));
    label->setEnabled(false);
    // Disabled with one frame and no grey, the label is all the flat colour: the text is not
    // drawn.
    EXPECT_TRUE(uniform(label->background().toImage(), QColor(52, 54, 63)));
    label->setGreyOnDisable(true);
    label->updateErasePixmap(nullptr);
    // With grey on, the disabled look is no longer that flat colour.
    EXPECT_FALSE(uniform(label->background().toImage(), QColor(52, 54, 63)));
}

TEST_F(LabelTest, PropertiesAndSlotsReachableByName)
{
    for (const char* name : {"combinedImage", "nSubImages", "editable", "editFormat", "greyOnDisable",
                             "inverseColorOnFocus", "focusColor"})
        EXPECT_GE(label->metaObject()->indexOfProperty(name), 0) << name;
    for (const char* slot : {"setText(QString)", "setTextNoUnit(QString)", "altDisplayBegin()", "altDisplayEnd()",
                             "handle_altDisplayEnd()", "setcombinedImage(QPixmap)", "setnSubImages(int)",
                             "setEditable(bool)", "setEditFormat(QString)", "setGreyOnDisable(bool)",
                             "setInverseColorOnFocus(bool)", "setFocusColor(QColor)", "acceptNum(double)"})
        EXPECT_GE(label->metaObject()->indexOfSlot(slot), 0) << slot;
    EXPECT_TRUE(label->setProperty("focusColor", QColor(Qt::red)));
    EXPECT_EQ(label->focusPolicy(), Qt::StrongFocus);
}

TEST_F(LabelTest, TypedNumberIsAnnounced)
{
    label->setEditable(true);
    QSignalSpy spy(label, &CLabelDisplay::valueChanged);
    label->setText(QStringLiteral("2.5"));
    // A double click on an editable label opens the number editor.
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_NE(label->numEdit(), nullptr);
    // The editor's proposed number comes out exactly once as the label's valueChanged.
    emit label->numEdit()->numberProposed(4.0);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toDouble(), 4.0);
}

TEST_F(LabelTest, ReplacedPreprocessorIsFreed)
{
    // Static so the local struct can count without capturing anything.
    static int alive = 0;
    struct Pre : CLabelDisplay::CEditTextPreprocessor {
        Pre() { ++alive; }
        ~Pre() override { --alive; }
        void preprocess(QString&, QString&) const override {}
    };
    label->setEditTextPreprocessor(new Pre);
    label->setEditTextPreprocessor(new Pre);
    // Setting the second preprocessor destroyed the first.
    EXPECT_EQ(alive, 1);
    // Deleting the label destroys the preprocessor it holds; nulling the pointer leaves none
    // dangling.
    delete label;
    label = nullptr;
    EXPECT_EQ(alive, 0);
}

// A text or an alignment given through QLabel's own setters (the label
// reached as a QLabel, as a file document holds its name label) is painted
// as the same label paints it when given by its own setter, and is the
// current text.
TEST_F(LabelTest, WhatQLabelsOwnSettersGiveIsPainted)
{
    // The default alignment, the one a plain setText keeps.
    const Qt::Alignment centred = label->alignment();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const QString name = QStringLiteral("inch.RQ8");
    const QString none = QStringLiteral("NO FILE");
    struct Case {
        const char* how;
        std::function<void(QLabel&)> set;
        QString text;
        Qt::Alignment alignment;
    };
    const Case cases[] = {
        {"setText", [&](QLabel& l) { l.setText(name); }, name, centred},
        {"the text property", [&](QLabel& l) { l.setProperty("text", name); }, name, centred},
        {"setNum", [](QLabel& l) { l.setNum(42); }, QStringLiteral("42"), centred},
        {"clear", [](QLabel& l) { l.clear(); }, QString(), centred},
        {"setAlignment", [&](QLabel& l) { l.setAlignment(right); }, none, right},
    };
    // Builds a fresh 60 by 16 label, lets make set it up and grabs what it paints.
    const auto picture = [&](const std::function<void(CLabelDisplay&)>& make) {
        CLabelDisplay shown(&window);
        shown.setGeometry(0, 0, 60, 16);
        shown.show();
        make(shown);
        return shown.grab().toImage();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QString current;
        // Starts from NO FILE, goes through QLabel's setter and keeps the text the label now
        // counts as its normal one.
        const QImage painted = picture([&](CLabelDisplay& l) {
            l.setText(none);
            c.set(l);
            current = l.normalText();
        });
        // The reference picture comes from the label's own setters, given the expected text and
        // alignment.
        const QImage given = picture([&](CLabelDisplay& l) {
            l.setAlignment(c.alignment);
            l.setText(c.text);
        });
        EXPECT_TRUE(painted == given) << "not painted as given";
        EXPECT_EQ(current.toStdString(), c.text.toStdString());
        // The picture shows the change: it is not the one it replaced.
        EXPECT_FALSE(painted == picture([&](CLabelDisplay& l) { l.setText(none); })) << "still painted as before";
    }
}

// A touch shows the value and goes back to the text shown before it, however
// that text was given, an empty one too.
TEST_F(LabelTest, TheTouchEndsOnTheTextShownBeforeIt)
{
    const struct {
        const char* how;
        QString text;
        bool asQLabel;
    } cases[] = {
        {"own setter", QStringLiteral("Ch 9"), false},
        {"QLabel's setter", QStringLiteral("Ch 9"), true},
        {"empty text", QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        label->setText(QStringLiteral("Ch 1"));
        // static_cast reaches QLabel::setText, which is not virtual, so the label's own setter is
        // bypassed.
        if (c.asQLabel)
            static_cast<QLabel*>(label)->setText(c.text);
        else
            label->setText(c.text);
        label->altDisplayBegin();
        label->setText(QStringLiteral("-3.5"));
        EXPECT_EQ(label->text().toStdString(), "-3.5");
        // Called directly to end the touch without the 700 ms wait.
        label->handle_altDisplayEnd();
        EXPECT_EQ(label->text().toStdString(), c.text.toStdString());
        EXPECT_EQ(label->normalText().toStdString(), c.text.toStdString());
        // The touch value stays kept as the alternative text after the end.
        EXPECT_EQ(label->alternativeText().toStdString(), "-3.5");
    }
}

namespace {
struct CountingServices : NullClientServices {
    int starts = 0;
    QWidget* window = nullptr;
    // Counts each start and hands back the window, failing when none is set.
    HResult CS_startWidget(const QUuid*, int, QWidget** out, int, int) override
    {
        ++starts;
        *out = window;
        return window ? kOk : kFailure;
    }
};

struct ServicesAPI : ControlsTestAPI {
    IClientServices* services = nullptr;
    // Hands out whatever services were put in, nullptr included.
    IClientServices* MAPI_cs() const override { return services; }
};

struct PlainProxy : TMemProxy {
    // Both do nothing, so the proxy only carries the memory API and the channel.
    void connectMemAPI() override {}
    void process(const quint8*, int, quint32) override {}
};

class HotspotTest : public ::testing::Test {
protected:
    QWidget window;
    CHotspotLabel* label = new CHotspotLabel(&window, "h");

    void SetUp() override
    {
        label->setGeometry(0, 0, 60, 30);
        // A QRect from two points includes both corners: x 10..40, y 5..20.
        label->setHotSpot(QRect(QPoint(10, 5), QPoint(40, 20)));
        window.resize(80, 40);
        window.show();
    }
};
} // namespace

TEST_F(HotspotTest, ClicksStrictlyInsideOnly)
{
    EXPECT_TRUE(label->objectName().isEmpty());
    QSignalSpy clicked(label, &CHotspotLabel::hotspotClicked);
    QSignalSpy doubled(label, qOverload<>(&CHotspotLabel::hotspotDoubleClicked));
    struct Case {
        QPoint at;
        Qt::MouseButton button;
        int clicks;
    };
    // Only (20, 10) with the left button counts: (10, 10) and (40, 10) lie on the left and right
    // edges, (20, 20) on the bottom edge, and a right click at the inside point does not count.
    const Case cases[] = {{{20, 10}, Qt::LeftButton, 1},
                          {{10, 10}, Qt::LeftButton, 0},
                          {{40, 10}, Qt::LeftButton, 0},
                          {{20, 20}, Qt::LeftButton, 0},
                          {{20, 10}, Qt::RightButton, 0}};
    for (const Case& c : cases) {
        clicked.clear();
        QTest::mousePress(label, c.button, Qt::NoModifier, c.at);
        QTest::mouseRelease(label, c.button, Qt::NoModifier, c.at);
        EXPECT_EQ(clicked.count(), c.clicks) << c.at.x() << "," << c.at.y();
    }
    label->setEditable(true);
    // Even when editable, a double click on the hot spot emits its signal and opens no number
    // editor.
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(doubled.count(), 1);
    EXPECT_EQ(label->numEdit(), nullptr);
}

TEST_F(HotspotTest, DoubleClickAnnouncesTheModifiersAsButtonState)
{
    QSignalSpy doubled(label, qOverload<int>(&CHotspotLabel::hotspotDoubleClicked));
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int state;
    };
    const Case cases[] = {{Qt::NoModifier, 0},
                          {Qt::ShiftModifier, 0x100},
                          {Qt::ControlModifier, 0x200},
                          {Qt::AltModifier, 0x400},
                          {Qt::MetaModifier, 0x800},
                          {Qt::ShiftModifier | Qt::AltModifier, 0x500}};
    for (const Case& c : cases) {
        doubled.clear();
        QTest::mouseDClick(label, Qt::LeftButton, c.modifiers, QPoint(20, 10));
        ASSERT_EQ(doubled.count(), 1) << c.state;
        EXPECT_EQ(doubled.at(0).at(0).toInt(), c.state);
    }
}

TEST_F(HotspotTest, EditorOpensOnceWithTheChannel)
{
    CountingServices services;
    QWidget editor;
    services.window = &editor;
    ServicesAPI api;
    api.services = &services;
    PlainProxy proxy;
    proxy.setMemAPI(&api);
    // The opened editor is expected to carry channel 11, which is this 3 plus the 8 passed last to
    // the opener.
    proxy.channel = 3;
    new EditorOpener(label, &proxy, QUuid::createUuid(), 0, EditorOpener::kAnyState, 8);
    QTest::mouseDClick(label, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    EXPECT_EQ(services.starts, 1);
    EXPECT_EQ(editor.property("channel").toInt(), 11);
    EXPECT_TRUE(editor.isVisible());
}

TEST_F(HotspotTest, EditorOpenerRefusesWhenItCannotOpen)
{
    CountingServices services;
    ServicesAPI api;
    PlainProxy proxy;
    proxy.setMemAPI(&api);
    // Built before any services are set; the starts counted below show that the opener looks the
    // services up when it opens.
    EditorOpener shiftOnly(nullptr, &proxy, QUuid(), 0, NS_Utilities::kShiftButton, 0);
    api.services = &services;
    // A state without Shift is refused by this Shift-only opener before the host is asked.
    shiftOnly.openAnEditor(0);
    EXPECT_EQ(services.starts, 0);
    shiftOnly.openAnEditor(NS_Utilities::kShiftButton); // the host opens no window
    // The host was asked once, even though it returned no window.
    EXPECT_EQ(services.starts, 1);
    api.services = nullptr;
    shiftOnly.openAnEditor(NS_Utilities::kShiftButton); // no client services
    // With no client services the host is not asked at all.
    EXPECT_EQ(services.starts, 1);
}
