#pragma once
// A fixed set of element parameters saved and restored as one image; the
// base of the libraries.
//
// An image is the concatenation, in layout order, of every layout entry's
// parameters, channel by channel, packed by kind (bits eight channels to a
// byte, 16-bit values on even offsets, 32-bit values on multiples of four,
// big-endian). It starts with the 20-byte header (title, version, attribute,
// variant byte) and ends with the checksum word (mem_CalcCheckSumLong).
//
// The libraries derive from this class: they switch the current column
// (m_columnRecord, m_variant) and keep one data size and one offset table per
// column in m_dataSizes and m_entryOffsets.

#include "mixcore/memory/collectiondesc.h"
#include "mixcore/memory/collections/libparamrec.h"
#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/tableglobal.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CElement;
class CMixerMemory;

class CCollectionBase {
public:
    // The bank argument of a factory delivery.
    static constexpr std::uint16_t kFactoryBank = 0x8000;
    // Bytes of the image header, and the smallest image (header and checksum).
    static constexpr std::size_t kHeaderSize = 20;
    static constexpr std::size_t kMinImageSize = 24;

    CCollectionBase();
    virtual ~CCollectionBase();
    CCollectionBase(const CCollectionBase&) = delete;
    CCollectionBase& operator=(const CCollectionBase&) = delete;

    // Builds the collection from its column record: data size of the current
    // layout, work size, work area and extra buffer.
    virtual void Initialize(CMixerMemory* mixer, const std::uint32_t* columnRecord, std::uint16_t index);
    // The image size of a layout (0 for none); records the entry offsets of
    // the current layout in the current variant's offset table.
    virtual std::uint32_t CalcDataSize(const std::uint32_t* layout);
    // The largest image size of every version of the current column.
    virtual std::uint32_t CalcWorkSize();
    virtual void AllocateMemory();
    virtual std::uint32_t GetNumBanks() const;
    virtual std::uint32_t GetDataSize() const;

    // Collects the full current image of a bank into the work area and returns it.
    virtual void* GetCurrentDataAddress(std::uint16_t bank);
    // Collects the full current image of a bank into buffer; -1 when size is below the data size.
    virtual std::int32_t GetCurrentData(std::uint16_t variant, std::uint16_t bank, void* buffer, std::uint32_t size,
                                        bool b);
    // Takes over an image from outside: checks, converts and delivers it.
    virtual std::int32_t SetCurrentData(std::uint16_t variant, std::uint16_t bank, std::uint32_t flags,
                                        const void* data, std::uint32_t size, bool b);
    // Collects into a buffer of at least the data size, runs the store
    // procedures and writes the checksum.
    virtual std::int32_t CollectParamsToBuffer(std::uint16_t variant, std::uint16_t bank, void* buffer, bool full);
    // Delivers a record of this collection's data size (GetDataSize) with
    // element 0 recalling; see DeliverParamsFromImage for records of known size.
    virtual std::int32_t DeliverParamsFromBuffer(std::uint16_t variant, std::uint16_t bank, std::uint32_t flags,
                                                 const void* buffer, bool b);
    virtual void SetDeliverFilter(DeliverFilter filter) { m_deliverFilter = filter; }
    virtual void GetDeliverFilter(DeliverFilter* filter) const
    {
        if (filter)
            *filter = m_deliverFilter;
    }
    virtual void SetFlipBalanceCh(bool on);
    virtual std::uint32_t SettingCurrentData() const { return m_settingCurrentData; }
    virtual std::int32_t SetVariant(std::uint16_t) { return MemResult::kOk; }
    virtual std::uint32_t GetNumVariant() const { return 1; }
    // Checks an image from outside without changing it or the memory; 0 when
    // SetCurrentData may take it.
    virtual std::int32_t CheckSetDataValidity(const void* data, std::uint32_t size);
    // Writes one value into an image of this column (its header version selects the layout).
    virtual std::int32_t InsertIndParamToBuf(std::uint32_t element, std::uint32_t param, std::uint16_t channel,
                                             std::int32_t value, void* image);
    virtual std::uint32_t GetExtraBufferSize() const;
    virtual void* GetExtraBufferAddr() const { return m_extraBuffer; }
    // Reads one value out of an image of this column.
    virtual std::int32_t ExtractIndParamCore(std::uint32_t element, std::uint32_t param, std::uint16_t channel,
                                             std::int32_t* value, const void* image);
    // Copies or converts an image into destination after checking its size,
    // version and checksum.
    virtual std::int32_t ImportData(const void* source, std::uint32_t sourceSize, void* destination,
                                    std::uint32_t destinationSize);
    // Delivers one parameter of a scene-layout image (its parameter data,
    // behind the header) straight into the scene memory.
    virtual std::int32_t DeliverIndParam(std::uint32_t element, std::uint32_t param, std::uint32_t channels,
                                         std::uint32_t flags, const std::uint8_t* sceneImage);
    // Collects a bank into the work area with the checksum; -1 for a bank out of range.
    virtual std::int32_t CollectParams(std::uint16_t, std::uint16_t bank, std::uint16_t);
    virtual std::int32_t CollectParamsCore(std::uint16_t bank, void* buffer, bool full);
    virtual std::int32_t DeliverParams(std::uint16_t, std::uint16_t bank, std::uint16_t, std::uint32_t flags);
    virtual std::int32_t DeliverParamsWithEnable(std::uint16_t bank, std::uint16_t, std::uint32_t flags, bool enable);
    // Delivers a record of this collection's data size; bank kFactoryBank
    // delivers factory data (program data).
    virtual std::int32_t DeliverParamsWithEnableCore(std::uint16_t bank, std::uint32_t flags, bool enable,
                                                     const void* buffer);
    virtual std::int32_t SetDirtyForElementTable(std::uint16_t bank, std::uint32_t flags);
    virtual std::int32_t GetIndParamOffset(const std::uint32_t* layout, std::uint32_t element, std::uint32_t param,
                                           std::uint32_t channel, std::uint32_t* byteOffset,
                                           std::uint32_t* bitOffset, std::uint32_t* entryChannels);
    std::uint32_t GetMemVersion() const;
    // Delivers the column's factory image; -3 when the column has none.
    std::int32_t DeliverFactoryData(std::uint32_t flags);
    static void CountOffsetChannel(std::uint32_t kind, std::uint32_t* byteOffset, std::uint32_t* bitOffset);

