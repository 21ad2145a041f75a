#pragma once
// One library of the console (library 0 is the scene memory): the numbered
// entries of one library kind, kept in the mixer memory, with store, recall,
// clear, titles, protection, undo, list editing, the scene extras and the
// record-buffer accessors.
//
// A library derives from the collection base: an entry is an image of the
// library's column layout (a 20-byte header: 16-byte title, u16 layout
// version, attribute byte with the protect bit, variant byte; the parameter
// data; the checksum word). A library has one column per kind of record its
// entries may hold; an entry's variant names its column.
//
// Entry numbers run from 0 to the highest number; entries up to the
// read-only maximum are presets, read from the column's default record.
// Storage is addressed by the raw index: in a library with list editing the
// sort table maps a number above the read-only maximum to its raw index.
//
// Results are 0 or the negative codes of MemResult. Every caller holds the
// memory API's lock; the library has no lock and no thread of its own, and
// its change announcements run synchronously in the caller's thread.

#include "mixcore/library/libstatus.h"
#include "mixcore/memory/callbackparams.h"
#include "mixcore/memory/collectionbase.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class CElement;

// The store date and time of a scene, as its six bytes are stored.
struct DateTimeRecord {
    std::uint8_t year;   // year - 2000
    std::uint8_t month;  // month - 1
    std::uint8_t day;    // day - 1
    std::uint8_t hour;
    std::uint8_t minute;
    std::uint8_t second;
};
static_assert(sizeof(DateTimeRecord) == 6);

class CLibraryBase : public CCollectionBase {
public:
    // Bytes of a title, and of a comment of a scene.
    static constexpr std::size_t kTitleSize = 16;
    static constexpr std::size_t kCommentSize = 32;
    // The byte of an entry's header that names its column (variant).
    static constexpr std::size_t kVariantOffset = 19;
    // Channels of a scene's MIDI message and ports of its GPI outputs.
    static constexpr std::size_t kMIDIMessageWords = 20;
    static constexpr unsigned kGPIPorts = 12;
    // A word of a MIDI message: a byte (0 to 255) or one of the marks 258 and 259.
    static constexpr bool IsMIDIMessageWord(std::uint16_t word) { return word <= 259 && word != 256 && word != 257; }
    // Entries of the tracking-reference table of a scene-style library.
    static constexpr unsigned kTrackingRefs = 108;
    // The title of an entry without data.
    static constexpr const char* kNoDataTitle = "[   No Data!   ]";

    CLibraryBase();
    ~CLibraryBase() override;

    // ------------------------------------------------------------ building
    // Builds the library from its descriptor header (the two header words
    // and the column records behind them) and allocates its storage.
    void Initialize(CMixerMemory* mixer, const std::uint32_t* header, std::uint16_t kind) override;
    // The entry area, undo and edit records, work record, valid cache, extra
    // buffer and tracking-reference table. A secondary memory borrows the
    // buffers of kinds 3 to 10 from its primary and, for the other kinds,
    // keeps no entries, undo or edit buffers.
    void AllocateMemory() override;

    // ------------------------------------------------------------ numbers
    virtual std::uint32_t GetLibNumMin() const;
    virtual std::uint32_t GetLibNumMax() const;
    virtual std::uint32_t GetReadOnlyMax() const;
    virtual std::uint32_t GetNumLibrary() const;
    std::uint32_t GetNumVariant() const override;
    // The current column, or -1 (unchanged) for a column past the last.
    std::int32_t SetVariant(std::uint16_t column) override;
    virtual std::uint16_t GetVariant() const { return m_variant; }
    // The stored variant of an entry: -3, -1 past the highest number, -2 without data.
    virtual std::int32_t GetVariant(std::uint16_t number, std::uint16_t* variant);
    // The entry size (the largest column data size), or a column's data size (0 past the last column).
    std::uint32_t GetDataSize() const override;
    virtual std::uint32_t GetDataSize(std::uint16_t column) const;

    // Read-only entries: below the lowest number nothing, else up to the read-only maximum.
    virtual bool IsReadOnly(std::uint16_t number) const;
    virtual bool IsUserReadOnly(std::uint16_t number) const;
    virtual std::uint16_t GetUserReadOnlyMax() const;
    // -3 without list editing, -1 below the read-only maximum or past the highest number.
    virtual std::int32_t SetUserReadOnlyMax(std::uint16_t maximum, std::uint32_t flags, bool b);
    virtual std::int32_t SetUserReadOnlyMaxCore(std::uint16_t maximum);

