#include "mixcore/link/consolesend.h"

namespace {

// Initial-exec: the pointer lives in the thread's static TLS block, so
// reaching it never goes through __tls_get_addr and no dynamic TLS block
// is made for the library on each thread (the leak checker's scan of
// dynamic TLS blocks is not safe once the host has let libraries go).
thread_local TConsoleSendScope* t_innermost __attribute__((tls_model("initial-exec"))) = nullptr;

} // namespace

TConsoleSendScope::TConsoleSendScope(const CorvoIMemAPI& api, TConsoleSend what)
    : m_api(&api)
    , m_what(std::move(what))
    , m_outer(t_innermost)
{
    t_innermost = this;
}

TConsoleSendScope::~TConsoleSendScope()
{
    t_innermost = m_outer;
}

TConsoleSendScope* TConsoleSendScope::current(const CorvoIMemAPI& api)
{
    for (TConsoleSendScope* scope = t_innermost; scope; scope = scope->m_outer) {
        if (scope->m_api == &api)
            return scope;
    }
    return nullptr;
}
