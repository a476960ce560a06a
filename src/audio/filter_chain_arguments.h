// What the equaliser tells PipeWire: the filter chain module's arguments and which sink is the
// headset's.
#pragma once

#include <spa/utils/dict.h>

#include <string>
#include <string_view>

#include "audio/equaliser_bands.h"

namespace tavlin::audio {

// The filter chain: per channel, the ten peaking filters in band order, behind a virtual sink named
// `inputNode`, its output (`outputNode`) going to `sinkName`.
std::string FilterChainArguments(const EqualiserSettings& settings, const std::string& sinkName,
                                 std::string_view inputNode, std::string_view outputNode);

// Whether a sink node's properties name ALSA card `card`.
bool SinkOfCard(const spa_dict* props, const std::string& card);

}  // namespace tavlin::audio
