/*
 * Each record function fills a RecordedCall tagged with the TMarshallEvent shape constant it
 * stands for, and record stamps the calling thread before appending it to one process-wide list.
 * Tests clear that list, post marshalled calls, and then compare the entries. Fields a shape does
 * not use keep their zero or null defaults, so recordInt(t, 3) yields a = 3 with b, c, u and
 * second left at zero.
 */
#pragma once
// Functions of every marshalled-call shape that record what they were given.

#include "guiserver/tmarshallevent.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <vector>

struct RecordedCall {
    int shape = 0;
    QObject* target = nullptr;
    // recordInt keeps its value in a; recordThreeInts uses all three.
    int a = 0, b = 0, c = 0;
    unsigned int u = 0;
    QObject* second = nullptr;
    QString text;
    QThread* thread = nullptr;
};

inline std::vector<RecordedCall>& recordedCalls()
{
    // A static inside an inline function, so every file that includes this header appends to and
    // reads the same vector.
    static std::vector<RecordedCall> calls;
    return calls;
}

inline void record(RecordedCall call)
{
    // Tests compare this with the application's thread to see on which thread a marshalled call
    // was delivered.
    call.thread = QThread::currentThread();
    recordedCalls().push_back(call);
}

inline void recordCall(QObject* t) { record({TMarshallEvent::kTypeCall, t}); }
inline void recordInt(QObject* t, int v) { record({TMarshallEvent::kTypeCallInt, t, v}); }
inline void recordUnsigned(QObject* t, unsigned int v)
{
    // The brace order reaches a, b and c before u, so the unsigned value is set after
    // construction; recordUnsigned(t, 7) leaves a, b and c at zero.
    RecordedCall c {TMarshallEvent::kTypeCallUnsigned, t};
    c.u = v;
    record(c);
}
inline void recordObject(QObject* t, QObject* second)
{
    RecordedCall c {TMarshallEvent::kTypeCallObject, t};
    c.second = second;
    record(c);
}
inline void recordThreeInts(QObject* t, int a, int b, int c)
{
    record({TMarshallEvent::kTypeCallThreeInts, t, a, b, c});
}
inline void recordString(QObject* t, QString* text)
{
    RecordedCall c {TMarshallEvent::kTypeCallString, t};
    // A deep copy: the test watches whether the event still shares the data.
    c.text = text ? QString(text->constData(), text->size()) : QStringLiteral("<null>");
    record(c);
}
