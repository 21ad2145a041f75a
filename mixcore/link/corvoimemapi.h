#pragma once
// CorvoIMemAPI: the console's memory API. It owns the mixer memory, its
// companion object and the console link's state, and implements the memory
// API over them. The host obtains it from the factory (MemAPI_Factory).

#include "parambind/imemapixtnd.h"

#include <QBitArray>
#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>

class CCollectionBase;
class CChCopy;
class CEffectDisp;
class CElement;
class CLibraryBase;
class CorvoCMixerMemory;
class CorvoIMemAPIQObject;
class QRecursiveMutex;
class TMeterObserverProxy;
class TTotalRecallTask;
class WarningStatus;
struct TableGlobal;

class CorvoIMemAPI : public IMemAPIxtnd {
public:
    // One threshold table of the meter widgets.
    struct TMeterTableInformationEntry {
        std::int32_t count = 0;
        const unsigned short* values = nullptr;
    };

    // Creates a memory API with use count 1, owned by the caller; null when
    // it could not be built.
    static CorvoIMemAPI* Create();

    // Slots 0 to 2.
    HResult QueryInterface(CFUUIDBytes iid, void** out) override;
    long AddRef() override;
    long Release() override;

    // The console's bodies of the base's abstract slots.
    HResult MAPI_pairCopy(short element, int channel, int direction, bool copy) override;                  // 24
    HResult MAPI_pairBreak(short element, int channel, int direction) override;                            // 25
    int MAPI_getNumElements(long* result) const override;                                                  // 26
    int MAPI_getNumParams(short element, long* result) const override;                                     // 27
    int MAPI_getNumChannels(short element, long* result) const override;                                   // 28
    HResult MAPI_getLibData(bool fileSide, int kind, short index, short part, unsigned char* buffer, int length,
                            int* written) const override;                                                  // 29
    HResult MAPI_setLibData(int kind, short index, short part, const unsigned char* data, int length,
                            bool fileSide) override;                                                       // 30
    HResult MAPI_getLibInfo(int kind, short index, QObject** entry, TLibData* info, bool fileSide,
                            unsigned char recordKind) const override;                                      // 31
    int MAPI_getIndParamDefault(short element, short parameter, short channel, bool alternative,
                                long* result) const override;                                              // 35
    int MAPI_getIndParamMin(short element, short parameter, short channel, long* result) const override;   // 36
    int MAPI_getIndParamMax(short element, short parameter, short channel, long* result) const override;   // 37
    int MAPI_getIndParam(short element, short parameter, short channel, bool direct, long* result) const override; // 38
    HResult MAPI_setIndParam(short element, short parameter, short channel, int value, unsigned int dirty,
                             EPostAction post) override;                                                   // 39
    unsigned int MAPI_dirtyAllFlags(long* result) const override;                                          // 40
    unsigned int MAPI_lcdFlags(long* result) const override;                                               // 41
    unsigned int MAPI_dkxFlags(long* result) const override;                                               // 42
    HResult MAPI_parse(TCompleteAddress& out, const QString* text) const override;                         // 43
    HResult MAPI_assignServerChannel(TMemProxy* proxy, int channel) const override;                        // 44
    HResult MAPI_assignServer(QObject* window, int channel) const override;                                // 45
    HResult MAPI_setIncomingMidiMsgParamChangeHandle(TResponseHandler* handler) const override;            // 49
    MemAPITask* MAPI_memApiTaskObject(long* result) const override;                                        // 50
    HResult MAPI_writeMIDI(const void* bytes, int length) const override;                                  // 52
    HResult MAPI_readMIDI(const void* bytes, int length, bool a, bool b) override;                         // 53
    HResult MAPI_getIndParamDirectMemAPI(int& value, short element, short parameter, short channel) const override; // 61
    HResult MAPI_getElementDirty(short element, unsigned int flags) override;                              // 62
    HResult MAPI_getIndParamDirty(short element, short parameter, short channel, unsigned int flags,
                                  bool clear) override;                                                    // 63
    int MAPI_getIndFloatParam(int tableId, float value, int variant) override;                             // 64
    HResult MAPI_getDisplayStringForValue(short tableId, int value, QString* text, QPixmap* picture, int a, int b,
                                          short c, short d) const override;                                // 65
    int MAPI_frequency(long* result) const override;                                                       // 66
    HResult MAPI_faderConvertLinearToNonLinear(int& value, short element, short parameter, int tableId) override; // 67
    HResult MAPI_faderConvertNonLinearToLinear(int& value, short element, short parameter, int tableId) override; // 68
    IMemAPIxtnd* MAPI_xtndInterface(long* result) override;                                                // 69
    HResult MAPI_translateSymbolicNames(TSymbolQuery* query) const override;                               // 70
    int MAPI_maxAllChannels(long* result) const override;                                                  // 71
    HResult MAPI_postParamChangeMIDImsg(short element, short parameter, short channel, int value) const override; // 73
    bool MAPI_identicalElements(short element, short a, short b, long* result) const override;             // 74
    const unsigned short* MAPI_meterTable(int key, int& count, long* result) const override;               // 89
    HResult MAPI_isPostAllIndexParam(short element) const override;                                       // 93
    HResult MAPI_postCurrentParamChangeMIDImsg(short element, short parameter, short channel) const override; // 94

