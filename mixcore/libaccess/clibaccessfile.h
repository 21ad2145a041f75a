#pragma once
// CLibAccessFile: the library accessor of the file side. It holds one
// library entry apart from the mixer memory (an entry of a console file the
// library pages show): the main record in the library's record layout and,
// for a scene, the four slot-card plug-in records. Store collects the
// mixer memory's current data of the kind into it, recall delivers it into
// the current data, and the undo operations deliver the current data as
// PrepareForundo last took them. Entry numbers are not used: every
// operation works on the one entry of the object.
//
// What comes in from outside (records, entry images) is checked before it
// is kept: a main record must import into the library's layout (size,
// version and checksum), a plug-in record must be one plug-in record, an
// image must be well formed; anything refused leaves the entry as it was.
// Field setters work on an entry that holds data only.

#include "mixcore/libaccess/ilibaccessor.h"
#include "mixcore/libaccess/libentryimage.h"

class CLibAccessFile : public ILibAccessor {
public:
    CLibAccessFile(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin);
    ~CLibAccessFile() override;

    HResult Store(unsigned short number, unsigned int flags) override;
    HResult Recall(unsigned short number, unsigned int flags) override;
    HResult Clear(unsigned short number) override;
    HResult StoreUndo(unsigned int flags) override;
    HResult RecallUndo(unsigned int flags, bool force) override;
    HResult ClearUndo(unsigned int flags) override;
    HResult PrepareForundo() override;
    HResult GetData(unsigned short number, unsigned char** data, int& size) override;
    HResult SetData(unsigned short number, const unsigned char* data, unsigned int size, unsigned int flags,
                    bool force) override;
    HResult HasValidData(unsigned short number, bool& valid) override;
    HResult GetDataAll(unsigned short number, unsigned char** data, int& size) override;
    HResult SetDataAll(unsigned short number, const unsigned char* data, unsigned int size, unsigned int flags,
                       bool force) override;
    HResult GetDataPlugin(unsigned short number, unsigned short slot, unsigned char** data, int& size) override;
    HResult SetDataPlugin(unsigned short number, unsigned short slot, const unsigned char* data, unsigned int size,
                          unsigned int flags, bool force) override;
    HResult SetTitle(unsigned short number, const char* title, unsigned int flags) override;
    HResult GetTitle(unsigned short number, char* title) override;
    HResult SetProtect(unsigned short number, bool on, unsigned int flags) override;
    HResult GetProtect(unsigned short number, unsigned short* protect) override;
    HResult IsReadOnly(unsigned short number, bool* readOnly) override;
    HResult IsUserReadOnly(unsigned short number, bool* readOnly) override;
    HResult SetInPatch(unsigned short number, unsigned short link, bool on, unsigned int flags) override;
    HResult GetInPatch(unsigned short number, unsigned short* link, bool* on) override;
    HResult SetOutPatch(unsigned short number, unsigned short link, bool on, unsigned int flags) override;
    HResult GetOutPatch(unsigned short number, unsigned short* link, bool* on) override;
    HResult SetHALink(unsigned short number, unsigned short link, bool on, unsigned int flags) override;
    HResult GetHALink(unsigned short number, unsigned short* link, bool* on) override;
    HResult SetComment(unsigned short number, const char* text, unsigned char length, unsigned int flags) override;
    HResult GetComment(unsigned short number, char* text) override;
    HResult SetMIDIMessage(unsigned short number, const unsigned short* message, bool transmit,
                           unsigned int flags) override;
    HResult GetMIDIMessage(unsigned short number, unsigned short* message, bool* transmit) override;
    HResult SetDateTime(unsigned short number, const QDateTime* dateTime, unsigned int flags) override;
    HResult GetDateTime(unsigned short number, QDateTime* dateTime) override;
    HResult SetGPIOutControl(unsigned short number, unsigned char output, unsigned char value,
                             unsigned int flags) override;
    HResult GetGPIOutControl(unsigned short number, unsigned char output, unsigned char* value) override;
    HResult SetRemoteTransport(unsigned short number, unsigned char remote, unsigned char transport,
                               unsigned int flags) override;
    HResult GetRemoteTransport(unsigned short number, unsigned char* remote, unsigned char* transport) override;
    HResult SetRecallSafeMaster(unsigned short number, bool on, unsigned int flags) override;
    HResult GetRecallSafeMaster(unsigned short number, bool* on, bool* recallOrSafe) override;
    HResult RecallDCAParams(unsigned short number, unsigned short dca, unsigned int flags) override;
    HResult RecallMuteMasterParam(unsigned short number, unsigned short group, unsigned int flags) override;
    HResult SetPGMDelay(unsigned short number, unsigned char delay, bool enable, unsigned int flags) override;
    HResult GetPGMDelay(unsigned short number, unsigned char* delay, bool* enable) override;
    bool getFileSide() const override { return true; }
    HResult ClearPlugin(unsigned short number, unsigned short slot, unsigned int flags) override;
    HResult GetSize(unsigned short number, unsigned int* size) override;
    // The check of SetData: a main record that imports into the library's
    // layout (an older layout converted), the entry left as it was.
    HResult CheckData(unsigned short number, const unsigned char* data, unsigned int size) override;

    // The bytes of the record of a category, null when there is none; size
    // (when given) gets its length, 0 when absent.
    unsigned char* myBuffer(unsigned char category, unsigned int* size);
    unsigned char* myBufferUndo(unsigned char category, unsigned int* size);
    // Collects the current data of the kind into a record; kFailure (with
    // the words in the error text) when they could not be collected.
    HResult goGetCurrentData(unsigned char** data, unsigned int* size);
    // Collects one slot's plug-in data of the scene last stored or recalled.
    HResult goGetCurrentDataPlugin(unsigned short slot, unsigned char** data, unsigned int* size);

private:
    // A record of the library's layout from outside: fitted to its column
    // (CLibraryBase::FitRecordToColumn) and imported (an older layout
    // converted) into a record of the library's entry size.
    HResult importMainRecord(const unsigned char* data, unsigned int size, QByteArray& record);
    // The main record of an entry that holds data, null otherwise.
    unsigned char* mainRecord();
    // A field setter: the buffer accessor's result on the main record.
    template <typename Write>
    HResult writeField(Write write);
    // A field getter.
    template <typename Read>
    HResult readField(Read read);

    LibEntryImage::RecordMap m_records;
    LibEntryImage::RecordMap m_undo;
};
