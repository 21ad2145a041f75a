/*
 * Supplies a test base for IMemAPIxtnd, where the TMemAPIStubs template covers the basic
 * memory-API operations and this class gives every extended operation an inert body. Because
 * MAPI_xtndInterface answers with the object itself, a derived test class that overrides an
 * extended call is reached both directly and through the basic interface's request for its
 * extension. Status calls answer kNotImplemented, counts and indices 0, flags false and strings
 * empty, so a caller sees each feature as absent rather than as failing in some other way.
 * Out-parameters are left as the caller set them, except in the patch lookup.
 */
#pragma once
// An extended memory API with every operation stubbed out: nothing is done,
// operations answer 0x80000001 (or nothing, zero, false), and the extended
// interface is the object itself. Derive and override what a test needs.

#include "parambind/imemapixtnd.h"
#include "tests/parambind/memapistubs.h"

#include <QString>

class StubMemAPIxtnd : public TMemAPIStubs<IMemAPIxtnd> {
public:
    IMemAPIxtnd* MAPI_xtndInterface(long*) override { return this; }

    // Answers -1 for every name, as if no effect type matched; the int* and long* out-parameters
    // are not written.
    int MAPI_fxTypeName2Index(const char*, int*, long*) const override { return -1; }
    HResult MAPI_effectTypeName(int, QString*) const override { return kNotImplemented; }
    HResult MAPI_effectTypeName(QString*, int) const override { return kNotImplemented; }
    HResult MAPI_effectIOtype(QString*, int) const override { return kNotImplemented; }
    HResult MAPI_setIndParamAndDirty(short, short, short, int, unsigned int) override { return kNotImplemented; }
    // Reports unit 0 as selected while leaving the long* code unwritten.
    int MAPI_selectedEffectUnit(long*) const override { return 0; }
    HResult MAPI_setCurrentEffectUnit(int, EPostAction) override { return kNotImplemented; }
    HResult MAPI_recallEffect(int, int) override { return kNotImplemented; }
    HResult MAPI_getParamName(int&, int&, QString&, short&, short&, int, bool*) const override
    {
        return kNotImplemented;
    }
    // This is the one stub that writes an out-parameter: it sets *notFound when a pointer is
    // given, so a caller treats the patch as absent instead of reading the 0 it gets back. The
    // base-address pointer is left alone.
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
    // The progress handler, dialog and code pointer are ignored, and nothing is reported as
    // progress.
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
