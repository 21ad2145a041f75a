#pragma once
// The notifiers of a group assign window: one for every channel of each
// assign word its grids show, each calling the slot that repaints the grid
// showing the word, whichever window, undo or the console changed it. A
// grid itself follows only the first parameter of its named address.

#include "plugins/common/ceditorwindowextensions.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <span>

class CSimpleNotifier;
class IMemAPI;

namespace NS_Form {

// One assign word: its named address (channel code "FE", the channel given
// at binding), the number of channels and the receiver's slot (SLOT() form).
struct WatchedWords {
    const char* address;
    int channels;
    const char* slot;
};

class WordNotifiers {
public:
    // One notifier per channel of each word, a child of the receiver bound
    // to the memory API with its channel index; in table order.
    void create(IMemAPI& api, QObject* receiver, std::span<const WatchedWords> words);
    // Deletes the notifiers made by create.
    void drop();
    // The notifiers still alive.
    int count() const;

private:
    QList<QPointer<CSimpleNotifier>> m_notifiers;
};

// The editor part of a group assign window: no per-window state, and once
// the controls are bound the notifiers of the assign words its grids show,
// with the window as receiver. Binding again to another memory API drops the
// notifiers of the earlier binding first.
class CAssignWindowExtensions : public CStatelessWindowExtensions {
public:
    // words must outlive the window.
    CAssignWindowExtensions(QWidget* window, IGenericEditorPluginInterface* addOn,
                            std::span<const WatchedWords> words);

    // The notifiers of the current binding.
    int notifierCount() const { return m_notifiers.count(); }

protected:
    ~CAssignWindowExtensions() = default;

    HResult bindWindow(IMemAPI& api) override;
    void onPostInitialize(IMemAPI& api) override;

private:
    std::span<const WatchedWords> m_words;
    WordNotifiers m_notifiers;
};

} // namespace NS_Form
