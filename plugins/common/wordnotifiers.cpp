#include "plugins/common/wordnotifiers.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

namespace NS_Form {

void WordNotifiers::create(IMemAPI& api, QObject* receiver, std::span<const WatchedWords> words)
{
    for (const WatchedWords& word : words) {
        for (int channel = 0; channel < word.channels; ++channel)
            m_notifiers.append(
                CSimpleNotifier::Create(api, receiver, QString::fromLatin1(word.address), channel, word.slot));
    }
}

void WordNotifiers::drop()
{
    for (const auto& notifier : std::as_const(m_notifiers))
        delete notifier.data();
    m_notifiers.clear();
}

int WordNotifiers::count() const
{
    int alive = 0;
    for (const auto& notifier : m_notifiers)
        alive += notifier ? 1 : 0;
    return alive;
}

} // namespace NS_Form
