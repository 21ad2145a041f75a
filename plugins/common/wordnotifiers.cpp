/*
 * Keeps the per-channel notifiers of the assign words in a list of guarded pointers and ties their
 * life to the window's binding: onPostInitialize creates them for the current memory API, and
 * bindWindow deletes them before binding again.
 */
#include "plugins/common/wordnotifiers.h"

#include "parambind/csimplenotifier.h"
#include "parambind/imemapi.h"

#include <QWidget>

namespace NS_Form {

void WordNotifiers::create(IMemAPI& api, QObject* receiver, std::span<const WatchedWords> words)
{
    for (const WatchedWords& word : words) {
        // A word with 0 or fewer channels adds nothing; words of 8 and 4 channels add 12
        // notifiers.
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

CAssignWindowExtensions::CAssignWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn,
                                                 std::span<const WatchedWords> words)
    : CStatelessWindowExtensions(window, addOn)
    , m_words(words)
{
}

HResult CAssignWindowExtensions::bindWindow(IMemAPI& api)
{
    // Dropped before the base class binds, so no notifier stays tied to the earlier memory API.
    m_notifiers.drop();
    return CStatelessWindowExtensions::bindWindow(api);
}

void CAssignWindowExtensions::onPostInitialize(IMemAPI& api)
{
    m_notifiers.create(api, editorWindow(), m_words);
}

} // namespace NS_Form
