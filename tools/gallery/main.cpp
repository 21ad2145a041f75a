// rx8c-gallery: every family of bound control on one dark window, bound to
// the real memory API with the test console attached, so a change made on
// the console shows. --grab <file.png> writes the bound window to a picture
// and quits.

#include "tools/gallery/consolesession.h"
#include "tests/common/workerscan.h"
#include "tools/gallery/gallerywindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Bound-control gallery"));
    parser.addHelpOption();
    const QCommandLineOption grab(QStringLiteral("grab"), QStringLiteral("Write the window to <file.png> and quit."),
                                  QStringLiteral("file.png"));
    parser.addOption(grab);
    parser.process(app);

    ConsoleSession session;
    if (!session.open(QCoreApplication::applicationDirPath())) {
        std::fprintf(stderr, "rx8c-gallery: %s\n", qPrintable(session.errorString()));
        return 1;
    }
    // The memory API's frequent service, as the host runs it (it paces the
    // time-code counter).
    QTimer service;
    QObject::connect(&service, &QTimer::timeout, [&session] { session.api()->MAPI_serviceFrequentTasks(); });
    service.start(20);
    GalleryWindow window;
    window.show();
    if (session.api()->MAPI_assignServer(&window, 0) != kOk) {
        std::fprintf(stderr, "rx8c-gallery: the memory API did not bind the window\n");
        return 1;
    }
    connectGalleryPages(window, session.api());
    // Patch changes ask first, so that the confirmations show.
    session.prefs().values[Pref::ConfirmPatchChange] = true;
    const QStringList unresolved = showGalleryStates(window, session.console());
    if (!unresolved.isEmpty())
        std::fprintf(stderr, "rx8c-gallery: not bound: %s\n", qPrintable(unresolved.join(QLatin1Char(' '))));
    // Let the console's changes land, the worker refresh what they marked,
    // and the refreshes it posted run.
    session.console().waitUntilDelivered(TestWait::kDeadlineMs);
    TestWait::waitForWorkerScan(session.api()->MAPI_memApiTaskObject(nullptr));
    QCoreApplication::processEvents();

    if (parser.isSet(grab)) {
        const QString file = parser.value(grab);
        if (!window.grab().save(file, "PNG")) {
            std::fprintf(stderr, "rx8c-gallery: cannot write %s\n", qPrintable(file));
            return 1;
        }
        return 0;
    }
    return app.exec();
}
