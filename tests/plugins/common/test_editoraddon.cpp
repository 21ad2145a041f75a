// The editor plug-in protocol as the host sees it: the test plug-in is loaded
// as a module and driven through its exported factory only.
#include "plugins/common/ceditoraddon.h"
#include "plugins/common/ceditorwindowextensions.h"
#include "tests/plugins/common/fakememapi.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLibrary>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using DestroyedCount = int (*)();

// The loaded test plug-in and one add-on made by its factory.
class EditorPluginTest : public ::testing::Test {
protected:
    // Runs once before the suite's first test: the module stays loaded for every test of the
    // suite, and besides the factory it must export a counter of destroyed add-ons, which the
    // reference-count test reads.
    static void SetUpTestSuite()
    {
        s_library = new QLibrary(QStringLiteral(RX8C_TEST_EDITOR_PLUGIN));
        ASSERT_TRUE(s_library->load()) << s_library->errorString().toStdString();
        s_factory = reinterpret_cast<Rx8c2FactoryFunction>(s_library->resolve(kEditorPluginFactoryName));
        s_destroyed = reinterpret_cast<DestroyedCount>(s_library->resolve("rx8c_test_addons_destroyed"));
        ASSERT_NE(s_factory, nullptr);
        ASSERT_NE(s_destroyed, nullptr);
    }
    // Unloads the module after the suite's last test. Every window and add-on a test made runs the
    // module's code, so each test's TearDown has to have flushed deferred deletes and released its
    // add-on by then.
    static void TearDownTestSuite()
    {
        s_library->unload();
        delete s_library;
        s_library = nullptr;
    }

    // The factory hands out one use, and QueryInterface adds a second. The Release here drops that
    // second one, so m_unknown holds the only use and m_addOn points at the same object without a
    // use of its own. The interface test shows both identifiers answer the same pointer.
    void SetUp() override
    {
        m_unknown = s_factory();
        ASSERT_NE(m_unknown, nullptr);
        void* out = nullptr;
        ASSERT_EQ(m_unknown->QueryInterface(CFUUIDBytes::fromUuid(IID_IGenericEditorPluginInterface), &out), kOk);
        m_addOn = static_cast<IGenericEditorPluginInterface*>(out);
        m_addOn->Release();
    }
    // Deferred deletes run first so that windows closed during the test go before the add-on loses
    // its last use. m_unknown stays null when SetUp stopped at the factory check.
    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_unknown)
            m_unknown->Release();
    }

    // The use count without changing it.
    long useCount() const
    {
        const long count = m_unknown->AddRef() - 1;
        m_unknown->Release();
        return count;
    }

    // Shared by every test of the suite and set only by SetUpTestSuite.
    static inline QLibrary* s_library = nullptr;
    static inline Rx8c2FactoryFunction s_factory = nullptr;
    static inline DestroyedCount s_destroyed = nullptr;
    IUnknown* m_unknown = nullptr;
    IGenericEditorPluginInterface* m_addOn = nullptr;
};

// destroyedBefore is taken after this add-on is made because the counter also holds add-ons of
// earlier tests. From one use, AddRef goes to 2 and the first Release back to 1 without destroying
// anything; the second Release reaches 0 and raises the counter by exactly one.
TEST_F(EditorPluginTest, FactoryGivesOneReferenceAndTheLastReleaseDestroysOnce)
{
    IUnknown* addOn = s_factory();
    ASSERT_NE(addOn, nullptr);
    const int destroyedBefore = s_destroyed();
    EXPECT_EQ(addOn->AddRef(), 2);
    EXPECT_EQ(addOn->Release(), 1);
    EXPECT_EQ(s_destroyed(), destroyedBefore);
    EXPECT_EQ(addOn->Release(), 0);
    EXPECT_EQ(s_destroyed(), destroyedBefore + 1);
}

