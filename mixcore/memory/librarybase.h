#pragma once
// One library of the console (library 0 is the scene memory). Libraries
// derive from the collection base and keep their switch words in the mixer
// memory, shared by all libraries.
//
// This is the part of the library that building and resetting the memory
// uses; entries, store, recall and the editing operations are not here yet.

#include "mixcore/memory/collectionbase.h"

#include <cstdint>

class CLibraryBase : public CCollectionBase {
public:
    CLibraryBase();
    ~CLibraryBase() override;

    // Builds the library from its descriptor header (two header words, then the column records).
    void Initialize(CMixerMemory* mixer, const std::uint32_t* header, std::uint16_t kind) override;

    // Switch words shared by all libraries.
    virtual void SetCallbackEnable(bool on);
    virtual bool GetCallbackEnable() const;
    virtual void SetRecallPlayBufOnly(bool on);
    // Stores the complement of the flags: the dirty sets that a recall does not mark.
    virtual void SetRecallDirtyFlagException(std::uint32_t flags);
    virtual std::uint32_t GetRecallDirtyFlagException() const;

    // Entry numbers as the descriptor gives them.
    virtual std::uint32_t GetLibNumMin() const;
    virtual std::uint32_t GetLibNumMax() const;
    virtual std::uint32_t GetReadOnlyMax() const;
    virtual std::uint32_t GetNumLibrary() const;

    // Set-up and reset operations.
    virtual std::int32_t InitSortTable();
    virtual std::int32_t InitValidCache();
    virtual std::int32_t ClearAll();
    virtual std::int32_t Recall(std::uint16_t part, std::uint16_t index, std::uint16_t number, std::uint32_t flags,
                                bool a, bool b);
    virtual void SetLibEditFlagAll(std::uint32_t flags);

    // Recall state: non-zero while a recall of this library is being
    // delivered into the memory; number gets the entry being recalled with
    // its flag bits (number may be null). SetLibRecalling answers the
    // previous flag.
    virtual std::uint32_t GetLibRecalling(std::uint16_t* number) const;
    virtual bool SetLibRecalling(bool on, std::uint16_t number);
    // The per-recall note that a parameter lock refused a recalled value.
    virtual void SetParamLockedWhileRecall();
    virtual std::uint32_t IsParamLockedWhileRecall() const;

    std::uint16_t GetKind() const { return GetIndex(); }
    const std::uint32_t* GetHeader() const { return m_header; }

protected:
    const std::uint32_t* m_header = nullptr;
    std::uint32_t m_recalling = 0;
    std::uint16_t m_recallingNumber = 0;
    std::uint32_t m_paramLockedWhileRecall = 0;
};
