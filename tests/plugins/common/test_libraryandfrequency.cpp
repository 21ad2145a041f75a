// The library button helper (what a click asks of the host) and the EQ
// frequency entry (kilohertz texts turned into hertz before the number
// entry opens).

#include "plugins/common/eqfreqedittextpreprocessor.h"
#include "plugins/common/libhelper.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "platform/host/editorids.h"
#include "tests/parambind/fakehost.h"

#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

using NSLibraryCommon::libHelper;

// Client services that record the editors asked for and fail, as the host
// does while no library manager is loaded.
class RecordingServices : public NullClientServices {
public:
    struct Start {
        QUuid editor;
        int subId;
        int reserved;
        int flag;
        bool windowAsked;
    };
    std::vector<Start> starts;

    HResult CS_startWidget(const QUuid* editor, int subId, QWidget** window, int reserved, int flag) override
    {
        starts.push_back({editor ? *editor : QUuid(), subId, reserved, flag, window != nullptr});
        return NullClientServices::CS_startWidget(editor, subId, window, reserved, flag);
    }
};

class LibraryButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        button->setGeometry(10, 10, 41, 11);
        window.show();
    }
    QWidget window;
    COnOffButton* button = new COnOffButton(&window);
    RecordingServices services;
};

TEST_F(LibraryButton, AClickOpensTheLibraryManagerOnThePageAReceiverChose)
{
    libHelper* helper = libHelper::createAndConnect(&window, &services, button, 1);
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->parent(), &window);
    EXPECT_EQ(helper->button, button);
    EXPECT_EQ(helper->kind, 1);
    int shown = 0;
    QObject::connect(helper, &libHelper::aboutToShowPage, [&](QObject* sender) {
        ++shown;
        EXPECT_EQ(sender, helper);
        // The page follows what the window shows (output channel here); the
        // button is still pressed.
        static_cast<libHelper*>(sender)->kind = 2;
    });
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(shown, 1);
    ASSERT_EQ(services.starts.size(), 1u);
    EXPECT_EQ(services.starts[0].editor, libraryManagerEditorGuid);
    EXPECT_EQ(services.starts[0].editor, QUuid(QStringLiteral("{2180E9EA-0D61-4604-BE33-6FCC71E6F521}")));
    EXPECT_EQ(services.starts[0].subId, 2);
    EXPECT_EQ(services.starts[0].reserved, 0);
    EXPECT_EQ(services.starts[0].flag, 1);
    EXPECT_TRUE(services.starts[0].windowAsked);
    // The failed opening is ignored; the button is released.
    EXPECT_FALSE(button->isDown());
}

TEST_F(LibraryButton, WithoutServicesTheButtonIsOnlyReleased)
{
    libHelper* helper = libHelper::createAndConnect(&window, nullptr, button, 3);
    int shown = 0;
    QObject::connect(helper, &libHelper::aboutToShowPage, [&] { ++shown; });
    button->setDown(true);
    helper->doLibrary();
    EXPECT_FALSE(button->isDown());
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(services.starts.empty());
}

TEST(EqFrequencyEntry, KilohertzTextsBecomeHertz)
{
    const struct {
        const char* text;
        const char* format;
        const char* newText;
        const char* newFormat;
    } cases[] = {
        {"1.25kHz", "%.1f", "1250", "%.0f"},
        {"2kHz", "", "2000", "%.0f"},
        {"20.0kHz", "%.2f", "20000", "%.0f"},
        {"1.0006kHz", "%.1f", "1001", "%.0f"}, // rounded
        {"kHz", "%.1f", "0", "%.0f"},        // no number: 0
        {"x1kHz", "%.1f", "0", "%.0f"},
        {"800Hz", "%.1f", "800Hz", "%.1f"},
        {"20.0", "%.2f", "20.0", "%.2f"},
        {"1.2KHZ", "%.1f", "1.2KHZ", "%.1f"},
        {"1.2khz", "", "1.2khz", ""},
    };
    const EqFreqEditTextPreprocessor preprocessor;
    for (const auto& c : cases) {
        QString text = QLatin1String(c.text);
        QString format = QLatin1String(c.format);
        preprocessor.preprocess(text, format);
        EXPECT_EQ(text, QLatin1String(c.newText)) << c.text;
        EXPECT_EQ(format, QLatin1String(c.newFormat)) << c.text;
    }
}

// Installed on an editable value display, the number entry opens on hertz.
TEST(EqFrequencyEntry, TheDisplaysNumberEntryOpensOnHertz)
{
    QWidget window;
    auto* display = new CLabelDisplay(&window);
    display->setGeometry(10, 10, 60, 14);
    display->setEditable(true);
    display->setEditTextPreprocessor(new EqFreqEditTextPreprocessor);
    display->setText(QStringLiteral("1.25kHz"));
    window.show();
    QTest::mouseDClick(display, Qt::LeftButton);
    auto* entry = window.findChild<QLineEdit*>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("1250"));
}

} // namespace
