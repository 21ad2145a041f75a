#pragma once
// Patch state, the recount of the patch use, a channel search and the
// source-number converters that the related procedures share, and the guard
// that keeps the many patch writes of one GEQ rewiring to a single recount.

#include <cstdint>

class CElement;

// True while the input-patch or the output-patch library is recalling.
bool IsIOPatchRecalling(CElement** elements);
// Also true while either of them is setting its current data.
bool IsIOPatchRecallingOrSetting(CElement** elements);
// Recounts the patch use counters unless the memory is initializing, a
// cascade memory synchronisation, a patch recall or setting, or a channel
// move is in progress. Answers 1.
std::int32_t UpdatePatchAssignNumber(CElement** elements);
// True while the scene library is recalling a scene that carries both patches
// whole (kSceneInPatchLink and kSceneOutPatchLink both on).
bool InOutPatchLinkedSceneRecalling(CElement** elements);

// Raises the memory's GEQ-source update depth for the life of the scope.
class GEQSrcUpdateScope {
public:
    explicit GEQSrcUpdateScope(CElement** elements);
    ~GEQSrcUpdateScope();
    // Lowers the depth before the scope ends (once).
    void end();
    GEQSrcUpdateScope(const GEQSrcUpdateScope&) = delete;
    GEQSrcUpdateScope& operator=(const GEQSrcUpdateScope&) = delete;

private:
    CElement** m_elements;
    bool m_raised = false;
};
// Recounts the patch use (UpdatePatchAssignNumber) unless a GEQ rewiring is still under way.
void SetPatchAssignOutIfGEQChange(CElement** elements);

// True when a channel c below (channel count - excluded) of the element holds
// value in the parameter (stored value, automatic image).
bool IsSomeChHasTheData(CElement** elements, std::uint32_t element, std::uint32_t parameter, std::uint32_t excluded,
                        std::int32_t value);

// Effect-source numbers (numbering 16) into the common output-source numbering 17.
std::uint32_t ConvertTBL16ToTBL17(std::uint32_t n);
// GEQ-source numbers (numbering 18) into numbering 17.
std::uint32_t ConvertTBL18ToTBL17(std::uint32_t n);
