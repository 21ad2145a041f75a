#pragma once
// Routines that the related procedures of the channels, the backups and the
// cue share: the heard-on backups, the indicators, whole-element copies, the
// fader backups and tracking offsets, and the cascade state.

#include "mixcore/memory/memtypes.h"

#include <cstdint>

class CElement;
struct LinkInfoRec;

// The backup on-state of one channel: backup(channel, 0) := 1 when the channel
// of the on element is on as heard, else 0, written into the current image.
void SetActiveOn(CElement** elements, std::uint32_t onElement, std::uint32_t backupElement, std::uint32_t channel,
                 unsigned long flags);
// SetActiveOn for every channel of the inputs, mixes, matrices and stereo outputs.
void SetActiveOnAll(CElement** elements, unsigned long flags);
// Every cue switch off, the cue stack empty, no cue kind active, the backup
// on-states recomputed and the cue indicators off (related_cue.cpp).
void ClearCueAll(CElement** elements, unsigned long flags);
// The console of a cascade this one is connected to: 0 none, 1 or 2 (by the cascade type).
std::uint32_t GetNXBConnectedMixerID(CElement** elements);

// Indicator i of kBackupIndicator := value, then the indicator's own procedure runs for that write.
void SetRelatedParamForBackupIndicator(CElement** elements, std::uint32_t indicator, std::int32_t value,
                                       unsigned long flags);
// Every parameter of an element from one channel to another with full
// writes, so that each copied value passes its own procedures.
void CopyElementParams(CElement** elements, std::uint32_t element, std::uint32_t from, std::uint32_t to,
                       unsigned long flags);

// LinkOnJob for the record's channel and, when partnerToo, for its partner.
void LinkOnJobWithPartner(CElement** elements, const ElemParamRec* rec, unsigned long flags, const LinkInfoRec* link,
                          bool partnerToo);
// An LCR switch (kInputLCR, kMixLCR): a paired partner follows, and the
// indicator of the kind is on while any channel of the element has LCR on.
void LCRProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                   std::uint32_t indicator);

// "No pair element" for the fader routines (the DCA faders have none).
inline constexpr std::uint32_t kNoPairElement = 0;

// A fader write: the backup fader follows, a paired partner takes the same
// position, and opening the fader releases its cue (cue release by fader, not
// in preview).
void FaderProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                     std::uint32_t cueElement, std::uint32_t backupElement);
// The tracking offset of a fader write: the level difference to the tracking
// fader in tenths of a decibel, -150 to 150, for the channel and a paired partner.
void TrackingProcCommon(CElement** elements, ElemParamRec* rec, unsigned long flags, std::uint32_t pairElement,
                        std::uint32_t trackingElement, std::uint32_t trackingFaderElement);

// The mix type rule for mix (record channel) and its pair partner: every
// input's sends and send pans to both mixes follow the new type, and the
// partner takes the type. The surround procedures call it without the offer
// to cascaded consoles (which has no effect in this system).
void MixTypeProcSub(CElement** elements, ElemParamRec* rec, unsigned long flags, bool withoutPropagation);
