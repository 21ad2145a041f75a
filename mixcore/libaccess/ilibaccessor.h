#pragma once
// ILibAccessor: how a library entry object reaches its entry. One accessor
// serves one library kind on one side: the console side works on the
// library in the mixer memory (CLibAccessMapi), the file side on one entry
// held apart from it (CLibAccessFile). Both answer every operation with 0
// or kFailure (0x80000008); library result codes never leave an accessor,
// their words are kept in the error text (getRecallStoreError).
//
// The virtual operations keep their order: the callers reach them through
// this class only. GetSize is the last one that both sides implement;
// CheckData after it is the file side's own. The caller holds
// the memory API's lock around each call (the entry object does so); an
// accessor takes no lock itself but the console side's recall.
//
// Byte data are handed in as const unsigned char* with a size; data handed
// out are new[] arrays that the caller frees with delete[].

#include "platform/host/com.h"

#include <QString>

#include <cstdint>

class CLibraryBase;
class CPlugin;
class IMemAPI;
class QDateTime;
struct DateTimeRecord;

class ILibAccessor {
public:
    // The dirty flags of a write that every editor and the console see.
    static constexpr unsigned int kAllDirty = 0x1FFF;
    // The size of one slot-card plug-in record.
    static constexpr unsigned int kPluginSize = 1272;
    // The plug-in slots of a scene.
    static constexpr unsigned short kPluginSlots = 4;
    // The error text when the selected channel fits no variant of the kind.
    static const char* const kDifferentKinds;
    // The words of library result -3, also what the windows answer for an
    // entry they cannot reach.
    static constexpr const char* kNotAvailable = "Not available.";

    ILibAccessor(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin);
    virtual ~ILibAccessor();
    ILibAccessor(const ILibAccessor&) = delete;
    ILibAccessor& operator=(const ILibAccessor&) = delete;

    virtual HResult Store(unsigned short number, unsigned int flags) = 0;
    virtual HResult Recall(unsigned short number, unsigned int flags) = 0;
    virtual HResult Clear(unsigned short number) = 0;
    virtual HResult StoreUndo(unsigned int flags) = 0;
    virtual HResult RecallUndo(unsigned int flags, bool force) = 0;
    virtual HResult ClearUndo(unsigned int flags) = 0;
    virtual HResult PrepareForundo() = 0;
    // A new copy of the entry's main record.
    virtual HResult GetData(unsigned short number, unsigned char** data, int& size) = 0;
    virtual HResult SetData(unsigned short number, const unsigned char* data, unsigned int size, unsigned int flags,
                            bool force) = 0;
    virtual HResult HasValidData(unsigned short number, bool& valid) = 0;
    // The whole entry as one entry image (libentryimage.h).
    virtual HResult GetDataAll(unsigned short number, unsigned char** data, int& size) = 0;
    virtual HResult SetDataAll(unsigned short number, const unsigned char* data, unsigned int size, unsigned int flags,
                               bool force) = 0;
    // A new copy of the plug-in record of slot 0 to 3.
    virtual HResult GetDataPlugin(unsigned short number, unsigned short slot, unsigned char** data, int& size) = 0;
    virtual HResult SetDataPlugin(unsigned short number, unsigned short slot, const unsigned char* data,
                                  unsigned int size, unsigned int flags, bool force) = 0;
    // title: 16 characters, no terminator needed.
    virtual HResult SetTitle(unsigned short number, const char* title, unsigned int flags) = 0;
    // title: room for 16 characters (and a terminator, which is written when the library writes one).
    virtual HResult GetTitle(unsigned short number, char* title) = 0;
    virtual HResult SetProtect(unsigned short number, bool on, unsigned int flags) = 0;
    virtual HResult GetProtect(unsigned short number, unsigned short* protect) = 0;
    virtual HResult IsReadOnly(unsigned short number, bool* readOnly) = 0;
    virtual HResult IsUserReadOnly(unsigned short number, bool* readOnly) = 0;
    // A scene's links: link number = linked entry + 1, 0 for none.
    virtual HResult SetInPatch(unsigned short number, unsigned short link, bool on, unsigned int flags) = 0;
    virtual HResult GetInPatch(unsigned short number, unsigned short* link, bool* on) = 0;
    virtual HResult SetOutPatch(unsigned short number, unsigned short link, bool on, unsigned int flags) = 0;
    virtual HResult GetOutPatch(unsigned short number, unsigned short* link, bool* on) = 0;
    virtual HResult SetHALink(unsigned short number, unsigned short link, bool on, unsigned int flags) = 0;
    virtual HResult GetHALink(unsigned short number, unsigned short* link, bool* on) = 0;
    // text: length characters; reading: room for 33 bytes.
    virtual HResult SetComment(unsigned short number, const char* text, unsigned char length, unsigned int flags) = 0;
    virtual HResult GetComment(unsigned short number, char* text) = 0;
    // message: 20 words.
    virtual HResult SetMIDIMessage(unsigned short number, const unsigned short* message, bool transmit,
                                   unsigned int flags) = 0;
    virtual HResult GetMIDIMessage(unsigned short number, unsigned short* message, bool* transmit) = 0;
    virtual HResult SetDateTime(unsigned short number, const QDateTime* dateTime, unsigned int flags) = 0;
    virtual HResult GetDateTime(unsigned short number, QDateTime* dateTime) = 0;
    virtual HResult SetGPIOutControl(unsigned short number, unsigned char output, unsigned char value,
                                     unsigned int flags) = 0;
    virtual HResult GetGPIOutControl(unsigned short number, unsigned char output, unsigned char* value) = 0;
    virtual HResult SetRemoteTransport(unsigned short number, unsigned char remote, unsigned char transport,
                                       unsigned int flags) = 0;
    virtual HResult GetRemoteTransport(unsigned short number, unsigned char* remote, unsigned char* transport) = 0;
    virtual HResult SetRecallSafeMaster(unsigned short number, bool on, unsigned int flags) = 0;
    virtual HResult GetRecallSafeMaster(unsigned short number, bool* on, bool* recallOrSafe) = 0;
    // Not offered on either side: kFailure.
    virtual HResult RecallDCAParams(unsigned short number, unsigned short dca, unsigned int flags) = 0;
    virtual HResult RecallMuteMasterParam(unsigned short number, unsigned short group, unsigned int flags) = 0;
    virtual HResult SetPGMDelay(unsigned short number, unsigned char delay, bool enable, unsigned int flags) = 0;
    virtual HResult GetPGMDelay(unsigned short number, unsigned char* delay, bool* enable) = 0;
    virtual bool getFileSide() const = 0;
    // Empties the plug-in record of one slot and nothing else of the entry.
    virtual HResult ClearPlugin(unsigned short number, unsigned short slot, unsigned int flags) = 0;
    // The size of a main record (the library's data size of column 0).
    virtual HResult GetSize(unsigned short number, unsigned int* size) = 0;
    // Whether SetData would take the record, changing no data: 0 when it
    // would, else kFailure with the words in the error text. The file side,
    // whose records come from outside, offers it; the console side answers
    // kFailure.
    virtual HResult CheckData(unsigned short number, const unsigned char* data, unsigned int size);