TEST_F(EditorPluginTest, QueryInterfaceAnswersOnlyItsTwoIdentifiers)
{
    // Two identifiers answer kOk; any other, here an arbitrary one and the null one, answers
    // kNoInterface.
    struct Case {
        QUuid iid;
        HResult result;
    };
    const Case cases[] = {
        {IID_IUnknown, kOk},
        {IID_IGenericEditorPluginInterface, kOk},
        {QUuid(0x6E5CB24E, 0xA0BB, 0x400D, 0x9B, 0x75, 0x04, 0x23, 0x34, 0xA0, 0xC7, 0x6B), kNoInterface},
        {QUuid(), kNoInterface},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iid.toString().toStdString());
        const long before = useCount();
        // out starts non-null so that a failing query is seen to clear it to null.
        void* out = reinterpret_cast<void*>(0x1);
        EXPECT_EQ(m_unknown->QueryInterface(CFUUIDBytes::fromUuid(c.iid), &out), c.result);
        // A successful query adds one use, checked through useCount. The test releases it so the
        // next case starts from the same count.
        if (c.result == kOk) {
            EXPECT_EQ(out, static_cast<void*>(m_addOn));
            EXPECT_EQ(useCount(), before + 1);
            static_cast<IUnknown*>(out)->Release();
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(useCount(), before);
        }
    }
}

// Checks the values a freshly constructed record holds. A plug-in that fills only some fields
// leaves the rest at these values, as the partial-record test shows for editor 2.
TEST(EditorInformationTest, NewRecordHasTheProtocolDefaults)
{
    auto info = std::make_unique<TGP_Information>();
    for (std::uint8_t b : info->editorGuid.bytes)
        EXPECT_EQ(b, 0);
    EXPECT_EQ(info->hostWord16, 0u);
    EXPECT_EQ(info->hostWord20, 0u);
    EXPECT_EQ(info->title, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->menuGroup, 2900);
    EXPECT_EQ(info->menuOrder, 2900);
    EXPECT_EQ(info->flags, 0x8000);
    EXPECT_EQ(info->winCtrlName[0], '\0');
    EXPECT_EQ(info->hostWord52, 0);
    EXPECT_EQ(info->hostWord56, 0u);
    EXPECT_EQ(info->hostWord60, 0u);
    EXPECT_EQ(info->hostWord64, -1);
    EXPECT_EQ(info->hostWord68, -1);
}

// Editors are numbered 1 to the count, here 5, so 0, 6 and -1 must fail in both description calls.
// error is preset to kOk each time so the test sees it set to kFailure.
TEST_F(EditorPluginTest, InformationOnlyForEditorsOneToCount)
{
    long error = 0;
    const long count = m_addOn->GP_editorCount(&error);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(error, kOk);
    for (int editor : {0, int(count) + 1, -1}) {
        SCOPED_TRACE(editor);
        error = kOk;
        EXPECT_EQ(m_addOn->GP_inforamtion(editor, &error), nullptr);
        EXPECT_EQ(error, kFailure);
        error = kOk;
        EXPECT_EQ(m_addOn->GP_rawInformation(editor, &error), nullptr);
        EXPECT_EQ(error, kFailure);
    }

    // A valid call without an error pointer still answers the record.
    TGP_Information* info = m_addOn->GP_inforamtion(1, nullptr);
    ASSERT_NE(info, nullptr);
    // Editor 1's full record. The menu path keeps its "[/]" separators and "&" marks exactly as
    // the plug-in gave them.
    EXPECT_EQ(info->editorId(), QUuid(QStringLiteral("{3B0F8D5E-51C2-4E6A-9F1D-0C7A2B4E9D13}")));
    ASSERT_NE(info->title, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("Test Main"));
    ASSERT_NE(info->shortcut, nullptr);
    EXPECT_EQ(*info->shortcut, QKeySequence(Qt::CTRL | Qt::Key_7));
    ASSERT_NE(info->menuPath, nullptr);
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Test Editors[/]&Main View"));
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 20);
    EXPECT_EQ(info->flags, 0x8080);
    EXPECT_STREQ(info->winCtrlName, "TEST_MN_");
    EXPECT_EQ(info->hostWord64, -1);
    EXPECT_EQ(m_addOn->GP_releaseInformation(info), kOk);

    // A window code longer than eight characters is cut to eight.
    info = m_addOn->GP_rawInformation(4, &error);
    ASSERT_NE(info, nullptr);
    EXPECT_STREQ(info->winCtrlName, "A_WINDOW");
    EXPECT_EQ(m_addOn->GP_releaseInformation(info), kOk);
}

