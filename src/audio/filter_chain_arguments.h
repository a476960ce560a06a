// What the equaliser and PipeWire tell each other: the filter chain module's arguments, which sink
// is the headset's, and the bands' gain controls.
#pragma once

#include <spa/pod/builder.h>
#include <spa/utils/dict.h>

#include <array>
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

// The chain's Props parameter setting every band's gain control, built in `builder`.
const spa_pod* BandGainsParam(spa_pod_builder& builder, const std::array<float, kBandCount>& gains);
// The band gains a Props parameter of the chain reports (a struct of name, value pairs); bands it
// does not name keep their value.
void ReadBandGains(const spa_pod* param, std::array<float, kBandCount>& gains);

}  // namespace tavlin::audio
