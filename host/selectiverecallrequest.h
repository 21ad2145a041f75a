#pragma once
// The selective bulk reception dialog that the host supplies to the memory
// API (editor 86188FFD-1AD8-4BC1-92B0-B39A689EBFC7, sub-identifier 5). The
// memory API opens it 1500 ms after the last library entry went out of step
// with the console, sets "recall_selective" (the address of its request set,
// pointer-sized) and "recall_upload" (1 send, 0 receive), runs it with
// EX_execute and deletes it, and the set with it, as soon as EX_execute
// returns. So EX_execute takes a copy of the set and hands it to the host's
// recall, whose application-modal progress dialog shows what moves and runs
// the synchronisation of just those entries; the window itself is never
// shown, and the GUI thread never waits in an event loop of its own. The
// memory API also names the set's entries ("recall_entries", a string list
// in the set's order); without fitting names the entries go by number.

#include "host/recallselection.h"
#include "platform/host/editorplugin.h"

#include <QDialog>

#include <functional>
#include <optional>

class SelectiveRecallRequest : public QDialog, public IEditorExtensions {
    Q_OBJECT
public:
    static constexpr int kSubId = 5;
    static constexpr const char* kSelectionProperty = "recall_selective";
    static constexpr const char* kUploadProperty = "recall_upload";
    static constexpr const char* kEntriesProperty = "recall_entries";

    // Starts the recall of the selection in the direction (true: send),
    // naming its entries one a line; false when it cannot start.
    using Starter = std::function<bool(const RecallSelection& selection, bool upload, const QStringList& entries)>;

    explicit SelectiveRecallRequest(Starter starter, QWidget* parent = nullptr);
    ~SelectiveRecallRequest() override;

    HResult ppd_save(QVariant* state) override;
    HResult ppd_load(const QVariant* state) override;
    HResult EX_postInitialize(IMemAPI* api) override;
    // kOk when the recall started, or when the set holds no entry (nothing
    // to move); kFailure for properties that name no set or direction, or
    // when the recall cannot start. Deletes the window later in every case.
    HResult EX_execute() override;
    HResult EX_module(IGenericEditorPluginInterface** out) override;

    // The set the properties name and the direction, copied; nothing for a
    // missing or null address, an address cut to fewer bits than a pointer,
    // or a direction other than 0 or 1.
    std::optional<RecallSelection> selection() const;
    std::optional<bool> upload() const;
    // The names the memory API gave for the entries of the set, when they
    // are a string list with one line for each entry; else the entries by
    // number.
    QStringList entries(const RecallSelection& set) const;

private:
    Starter m_starter;
};
