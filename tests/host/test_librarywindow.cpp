// The host's rules for the one Library window and the library pages it
// hosts, with stand-in windows: the Library window keeps its tab as its
// state and the page selector turns it, as the library manager does.

#include "host/clientservices.h"
#include "host/librarywindow.h"
#include "host/mainwindow.h"
#include "platform/host/editorids.h"
#include "platform/host/editorplugin.h"

#include <QDataStream>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A window whose state is its tab (an unsigned number, the largest for none).
class TabWindow : public QLabel, public IEditorExtensions {
public:
    unsigned int tab = 0xFFFFFFFFu;
    QVariantList loaded;
    HResult ppd_save(QVariant* state) override
    {
        *state = QVariant(tab);
        return kOk;
    }
    HResult ppd_load(const QVariant* state) override
    {
        loaded.append(*state);
        tab = state->toUInt();
        return kOk;
    }
    HResult EX_postInitialize(IMemAPI*) override { return kOk; }
    HResult EX_execute() override { return kNotImplemented; }
    HResult EX_module(IGenericEditorPluginInterface**) override { return kFailure; }
};

class LibraryWindowRules : public ::testing::Test {
protected:
    void SetUp() override { use(services); }
    void TearDown() override { services.CS_closeWidget(nullptr); }

    // The manager's windows turn to sub-identifier - 1 as they are made and
    // selected; pages and other windows are plain labels.
    void use(HostClientServices& s)
    {
        s.setEditorOpener([this](const QUuid& editor, int subId, QWidget** out) {
            opened.append({editor, subId});
            if (editor == libraryManagerEditorGuid) {
                auto* w = new TabWindow;
                w->tab = unsigned(subId - 1);
                *out = w;
            } else {
                *out = new QLabel(QStringLiteral("page %1").arg(subId));
            }
            return kOk;
        });
        s.setEditorExtensionsFinder([](QWidget* w) { return static_cast<IEditorExtensions*>(dynamic_cast<TabWindow*>(w)); });
        s.setPageSelector([this](QWidget* w, int subId) {
            selected.append(subId);
            static_cast<TabWindow*>(w)->tab = unsigned(subId - 1);
            return kOk;
        });
    }
    QWidget* start(const QUuid& editor, int subId, int flag = 1, HResult expected = kOk)
    {
        QWidget* w = reinterpret_cast<QWidget*>(1);
        EXPECT_EQ(services.CS_startWidget(&editor, subId, &w, 0, flag), expected);
        return w;
    }

    MainWindow main;
    HostClientServices services {&main};
    QList<QPair<QUuid, int>> opened;
    QList<int> selected;
};

} // namespace

TEST_F(LibraryWindowRules, RequestsForTheManagerFindItsOneWindowAndTurnItsTab)
{
    main.show();
    QWidget* library = start(libraryManagerEditorGuid, 1);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(main.workspace()->activeSubWindow()->widget(), library);

    // The tab it shows: the window itself, nothing selected.
    EXPECT_EQ(start(libraryManagerEditorGuid, 1), library);
    EXPECT_TRUE(selected.isEmpty());

    // Another window comes to the front; a request for another tab turns the
    // Library window, raises it and hands back no window.
    QWidget* other = start(QUuid::createUuid(), 1);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(main.workspace()->activeSubWindow()->widget(), other);
    EXPECT_EQ(start(libraryManagerEditorGuid, 5), nullptr);
    EXPECT_EQ(selected, QList<int>({5}));
    EXPECT_EQ(main.workspace()->activeSubWindow()->widget(), library);
    EXPECT_EQ(static_cast<TabWindow*>(library)->tab, 4u);
    // The same again hands it back; an inactive one is raised.
    main.workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    EXPECT_EQ(start(libraryManagerEditorGuid, 5), library);
    EXPECT_EQ(main.workspace()->activeSubWindow()->widget(), library);

    // A window that shows no tab yet is turned as well.
    static_cast<TabWindow*>(library)->tab = 0xFFFFFFFFu;
    EXPECT_EQ(start(libraryManagerEditorGuid, 1), nullptr);
    EXPECT_EQ(selected, QList<int>({5, 1}));

    QWidget* found = nullptr;
    EXPECT_EQ(services.CS_findWidget(&libraryManagerEditorGuid, 9, &found), kOk);
    EXPECT_EQ(found, library);
    EXPECT_EQ(opened.size(), 2);
    EXPECT_EQ(main.workspace()->subWindowList().size(), 2);
}

TEST_F(LibraryWindowRules, PagesAskedWithFlagZeroAreMadeAnewAndLeftToTheAsker)
{
    // A page open in the workspace is not handed to the manager.
    QWidget* standalone = start(libraryListEditorGuid, 6);
    ASSERT_NE(standalone, nullptr);
    ASSERT_EQ(main.workspace()->subWindowList().size(), 1);
    std::unique_ptr<QWidget> first(start(libraryListEditorGuid, 6, 0));
    std::unique_ptr<QWidget> second(start(libraryListEditorGuid, 6, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first.get(), standalone);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(opened.size(), 3);
    EXPECT_EQ(first->parentWidget(), nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(main.workspace()->subWindowList().size(), 1);
    QWidget* found = nullptr;
    EXPECT_EQ(services.CS_findWidget(&libraryListEditorGuid, 6, &found), kOk);
    EXPECT_EQ(found, standalone);
}

TEST_F(LibraryWindowRules, TheSessionReopensTheLibraryWindowAtTheTabItShows)
{
    QWidget* library = start(libraryManagerEditorGuid, 1);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(start(libraryManagerEditorGuid, 7), nullptr);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_3_3);
        ASSERT_EQ(services.CS_saveViaStream(out), kOk);
    }
    MainWindow otherMain;
    HostClientServices other(&otherMain);
    opened.clear();
    use(other);
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_3_3);
    ASSERT_EQ(other.CS_loadViaStream(in), kOk);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].second, 7);
    ASSERT_EQ(otherMain.workspace()->subWindowList().size(), 1);
    auto* reopened = static_cast<TabWindow*>(otherMain.workspace()->subWindowList().first()->widget());
    EXPECT_EQ(reopened->loaded, QVariantList({QVariant(6u)}));
    other.CS_closeWidget(nullptr);
}

TEST(LibraryWindowState, TheShownSubIdentifierIsTheTabPlusOne)
{
    EXPECT_EQ(LibraryWindow::shownSubId(QVariant(0u)), 1);
    EXPECT_EQ(LibraryWindow::shownSubId(QVariant(10u)), 11);
    EXPECT_EQ(LibraryWindow::shownSubId(QVariant(0xFFFFFFFFu)), 0);
    EXPECT_EQ(LibraryWindow::shownSubId(QVariant(3)), 0);
    EXPECT_EQ(LibraryWindow::shownSubId(QVariant()), 0);
}
