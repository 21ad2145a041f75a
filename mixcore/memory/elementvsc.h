#pragma once
// The patch elements whose values can be seen through the source-conversion
// table (kSetupVSCTable) while conversion (kSetupVSCOn) is on.

#include "mixcore/memory/element.h"

#include <vector>

class CElementVSC : public CElement {
public:
    CElementVSC();
    ~CElementVSC() override;

    void Initialize(const ElementDesc* row, CMixerMemory* mixer, std::uint32_t index) override;
    std::int32_t GetIndParamCore(std::uint32_t channel, std::uint32_t parameter, EPreviewState state) const override;
    std::int32_t SetIndParamCore(std::uint32_t channel, std::uint32_t parameter, std::int32_t value,
                                 EPreviewState state) override;
    std::int32_t CopyParamsToPreview() override;
    std::int32_t SetIndParamCoreComp(std::uint32_t channel, std::uint32_t parameter, std::int32_t value) override;

    // Rebuilds the converted runs from the plain runs of the image in use.
    void DataCopyAndConvert(std::uint32_t flags);
    // A library store reads plain values (set only while the memory is not recalling).
    void SetLibStoreing(bool on);
    // A library recall writes plain values.
    void SetLibRecalling(bool on);
    bool GetLibStoreing() const { return m_libStoring; }
    bool GetLibRecalling() const { return m_libRecalling; }

    bool ConversionOn() const;

private:
    std::uint8_t* ConvertedRun(std::uint32_t parameter, EPreviewState resolved) const;

    std::vector<std::uint8_t*> m_converted;
    std::vector<std::uint8_t*> m_convertedPreview;
    bool m_libStoring = false;
    bool m_libRecalling = false;
};
