// Every editor of every plug-in in the plug-in folder, in the running host:
// the host loads each module through its plug-in loader, with the real
// memory API and the test console as the console; each editor opens as its
// menu entry opens it, shows, repaints and closes, and its window is kept as
// a picture in the test build's artefacts folder. The editors are found in
// what the host loaded, so a new plug-in is covered as soon as it is built.
// The console is a lived-in one: its channels and DCA groups carry short
// names, which the pictures show once the console's answers are in.

#include "host/commandline.h"
#include "host/editorpluginhost.h"
#include "host/hostsession.h"
#include "host/mainwindow.h"
#include "host/memapihost.h"
#include "mixwidgets/controls/cdial.h"
#include "mixwidgets/controls/cfader.h"
#include "mixwidgets/controls/ctextslider.h"
#include "parambind/imemapi.h"
#include "parambind/imemapixtnd.h"
#include "parambind/tnameobserver.h"
#include "testconsole/testconsole.h"
#include "tests/common/waituntil.h"
#include "tests/plugins/common/shortname.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using TestWait::waitUntil;

// The running host with the test console, shared by the tests of this
// program.
class EveryEditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_config = new QTemporaryDir;
        s_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", s_config->path().toLocal8Bit());
        HostOptions options;
        options.console = HostOptions::Console::Test;
        s_session = new HostSession(options);
        s_session->start();
    }
    static void TearDownTestSuite()
    {
        delete s_session;
        s_session = nullptr;
        qputenv("XDG_CONFIG_HOME", s_oldConfig);
        delete s_config;
        s_config = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_session->hasMemApi());
        ASSERT_NE(plugins(), nullptr);
        IMemAPI* api = s_session->memApiHost()->memApi();
        ASSERT_TRUE(waitUntil([api] { return api->MAPI_online() == 3u; })) << "the test console never answered";
        if (!s_named)
            ASSERT_NO_FATAL_FAILURE(nameOnTheConsole());
        MainWindow* main = s_session->mainWindow();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    }

    static EditorPluginHost* plugins() { return s_session->editorPlugins(); }

    // Short names given on the console, as its user names channels and
    // groups: the console tells the editor, and the names are in the
    // editor's memory once its answers have arrived.
    static void nameOnTheConsole()
    {
        struct Names {
            short element;
            int channels;
            const char* format;
        };
        const Names names[] = {
            {132, 64, "In%1"}, // kNameInputChannel: inputs, stereo inputs, effect returns
            {140, 24, "Mx%1"}, // kNameMixModule
            {141, 8, "Mt%1"},  // kNameMatrixModule
            {142, 4, "St%1"},  // kNameStereoOutModule
            {113, 8, "Dc%1"},  // kDCAName
        };
        TestConsole* console = s_session->testConsole();
        IMemAPI* api = s_session->memApiHost()->memApi();
        ASSERT_NE(console, nullptr);
        for (const Names& n : names) {
            for (int c = 0; c < n.channels; ++c) {
                const QByteArray text = QString::fromLatin1(n.format).arg(c + 1).toLatin1();
                const int packed = PluginTest::packedName(std::string_view(text.constData(), size_t(text.size())));
                ASSERT_TRUE(console->changeOnConsole(n.element, 0, short(c), packed));
                ASSERT_TRUE(waitUntil([&] { return api->MAPI_getIndParam(n.element, 0, short(c), false, nullptr) == packed; }));
            }
        }
        s_named = true;
    }

    // An add-on effect editor (titled with its effect's name) stays open
    // only while its unit (the editor number - 1) runs its effect: the
    // console enables the effect and runs it there, working.
    static void runItsEffectOnTheConsole(const EditorInfo& editor)
    {
        constexpr short kEffect = 118;
        constexpr short kEffectUtility = 7;
        constexpr short kEffectType = 10;
        constexpr short kEffectAddOnEnable = 278;
        // An untitled editor (a library page) names no effect; an empty name
        // would be looked up as a blank one.
        if (editor.title.trimmed().isEmpty())
            return;
        IMemAPI* api = s_session->memApiHost()->memApi();
        IMemAPIxtnd* effects = api->MAPI_xtndInterface(nullptr);
        ASSERT_NE(effects, nullptr);
        const int row = effects->MAPI_fxTypeName2Index(editor.title.toLatin1().constData(), nullptr, nullptr);
        if (row < 0 || editor.number < 1 || editor.number > 8)
            return;
        TestConsole* console = s_session->testConsole();
        ASSERT_NE(console, nullptr);
        const auto change = [&](short element, short parameter, short channel, int value) {
            if (api->MAPI_getIndParam(element, parameter, channel, false, nullptr) == value)
                return;
            ASSERT_TRUE(console->changeOnConsole(element, parameter, channel, value));
            ASSERT_TRUE(waitUntil([&] { return api->MAPI_getIndParam(element, parameter, channel, false, nullptr) == value; }));
        };
        const short unit = short(editor.number - 1);
        change(kEffectAddOnEnable, 0, short(row), 1);
        change(kEffect, kEffectUtility, unit, 1);
        change(kEffect, kEffectType, unit, row);
    }

    // Before a picture: the console has answered what the window asked for,
    // and the window shows it (every name field its name). Answers how many
    // name fields there are.
    static int waitForTheConsolesAnswers(QWidget* window)
    {
        EXPECT_TRUE(s_session->testConsole()->waitUntilDelivered(TestWait::kDeadlineMs));
        int fields = 0;
        for (TNameObserver* observer : window->findChildren<TNameObserver*>()) {
            const QVariant shown = observer->parent() ? observer->parent()->property("text") : QVariant();
            if (!observer->isConnected() || !shown.isValid())
                continue;
            ++fields;
            EXPECT_TRUE(waitUntil([&] { return observer->parent()->property("text").toString() == observer->getName(); }))
                << observer->parent()->objectName().toStdString() << " shows \""
                << observer->parent()->property("text").toString().toStdString() << "\", not \""
                << observer->getName().toStdString() << "\"";
        }
        return fields;
    }

    static QString pictureFolder()
    {
        const QString folder = QStringLiteral(RX8C_ARTEFACT_DIR "/editors");
        QDir().mkpath(folder);
        return folder;
    }
    static QString pictureName(const EditorInfo& editor)
    {
        return QStringLiteral("%1/%2-%3.png").arg(pictureFolder(), QFileInfo(editor.plugin).baseName()).arg(editor.number);
    }

    static QTemporaryDir* s_config;
    static QByteArray s_oldConfig;
    static HostSession* s_session;
    static bool s_named;
};

