#pragma once
// CLibAccessMapi: the library accessor of the console side. It works on
// the library of its kind in the mixer memory and adds what the
// console-side operations need around the library calls: a scene store
// first stores the libraries the scene links to (input patch, output
// patch, HA) and, while the console is not fully online, copies the
// slot-card data itself; a recall holds the memory API's lock; the protect
// state of a patch or HA entry follows the protected scenes linking to it;
// data changes refresh the editor windows and wake the worker. It sends
// nothing itself: the library's change announcements do.

#include "mixcore/libaccess/ilibaccessor.h"

class CLibAccessMapi : public ILibAccessor {
public:
    CLibAccessMapi(IMemAPI* memApi, int kind, CLibraryBase* library, CPlugin* plugin);
    ~CLibAccessMapi() override;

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
    bool getFileSide() const override { return false; }
    HResult ClearPlugin(unsigned short number, unsigned short slot, unsigned int flags) override;
    HResult GetSize(unsigned short number, unsigned int* size) override;

    // SetData without the file-data flag 0x2000 and without refresh; the
    // record is fitted to its column (CLibraryBase::FitRecordToColumn) first.
    HResult SetDataWithoutBitMask(unsigned short number, const unsigned char* data, unsigned int size,
                                  unsigned int flags, bool force);
    // Copies the four plug-in records of one scene to another; any failure
    // fails the whole, the other slots still run.
    HResult OfflineStorePlugin(unsigned short from, unsigned short to, unsigned int flags);
    HResult CopyDataPluginDirect(unsigned short from, unsigned short to, unsigned short slot, unsigned int flags,
                                 bool force);

private:
    // Whether a protected scene links to this patch or HA entry through the
    // scene property named (only while the link-protect preference is on).
    bool parentIsProtected(const char* property, unsigned short number);
};