    // ------------------------------------------------------------ addressing
    virtual bool IsPreset(std::uint16_t raw) const;
    virtual std::uint16_t MemblockIndex(std::uint16_t raw) const;
    // The slot of a raw index: a preset's record in the default data, else
    // its place in the entry area. 0, or -1 past the highest number, -3
    // when the memory keeps no such record.
    virtual std::int32_t GetIndLibAddress(std::uint16_t raw, std::uint8_t*& address) const;
    // The slot of an entry number (through its raw index).
    virtual std::int32_t GetIndLibAddress(std::uint16_t number, std::uint8_t** address) const;
    // The slot of an entry number, null on failure.
    virtual std::uint8_t* GetAddress(std::uint16_t number);

    // ------------------------------------------------------------ callbacks
    virtual void SetCallbackEnable(bool on);
    virtual bool GetCallbackEnable() const;
    virtual void SetRecallPlayBufOnly(bool on);
    virtual std::int32_t SetCallbackProc(std::uint32_t mask, MemCallback callback);

    // ------------------------------------------------------------ store, recall, clear
    virtual std::int32_t Store(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                               std::uint32_t flags, bool b1, bool b2);
    virtual std::int32_t StoreWithNum(std::uint16_t variant, std::uint16_t channel, std::uint16_t index);
    // Stores and, when the store succeeds, gives the entry and the current data the title.
    virtual std::int32_t StoreWithTitle(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                                        const char* title, std::uint32_t flags);
    virtual std::int32_t Recall(std::uint16_t variant, std::uint16_t channel, std::uint16_t number,
                                std::uint32_t flags, bool forceCurrent, bool b);
    virtual std::int32_t RecallWithNum(std::uint16_t variant, std::uint16_t channel, std::uint16_t index,
                                       std::uint32_t flags);
    virtual std::int32_t Clear(std::uint16_t number, std::uint32_t flags);
    virtual std::int32_t ClearSingle(std::uint16_t number);
    virtual std::int32_t ClearAll();
    virtual std::int32_t FillZero(std::uint16_t raw);
    std::int32_t GetCurrentData(std::uint16_t variant, std::uint16_t channel, void* buffer, std::uint32_t size,
                                bool b) override;
    std::int32_t SetCurrentData(std::uint16_t variant, std::uint16_t channel, std::uint32_t flags, const void* data,
                                std::uint32_t size, bool b) override;
    // Collects the current parameters of (variant, channel) into the slot of a raw index.
    std::int32_t CollectParams(std::uint16_t variant, std::uint16_t channel, std::uint16_t raw) override;
    std::int32_t DeliverParams(std::uint16_t variant, std::uint16_t channel, std::uint16_t raw,
                               std::uint32_t flags) override;
    std::int32_t DeliverParamsWithEnable(std::uint16_t channel, std::uint16_t raw, std::uint32_t flags,
                                         bool enable) override;
    virtual std::int32_t SetLibParamDirty(std::uint16_t channel, std::uint32_t flags);
    // One parameter value of a stored entry; -3, -1, -2 without data, or the layout's code.
    virtual std::int32_t ExtractIndParam(std::uint16_t number, std::uint32_t element, std::uint32_t param,
                                         std::uint16_t channel, std::int32_t* value);
    // Writes one value into a stored entry and rewrites its checksum; -4 when unchanged.
    virtual std::int32_t ReplaceIndParam(std::uint16_t number, std::uint32_t element, std::uint32_t param,
                                         std::uint16_t channel, std::int32_t value);

    // ------------------------------------------------------------ undo
    virtual std::uint32_t GetUndoSupport() const;
    virtual std::uint32_t GetUndoStatus() const;
    virtual std::int32_t StoreUndo(std::uint32_t flags);
    virtual std::int32_t RecallUndo(std::uint32_t flags, bool forceCurrent);
    virtual std::int32_t ClearUndo(std::uint32_t flags);
    virtual std::int32_t CopyRecallUndoBuffer(std::uint16_t variant, std::uint16_t channel, bool undo,
                                              std::uint32_t flags);
    // The flags are those of the operation that drops the undo (all sets
    // when none does): the status goes to the console only when they say so.
    virtual void ClearStoreUndo(std::uint32_t flags = DirtyFlag::kAll);
    virtual void ClearRecallUndo(std::uint32_t flags = DirtyFlag::kAll);
    virtual void ClearEditUndo(std::uint32_t flags = DirtyFlag::kAll);
    virtual void ValidateStoreUndo(std::uint16_t number, std::uint32_t flags = DirtyFlag::kAll);
    virtual void ValidateEditUndo(std::uint16_t number, std::uint32_t flags = DirtyFlag::kAll);
    // One entry size of bytes out of or into an undo buffer (undo kinds 1, 2, 4, 8).
    virtual std::int32_t GetUndoData(std::uint16_t kind, void* buffer, std::uint32_t size);
    virtual std::int32_t SetUndoData(std::uint16_t kind, const void* data, std::uint32_t size);

