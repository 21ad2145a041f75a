#pragma once
// The jobs that the related procedures share: stereo pairs, link groups,
// gangs and matrix sends, and the change notification of related writes.
//
// Every job runs inside a write, before the written value is stored: the
// memory still holds the old value and the record carries the new one. Jobs
// write other parameters only with the related store (SetRelatedParam), so
// no exception or related procedure runs for them.

#include "mixcore/memory/memtypes.h"
#include "mixcore/memory/procs/related_linkinfo.h"

#include <cstdint>

class CElement;

// Table entry 0: lets every write be stored.
std::int32_t DummyRelatedProc(CElement** elements, ElemParamRec* rec, unsigned long flags);

// Announces a related change (callback kind 45) when the memory's callbacks are on.
void RelatedCgangeCallback(CElement** elements, ElemParamRec* rec, unsigned long flags);

// Copies the record's value to the partner channel (channel XOR 1) when the
// written parameter takes part in pairing (its pair-copy kind is not 0) and
// pairElement at (record channel, pairParameter) is set. 1 when the partner
// was stored, 0 otherwise.
std::int32_t PairJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                     std::uint32_t pairParameter);
// The same for any parameter, reading the pair switch from the current image;
// answers the related store's code, or 0 when the channel is not paired.
std::int32_t PairJobCurrent(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                            std::uint32_t pairParameter);

// The link group of the record's channel when that group is enabled, else 0.
std::uint32_t EnabledLinkGroup(CElement** elements, const ElemParamRec* rec, const LinkInfoRec* link);

// A channel joins link group (record value): it takes the shared parameters
// of the first channel already in that group.
void LinkOnJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link);
// Shares the written parameter with every channel of the record channel's enabled link group.
void LinkJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link);
// LinkJob that also follows stereo pairs into the partners' link groups; a
// channel outside an enabled group runs PairJob instead (its answer; 1 otherwise).
std::int32_t LinkPairJob(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                         std::uint32_t pairElement, std::uint32_t pairParameter);
// One group of one kind of LinkPairJob; `visited` has bit g set for every group already reached.
void LinkPairJobSub(CElement** elements, ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                    std::uint32_t group, std::uint32_t kind, std::uint32_t* visited, bool passOn);

// Moves the partner channel with the written one by the gang mode held in
// gangParameter of the record's element: 0 nothing, 1 (and other modes) the
// same change, 2 the opposite change, 3 the same value. The change is cut
// (mode 1) or dropped (mode 2) so that the partner stays in its range; the
// record's value becomes the written channel's new value. 1 when the
// channels were written, 0 when nothing moved.
std::int32_t GangJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t gangParameter);

// A send to a paired matrix (the record parameter is the matrix) reaches the
// partner matrix, and, when the source channel is paired in pairElement,
// both sends of the partner channel.
void ToMatrixJob(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement);
