// The console's side of the protocol: parameter changes from the editor are
// stored in the console's memory, parameter requests are answered with the
// stored value, and changes made on the console go to the editor. The bytes
// are built and read with the same coders as the editor's.

#include "testconsole/testconsole.h"

#include "mixcore/link/coding/consolecoding.h"
#include "testconsole/consolefunctions.h"
#include "testconsole/consolestreams.h"

using namespace NS_SyncUtil;

// A message that does not parse for this device number is counted as refused. A message that
// parses but matches no branch below is dropped without being counted.
void TestConsole::handleMessage(const QByteArray& message)
{
    TMessageView view;
    if (parseMessage(message, m_device.load(), view) != kLinkOk) {
        ++m_refused;
        return;
    }
    // Meter, time-code and warning requests go to the console's streams.
    if (m_streams && m_streams->handleRequest(view))
        return;
    int base = 0;
    // A type counts as a parameter only outside the two bulk classes and when paramTypeBase
    // recognises it. A send is then stored and a request answered.
    const bool parameterType = view.msgClass != kClassBulkBlock && view.msgClass != kClassBulkRequest
                               && paramTypeBase(view.type, base);
    if (parameterType && view.msgClass == kClassSend)
        storeParameterChange(view);
    else if (parameterType && view.msgClass == kClassRequest)
        answerParameterRequest(view);
    else if ((view.msgClass == kClassSend || view.msgClass == kClassRequest) && view.type == kTypeFunction) {
        QList<QByteArray> answers;
        // Without a memory, function messages go unanswered. Otherwise the replies are sent in the
        // order answer produced them.
        if (CMixerMemory* memory = m_memory.mixer())
            TestConsoleFunctions::answer(view, m_device.load(), *memory, m_memory.plugins(), answers);
        for (const QByteArray& answer : answers)
            reply(answer);
    }
    else if (view.msgClass == kClassBulkRequest)
        answerBulkRequest(view);
    else if (view.msgClass == kClassBulkBlock)
        receiveBulkBlock(view);
    // Software versions are not answered by this console.
}

void TestConsole::storeParameterChange(const TMessageView& view)
{
    TParamChange change;
    if (decodeParamChange(view, m_memory, TSender::Editor, change) != kLinkOk) {
        ++m_refused;
        return;
    }
    // In an all-parameters change, values[p] goes to parameter p of one channel; in an
    // all-channels change, values[c] goes to channel c. A value whose address is outside the
    // memory is skipped, yet the change still counts as stored.
    if (change.allParameters) {
        for (std::size_t p = 0; p < change.values.size(); ++p)
            m_memory.setValue(change.element, static_cast<int>(p), change.channel, change.values[p]);
    } else if (change.allChannels) {
        for (std::size_t c = 0; c < change.values.size(); ++c)
            m_memory.setValue(change.element, change.parameter, static_cast<int>(c), change.values[c]);
    } else {
        m_memory.setValue(change.element, change.parameter, change.channel, change.values.front());
    }
    ++m_storedChanges;
}

void TestConsole::answerParameterRequest(const TMessageView& view)
{
    TParamRequest request;
    if (decodeParamRequest(view, m_memory, request) != kLinkOk) {
        ++m_refused;
        return;
    }
    QByteArray answer;
    // An address outside the memory reads as 0 and is still answered with that 0.
    const std::int32_t value = m_memory.value(request.element, request.parameter, request.channel);
    if (encodeParamChange(answer, m_device.load(), request.element, request.parameter, request.channel, value)
        != kLinkOk) {
        ++m_refused;
        return;
    }
    ++m_answeredRequests;
    reply(answer);
}

void TestConsole::setDeviceNumber(int device)
{
    // A device number outside 0 to 7 falls back to 0.
    m_device.store(device >= 0 && device <= 7 ? device : 0);
}

int TestConsole::deviceNumber() const
{
    return m_device.load();
}

std::int32_t TestConsole::consoleValue(int element, int parameter, int channel)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_memory.value(element, parameter, channel);
}

bool TestConsole::setConsoleValue(int element, int parameter, int channel, std::int32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_memory.setValue(element, parameter, channel, value);
}

bool TestConsole::changeOnConsole(int element, int parameter, int channel, std::int32_t value)
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    QByteArray message;
    // The address is checked and the message encoded before anything is stored, so a refusal
    // leaves the memory unchanged. Only then is the value stored and sent to the editor.
    if (!m_memory.contains(element, parameter, channel)
        || encodeParamChange(message, m_device.load(), element, parameter, channel, value) != kLinkOk)
        return false;
    m_memory.setValue(element, parameter, channel, value);
    reply(message);
    return true;
}

int TestConsole::storedChanges()
{
    // The counters are read under the console lock because the message handlers update them.
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_storedChanges;
}

int TestConsole::answeredRequests()
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_answeredRequests;
}

int TestConsole::refusedMessages()
{
    std::lock_guard<std::recursive_mutex> guard(m_consoleLock);
    return m_refused;
}
