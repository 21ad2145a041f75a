#pragma once
// The deliver filters of collections and libraries and the recall-safe
// rules of the scene recall, which the scene library also uses directly.

#include <cstdint>

class CElement;

// True when the channel's parameters of a recall-safe class may be recalled:
// setupSafe and sceneSafe are the setup and scene recall-safe elements of the
// class, mask the class bit of the parameter (0 for classes without modes).
bool CheckRecallSafe(CElement** elements, std::uint32_t channel, std::uint32_t setupSafe, std::uint32_t sceneSafe,
                     bool hasModes, std::uint32_t mask);
// CheckRecallSafe for the channel and its stereo partner (channel XOR 1).
bool CheckRecallSafePair(CElement** elements, std::uint32_t channel, std::uint32_t setupSafe,
                         std::uint32_t sceneSafe, bool hasModes, std::uint32_t mask);
// The recall-safe and cascade rules of one scene element and channel.
bool SceneDeliverFilterForElement(CElement** elements, std::uint32_t element, std::uint32_t channel,
                                  std::uint32_t mode);
// Whether a scene recall writes the name of a DCA.
bool SceneDeliverFilterForDCAName(CElement** elements, std::uint32_t channel);
// Mode 0: the element's deliver mask; other modes: the full recall-safe rules.
bool SceneDeliverFilter(CElement** elements, unsigned long element, unsigned long parameter, unsigned long channel,
                        unsigned long mode);