    // Delivers an image of known size with element 0 recalling: -6 when the
    // image is shorter than its version's layout needs.
    std::int32_t DeliverParamsFromImage(std::uint16_t variant, std::uint16_t bank, std::uint32_t flags,
                                        const void* image, std::size_t size, bool b);
    // The preset record of a raw entry index in the column's default data
    // (the factory image); null when the column has none.
    const std::uint8_t* GetDefaultRecord(std::uint32_t rawIndex) const;

    bool IsInitialized() const { return m_initialized != 0; }
    std::uint16_t GetIndex() const { return m_index; }
    // The mixer memory that holds the collection.
    CMixerMemory* GetMixer() const { return m_mixer; }
    const std::uint32_t* GetColumnRecord() const { return m_columnRecord; }
    void* GetWorkArea() const { return m_workArea; }
    std::uint32_t GetWorkSize() const { return m_workSize; }
    std::uint32_t GetConverted() const { return m_converted; }
    // The layout of a version of the current column's kind; null when there is none.
    const std::uint32_t* LayoutOf(unsigned version) const;
    const std::uint32_t* CurrentLayout() const;

protected:
    // The version-table row of a version of the current column's kind.
    const VersionRow* VersionRowOf(unsigned version) const;
    // The image size of a layout; factory images hold every channel of their banked entries.
    std::uint32_t LayoutDataSize(const std::uint32_t* layout, bool factory,
                                 std::vector<std::uint32_t>* offsets = nullptr) const;
    // The data size of the current variant.
    std::uint32_t CurrentDataSize() const;
    // Writes an image into the elements; size is what the caller holds.
    std::int32_t DeliverImage(std::uint16_t bank, std::uint32_t flags, const std::uint8_t* image, std::size_t size);
    // Replaces an out-of-range module count of element 0 in the work area by its maximum.
    void RepairWorkArea();
    CElement* ElementAt(std::uint32_t element) const;
    CElement** Elements() const;
    // The image the collection reads and writes for an element: the preview
    // image while the element is in preview and the memory is not building.
    EPreviewState AccessState(const CElement* element) const;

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
