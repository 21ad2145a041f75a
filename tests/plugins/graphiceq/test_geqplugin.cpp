// The graphic-EQ plug-in as the host sees it: the built module driven
// through its factory, its add-on and its windows' editor interface.

#include "tests/plugins/common/plugintestsession.h"

#include "mixwidgets/controls/conoffbutton.h"
#include "platform/host/editorplugin.h"
#include "tests/common/waituntil.h"
#include "tests/parambind/fakehost.h"

#include <QTest>

namespace {

// Drives the graphic-EQ add-on only through its generic editor interface, as a host would. The
// fixture's create() makes a window with GP_create, records it in a QPointer list and binds it to
// the shared program session's memory API with EX_postInitialize. TearDown deletes whichever of
// those windows still exist before the base teardown runs. The tests cover the descriptions of
// editors 1 to 23 and the refusal of 0 and 24, which windows are locked, the modal linking dialog
// of editor 23, how sub-identifiers pick units, and that browsing units in a locked window leaves
// the console and the selected unit alone.
const QUuid kGEQEditor(0x0C7E9F91, 0x94A8, 0x4EE9, 0xA1, 0xF8, 0x93, 0x45, 0x24, 0xDF, 0x27, 0xD8);
// Together with kKeySelectGEQ, addresses the memory value that selects the editor's GEQ unit; the
// last test reads it to show a locked window leaves it alone.
constexpr short kBackupKeySelect = 287;
constexpr short kKeySelectGEQ = 36;

class GEQPluginTest : public PluginTest::AddOnTest {
protected:
    GEQPluginTest()
        : AddOnTest(QStringLiteral(RX8C_GRAPHICEQ_PLUGIN))
    {
    }
    void TearDown() override
    {
        // A window that closed itself or was deleted later already has a null QPointer, and
        // deleting null does nothing, so no window is freed twice.
        for (QPointer<QWidget>& w : more)
            delete w.data();
        AddOnTest::TearDown();
    }
    // A new window of the editor, bound to the program's memory API.
    QWidget* create(int editor)
    {
        long error = -1;
        QWidget* w = addOn->GP_create(editor, &error);
        EXPECT_EQ(error, kOk) << editor;
        if (!w)
            return nullptr;
        more.append(w);
        // Binding comes last; a unit asked for through GP_selectSubId before this point waits for
        // it, as the sub-identifier test shows.
        EXPECT_EQ(addOn->GP_extension(w, nullptr)->EX_postInitialize(PluginTest::programSession().api()), kOk);
        return w;
    }
    // The unit the window's controls address, once its unit change ran.
    static int shownUnit(QWidget* w)
    {
        // Reads the channel of the on/off switch's address, which follows the shown unit; -1 when
        // there is no such switch, which no unit ever matches.
        auto* on = w->findChild<COnOffButton*>(QStringLiteral("geq_on_off_switch"));
        return on ? on->ownAddress().channel : -1;
    }

