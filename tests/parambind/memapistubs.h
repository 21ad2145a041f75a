/*
 * Gives every console-model call of the memory-API interface a do-nothing body. It is a class
 * template over the base, so the same set serves whichever base declares these virtuals. Base
 * constructors are inherited, and no call keeps any state.
 */
#pragma once
// The console's own memory-API operations (those the memory-API base leaves
// to the console model) stubbed out over any base: nothing is done, and they
// answer 0x80000001 or nothing, zero, false. The test memory APIs derive
// from it and override what their tests need.

#include "parambind/imemapi.h"

#include <QString>

template <class Base>
class TMemAPIStubs : public Base {
public:
    using Base::Base;

    // The out-pointer is cleared before refusing, so a caller that tests it for null sees no
    // interface.
    HResult QueryInterface(CFUUIDBytes, void** out) override
    {
        if (out)
            *out = nullptr;
        return kNoInterface;
    }
    // Both counts are fixed at 1 and Release never deletes, so the object's life stays with its
    // C++ owner.
    long AddRef() override { return 1; }
    long Release() override { return 1; }
    HResult MAPI_pairCopy(short, int, int, bool) override { return kNotImplemented; }
    HResult MAPI_pairBreak(short, int, int) override { return kNotImplemented; }
    // These counts are zero, so any loop over elements, parameters or channels runs no times; the
    // status out-pointer is never written.
    int MAPI_getNumElements(long*) const override { return 0; }
    int MAPI_getNumParams(short, long*) const override { return 0; }
    int MAPI_getNumChannels(short, long*) const override { return 0; }
    HResult MAPI_getLibData(bool, int, short, short, unsigned char*, int, int*) const override { return kNotImplemented; }
    HResult MAPI_setLibData(int, short, short, const unsigned char*, int, bool) override { return kNotImplemented; }
    HResult MAPI_getLibInfo(int, short, QObject**, IMemAPI::TLibData*, bool, unsigned char) const override
    {
        return kNotImplemented;
    }
    // Parameter reads answer 0 whatever the address and leave the result pointer untouched, so a
    // caller sees the status it set beforehand.
    int MAPI_getIndParamDefault(short, short, short, bool, long*) const override { return 0; }
    int MAPI_getIndParamMin(short, short, short, long*) const override { return 0; }
    int MAPI_getIndParamMax(short, short, short, long*) const override { return 0; }
    int MAPI_getIndParam(short, short, short, bool, long*) const override { return 0; }
    // Writes are refused and stored nowhere, so a test that counts writes must override this call.
    HResult MAPI_setIndParam(short, short, short, int, unsigned int, IMemAPI::EPostAction) override
    {
        return kNotImplemented;
    }
    // Unlike the other queries, the three flag calls answer fixed nonzero masks, so callers that
    // combine flags get these unless a test API overrides them.
    unsigned int MAPI_dirtyAllFlags(long*) const override { return 0x1FFF; }
    unsigned int MAPI_lcdFlags(long*) const override { return 0x02; }
    unsigned int MAPI_dkxFlags(long*) const override { return 0x20; }
    // Parsing and both assign calls refuse and bind nothing, so with these stubs alone a named
    // address stays unresolved.
    HResult MAPI_parse(IMemAPI::TCompleteAddress&, const QString*) const override { return kNotImplemented; }
    HResult MAPI_assignServerChannel(TMemProxy*, int) const override { return kNotImplemented; }
    HResult MAPI_assignServer(QObject*, int) const override { return kNotImplemented; }
    HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler*) const override { return kNotImplemented; }
    // Interface and object lookups answer null pointers.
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
    IMemAPIxtnd* MAPI_xtndInterface(long*) override { return nullptr; }
    HResult MAPI_translateSymbolicNames(IMemAPI::TSymbolQuery*) const override { return kNotImplemented; }
    int MAPI_maxAllChannels(long*) const override { return 0; }
    HResult MAPI_postParamChangeMIDImsg(short, short, short, int) const override { return kNotImplemented; }
    bool MAPI_identicalElements(short, short, short, long*) const override { return false; }
    HResult MAPI_isPostAllIndexParam(short) const override { return kNotImplemented; }
    HResult MAPI_postCurrentParamChangeMIDImsg(short, short, short) const override { return kNotImplemented; }
};