    // ------------------------------------------------------------ list editing and the sort table
    virtual std::uint32_t GetEditSupport() const;
    virtual std::int32_t InitSortTable();
    virtual std::uint32_t GetSortTableSize() const;
    virtual std::uint16_t* GetSortTableAddress() const;
    virtual std::int32_t GetSortTable(void* buffer, std::uint32_t size) const;
    virtual std::int32_t SetSortTable(const void* table, std::uint32_t size);
    virtual std::uint16_t GetIndSortTableData(std::uint16_t number) const;
    virtual std::uint16_t GetRawLibIndex(std::uint16_t number) const;
    virtual std::int32_t EditCopy(std::uint16_t number, std::uint32_t flags);
    virtual std::int32_t EditPaste(std::uint16_t number, std::uint32_t flags);
    virtual std::int32_t EditClear(std::uint16_t number, bool force, std::uint32_t flags);
    virtual std::int32_t EditCut(std::uint16_t number, bool force, std::uint32_t flags);
    // Overwrites the entry that rotates in from the last number, as the console does.
    virtual std::int32_t EditInsert(std::uint16_t number, std::uint32_t flags);
    virtual std::int32_t EditUndo(std::uint32_t flags);
    // Called before (false) and after (true) each rotation of the sort table; does nothing here.
    virtual void EditTableChangeProc(bool after, std::uint16_t number, std::uint16_t operation);