// Editor 2 gives only a title: shortcut and menu path stay null and the numbers keep their
// defaults. Releasing such a record must still answer kOk.
TEST_F(EditorPluginTest, ReleaseInformationRefusesNullAndFreesPartialRecords)
{
    EXPECT_EQ(m_addOn->GP_releaseInformation(nullptr), kFailure);
    TGP_Information* info = m_addOn->GP_inforamtion(2, nullptr);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->title, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->menuPath, nullptr);
    EXPECT_EQ(info->menuGroup, 2900);
    EXPECT_EQ(info->flags, 0x8000);
    EXPECT_EQ(m_addOn->GP_releaseInformation(info), kOk);
}

TEST_F(EditorPluginTest, CreateMakesUnboundSelfDeletingWindowsAndFailsForUnknownEditors)
{
    // 0 and 6 lie just outside the range 1 to 5.
    for (int editor : {0, 6}) {
        long error = kOk;
        EXPECT_EQ(m_addOn->GP_create(editor, &error), nullptr);
        EXPECT_EQ(error, kFailure);
    }
    long error = kFailure;
    QPointer<QWidget> window = m_addOn->GP_create(1, &error);
    ASSERT_TRUE(window);
    EXPECT_EQ(error, kOk);
    // The window has no parent and carries WA_DeleteOnClose, so closing it posts a deferred
    // delete. Running that delete here clears the QPointer. A postInitializeCount of 0 shows the
    // window is not yet bound.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->property("postInitializeCount").toInt(), 0);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(window);
}

// The add-on gives an extension only for a window it made: null and a plain QWidget both fail.
TEST_F(EditorPluginTest, ExtensionOnlyForEditorWindows)
{
    long error = kOk;
    EXPECT_EQ(m_addOn->GP_extension(nullptr, &error), nullptr);
    EXPECT_EQ(error, kFailure);
    QWidget plain;
    error = kOk;
    EXPECT_EQ(m_addOn->GP_extension(&plain, &error), nullptr);
    EXPECT_EQ(error, kFailure);

    std::unique_ptr<QWidget> window(m_addOn->GP_create(1, nullptr));
    ASSERT_TRUE(window);
    EXPECT_NE(m_addOn->GP_extension(window.get(), &error), nullptr);
    EXPECT_EQ(error, kOk);
}

// EX_module answers the add-on for windows of different editors without adding a use, so the count
// after the loop equals the count before it.
TEST_F(EditorPluginTest, ModuleIsTheSameAddOnForEveryWindow)
{
    std::unique_ptr<QWidget> first(m_addOn->GP_create(1, nullptr));
    std::unique_ptr<QWidget> second(m_addOn->GP_create(3, nullptr));
    ASSERT_TRUE(first && second);
    const long before = useCount();
    for (QWidget* window : {first.get(), second.get()}) {
        IEditorExtensions* ext = m_addOn->GP_extension(window, nullptr);
        ASSERT_NE(ext, nullptr);
        EXPECT_EQ(ext->EX_module(nullptr), kFailure);
        IGenericEditorPluginInterface* module = nullptr;
        EXPECT_EQ(ext->EX_module(&module), kOk);
        EXPECT_EQ(module, m_addOn);
    }
    EXPECT_EQ(useCount(), before);
}

// Base-class answers that the test plug-in does not override.
TEST_F(EditorPluginTest, DefaultsOfTheAddOn)
{
    std::unique_ptr<QWidget> window(m_addOn->GP_create(1, nullptr));
    EXPECT_EQ(m_addOn->GP_selectSubId(window.get(), 2), kNotImplemented);
    EXPECT_EQ(m_addOn->GP_selectSubId(nullptr, 1), kNotImplemented);
    EXPECT_EQ(m_addOn->GP_queryInterface(IID_IUnknown), nullptr);
    EXPECT_EQ(m_addOn->GP_initialize(nullptr, nullptr), kOk);
    EXPECT_EQ(m_addOn->GP_uiEvent(7), kOk);
    EXPECT_EQ(m_addOn->GP_terminate(), kOk);
}

