#pragma once
// What the tests of the whole-file writer share: the bytes they write, the
// way the writer is made to take, a look at the folder afterwards, and a
// save run in a child process that stops where its rules say, so that a
// test can look on, start another save meanwhile, let it go on or kill it.

#include "tests/platform/deskutil/systemanswers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace FileWriteTest {

// size bytes that tell apart the writes of different seeds.
QByteArray pattern(qsizetype size, char seed);

// The old file's bytes, before any save.
inline const QByteArray kOld = pattern(700, 'A');

// Writes bytes plainly (0640), as another program does; false on any failure.
bool writePlain(const QByteArray& path, const QByteArray& bytes);

// Where the writer puts its new file: a file without a name, as the folder's
// file system offers, or (on one that refuses it) one under a name of its
// own.
enum class Way { Unnamed, Named };

// The rules under which the writer takes a way.
void takeWay(Way way);
const char* wayName(Way way);

// The folder's entries, hidden ones too, by name.
QStringList entriesOf(const QString& folder);
// The file's bytes; empty when it cannot be read.
QByteArray bytesOf(const QString& path);
// The permissions of the entry (not followed), -1 when there is none.
int modeOf(const QString& path);

// What a child save reports when it saved.
inline const char* const kSaved = "saved";
// The words of a save refused because another save of the file is under way.
inline const char* const kAnotherSave = "Another save of this file is under way";

// A save of bytes to path in a child process of its own (under umask 022,
// on its way, with its rules): it runs until it stops where a rule says, or
// ends. A size limit stops it at the write that would pass the limit, or
// (cut) refuses that write with "File too large".
class ChildSave {
public:
    struct Setup {
        Way way = Way::Unnamed;
        QList<SystemAnswers::Rule> rules;
        long long sizeLimit = -1;
        bool cut = false;
    };
    ChildSave(const QString& path, const QByteArray& bytes, const Setup& setup);
    ~ChildSave(); // kills it where it stands, if it still runs
    ChildSave(const ChildSave&) = delete;
    ChildSave& operator=(const ChildSave&) = delete;

    pid_t pid() const { return m_child; }
    // Whether it stands stopped (else it ended, or never ran).
    bool stopped() const { return m_stopped; }
    // Lets it go on to its next stop or its end.
    void goOn();
    // Lets it go on through every stop to its end: kSaved, or why not.
    QString finish();
    // Kills it where it stands.
    void kill();

private:
    void waitForStopOrEnd();

    pid_t m_child = -1;
    int m_report = -1;
    bool m_stopped = false;
};

} // namespace FileWriteTest