    // ------------------------------------------------------------ entry header, checksum, data
    virtual std::uint32_t CalcCheckSum(std::uint16_t raw, std::uint32_t size) const;
    virtual std::uint32_t CalcCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t offset,
                                           std::uint32_t size) const;
    virtual std::int32_t SetCheckSum(std::uint16_t raw, std::uint32_t checksum, std::uint32_t size);
    virtual std::int32_t SetCheckSumCore(std::uint16_t raw, std::uint32_t checksum, std::uint8_t* address,
                                         std::uint32_t size);
    // Rewrites an entry's checksum over the data size of its stored variant.
    virtual std::int32_t SetCheckSum(std::uint16_t number);
    virtual std::uint32_t GetCheckSum(std::uint16_t raw, std::uint32_t size) const;
    virtual std::uint32_t GetCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t size) const;
    virtual std::uint32_t CheckCheckSum(std::uint16_t raw, std::uint32_t size) const;
    virtual std::uint32_t CheckCheckSumCore(std::uint16_t raw, const std::uint8_t* address, std::uint32_t offset,
                                            std::uint32_t size) const;
    virtual std::int32_t SetVersion(std::uint16_t raw, std::int16_t version);
    virtual std::int32_t SetVersionCore(std::uint16_t raw, std::int16_t version, std::uint8_t* address);
    virtual std::int32_t GetVersion(std::uint16_t raw, std::int16_t* version) const;
    virtual std::int32_t GetVersionCore(std::uint16_t raw, std::int16_t* version, const std::uint8_t* address) const;
    virtual std::int32_t SetLibAttribute(std::uint16_t raw, std::uint8_t attribute);
    virtual std::int32_t SetLibAttributeCore(std::uint16_t raw, std::uint8_t attribute, std::uint8_t* address);
    virtual std::int32_t GetLibAttribute(std::uint16_t raw, std::uint8_t* attribute) const;
    virtual std::int32_t GetLibAttributeCore(std::uint16_t raw, std::uint8_t* attribute,
                                             const std::uint8_t* address) const;
    // Presets refuse protection (-5).
    virtual std::int32_t SetProtect(std::uint16_t number, bool on, std::uint32_t flags);
    virtual std::int32_t GetProtect(std::uint16_t number);
    // A title is 16 characters; readers write 16 and a terminating zero.
    virtual std::int32_t SetTitle(std::uint16_t number, const char* title, std::uint32_t flags);
    virtual std::int32_t SetTitleCore(std::uint16_t number, const char* title, std::uint8_t* address,
                                      std::uint32_t flags);
    virtual std::int32_t SetTitleWithNum(std::uint16_t index, const char* title);
    virtual std::int32_t SetUndoTitle(const char* title, std::uint32_t flags);
    virtual std::int32_t GetTitle(std::uint16_t number, char* buffer);
    virtual std::int32_t GetTitleCore(std::uint16_t number, char* buffer, const std::uint8_t* address);
    virtual void GetCurrentTitle(char* buffer) const;
    virtual void SetCurrentTitle(const char* title, std::uint32_t flags);
    virtual std::uint32_t HasValidData(std::uint16_t number, bool full);
    virtual std::uint32_t GetValidCache(std::uint16_t number) const;
    virtual void SetValidCache(std::uint16_t number, bool valid);
    virtual std::int32_t InitValidCache();
    virtual std::int32_t CalcValidCache();
    virtual std::int32_t GetData(std::uint16_t number, void* buffer, std::uint32_t size);
    virtual std::int32_t GetData(std::uint16_t column, std::uint16_t number, void* buffer, std::uint32_t size);
    virtual std::int32_t SetData(std::uint16_t number, const void* data, std::uint32_t size, std::uint32_t flags,
                                 bool force, bool validate);
    virtual std::int32_t CopyLibrary(std::uint16_t sourceRaw, std::uint16_t destinationRaw);
    // Four characters and a zero: the entry's number as the console prints it, e.g. " 12.".
    virtual std::int32_t GetNumberString(std::uint16_t number, char* buffer);

    // ------------------------------------------------------------ scene extras (scene-style library)
    // A scene's link to another library: its element, the linked library and the announcement of a change.
    struct SceneLink {
        std::uint32_t element;
        unsigned library;
        std::uint32_t announcement;
    };
    // Entry 65535 is the current scene. Setters on a stored scene write its
    // record and rewrite its checksum; setters on the read-only preset
    // answer -1 (SetDateTime writes the current scene's instead).
    virtual std::int32_t SetInPatch(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags);
    virtual std::int32_t GetInPatch(std::uint16_t number, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetOutPatch(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags);
    virtual std::int32_t GetOutPatch(std::uint16_t number, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetHALink(std::uint16_t number, std::uint16_t linked, bool on, std::uint32_t flags);
    virtual std::int32_t GetHALink(std::uint16_t number, std::uint16_t* linked, bool* on);
    virtual std::int32_t GetLinkedLibrary(std::uint16_t kind, std::uint16_t number, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetComment(std::uint16_t number, const char* text, std::uint8_t length, std::uint32_t flags);
    // buffer: 33 bytes.
    virtual std::int32_t GetComment(std::uint16_t number, char* buffer);
    virtual std::int32_t SetMIDIMessage(std::uint16_t number, const std::uint16_t* words, bool transmit,
                                        std::uint32_t flags);
    virtual std::int32_t GetMIDIMessage(std::uint16_t number, std::uint16_t* words, bool* transmit);
    virtual std::int32_t SetDateTime(std::uint16_t number, const DateTimeRecord* record, std::uint32_t flags);
    virtual std::int32_t GetDateTime(std::uint16_t number, DateTimeRecord* record);
    virtual std::int32_t SetGPIOutControl(std::uint16_t number, std::uint8_t port, std::uint8_t value,
                                          std::uint32_t flags);
    virtual std::int32_t GetGPIOutControl(std::uint16_t number, std::uint8_t port, std::uint8_t* value);
    virtual std::int32_t SetRemoteTransport(std::uint16_t number, std::uint8_t remote, std::uint8_t transport,
                                            std::uint32_t flags);
    virtual std::int32_t GetRemoteTransport(std::uint16_t number, std::uint8_t* remote, std::uint8_t* transport);
    virtual std::int32_t SetRecallSafeMaster(std::uint16_t number, bool on, std::uint32_t flags);
    virtual std::int32_t GetRecallSafeMaster(std::uint16_t number, bool* on);
    virtual std::int32_t GetRecallSafeMaster(std::uint16_t number, bool* on, bool* mode);
    virtual std::int32_t SetPGMDelay(std::uint16_t number, std::uint8_t delay, bool enable, std::uint32_t flags);
    virtual std::int32_t GetPGMDelay(std::uint16_t number, std::uint8_t* delay, bool* enable);

    // ------------------------------------------------------------ recall and state extras
    virtual std::int32_t RecallDCAParams(std::uint16_t number, std::uint16_t dca, std::uint32_t flags);
    virtual std::int32_t RecallMuteMasterParam(std::uint16_t number, std::uint16_t group, std::uint32_t flags);
    // Resolves an index word (a number, or next / previous with data) to the entry to recall.
    virtual std::int32_t GetValidLibIndex(std::uint16_t channel, std::uint16_t word, std::uint16_t* entry,
                                          EPreviewState state);
    // Non-zero while a recall of this library is delivered; number gets the
    // entry with its flag bits (number may be null). SetLibRecalling answers
    // the previous flag.
    virtual std::uint32_t GetLibRecalling(std::uint16_t* number) const;
    virtual bool SetLibRecalling(bool on, std::uint16_t number);
    // Stores the complement of the flags: the dirty sets that a recall does not mark.
    virtual void SetRecallDirtyFlagException(std::uint32_t flags);
    virtual std::uint32_t GetRecallDirtyFlagException() const;
    // The first number above the read-only maximum without data; the highest number + 1 when every one holds data.
    virtual std::uint16_t GetLeastAvailableLibIndex();
    virtual void SetLibEditFlagAll(std::uint32_t flags);
    virtual void SetStoredWhilePreview(bool on) { m_storedWhilePreview = on ? 1 : 0; }
    virtual bool IsStoredWhilePreview() const { return m_storedWhilePreview != 0; }
    virtual void SetStoreUndoWhilePreview(bool on) { m_storeUndoWhilePreview = on ? 1 : 0; }
    virtual bool IsStoreUndoWhilePreview() const { return m_storeUndoWhilePreview != 0; }
    virtual void SetEditFuncWhilePreview(bool on) { m_editFuncWhilePreview = on ? 1 : 0; }
    virtual bool IsEditFuncWhilePreview() const { return m_editFuncWhilePreview != 0; }
    // The per-recall note that a parameter lock refused a recalled value; a recall clears it.
    virtual void SetParamLockedWhileRecall() { m_paramLockedWhileRecall = 1; }
    virtual std::uint32_t IsParamLockedWhileRecall() const { return m_paramLockedWhileRecall; }
    virtual void SetIndTrackingRef(std::uint16_t index, std::uint16_t value);
    virtual std::uint16_t GetIndTrackingRef(std::uint16_t index) const;
    // A bulk-transfer mode of another engine: nothing here.
    virtual void ResetWaitingBulkFromDPU7E() { m_waitingBulkNumber = 0; }
    virtual void SetWaitingBulkFromDPU7E(bool) {}
    virtual void SetWaitingBulkFromDPU7E(std::uint16_t) {}
    virtual bool IsWaitingBulkFromDPU7E() const { return false; }
    virtual void SetEnableBulkRecallSafe(bool) {}
    virtual bool IsEnableBulkRecallSafe() const { return false; }

    // ------------------------------------------------------------ record buffers
    // A record outside the library (a console file's, a transfer's): its
    // header fields and, of a scene record, its extras. Setters rewrite the
    // record's checksum; no entry, protect or callback is involved.
    virtual std::uint8_t GetVariantFromBuffer(const std::uint8_t* record) const;
    // The size at which a record from outside is written into the library
    // (every write path takes it so): an entry reads at the entry size, its
    // column's data followed, for a column smaller than the largest, by
    // zeros. Such a record is taken at its column's size (its checksum is
    // the last word of that); one longer than its column with anything but
    // zeros behind the column does not fit it and is refused with -6 (no
    // older layout of any library is longer than its column). Any other
    // size, and a record whose variant names no column, is left alone.
    std::int32_t FitRecordToColumn(const std::uint8_t* record, std::uint32_t& size) const;
    virtual void SetBufferCheckSum(std::uint8_t* record);
    virtual bool CheckBufferCheckSum(const std::uint8_t* record) const;
    virtual std::int32_t SetBufferTitle(std::uint8_t* record, const char* title);
    virtual std::int32_t GetBufferTitle(const std::uint8_t* record, char* buffer);
    virtual std::int32_t SetBufferProtect(std::uint8_t* record, bool on);
    virtual bool GetBufferProtect(const std::uint8_t* record) const;
    virtual std::int32_t SetBufferInPatch(std::uint8_t* record, std::uint16_t linked, bool on);
    virtual std::int32_t GetBufferInPatch(std::uint8_t* record, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetBufferOutPatch(std::uint8_t* record, std::uint16_t linked, bool on);
    virtual std::int32_t GetBufferOutPatch(std::uint8_t* record, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetBufferHALink(std::uint8_t* record, std::uint16_t linked, bool on);
    virtual std::int32_t GetBufferHALink(std::uint8_t* record, std::uint16_t* linked, bool* on);
    virtual std::int32_t SetBufferComment(std::uint8_t* record, const char* text, std::uint8_t length);
    virtual std::int32_t GetBufferComment(std::uint8_t* record, char* buffer);
    virtual std::int32_t SetBufferMIDIMessage(std::uint8_t* record, const std::uint16_t* words, bool transmit,
                                              std::uint32_t flags);
    virtual std::int32_t GetBufferMIDIMessage(std::uint8_t* record, std::uint16_t* words, bool* transmit);
    virtual std::int32_t SetBufferDateTime(std::uint8_t* record, const DateTimeRecord* dateTime);
    virtual std::int32_t GetBufferDateTime(std::uint8_t* record, DateTimeRecord* dateTime);
    virtual std::int32_t SetBufferGPIOutControl(std::uint8_t* record, std::uint8_t port, std::uint8_t value);
    virtual std::int32_t GetBufferGPIOutControl(std::uint8_t* record, std::uint8_t port, std::uint8_t* value);
    virtual std::int32_t SetBufferRemoteTransport(std::uint8_t* record, std::uint8_t remote, std::uint8_t transport);
    virtual std::int32_t GetBufferRemoteTransport(std::uint8_t* record, std::uint8_t* remote,
                                                  std::uint8_t* transport);
    virtual std::int32_t SetBufferRecallSafeMaster(std::uint8_t* record, bool on);
    virtual std::int32_t GetBufferRecallSafeMaster(std::uint8_t* record, bool* on);
    virtual std::int32_t GetBufferRecallSafeMaster(std::uint8_t* record, bool* on, bool* mode);
    virtual std::int32_t SetBufferPGMDelay(std::uint8_t* record, std::uint8_t delay, bool enable);
    virtual std::int32_t GetBufferPGMDelay(std::uint8_t* record, std::uint8_t* delay, bool* enable);

    std::uint16_t GetKind() const { return GetIndex(); }
    const std::uint32_t* GetHeader() const { return m_header; }
    bool IsSceneStyle() const { return (Features() & LibFeature::kSceneStyle) != 0; }

protected:
    // One undo record: the buffers and the index of the one in use.
    struct UndoRecord {
        std::uint8_t* buffer[2] = {nullptr, nullptr};
        std::uint8_t inUse = 0;
        std::uint8_t* current() const { return buffer[inUse & 1]; }
    };
    // The buffers of list editing and the sort table (its last word the user read-only maximum).
    struct EditRecord {
        std::uint8_t* clipboard = nullptr;
        std::uint8_t* undo = nullptr;
        std::uint16_t* sortTable = nullptr;
    };

    // The current column's feature flags and the library's status channel.
    unsigned Features() const;
    std::uint32_t StatusChannel() const;
    bool Secondary() const;
    // kBackupLibrary of the status channel: read from the edit image, written with the flags.
    std::int32_t StatusValue(std::uint32_t param) const;
    std::int32_t WriteStatus(std::uint32_t param, std::int32_t value, std::uint32_t flags);
    // The marks of what a library operation writes besides the data it
    // moves: its status, the current title, what its procedures derive. The
    // operation's own, without the console's: an operation of the editor
    // reaches the console as a function message, and the console, taking
    // it, writes all of that itself. Sent as well, the editor's values would
    // go as the editor holds them when they leave, over the console's own,
    // which a console operation crossing the editor's may have changed.
    static std::uint32_t SideFlags(std::uint32_t flags) { return flags & ~DirtyFlag::kConsole; }
    // The marks of the status an operation keeps for itself (its undo, the
    // effect unit's last entry): every set, for every window, but the
    // console's, which keeps its own (SideFlags).
    static std::uint32_t OwnStatusFlags(std::uint32_t) { return DirtyFlag::kFromConsole; }
    // The effect library's last entry of a unit (kBackupEffectLibrary), marked
    // as the operation's own status (OwnStatusFlags): never sent to the
    // console, which writes its own with the store or recall.
    void WriteEffectLibLast(std::uint32_t unit, std::int32_t number, std::uint32_t flags);
    // Announces a change when library callbacks are on; the flags are the call's mask.
    void Raise(std::uint32_t kind, std::uint32_t flags, std::uint32_t number, std::uint32_t w1 = 0,
               std::uint32_t w2 = 0, std::uint32_t w3 = 0);
    // Runs the current column's store or recall procedure (0 = none).
    void RunStoreProc(bool post, LibParamRec* rec, std::uint32_t flags);
    void RunRecallProc(bool post, LibParamRec* rec, std::uint32_t flags, bool a, bool b);
    // The slot of a raw index, null on failure.
    std::uint8_t* Slot(std::uint16_t raw) const;
    // The slot of a raw index that may be written: -1 past the highest
    // number, presetResult for a preset (whose record is the shared default
    // data), else the address code; slot is null unless the answer is the slot's.
    std::int32_t WritableSlot(std::uint16_t raw, std::uint8_t*& slot, std::int32_t presetResult) const;
    bool PastHighest(std::uint16_t number) const { return number > GetLibNumMax(); }
    // How a scene-extra operation reaches a stored scene (library_sceneextras.cpp).
    enum class SceneAccess {
        Write,         // a setter: preset refused, recalling and force-current on, checksum rewritten
        WriteDateTime, // SetDateTime: the preset writes the current scene; edit-flag mask on
        Read,          // a getter: force-current on
    };
    // Runs access with the scene elements pointed at a stored scene's record
    // (65535: the current scene, no redirection) and puts everything back.
    std::int32_t AccessSceneEntry(std::uint16_t number, SceneAccess mode, const std::function<void()>& access);
    std::int32_t SetLink(std::uint16_t number, const SceneLink& link, std::uint16_t linked, bool on,
                         std::uint32_t flags);
    std::int32_t GetLink(std::uint16_t number, std::uint32_t element, std::uint16_t* linked, bool* on);
    // A comment of up to 32 characters padded with blanks to 32 (length checked by the caller).
    static void PadComment(const char* text, std::uint8_t length, char* comment);
    std::int32_t SetBufferLink(std::uint8_t* record, const SceneLink& link, std::uint16_t linked, bool on);
    std::int32_t GetBufferLink(std::uint8_t* record, std::uint32_t element, std::uint16_t* linked, bool* on);
    // Runs access with the scene elements pointed at a record's parameter data.
    void AccessSceneBuffer(std::uint8_t* record, const std::function<void()>& access);
    // The undo buffer in use of an undo kind; null with the code -1 (no such
    // kind) or -3 (not supported, or a secondary memory).
    std::uint8_t* UndoBufferOf(std::uint16_t kind, std::int32_t& code) const;
    // Rotations of the sort table (list editing).
    void RotateToEnd(std::uint16_t number);
    void RotateFromEnd(std::uint16_t number);

    const std::uint32_t* m_header = nullptr;
    std::uint32_t m_entrySize = 0;

    std::uint8_t* m_entryArea = nullptr;
    // Shared with the same library of a secondary memory.
    std::shared_ptr<UndoRecord> m_storeUndo;
    std::shared_ptr<UndoRecord> m_recallUndo;
    std::shared_ptr<UndoRecord> m_clearUndo;
    std::shared_ptr<EditRecord> m_edit;
    std::uint8_t* m_validCache = nullptr;
    std::uint32_t m_recalling = 0;
    std::uint16_t m_recallingNumber = 0;
    std::uint32_t m_variantConversion = 0;
    std::uint8_t m_bulkFlags[6] = {};
    std::uint16_t m_waitingBulkNumber = 0;
    std::uint32_t m_bulkWord = 0;
    std::uint32_t m_paramLockedWhileRecall = 0;
    std::uint32_t m_storedWhilePreview = 0;
    std::uint32_t m_storeUndoWhilePreview = 0;
    std::uint32_t m_editFuncWhilePreview = 0;
    std::uint16_t* m_trackingRef = nullptr;
    // A secondary memory's library that uses its primary's buffers.
    bool m_borrowed = false;
    // Every stored entry is still zero as allocated: no entry's address has
    // been handed out since (the entries are reached only through
    // GetIndLibAddress), so clearing them needs not read them.
    mutable std::atomic<bool> m_entriesZero {false};
};
