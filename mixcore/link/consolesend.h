#pragma once
// What a message for the console was made for, as the port's gate checks it
// (CorvoIMemAPI::writePaced): the link's generation it was taken or handed
// over in (TFunctionLink::generation: a new console, a new session and the
// link going offline each begin one), and what it is, which says what
// becomes of it when it cannot reach that console (CorvoIMemAPI::
// notDelivered).
//
// A message written on a thread inside a TConsoleSendScope goes as that
// scope says; one written outside any scope is a request made at the moment
// it is written.

#include <QList>

#include <utility>

class CorvoIMemAPI;

struct TConsoleSend {
    enum class Kind {
        // Asks the console for something: nothing is lost when it does not go.
        Request,
        // A parameter change the worker took: the parameters of element and
        // channel whose console marks it took.
        Change,
        // A library function of the user's.
        Function,
        // A message of a whole transfer (total recall): the transfer fails
        // when one does not go.
        Transfer,
    };
    Kind kind = Kind::Request;
    unsigned generation = 0;
    short element = 0;
    short channel = 0;
    QList<short> marked;

    static TConsoleSend of(Kind kind, unsigned generation)
    {
        TConsoleSend send;
        send.kind = kind;
        send.generation = generation;
        return send;
    }
    static TConsoleSend change(unsigned generation, short element, short channel, QList<short> marked)
    {
        TConsoleSend send = of(Kind::Change, generation);
        send.element = element;
        send.channel = channel;
        send.marked = std::move(marked);
        return send;
    }
};

// Every message the thread writes for the memory API while the scope lives
// goes as `what`; scopes nest, the innermost holds.
class TConsoleSendScope {
public:
    TConsoleSendScope(const CorvoIMemAPI& api, TConsoleSend what);
    ~TConsoleSendScope();
    TConsoleSendScope(const TConsoleSendScope&) = delete;
    TConsoleSendScope& operator=(const TConsoleSendScope&) = delete;

    const TConsoleSend& what() const { return m_what; }
    // A message of the scope did not reach the port (the gate or the port
    // refused it) and went to the memory API's decision.
    bool refused() const { return m_refused; }
    void setRefused() { m_refused = true; }

    // The innermost scope of the memory API on the calling thread; null
    // when there is none.
    static TConsoleSendScope* current(const CorvoIMemAPI& api);

private:
    const CorvoIMemAPI* m_api;
    TConsoleSend m_what;
    bool m_refused = false;
    TConsoleSendScope* m_outer;
};