// FakeMemAPI records each assignServer call. A repeated API must not bind again, while each new
// API binds once, and postInitializeCount counts these bindings.
TEST_F(EditorPluginTest, WindowBindsOncePerMemoryApi)
{
    std::unique_ptr<QWidget> window(m_addOn->GP_create(1, nullptr));
    IEditorExtensions* ext = m_addOn->GP_extension(window.get(), nullptr);
    ASSERT_NE(ext, nullptr);
    FakeMemAPI api;
    FakeMemAPI other;

    // Null before any binding is "the same API": nothing happens.
    EXPECT_EQ(ext->EX_postInitialize(nullptr), kOk);
    EXPECT_EQ(ext->EX_postInitialize(&api), kOk);
    EXPECT_EQ(ext->EX_postInitialize(&api), kOk);
    EXPECT_EQ(api.assignServerCalls, 1);
    EXPECT_EQ(api.lastAssigned, window.get());
    EXPECT_EQ(window->property("postInitializeCount").toInt(), 1);

    // Another memory API binds again; null after a binding is refused.
    EXPECT_EQ(ext->EX_postInitialize(&other), kOk);
    EXPECT_EQ(other.assignServerCalls, 1);
    EXPECT_EQ(window->property("postInitializeCount").toInt(), 2);
    EXPECT_EQ(ext->EX_postInitialize(nullptr), kFailure);
    EXPECT_EQ(window->property("postInitializeCount").toInt(), 2);
}

// Editor 2's window keeps no private data: saving answers kOk and leaves the variant as it was.
TEST_F(EditorPluginTest, PlainWindowIsModelessAndKeepsNoState)
{
    std::unique_ptr<QWidget> window(m_addOn->GP_create(2, nullptr));
    IEditorExtensions* ext = m_addOn->GP_extension(window.get(), nullptr);
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->EX_execute(), kNotImplemented);
    QVariant state(42);
    EXPECT_EQ(ext->ppd_save(&state), kOk);
    EXPECT_EQ(state, QVariant(42));
    EXPECT_EQ(ext->ppd_load(&state), kOk);
}

TEST_F(EditorPluginTest, DialogRunsModallyAndAnswersItsResult)
{
    QPointer<QWidget> dialog = m_addOn->GP_create(5, nullptr);
    ASSERT_TRUE(dialog);
    IEditorExtensions* ext = m_addOn->GP_extension(dialog, nullptr);
    ASSERT_NE(ext, nullptr);
    // The test dialog accepts itself once it is shown.
    EXPECT_EQ(ext->EX_execute(), 1);
    // Deleted through the QPointer because the widget is a raw window and no smart pointer owns
    // it.
    delete dialog.data();
}

// An add-on whose init hook fails is dropped by the factory, once.
int g_failingDestroyed = 0;
// Its destructor is protected, so only the add-on's own release path can delete it, and each
// deletion raises g_failingDestroyed.
class FailingAddOn : public CEditorAddOn {
public:
    FailingAddOn()
        : CEditorAddOn("FailingAddOn", Vx_GUID())
    {
    }

protected:
    ~FailingAddOn() override { ++g_failingDestroyed; }
    HResult init() override { return kFailure; }
    QWidget* createWindow(int) override { return nullptr; }
};

// construct runs init, and when init fails it destroys the add-on and answers null. The counter
// being exactly 1 shows it is destroyed once, not leaked and not freed twice.
TEST(EditorAddOnConstructTest, FailedInitGivesNoAddOn)
{
    EXPECT_EQ(CEditorAddOn::construct<FailingAddOn>(), nullptr);
    EXPECT_EQ(g_failingDestroyed, 1);
}

} // namespace
