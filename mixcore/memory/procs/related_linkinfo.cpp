/*
 * Defines one constant LinkInfoRec per link family: the element and bit mask that enable the
 * family's link groups, how many element kinds take part, and for each kind the elements that hold
 * a channel's link group, the shared data and the stereo pairing. linkParameter is 0 in every
 * record. The output families name all three output kinds, with the written kind first. So the
 * mix, matrix and stereo records hold the same elements, each rotated to put its own kind in
 * front. The single-kind records repeat their one element in every slot.
 */
#include "mixcore/memory/procs/related_linkinfo.h"

#include "mixcore/memory/procs/related_ids.h"

using namespace relid;

// Kind slots past the count repeat the first kind.
const LinkInfoRec gInputCompLinkInfo{kSceneInputLink, kLinkEnableComp, 1,
                                     {kInputCompLink, kInputCompLink, kInputCompLink}, 0,
                                     {kInputComp, kInputComp, kInputComp},
                                     {kInputCompPair, kInputCompPair, kInputCompPair}};
// HPF and EQ share the EQ link element, the EQ enable bit and the input pair element. Only the
// data element tells the two families apart.
const LinkInfoRec gInputHPFLinkInfo{kSceneInputLink, kLinkEnableEQ, 1,
                                    {kInputEQLink, kInputEQLink, kInputEQLink}, 0,
                                    {kInputHPF, kInputHPF, kInputHPF},
                                    {kInputPair, kInputPair, kInputPair}};
const LinkInfoRec gInputEQLinkInfo{kSceneInputLink, kLinkEnableEQ, 1,
                                   {kInputEQLink, kInputEQLink, kInputEQLink}, 0,
                                   {kInputEQ, kInputEQ, kInputEQ},
                                   {kInputPair, kInputPair, kInputPair}};
// Three kinds, mix first: a mix written through this record is linked with matrix and stereo
// channels of the same group.
const LinkInfoRec gMixCompLinkInfo{kSceneOutputLink, kLinkEnableComp, 3,
                                   {kMixCompLink, kMatrixCompLink, kStereoCompLink}, 0,
                                   {kMixComp, kMatrixComp, kStereoComp},
                                   {kMixCompPair, kMatrixCompPair, kStereoCompPair}};
const LinkInfoRec gMixEQLinkInfo{kSceneOutputLink, kLinkEnableEQ, 3,
                                 {kMixEQLink, kMatrixEQLink, kStereoEQLink}, 0,
                                 {kMixEQ, kMatrixEQ, kStereoEQ},
                                 {kMixPair, kMatrixPair, kStereoPair}};
const LinkInfoRec gMatrixCompLinkInfo{kSceneOutputLink, kLinkEnableComp, 3,
                                      {kMatrixCompLink, kMixCompLink, kStereoCompLink}, 0,
                                      {kMatrixComp, kMixComp, kStereoComp},
                                      {kMatrixCompPair, kMixCompPair, kStereoCompPair}};
const LinkInfoRec gMatrixEQLinkInfo{kSceneOutputLink, kLinkEnableEQ, 3,
                                    {kMatrixEQLink, kMixEQLink, kStereoEQLink}, 0,
                                    {kMatrixEQ, kMixEQ, kStereoEQ},
                                    {kMatrixPair, kMixPair, kStereoPair}};
const LinkInfoRec gStereoCompLinkInfo{kSceneOutputLink, kLinkEnableComp, 3,
                                      {kStereoCompLink, kMixCompLink, kMatrixCompLink}, 0,
                                      {kStereoComp, kMixComp, kMatrixComp},
                                      {kStereoCompPair, kMixCompPair, kMatrixCompPair}};
const LinkInfoRec gStereoEQLinkInfo{kSceneOutputLink, kLinkEnableEQ, 3,
                                    {kStereoEQLink, kMixEQLink, kMatrixEQLink}, 0,
                                    {kStereoEQ, kMixEQ, kMatrixEQ},
                                    {kStereoPair, kMixPair, kMatrixPair}};
// GEQ is its own link, data and pair element, so one element carries the group, the shared
// parameters and the pairing.
const LinkInfoRec gGEQLinkInfo{kSceneOutputLink, kLinkEnableGEQ, 1,
                               {kGEQ, kGEQ, kGEQ}, 0,
                               {kGEQ, kGEQ, kGEQ},
                               {kGEQ, kGEQ, kGEQ}};
// PEQ takes its link group and enable bit from the GEQ entries but shares and pairs over kPEQ.
const LinkInfoRec gPEQLinkInfo{kSceneOutputLink, kLinkEnableGEQ, 1,
                               {kGEQ, kGEQ, kGEQ}, 0,
                               {kPEQ, kPEQ, kPEQ},
                               {kPEQ, kPEQ, kPEQ}};