QTemporaryDir* EveryEditorTest::s_config = nullptr;
QByteArray EveryEditorTest::s_oldConfig;
HostSession* EveryEditorTest::s_session = nullptr;
bool EveryEditorTest::s_named = false;

// A picture of a window that drew something: more than one colour.
bool drewSomething(const QImage& picture)
{
    if (picture.isNull())
        return false;
    const QRgb first = picture.pixel(0, 0);
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3)
            if (picture.pixel(x, y) != first)
                return true;
    return false;
}

// Editors that run as modal dialogs block their opening until they close:
// this watch takes each one's picture and closes it.
class ModalWatch {
public:
    explicit ModalWatch(QString picture)
        : m_picture(std::move(picture))
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || m_seen.contains(modal))
                return;
            m_seen.insert(modal);
            modal->repaint();
            m_saved = modal->grab().toImage().save(m_picture) || m_saved;
            ++m_count;
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_timer.start();
    }
    int count() const { return m_count; }
    bool saved() const { return m_saved; }

private:
    QString m_picture;
    QTimer m_timer;
    QSet<QWidget*> m_seen;
    int m_count = 0;
    bool m_saved = false;
};

TEST_F(EveryEditorTest, EveryModuleOfThePluginFolderIsLoaded)
{
    const QDir folder(EditorPluginHost::defaultDirectory(QCoreApplication::applicationDirPath()));
    int modules = 0;
    for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
        modules += QLibrary::isLibrary(file.fileName()) ? 1 : 0;
    ASSERT_GT(modules, 0) << "no plug-ins in " << folder.path().toStdString();
    EXPECT_EQ(plugins()->pluginCount(), modules) << plugins()->messages().join('\n').toStdString();
    EXPECT_TRUE(plugins()->messages().isEmpty()) << plugins()->messages().join('\n').toStdString();
    EXPECT_GE(plugins()->editors().size(), plugins()->pluginCount());
}