    // The console-file category of the kind (255 for none).
    unsigned char getCatId() const;
    // 0xF1 to 0xF4 for slots 0 to 3, 255 for any other slot.
    static unsigned char getPluginCatId(unsigned short slot);
    static unsigned int getPluginSize() { return kPluginSize; }
    // Records the words of a library result (null for 0) and returns the code unchanged.
    short checkForError(short code);
    QString getRecallStoreError() const { return m_errorText; }
    // The variant (library column) and channel that a store or recall of
    // the current data applies to; false, writing nothing, when the
    // selected channel fits no variant of the kind.
    bool getStoreRecallParams(unsigned short& variant, unsigned short& channel);
    // Makes a zero-filled array of the library's entry size when *buffer is null.
    void getBuffer(unsigned char** buffer, unsigned int* size, unsigned short unused = 0) const;
    // The same with one plug-in record.
    static void getBufferPlugin(unsigned char** buffer, unsigned int* size, unsigned short = 0, unsigned short = 0);
    // Delivers a record into the library's current data and wakes the worker.
    HResult goSetCurrentData(const unsigned char* data, unsigned int size, bool force);
    // Writes the present date and time into the current data and refreshes them at once.
    HResult updateCurrentDateTime(unsigned int unused = 0);

    int kind() const { return m_kind; }
    CLibraryBase* library() const { return m_library; }

    // The six-byte date and time record of a moment (year - 2000 taken modulo 256).
    static DateTimeRecord dateTimeRecord(const QDateTime& moment);
    static QDateTime fromDateTimeRecord(const DateTimeRecord& record);

protected:
    // getStoreRecallParams; when the selected channel fits no variant, the
    // error text says so ("Different Kinds of Data").
    bool storeRecallParamsOrError(unsigned short& variant, unsigned short& channel);
    // A library result through checkForError: 0 stays 0, anything else becomes kFailure.
    HResult libResult(std::int32_t code);
    // Redraws every bound control of the workspace.
    void refresh() const;
    // Wakes the memory API's worker, creating it when needed.
    void wake() const;

    CLibraryBase* m_library;
    CPlugin* m_plugin;
    IMemAPI* m_memApi;
    int m_kind;
    QString m_errorText;
};