    // Slots 100 to 135.
    int MAPI_fxTypeName2Index(const char* name, int* type, long* result) const override;                   // 100
    HResult MAPI_effectTypeName(int unit, QString* name) const override;                                   // 101
    HResult MAPI_effectTypeName(QString* name, int type) const override;                                   // 102
    HResult MAPI_effectIOtype(QString* text, int type) const override;                                     // 103
    HResult MAPI_setIndParamAndDirty(short element, short parameter, short channel, int value,
                                     unsigned int dirty) override;                                         // 104
    int MAPI_selectedEffectUnit(long* result) const override;                                              // 105
    HResult MAPI_setCurrentEffectUnit(int unit, EPostAction post) override;                                // 106
    HResult MAPI_recallEffect(int unit, int entry) override;                                               // 107
    HResult MAPI_getParamName(int& element, int& parameter, QString& name, short& a, short& b, int c,
                              bool* d) const override;                                                     // 108
    int MAPI_getKA316FromPatch(int source, short element, short parameter, short channel, bool* notFound,
                               TSingleBaseAddress* out, long* result) override;                            // 109
    HResult MAPI_setKA316FromPatch(int source, short element, short parameter, short channel, int value) override; // 110
    HResult MAPI_setLevelMeter(bool on) override;                                                          // 111
    HResult MAPI_setLibFileDirty(int kind, bool dirty) override;                                           // 112
    bool MAPI_libFileDirty(int kind, long* result) const override;                                         // 113
    HResult MAPI_setLibFileName(int kind, const QString& name) override;                                   // 114
    QString MAPI_libFileName(int kind, long* result) const override;                                       // 115
    HResult MAPI_totalRecallEx(void* context, bool toConsole, unsigned int what, IMPClientProgressHandler* progress,
                               long* result, QProgressDialog* dialog) override;                            // 116
    int MAPI_getLibUserReadOnlyMax() const override;                                                       // 117
    bool MAPI_hasLibUserReadOnlyData() const override;                                                     // 118
    HResult MAPI_setUpdateLibUserReadOnlyData(bool update) override;                                       // 119
    bool MAPI_isOutEQLibPEQ() const override;                                                              // 120
    HResult MAPI_setOutEQLibPEQ(bool peq) override;                                                        // 121
    HResult MAPI_sysSetupChanged() override;                                                               // 122
    bool MAPI_canPasteCh(unsigned int kind) override;                                                      // 123
    HResult MAPI_copyCh(unsigned int channel) override;                                                    // 124
    HResult MAPI_pasteCh(unsigned int channel) override;                                                   // 125
    HResult MAPI_moveCh(unsigned int from, unsigned int to) override;                                      // 126
    int MAPI_getNumMoveChannels(unsigned int from, unsigned int to) override;                              // 127
    HResult MAPI_getSoftwareVersion(unsigned int which, QString* text) override;                           // 128
    bool MAPI_hasUndoData() override;                                                                      // 129
    bool MAPI_hasRedoData() override;                                                                      // 130
    HResult MAPI_getCSVFileSize(unsigned short kind, unsigned int* size) override;                         // 131
    HResult MAPI_writeNameCSV(unsigned short kind, unsigned char* buffer, unsigned int* length) override;   // 132
    HResult MAPI_readNameCSV(unsigned short kind, unsigned char* buffer, unsigned int length) override;     // 133
    bool MAPI_isLoadLock() const override;                                                                 // 134
    bool MAPI_canMoveCh(unsigned int channel) const override;                                              // 135