TEST_F(EveryEditorTest, EachEditorOpensShowsRepaintsAndCloses)
{
    ASSERT_GT(plugins()->editors().size(), 0);
    int nameFields = 0;
    for (const EditorInfo& editor : plugins()->editors()) {
        SCOPED_TRACE(QStringLiteral("%1 editor %2 \"%3\"").arg(editor.plugin).arg(editor.number).arg(editor.title).toStdString());
        const QString picture = pictureName(editor);
        QFile::remove(picture);

        ASSERT_NO_FATAL_FAILURE(runItsEffectOnTheConsole(editor));
        ModalWatch modal(picture);
        QWidget* opened = nullptr;
        ASSERT_EQ(plugins()->openEditor(editor.editor, editor.number, &opened), kOk);
        if (modal.count() > 0) {
            // A dialog: it ran, showed and was closed while opening.
            EXPECT_TRUE(modal.saved());
            continue;
        }
        QPointer<QWidget> window(opened);
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->window()));
        // What the window posted to itself while opening (the Library
        // window turns to its tab that way) runs before the picture.
        QCoreApplication::processEvents();
        ASSERT_FALSE(window.isNull());
        nameFields += waitForTheConsolesAnswers(window);

        window->repaint();
        const QImage image = window->grab().toImage();
        EXPECT_EQ(image.size(), window->size() * image.devicePixelRatio());
        EXPECT_TRUE(drewSomething(image));
        EXPECT_TRUE(image.save(picture)) << picture.toStdString();

        // Closed as the workspace closes it: the frame around the window.
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window.data();
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }));
    }
    EXPECT_GT(nameFields, 0) << "no window showed a name";
}

// The visible scroll bars of a window.
int visibleScrollBars(QWidget* window)
{
    int count = 0;
    for (QScrollBar* bar : window->findChildren<QScrollBar*>())
        count += bar->isVisibleTo(window) ? 1 : 0;
    return count;
}

// Every editor window opens in the workspace at the size its form gives it:
// the frame holds the window at that size, not at its size hint (the mute
// and DCA assign windows 682 wide). The strip windows show their strips
// whole, without scroll bars. (The assign windows' grids keep their
// horizontal scroll bars, which are always on.)
TEST_F(EveryEditorTest, EachWindowOpensAtItsOwnSizeInTheWorkspace)
{
    const QStringList strips {"stereoin_plugin", "matrixstrip_plugin", "dcamaster_plugin"};
    const auto text = [](QSize size) { return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString(); };
    int placed = 0;
    for (const EditorInfo& editor : plugins()->editors()) {
        const QString plugin = QFileInfo(editor.plugin).baseName();
        SCOPED_TRACE(QStringLiteral("%1 editor %2 \"%3\"").arg(plugin).arg(editor.number).arg(editor.title).toStdString());
        // The size the form gives itself, on a window made apart.
        QWidget* made = nullptr;
        ASSERT_EQ(plugins()->createWindow(editor.editor, editor.number, &made), kOk);
        ASSERT_NE(made, nullptr);
        const bool inWorkspace = !made->parentWidget() && made->windowType() != Qt::Dialog;
        const bool sized = made->testAttribute(Qt::WA_Resized);
        const QSize own = made->size();
        delete made;
        if (!inWorkspace || !sized)
            continue;

        ASSERT_NO_FATAL_FAILURE(runItsEffectOnTheConsole(editor));
        QWidget* opened = nullptr;
        ASSERT_EQ(plugins()->openEditor(editor.editor, editor.number, &opened), kOk);
        QPointer<QWidget> window(opened);
        ASSERT_FALSE(window.isNull());
        auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->window()));
        QCoreApplication::processEvents();
        ++placed;
        EXPECT_EQ(frame->widget(), window.data());
        EXPECT_EQ(text(window->size()), text(own));
        if (strips.contains(plugin))
            EXPECT_EQ(visibleScrollBars(window), 0);
        frame->close();
        EXPECT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }));
    }
    EXPECT_GT(placed, 0);
}

