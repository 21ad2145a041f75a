#pragma once
// The system's answers to the calls with which the whole-file writer makes,
// opens, locks, flushes, closes, links and renames its files, changed for a
// test. The test program defines these calls itself (systemanswers.cpp), and
// the writer's library takes a program's own definitions before the C
// library's: the writer runs as built and meets a refusal, or stops, where
// the test says. Without a rule every call goes straight to the system.
//
// The rules hold for the whole process; a test that stops a process sets
// them in a child of its own.

#include <initializer_list>

namespace SystemAnswers {

enum class Call {
    UnnamedFile, // openat with O_TMPFILE
    FileFlush,   // fsync of a regular file (not of a folder)
    Link,        // linkat
    Rename,      // rename, renameat, renameat2
    FileClose,   // close of a regular file
    Lock,        // flock
    OpenToWrite, // openat of an existing file for writing (no O_CREAT, no O_TMPFILE)
};

enum class Answer {
    System,     // as the system answers
    Refuse,     // -1 with the rule's error; the system is not asked (a
                // close refused is made all the same, as a failed one is)
    StopBefore, // the process stops (SIGSTOP), then the system answers
    StopAfter,  // the system answers, then the process stops
};

struct Rule {
    Call call;
    Answer answer;
    int error = 0;
};

// The rule of its call, until the next rule of that call or clear().
void set(const Rule& rule);
// Every call back to the system; the counts start again.
void clear();
// How often the call was made since the last clear().
int count(Call call);

// Rules for a scope.
class Scope {
public:
    explicit Scope(std::initializer_list<Rule> rules = {})
    {
        for (const Rule& rule : rules)
            set(rule);
    }
    ~Scope() { clear(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace SystemAnswers
