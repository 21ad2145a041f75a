#pragma once
// An extended memory API with every operation stubbed out: nothing is done,
// operations answer 0x80000001 (or nothing, zero, false), and the extended
// interface is the object itself. Derive and override what a test needs.

#include "parambind/imemapixtnd.h"

#include <QString>

class StubMemAPIxtnd : public IMemAPIxtnd {
public:
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    long AddRef() override { return 1; }
    long Release() override { return 1; }
    HResult MAPI_pairCopy(short, int, int, bool) override { return kNotImplemented; }
    HResult MAPI_pairBreak(short, int, int) override { return kNotImplemented; }
    int MAPI_getNumElements(long*) const override { return 0; }
    int MAPI_getNumParams(short, long*) const override { return 0; }
    int MAPI_getNumChannels(short, long*) const override { return 0; }
    HResult MAPI_getLibData(bool, int, short, short, unsigned char*, int, int*) const override { return kNotImplemented; }
    HResult MAPI_setLibData(int, short, short, const unsigned char*, int, bool) override { return kNotImplemented; }
    HResult MAPI_getLibInfo(int, short, QObject**, TLibData*, bool, unsigned char) const override { return kNotImplemented; }
    int MAPI_getIndParamDefault(short, short, short, bool, long*) const override { return 0; }
    int MAPI_getIndParamMin(short, short, short, long*) const override { return 0; }
    int MAPI_getIndParamMax(short, short, short, long*) const override { return 0; }
    int MAPI_getIndParam(short, short, short, bool, long*) const override { return 0; }
    HResult MAPI_setIndParam(short, short, short, int, unsigned int, EPostAction) override { return kNotImplemented; }
    unsigned int MAPI_dirtyAllFlags(long*) const override { return 0x1FFF; }
    unsigned int MAPI_lcdFlags(long*) const override { return 0x02; }
    unsigned int MAPI_dkxFlags(long*) const override { return 0x20; }
    HResult MAPI_parse(TCompleteAddress&, const QString*) const override { return kNotImplemented; }
    HResult MAPI_assignServerChannel(TMemProxy*, int) const override { return kNotImplemented; }
    HResult MAPI_assignServer(QObject*, int) const override { return kNotImplemented; }
    HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler*) const override { return kNotImplemented; }
    MemAPITask* MAPI_memApiTaskObject(long*) const override { return nullptr; }
    HResult MAPI_writeMIDI(const void*, int) const override { return kNotImplemented; }
    HResult MAPI_readMIDI(const void*, int, bool, bool) override { return kNotImplemented; }
    HResult MAPI_getIndParamDirectMemAPI(int&, short, short, short) const override { return kNotImplemented; }
    HResult MAPI_getElementDirty(short, unsigned int) override { return kNotImplemented; }
    HResult MAPI_getIndParamDirty(short, short, short, unsigned int, bool) override { return kNotImplemented; }
    int MAPI_getIndFloatParam(int, float, int) override { return 0; }
    HResult MAPI_getDisplayStringForValue(short, int, QString*, QPixmap*, int, int, short, short) const override
    {
        return kNotImplemented;
    }
    int MAPI_frequency(long*) const override { return 0; }
    HResult MAPI_faderConvertLinearToNonLinear(int&, short, short, int) override { return kNotImplemented; }
    HResult MAPI_faderConvertNonLinearToLinear(int&, short, short, int) override { return kNotImplemented; }
    IMemAPIxtnd* MAPI_xtndInterface(long*) override { return this; }
    HResult MAPI_translateSymbolicNames(TSymbolQuery*) const override { return kNotImplemented; }
    int MAPI_maxAllChannels(long*) const override { return 0; }
    HResult MAPI_postParamChangeMIDImsg(short, short, short, int) const override { return kNotImplemented; }
    bool MAPI_identicalElements(short, short, short, long*) const override { return false; }
    HResult MAPI_isPostAllIndexParam(short) const override { return kNotImplemented; }
    HResult MAPI_postCurrentParamChangeMIDImsg(short, short, short) const override { return kNotImplemented; }

    int MAPI_fxTypeName2Index(const char*, int*, long*) const override { return -1; }
    HResult MAPI_effectTypeName(int, QString*) const override { return kNotImplemented; }
    HResult MAPI_effectTypeName(QString*, int) const override { return kNotImplemented; }
    HResult MAPI_effectIOtype(QString*, int) const override { return kNotImplemented; }
    HResult MAPI_setIndParamAndDirty(short, short, short, int, unsigned int) override { return kNotImplemented; }
    int MAPI_selectedEffectUnit(long*) const override { return 0; }
    HResult MAPI_setCurrentEffectUnit(int, EPostAction) override { return kNotImplemented; }
    HResult MAPI_recallEffect(int, int) override { return kNotImplemented; }
    HResult MAPI_getParamName(int&, int&, QString&, short&, short&, int, bool*) const override
    {
        return kNotImplemented;
    }
    int MAPI_getKA316FromPatch(int, short, short, short, bool* notFound, TSingleBaseAddress*, long*) override
    {
        if (notFound)
            *notFound = true;
        return 0;
    }
    HResult MAPI_setKA316FromPatch(int, short, short, short, int) override { return kNotImplemented; }
    HResult MAPI_setLevelMeter(bool) override { return kNotImplemented; }
    HResult MAPI_setLibFileDirty(int, bool) override { return kNotImplemented; }
    bool MAPI_libFileDirty(int, long*) const override { return false; }
    HResult MAPI_setLibFileName(int, const QString&) override { return kNotImplemented; }
    QString MAPI_libFileName(int, long*) const override { return {}; }
    HResult MAPI_totalRecallEx(void*, bool, unsigned int, IMPClientProgressHandler*, long*, QProgressDialog*) override
    {
        return kNotImplemented;
    }
    int MAPI_getLibUserReadOnlyMax() const override { return 0; }
    bool MAPI_hasLibUserReadOnlyData() const override { return false; }
    HResult MAPI_setUpdateLibUserReadOnlyData(bool) override { return kNotImplemented; }
    bool MAPI_isOutEQLibPEQ() const override { return false; }
    HResult MAPI_setOutEQLibPEQ(bool) override { return kNotImplemented; }
    HResult MAPI_sysSetupChanged() override { return kNotImplemented; }
    bool MAPI_canPasteCh(unsigned int) override { return false; }
    HResult MAPI_copyCh(unsigned int) override { return kNotImplemented; }
    HResult MAPI_pasteCh(unsigned int) override { return kNotImplemented; }
    HResult MAPI_moveCh(unsigned int, unsigned int) override { return kNotImplemented; }
    int MAPI_getNumMoveChannels(unsigned int, unsigned int) override { return 0; }
    HResult MAPI_getSoftwareVersion(unsigned int, QString*) override { return kNotImplemented; }
    bool MAPI_hasUndoData() override { return false; }
    bool MAPI_hasRedoData() override { return false; }
    HResult MAPI_getCSVFileSize(unsigned short, unsigned int*) override { return kNotImplemented; }
    HResult MAPI_writeNameCSV(unsigned short, unsigned char*, unsigned int*) override { return kNotImplemented; }
    HResult MAPI_readNameCSV(unsigned short, unsigned char*, unsigned int) override { return kNotImplemented; }
    bool MAPI_isLoadLock() const override { return false; }
    bool MAPI_canMoveCh(unsigned int) const override { return false; }
};
