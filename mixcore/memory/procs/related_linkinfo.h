#pragma once
// Link families: which elements hold a channel's link group, which
// parameters a link group shares, and which elements say whether a channel
// is stereo-paired. The written element's kind always comes first.

#include <cstdint>

struct LinkInfoRec {
    std::uint32_t enableElement;   // holds the link-enable mask at channel 0
    std::uint32_t enableParameter; // bit g - 1 set enables link group g
    std::uint32_t count;           // element kinds in the family (1 or 3)
    std::uint32_t linkElement[3];  // per kind: the element holding a channel's link group (0 = not linked)
    std::uint32_t linkParameter;   // the link parameter (the same for all kinds)
    std::uint32_t dataElement[3];  // per kind: the element whose parameters a link group shares
    std::uint32_t pairElement[3];  // per kind: the element whose parameter 0 says a channel is paired
};
static_assert(sizeof(LinkInfoRec) == 13 * 4);

extern const LinkInfoRec gInputCompLinkInfo;
extern const LinkInfoRec gInputHPFLinkInfo;
extern const LinkInfoRec gInputEQLinkInfo;
extern const LinkInfoRec gMixCompLinkInfo;
extern const LinkInfoRec gMixEQLinkInfo;
extern const LinkInfoRec gMatrixCompLinkInfo;
extern const LinkInfoRec gMatrixEQLinkInfo;
extern const LinkInfoRec gStereoCompLinkInfo;
extern const LinkInfoRec gStereoEQLinkInfo;
extern const LinkInfoRec gGEQLinkInfo;
extern const LinkInfoRec gPEQLinkInfo;
