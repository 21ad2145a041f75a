/*
 * Builds a marshalled call and runs it on delivery. Each public constructor delegates to the
 * private one, which fixes the event type and how the target is held, then stores its function in
 * the matching union member along with its arguments. process reads back only the member that the
 * type names and calls it with the target, which is null when a guarded target has gone.
 */
#include "guiserver/tmarshallevent.h"

#include "guiserver/iwithoutprotection.h"

TMarshallEvent::TMarshallEvent(int type, QObject* target)
    : QEvent(QEvent::Type(type))
{
    // Objects that outlive every queued call are held plainly; all others are
    // watched, so that their destruction before delivery turns them into null.
    if (target && dynamic_cast<IWithoutProtection*>(target))
        m_plainTarget = target;
    else
        m_guardedTarget = target;
}

TMarshallEvent::TMarshallEvent(QObject* target, Function function)
    : TMarshallEvent(kTypeCall, target)
{
    m_function.call = function;
}

TMarshallEvent::TMarshallEvent(QObject* target, FunctionInt function, int value)
    : TMarshallEvent(kTypeCallInt, target)
{
    m_function.callInt = function;
    m_ints[0] = value;
}

TMarshallEvent::TMarshallEvent(QObject* target, FunctionUnsigned function, unsigned int value)
    : TMarshallEvent(kTypeCallUnsigned, target)
{
    m_function.callUnsigned = function;
    m_unsigned = value;
}

TMarshallEvent::TMarshallEvent(QObject* target, FunctionObject function, QObject* second)
    : TMarshallEvent(kTypeCallObject, target)
{
    m_function.callObject = function;
    m_second = second;
}

TMarshallEvent::TMarshallEvent(QObject* target, FunctionThreeInts function, int a, int b, int c)
    : TMarshallEvent(kTypeCallThreeInts, target)
{
    m_function.callThreeInts = function;
    m_ints[0] = a;
    m_ints[1] = b;
    m_ints[2] = c;
}

TMarshallEvent::TMarshallEvent(QObject* target, FunctionString function, QString* text)
    : TMarshallEvent(kTypeCallString, target)
{
    m_function.callString = function;
    m_text.reset(text);
}

TMarshallEvent::~TMarshallEvent() = default;

void TMarshallEvent::process()
{
    // The plain target wins; a guarded one reads as null once destroyed, and the function still
    // runs.
    QObject* target = m_plainTarget ? m_plainTarget : m_guardedTarget.data();
    switch (int(type())) {
    case kTypeCall:
        if (m_function.call)
            m_function.call(target);
        break;
    case kTypeCallInt:
        if (m_function.callInt)
            m_function.callInt(target, m_ints[0]);
        break;
    case kTypeCallUnsigned:
        if (m_function.callUnsigned)
            m_function.callUnsigned(target, m_unsigned);
        break;
    case kTypeCallObject:
        // The second object also reads as null when it was destroyed before delivery.
        if (m_function.callObject)
            m_function.callObject(target, m_second.data());
        break;
    case kTypeCallThreeInts:
        if (m_function.callThreeInts)
            m_function.callThreeInts(target, m_ints[0], m_ints[1], m_ints[2]);
        break;
    case kTypeCallString:
        // The string stays the event's and is freed with it after the call.
        if (m_function.callString)
            m_function.callString(target, m_text.get());
        break;
    // The public constructors set only the six types above, so their events never land here.
    default:
        break;
    }
}