    // Not part of the interface.

    // Tears the mixer memory down and, when build is true, builds it anew
    // from the standard table set. Holds the API lock throughout.
    void reset2defaults(bool build);

    // The mixer memory's parts; null while there is no mixer memory.
    CElement** elements() const;
    CLibraryBase** library() const;
    CCollectionBase** collection() const;
    CEffectDisp* effects() const;
    CChCopy* chcopy() const;
    CorvoCMixerMemory* mixerMemory() const { return m_memory; }

    // The recall-task lock, taken before the API lock.
    QRecursiveMutex* recallTaskLock() const { return m_recallTaskLock; }
    // The companion (null before it is made and after termination).
    CorvoIMemAPIQObject* companion() const;
    // The selective-recall timer.
    QTimer& selectiveRecallTimer() { return m_selRecallTimer; }
    long useCount() const { return m_useCount; }

private:
    CorvoIMemAPI();
    ~CorvoIMemAPI() override;

    void Init_CorvoIMemAPI();
    void Destroy_CorvoIMemAPI();
    void fillMeterTables();

    long m_useCount = 1;
    // Whether this memory API counts as a user of the symbolic-name lookup.
    bool m_lookupUser = false;
    CorvoCMixerMemory* m_memory = nullptr;
    TableGlobal* m_tables = nullptr;
    QMap<int, QBitArray>* m_selection[2] = {nullptr, nullptr};
    QTimer m_selRecallTimer;
    CSimpleNotifier* m_fsNotifier = nullptr;
    TMeterObserverProxy* m_meterObserver = nullptr;
    int m_meterUsers = 0;
    TResponseHandler* m_incomingHandler = nullptr;
    TObserverProxy* m_meterDataObserver = nullptr;
    TObserverProxy* m_timeCodeObserver = nullptr;
    QMap<int, bool> m_libFileDirty;
    QMap<int, QString> m_libFileName;
    QMap<int, int> m_userReadOnlyMax;
    int m_ignoreReadOnlyMaxMessage = 0;
    int m_updateLibUserReadOnlyData = 0;
    int m_outEQLibPEQ = 0;
    QMap<int, TMeterTableInformationEntry> m_meterTables;
    QMap<unsigned int, QObject*> m_libEntries;
    TTotalRecallTask* m_recallTask = nullptr;
    QRecursiveMutex* m_recallTaskLock = nullptr;
    QList<QBuffer*> m_undo;
    QList<QBuffer*> m_redo;
    QPointer<QObject> m_eventFilterWatch;
    QElapsedTimer m_lastSend;
    int m_quickSends = 0;
    QMap<long, QByteArray>* m_errorTexts = nullptr;
    int m_updateDepth = 0;
    WarningStatus* m_warnings = nullptr;
    int m_hardState[2] = {0, 0};
};
