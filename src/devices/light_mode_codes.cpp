#include "devices/light_mode_codes.h"

#include "profiles/storage.h"

namespace tavlin::devices {

namespace {

uint8_t CodeOf(const Json::Value& entry, std::size_t index) {
  const auto fallback = static_cast<uint8_t>(index);
  if (!entry.isObject()) return fallback;
  const Json::Value& value = entry["value"];
  if (!value.isIntegral()) return fallback;
  const Json::LargestInt code = value.asLargestInt();
  return code >= 0 && code <= 255 ? static_cast<uint8_t>(code) : fallback;
}

}  // namespace

std::optional<std::vector<uint8_t>> ModeCodesOf(const Json::Value& defaultLight, int pageVariant) {
  if (!defaultLight.isObject() || pageVariant < 0) return std::nullopt;
  const Json::Value& lists = defaultLight["DefaultLightName"];
  if (!lists.isArray() || static_cast<Json::ArrayIndex>(pageVariant) >= lists.size()) return std::nullopt;
  const Json::Value& list = lists[static_cast<Json::ArrayIndex>(pageVariant)];
  if (!list.isArray()) return std::nullopt;
  std::vector<uint8_t> codes;
  codes.reserve(list.size());
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) codes.push_back(CodeOf(list[i], i));
  return codes;
}

std::optional<std::vector<uint8_t>> ReadModeCodes(const std::filesystem::path& defaultLightFile,
                                                  int pageVariant) {
  return ModeCodesOf(profiles::ReadJson(defaultLightFile), pageVariant);
}

}  // namespace tavlin::devices
