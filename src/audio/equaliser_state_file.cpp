/*
 * Stores the equaliser settings as a JSON object holding a boolean switch and an array of band
 * values. Reading falls back to the defaults whenever the document's shape is off, and writing
 * creates the folder first.
 */
#include "audio/equaliser_state_file.h"

#include <json/value.h>

#include <limits>

#include "files/storage.h"

namespace tavlin::audio {

namespace {

constexpr const char* kProductFolder = "HD";
constexpr const char* kFileName = "equaliser-state.json";
constexpr const char* kEnabledKey = "enabled";
constexpr const char* kBandsKey = "bands";

}  // namespace

std::filesystem::path EqualiserStatePath() { return profiles::ProductFolder(kProductFolder) / kFileName; }

EqualiserSettings ReadEqualiserSettings(const std::filesystem::path& path) {
  const Json::Value document = profiles::ReadJson(path);
  if (!document.isObject()) return {};
  const Json::Value& enabled = document[kEnabledKey];
  const Json::Value& bands = document[kBandsKey];
  // A missing key, a wrong type or a band count other than kBandCount gives the defaults, never a
  // partial result.
  if (!enabled.isBool() || !bands.isArray() || bands.size() != kBandCount) return {};
  EqualiserSettings settings;
  for (Json::ArrayIndex band = 0; band < bands.size(); ++band) {
    // One non-integer band discards the whole file, including the bands already read.
    if (!bands[band].isInt()) return {};
    settings.values[band] = bands[band].asInt();
  }
  settings.enabled = enabled.asBool();
  return settings;
}

bool WriteEqualiserSettings(const std::filesystem::path& path, const EqualiserSettings& settings) {
  Json::Value document(Json::objectValue);
  document[kEnabledKey] = settings.enabled;
  Json::Value& bands = document[kBandsKey] = Json::Value(Json::arrayValue);
  for (int value : settings.values) bands.append(value);
  std::error_code ignored;
  // A failure to create the folder is ignored here; the result comes from WriteJson alone.
  std::filesystem::create_directories(path.parent_path(), ignored);
  return profiles::WriteJson(path, document);
}

}  // namespace tavlin::audio
