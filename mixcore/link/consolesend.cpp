#include "mixcore/link/consolesend.h"

namespace {

thread_local TConsoleSendScope* t_innermost = nullptr;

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