// A wheel step on a dial, a fader or a text slider gives the keyboard focus
// to the editor window that holds the control (or to its focus proxy), not
// to the host's main window around the workspace, so the arrow keys that
// follow reach the editor.
class KeyWatch : public QObject {
public:
    int keys = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++keys;
        return false;
    }
};

void wheelOver(QWidget* control)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QWheelEvent event(at, control->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(control, &event);
}

TEST_F(EveryEditorTest, AWheelStepGivesTheEditorWindowTheKeyboardFocus)
{
    int windows = 0;
    for (const EditorInfo& editor : plugins()->editors()) {
        SCOPED_TRACE(QStringLiteral("%1 editor %2").arg(editor.plugin).arg(editor.number).toStdString());
        ASSERT_NO_FATAL_FAILURE(runItsEffectOnTheConsole(editor));
        ModalWatch modal(pictureName(editor));
        QWidget* opened = nullptr;
        ASSERT_EQ(plugins()->openEditor(editor.editor, editor.number, &opened), kOk);
        if (modal.count() > 0) {
            // A dialog that ran modally took the activation with it, and a
            // hidden dialog keeps it on the offscreen platform: hand it back.
            s_session->mainWindow()->activateWindow();
            QApplication::setActiveWindow(s_session->mainWindow());
            continue;
        }
        QPointer<QWidget> window(opened);
        ASSERT_FALSE(window.isNull());
        ++windows;
        ASSERT_TRUE(QTest::qWaitForWindowActive(s_session->mainWindow()));

        // The controls sit a level below the window, as in a form.
        auto* holder = new QWidget(window);
        holder->setGeometry(0, 0, 200, 120);
        auto* dial = new CDial(holder, "wheelDial");
        dial->setGeometry(0, 0, 40, 40);
        auto* fader = new CFader(holder, "wheelFader");
        fader->setGeometry(50, 0, 20, 110);
        auto* text = new CTextSlider(holder, "wheelText");
        text->setGeometry(80, 0, 40, 14);
        holder->show();
        holder->raise();
        // A window that hands its focus on (a patch window to its grid)
        // takes it through its focus proxy.
        QWidget* focusTarget = window.data();
        while (focusTarget->focusProxy())
            focusTarget = focusTarget->focusProxy();
        KeyWatch keys;
        focusTarget->installEventFilter(&keys);

        for (QWidget* control : {static_cast<QWidget*>(dial), static_cast<QWidget*>(fader), static_cast<QWidget*>(text)}) {
            SCOPED_TRACE(control->metaObject()->className());
            s_session->mainWindow()->setFocus();
            ASSERT_NE(QApplication::focusWidget(), focusTarget);
            wheelOver(control);
            EXPECT_EQ(QApplication::focusWidget(), focusTarget);
            const int before = keys.keys;
            QTest::keyClick(s_session->mainWindow()->windowHandle(), Qt::Key_Up);
            EXPECT_EQ(keys.keys, before + 1) << "the arrow key did not reach the editor window";
        }
        focusTarget->removeEventFilter(&keys);
        delete holder;
        QWidget* frame = window->parentWidget() ? window->parentWidget() : window.data();
        frame->close();
        EXPECT_TRUE(waitUntil([&] { return window.isNull() || !window->isVisible(); }));
    }
    EXPECT_GT(windows, 0) << "no editor window to try the wheel in";
}

} // namespace
