#pragma once
// The library operations that the console link applies and reads: what the
// console's function messages do to the editor's libraries, and what the
// element-change callback reads from a library before it tells the console.
// The names and arguments are the libraries' own (the scene memory is
// library 0). Results are 0 or a negative memory code.
//
// TLibraryBaseFunctions reaches a library of the mixer memory.

#include <cstdint>

class CLibraryBase;

class TFunctionLibrary {
public:
    virtual ~TFunctionLibrary() = default;

    // Entries.
    virtual std::int32_t Store(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags,
                               bool a, bool b) = 0;
    virtual std::int32_t Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags,
                                bool a, bool b) = 0;
    virtual std::int32_t Clear(std::uint16_t number, std::uint32_t flags) = 0;
    virtual std::int32_t StoreUndo(std::uint32_t flags) = 0;
    virtual std::int32_t RecallUndo(std::uint32_t flags, bool b) = 0;

    // Scene edits through the edit buffer.
    virtual std::int32_t EditCopy(std::uint16_t number, std::uint32_t flags) = 0;
    virtual std::int32_t EditPaste(std::uint16_t target, std::uint32_t flags) = 0;
    virtual std::int32_t EditClear(std::uint16_t number, bool viaEdit, std::uint32_t flags) = 0;
    virtual std::int32_t EditCut(std::uint16_t number, bool b, std::uint32_t flags) = 0;
    virtual std::int32_t EditInsert(std::uint16_t target, std::uint32_t flags) = 0;
    virtual std::int32_t EditUndo(std::uint32_t flags) = 0;

    // Attributes. A title is 16 bytes (GetTitle writes 16 and a terminating
    // zero into at least 17); a comment 32 bytes; a MIDI message twenty
    // 16-bit words; a date-time record six bytes (year - 2000, month - 1,
    // day - 1, hour, minute, second).
    virtual std::int32_t GetTitle(std::uint16_t number, char* title) = 0;
    virtual std::int32_t SetTitle(std::uint16_t number, const char* title, std::uint32_t flags) = 0;
    virtual std::int32_t SetProtect(std::uint16_t number, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t SetInPatch(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t SetOutPatch(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t SetHALink(std::uint16_t scene, std::uint16_t entry, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t GetComment(std::uint16_t scene, char* comment) = 0;
    virtual std::int32_t SetComment(std::uint16_t scene, const char* comment, int length, std::uint32_t flags) = 0;
    virtual std::int32_t GetMIDIMessage(std::uint16_t scene, std::uint16_t* words, bool* enable) = 0;
    virtual std::int32_t SetMIDIMessage(std::uint16_t scene, const std::uint16_t* words, bool transmit,
                                        std::uint32_t flags) = 0;
    virtual std::int32_t SetDateTime(std::uint16_t scene, const std::uint8_t* record, std::uint32_t flags) = 0;
    virtual std::int32_t SetGPIOutControl(std::uint16_t scene, std::uint8_t a, std::uint8_t b, std::uint32_t flags) = 0;
    virtual std::int32_t SetRemoteTransport(std::uint16_t scene, std::uint8_t a, std::uint8_t b,
                                            std::uint32_t flags) = 0;
    virtual std::int32_t SetRecallSafeMaster(std::uint16_t scene, bool on, std::uint32_t flags) = 0;
    virtual std::int32_t SetPGMDelay(std::uint16_t scene, std::uint8_t delay, bool enable, std::uint32_t flags) = 0;

    // The user read-only maximum (the console protects the lowest user entries).
    virtual std::int32_t SetUserReadOnlyMax(std::uint16_t maximum, std::uint32_t flags, bool b) = 0;
};

class TLibraryBaseFunctions : public TFunctionLibrary {
public:
    explicit TLibraryBaseFunctions(CLibraryBase* library) : m_library(library) {}
    bool valid() const { return m_library != nullptr; }

    std::int32_t Store(std::uint16_t, std::uint16_t, std::uint16_t, std::uint32_t, bool, bool) override;
    std::int32_t Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags, bool a,
                        bool b) override;
    std::int32_t Clear(std::uint16_t, std::uint32_t) override;
    std::int32_t StoreUndo(std::uint32_t) override;
    std::int32_t RecallUndo(std::uint32_t, bool) override;
    std::int32_t EditCopy(std::uint16_t, std::uint32_t) override;
    std::int32_t EditPaste(std::uint16_t, std::uint32_t) override;
    std::int32_t EditClear(std::uint16_t, bool, std::uint32_t) override;
    std::int32_t EditCut(std::uint16_t, bool, std::uint32_t) override;
    std::int32_t EditInsert(std::uint16_t, std::uint32_t) override;
    std::int32_t EditUndo(std::uint32_t) override;
    std::int32_t GetTitle(std::uint16_t, char*) override;
    std::int32_t SetTitle(std::uint16_t, const char*, std::uint32_t) override;
    std::int32_t SetProtect(std::uint16_t, bool, std::uint32_t) override;
    std::int32_t SetInPatch(std::uint16_t, std::uint16_t, bool, std::uint32_t) override;
    std::int32_t SetOutPatch(std::uint16_t, std::uint16_t, bool, std::uint32_t) override;
    std::int32_t SetHALink(std::uint16_t, std::uint16_t, bool, std::uint32_t) override;
    std::int32_t GetComment(std::uint16_t, char*) override;
    std::int32_t SetComment(std::uint16_t, const char*, int, std::uint32_t) override;
    std::int32_t GetMIDIMessage(std::uint16_t, std::uint16_t*, bool*) override;
    std::int32_t SetMIDIMessage(std::uint16_t, const std::uint16_t*, bool, std::uint32_t) override;
    std::int32_t SetDateTime(std::uint16_t, const std::uint8_t*, std::uint32_t) override;
    std::int32_t SetGPIOutControl(std::uint16_t, std::uint8_t, std::uint8_t, std::uint32_t) override;
    std::int32_t SetRemoteTransport(std::uint16_t, std::uint8_t, std::uint8_t, std::uint32_t) override;
    std::int32_t SetRecallSafeMaster(std::uint16_t, bool, std::uint32_t) override;
    std::int32_t SetPGMDelay(std::uint16_t, std::uint8_t, bool, std::uint32_t) override;
    std::int32_t SetUserReadOnlyMax(std::uint16_t, std::uint32_t, bool) override;

private:
    CLibraryBase* m_library;
};
