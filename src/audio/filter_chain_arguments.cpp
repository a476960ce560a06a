#include "audio/filter_chain_arguments.h"

#include <array>
#include <cstdio>

namespace tavlin::audio {

namespace {

// The ALSA card number appears under these names on a sink node, depending on the server's version.
constexpr std::array<const char*, 3> kCardKeys = {"api.alsa.pcm.card", "api.alsa.card", "alsa.card"};

// A string for the server's configuration language, quoted.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
  return text;
}

}  // namespace

std::string FilterChainArguments(const EqualiserSettings& settings, const std::string& sinkName,
                                 std::string_view inputNode, std::string_view outputNode) {
  std::string nodes, links;
  for (int band = 0; band < kBandCount; ++band) {
    nodes += "{ type = builtin name = " + BandNodeName(band) + " label = bq_peaking control = { \"Freq\" = " +
             Number(kBandCentresHz[static_cast<size_t>(band)]) + " \"Q\" = " + Number(kBandQ) +
             " \"Gain\" = " + Number(AppliedGainDb(settings, band)) + " } } ";
    if (band > 0)
      links += "{ output = \"" + BandNodeName(band - 1) + ":Out\" input = \"" + BandNodeName(band) + ":In\" } ";
  }
  const std::string target = Quoted(sinkName);
  // Ports from the start, one per channel: the session manager would configure them so, and a
  // server without one (a test's) links them as they are.
  const std::string ports = " adapter.auto-port-config = { mode = dsp monitor = false position = preserve }";
  return "{ node.description = \"Headset equaliser\" media.name = \"Headset equaliser\" "
         "audio.rate = 48000 audio.channels = 2 audio.position = [ FL FR ] "
         "filter.graph = { nodes = [ " + nodes + "] links = [ " + links + "] } "
         "capture.props = { node.name = " + std::string(inputNode) +
         " media.class = Audio/Sink" + ports + " } "
         "playback.props = { node.name = " + std::string(outputNode) +
         " node.passive = true stream.dont-remix = true target.object = " + target +
         " node.target = " + target + ports + " } }";
}

bool SinkOfCard(const spa_dict* props, const std::string& card) {
  if (!props) return false;
  for (const char* key : kCardKeys) {
    const char* value = spa_dict_lookup(props, key);
    if (value && card == value) return true;
  }
  return false;
}

}  // namespace tavlin::audio
