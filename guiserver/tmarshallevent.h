#pragma once
// A call carried onto the GUI thread.

#include "guiserver/guiserverglobal.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

// A function pointer, a target object and up to three arguments, posted to the
// application server's dispatcher (CMarshallDispatcher::post) and called there
// on the GUI thread. The event type tells the call's shape.
//
// The target is watched by a guarded pointer, so a target destroyed between
// posting and delivery reaches the function as null; the function is called
// in every case and must ignore a null target. A target that is also an
// IWithoutProtection is held plainly and must outlive the call.
//
// The functions are by convention static members named after the member they
// reach, with the ending _bridge: they do nothing for a null target, cast the
// target to their own class with dynamic_cast, do nothing when that fails and
// otherwise call the member.
class GUISERVER_EXPORT TMarshallEvent : public QEvent {
public:
    // Event types of the six shapes: the toolkit's first user event type
    // plus 256 and on.
    static constexpr int kTypeCall = QEvent::User + 256;             // 1256
    static constexpr int kTypeCallInt = QEvent::User + 257;          // 1257
    static constexpr int kTypeCallUnsigned = QEvent::User + 258;     // 1258
    static constexpr int kTypeCallObject = QEvent::User + 259;       // 1259
    static constexpr int kTypeCallThreeInts = QEvent::User + 260;    // 1260
    static constexpr int kTypeCallString = QEvent::User + 261;       // 1261

    using Function = void (*)(QObject*);
    using FunctionInt = void (*)(QObject*, int);
    using FunctionUnsigned = void (*)(QObject*, unsigned int);
    using FunctionObject = void (*)(QObject*, QObject*);
    using FunctionThreeInts = void (*)(QObject*, int, int, int);
    using FunctionString = void (*)(QObject*, QString*);

    TMarshallEvent(QObject* target, Function function);
    TMarshallEvent(QObject* target, FunctionInt function, int value);
    TMarshallEvent(QObject* target, FunctionUnsigned function, unsigned int value);
    // The second object is watched by a guarded pointer of the event's own.
    TMarshallEvent(QObject* target, FunctionObject function, QObject* second);
    TMarshallEvent(QObject* target, FunctionThreeInts function, int a, int b, int c);
    // The event takes the string over: it is passed to the function, which
    // may read it during the call but must neither keep nor delete it, and it
    // is deleted with the event, also when the call never runs.
    TMarshallEvent(QObject* target, FunctionString function, QString* text);

    ~TMarshallEvent() override;

    TMarshallEvent(const TMarshallEvent&) = delete;
    TMarshallEvent& operator=(const TMarshallEvent&) = delete;

    // True for the six event types above.
    static bool isMarshallType(int type) { return type >= kTypeCall && type <= kTypeCallString; }

    // Performs the call. Runs on the GUI thread.
    void process();

private:
    TMarshallEvent(int type, QObject* target);

    QPointer<QObject> m_guardedTarget;
    QObject* m_plainTarget = nullptr;
    union {
        Function call;
        FunctionInt callInt;
        FunctionUnsigned callUnsigned;
        FunctionObject callObject;
        FunctionThreeInts callThreeInts;
        FunctionString callString;
    } m_function {};
    int m_ints[3] {};
    unsigned int m_unsigned = 0;
    QPointer<QObject> m_second;
    std::unique_ptr<QString> m_text;
};