    QList<QPointer<QWidget>> more;
};

TEST_F(GEQPluginTest, DescribesTwentyThreeEditors)
{
    long error = -1;
    EXPECT_EQ(addOn->GP_editorCount(&error), 23);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(addOn->GP_editorCount(nullptr), 23);

    // A sample of the 23 editors: plain windows, the two with menu entries and the linking dialog;
    // the others are not checked.
    const struct {
        int editor;
        const char* title;
        const char* shortcut;
        const char* menuPath;
        quint16 flags;
        const char* code;
    } editors[] = {
        {1, "GEQ Editor", nullptr, nullptr, 0x8000, "GEQ_EDIT"},
        {5, "GEQ Editor", nullptr, nullptr, 0x8000, "GEQ_EDIT"},
        {20, "GEQ Editor", nullptr, nullptr, 0x8000, "GEQ_EDIT"},
        {21, "GEQ Editor", "Ctrl+0", "&Windows[/]GEQ Editor[/]Active Unit", 0x8000, ""},
        {22, "GEQ Editor", nullptr, "&Windows[/]GEQ Editor[/]Additional View", 0x4000, ""},
        {23, "GEQ LINKING", nullptr, nullptr, 0x9400, ""},
    };
    for (const auto& e : editors) {
        SCOPED_TRACE(e.editor);
        error = -1;
        TGP_Information* info = addOn->GP_inforamtion(e.editor, &error);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(error, kOk);
        EXPECT_EQ(info->editorId(), kGEQEditor);
        ASSERT_NE(info->title, nullptr);
        EXPECT_EQ(*info->title, QLatin1String(e.title));
        if (e.shortcut) {
            ASSERT_NE(info->shortcut, nullptr);
            EXPECT_EQ(*info->shortcut, QKeySequence(QLatin1String(e.shortcut)));
        } else {
            EXPECT_EQ(info->shortcut, nullptr);
        }
        if (e.menuPath) {
            ASSERT_NE(info->menuPath, nullptr);
            EXPECT_EQ(*info->menuPath, QLatin1String(e.menuPath));
        } else {
            EXPECT_EQ(info->menuPath, nullptr);
        }
        // Every editor sits in group 300 and is ordered by its index, e.g. editor 21 has menuOrder
        // 1021.
        EXPECT_EQ(info->menuGroup, 300);
        EXPECT_EQ(info->menuOrder, 1000 + e.editor);
        EXPECT_EQ(info->flags, e.flags);
        EXPECT_STREQ(info->winCtrlName, e.code);
        EXPECT_EQ(addOn->GP_releaseInformation(info), kOk);
    }
    // Both indices lie just outside 1..23; the error is preset to kOk so the failure must actually
    // be written, and GP_create must refuse them too.
    for (int editor : {0, 24}) {
        error = kOk;
        EXPECT_EQ(addOn->GP_inforamtion(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
        error = kOk;
        EXPECT_EQ(addOn->GP_create(editor, &error), nullptr) << editor;
        EXPECT_EQ(error, kFailure) << editor;
    }
    EXPECT_EQ(addOn->GP_releaseInformation(nullptr), kFailure);
}

TEST_F(GEQPluginTest, TheActiveUnitViewIsTheOnlyOneNotLocked)
{
    NullClientServices services;
    ASSERT_EQ(addOn->GP_initialize(nullptr, &services), kOk);
    // Only editor 21, the Active Unit view, is unlocked and keeps its library button enabled; 7
    // and 22 get the Locked caption and a disabled library button.
    const struct {
        int editor;
        const char* caption;
        bool libraryEnabled;
    } cases[] = {{21, "GEQ Editor", true}, {7, "GEQ Editor [Locked]", false}, {22, "GEQ Editor [Locked]", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        QWidget* w = create(c.editor);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->objectName(), QStringLiteral("GEQ"));
        EXPECT_EQ(w->windowTitle(), QLatin1String(c.caption));
        EXPECT_EQ(w->parentWidget(), nullptr);
        EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
        EXPECT_EQ(w->findChild<COnOffButton*>(QStringLiteral("library"))->isEnabled(), c.libraryEnabled);
        IEditorExtensions* ext = addOn->GP_extension(w, nullptr);
        // An editor window does not implement EX_execute, unlike the linking dialog below.
        EXPECT_EQ(ext->EX_execute(), kNotImplemented);
        IGenericEditorPluginInterface* owner = nullptr;
        EXPECT_EQ(ext->EX_module(&owner), kOk);
        EXPECT_EQ(owner, addOn);
        EXPECT_EQ(ext->EX_module(nullptr), kFailure);
    }
    QWidget unrelated;
    long error = kOk;
    // A widget the add-on did not create has no extension: the call returns null and writes
    // kFailure.
    EXPECT_EQ(addOn->GP_extension(&unrelated, &error), nullptr);
    EXPECT_EQ(error, kFailure);
}

TEST_F(GEQPluginTest, EditorTwentyThreeIsTheLinkingDialog)
{
    long error = -1;
    // Made with GP_create directly, not create(), so it is never bound to a memory API.
    QPointer<QWidget> dialog = addOn->GP_create(23, &error);
    ASSERT_NE(dialog, nullptr);
    more.append(dialog);
    EXPECT_EQ(error, kOk);
    EXPECT_EQ(dialog->objectName(), QStringLiteral("Linking"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("GEQ LINKING"));
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->property("address").toString(), QStringLiteral("FEkGEQ/kGEQLink"));
    IEditorExtensions* ext = addOn->GP_extension(dialog, nullptr);
    ASSERT_NE(ext, nullptr);
    QVariant state;
    EXPECT_EQ(ext->ppd_save(&state), kFailure);
    EXPECT_EQ(ext->ppd_load(&state), kFailure);
    // Preset to the add-on so the check below proves a failing EX_module clears the out-pointer.
    IGenericEditorPluginInterface* owner = addOn;
    EXPECT_EQ(ext->EX_module(&owner), kFailure);
    EXPECT_EQ(owner, nullptr);
    // Without a memory API it shows nothing and goes.
    EXPECT_EQ(ext->EX_execute(), kOk);
    // Delivering the DeferredDelete events completes the dialog's own deletion; the QPointer turns
    // null, so TearDown skips it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(GEQPluginTest, SubIdentifiersSelectUnits)
{
    QWidget* locked = create(3);
    ASSERT_NE(locked, nullptr);
    // Sub-identifiers count from 1: sub-id 20 shows unit 19 and sub-id 1 shows unit 0.
    EXPECT_EQ(addOn->GP_selectSubId(locked, 20), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 19; }));
    EXPECT_EQ(addOn->GP_selectSubId(locked, 1), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 0; }));
    QWidget unrelated;
    // Sub-ids 21 and 0 are out of range, and a null window or a widget from elsewhere is refused;
    // none of these moves the unit off 0.
    for (const auto& [w, subId] : {std::pair<QWidget*, int> {locked, 21}, {locked, 0}, {nullptr, 3}, {&unrelated, 3}})
        EXPECT_EQ(addOn->GP_selectSubId(w, subId), kFailure) << subId;
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == 0; }));

    // A sub-identifier given before binding waits for the binding.
    long error = -1;
    QWidget* early = addOn->GP_create(4, &error);
    ASSERT_NE(early, nullptr);
    more.append(early);
    EXPECT_EQ(addOn->GP_selectSubId(early, 12), kOk);
    EXPECT_EQ(addOn->GP_extension(early, nullptr)->EX_postInitialize(PluginTest::programSession().api()), kOk);
    EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(early) == 11; }));
}

TEST_F(GEQPluginTest, LookingAtUnitsInALockedWindowWritesNothing)
{
    // Lets earlier traffic reach the console first so the count taken next stays put.
    PluginTest::programSession().console().waitUntilDelivered(TestWait::kDeadlineMs);
    const int received = PluginTest::programSession().console().receivedCount();
    const int selected = PluginTest::value(kBackupKeySelect, kKeySelectGEQ, 0);
    QWidget* locked = create(9);
    ASSERT_NE(locked, nullptr);
    locked->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(locked));
    for (int u : {4, 13, 19, 0}) {
        addOn->GP_selectSubId(locked, u + 1);
        EXPECT_TRUE(TestWait::waitUntil([&] { return shownUnit(locked) == u; })) << u;
    }
    // Leaves time for any late write before the console count and the selected unit are compared
    // with their earlier values.
    QTest::qWait(300);
    EXPECT_EQ(PluginTest::programSession().console().receivedCount(), received);
    EXPECT_EQ(PluginTest::value(kBackupKeySelect, kKeySelectGEQ, 0), selected);
}

} // namespace
