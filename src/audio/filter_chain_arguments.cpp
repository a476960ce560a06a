/*
 * Builds the text arguments for PipeWire's filter-chain module, matches sink nodes to an ALSA card
 * number, and writes and reads the chain's band gains as SPA Props pods. Both the argument text
 * and the pods name bands through BandNodeName and BandGainControl, so the gains sent later
 * address the nodes built at load time.
 */
#include "audio/filter_chain_arguments.h"

#include <spa/param/props.h>
#include <spa/pod/iter.h>
#include <spa/pod/parser.h>

#include <cstdio>

namespace tavlin::audio {

namespace {

// The ALSA card number appears under these names on a sink node, depending on the server's version.
constexpr std::array<const char*, 3> kCardKeys = {"api.alsa.pcm.card", "api.alsa.card", "alsa.card"};

// A string for the server's configuration language, quoted.
std::string Quoted(std::string_view text) {
  // Backslash-escapes quotes and backslashes, so a"b is written as "a\"b".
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
  // Each pass adds one bq_peaking node with its centre, Q and current gain. From band 1 on, it
  // also adds a link from the previous node's Out to this node's In, which gives nine links
  // chaining band1 through band10.
  for (int band = 0; band < kBandCount; ++band) {
    nodes += "{ type = builtin name = " + BandNodeName(band) + " label = bq_peaking control = { \"Freq\" = " +
             Number(kBandCentresHz[static_cast<size_t>(band)]) + " \"Q\" = " + Number(kBandQ) +
             " \"Gain\" = " + Number(AppliedGainDb(settings, band)) + " } } ";
    if (band > 0)
      links += "{ output = \"" + BandNodeName(band - 1) + ":Out\" input = \"" + BandNodeName(band) + ":In\" } ";
  }
  // The quoted sink name is used for both target.object and node.target.
  const std::string target = Quoted(sinkName);
  // Ports from the start, one per channel: the session manager would configure them so, and a
  // server without one (a test's) links them as they are.
  const std::string ports = " adapter.auto-port-config = { mode = dsp monitor = false position = preserve }";
  // The capture side is a stereo Audio/Sink named inputNode; the passive playback side, named
  // outputNode, feeds the target sink without remixing.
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
    // Keys are tried in order, and a match under any of them counts; the card is compared as text,
    // so "3" matches only a value of exactly "3".
    if (value && card == value) return true;
  }
  return false;
}

const spa_pod* BandGainsParam(spa_pod_builder& builder, const std::array<float, kBandCount>& gains) {
  spa_pod_frame object{}, params{};
  // Layout: a Props object whose params property is a struct of alternating name strings and float
  // gains, one pair per band.
  spa_pod_builder_push_object(&builder, &object, SPA_TYPE_OBJECT_Props, SPA_PARAM_Props);
  spa_pod_builder_prop(&builder, SPA_PROP_params, 0);
  spa_pod_builder_push_struct(&builder, &params);
  for (int band = 0; band < kBandCount; ++band) {
    const std::string name = BandGainControl(band);
    spa_pod_builder_string(&builder, name.c_str());
    spa_pod_builder_float(&builder, gains[static_cast<size_t>(band)]);
  }
  spa_pod_builder_pop(&builder, &params);
  return static_cast<const spa_pod*>(spa_pod_builder_pop(&builder, &object));
}

void ReadBandGains(const spa_pod* param, std::array<float, kBandCount>& gains) {
  const spa_pod_prop* prop = spa_pod_find_prop(param, nullptr, SPA_PROP_params);
  // Without a params struct, the gains are left untouched.
  if (!prop || !spa_pod_is_struct(&prop->value)) return;
  spa_pod_parser parser{};
  spa_pod_parser_pod(&parser, &prop->value);
  spa_pod_frame frame{};
  if (spa_pod_parser_push_struct(&parser, &frame) < 0) return;
  const char* name = nullptr;
  spa_pod* value = nullptr;
  while (spa_pod_parser_get_string(&parser, &name) >= 0 && spa_pod_parser_get_pod(&parser, &value) >= 0) {
    float gain = 0;
    double wide = 0;
    // A double is narrowed to float; a value that is neither double nor float skips that pair.
    if (spa_pod_get_double(value, &wide) >= 0) gain = static_cast<float>(wide);
    else if (spa_pod_get_float(value, &gain) < 0) continue;
    // An unknown name matches no band and changes nothing.
    for (int band = 0; band < kBandCount; ++band)
      if (BandGainControl(band) == name) gains[static_cast<size_t>(band)] = gain;
  }
}

}  // namespace tavlin::audio
