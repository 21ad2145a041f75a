#pragma once
// A fixed set of element parameters saved and restored as one image; the
// base of the libraries.

#include "mixcore/memory/collectiondesc.h"
#include "mixcore/memory/tableglobal.h"

#include <cstdint>
#include <vector>

class CMixerMemory;

class CCollectionBase {
public:
    CCollectionBase();
    virtual ~CCollectionBase();
    CCollectionBase(const CCollectionBase&) = delete;
    CCollectionBase& operator=(const CCollectionBase&) = delete;

    // Builds the collection from its column record: data size of the current
    // layout, work size, work area and extra buffer.
    virtual void Initialize(CMixerMemory* mixer, const std::uint32_t* columnRecord, std::uint16_t index);
    virtual std::uint32_t CalcDataSize(const std::uint32_t* layout);
    virtual std::uint32_t CalcWorkSize();
    virtual void AllocateMemory();
    virtual std::uint32_t GetNumBanks() const;
    virtual std::uint32_t GetDataSize() const;
    virtual void SetDeliverFilter(DeliverFilter filter) { m_deliverFilter = filter; }
    virtual void GetDeliverFilter(DeliverFilter* filter) const { *filter = m_deliverFilter; }
    virtual void SetFlipBalanceCh(bool on);
    virtual std::uint32_t SettingCurrentData() const { return m_settingCurrentData; }
    virtual std::int32_t SetVariant(std::uint16_t) { return 0; }
    virtual std::uint32_t GetNumVariant() const { return 1; }
    virtual std::uint32_t GetExtraBufferSize() const;
    virtual void* GetExtraBufferAddr() const { return m_extraBuffer; }
    // Writes an image into the elements; bank 0x8000 is the factory delivery.
    virtual std::int32_t DeliverParamsWithEnableCore(std::uint16_t bank, std::uint32_t flags, bool enable,
                                                     const void* buffer);

    std::uint32_t GetMemVersion() const;
    // Delivers the column's factory image; -3 when the column has none.
    std::int32_t DeliverFactoryData(std::uint32_t flags);

    bool IsInitialized() const { return m_initialized != 0; }
    std::uint16_t GetIndex() const { return m_index; }
    const std::uint32_t* GetColumnRecord() const { return m_columnRecord; }
    void* GetWorkArea() const { return m_workArea; }
    std::uint32_t GetWorkSize() const { return m_workSize; }

protected:
    // The layout of a version of this column's kind; null when there is none.
    const std::uint32_t* LayoutOf(unsigned version) const;
    const std::uint32_t* CurrentLayout() const;

    void* m_extraBuffer = nullptr;
    void* m_workArea = nullptr;
    std::vector<std::uint32_t> m_dataSizes;                  // one per variant
    std::uint32_t m_workSize = 0;
    CMixerMemory* m_mixer = nullptr;
    std::vector<std::vector<std::uint32_t>> m_entryOffsets; // per variant, one per layout entry
    std::uint32_t m_converted = 0;
    std::uint32_t m_initialized = 0;
    std::uint32_t m_settingCurrentData = 0;
    DeliverFilter m_deliverFilter = nullptr;
    const std::uint32_t* m_columnRecord = nullptr;
    std::uint16_t m_index = 0;
    std::uint16_t m_variant = 0;
};
