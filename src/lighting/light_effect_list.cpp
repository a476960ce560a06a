/*
 * Reads the effect list from a parsed JSON document entry by entry, and looks up between list
 * indexes and device mode numbers.
 */
#include "lighting/light_effect_list.h"

#include "files/storage.h"

namespace tavlin::lighting {

namespace {
int ModeValue(const Json::Value& value) {
  // Only JSON integers count: 300, -1, 2.5 and "5" all read as 0.
  if (!value.isInt()) return 0;
  const int number = value.asInt();
  return number >= 0 && number <= kMaxModeValue ? number : 0;
}

LightEffect ReadEffect(const Json::Value& entry) {
  LightEffect effect;
  if (!entry.isObject()) {
    effect.visible = false;
    return effect;
  }
  // The const operator[] gives a null value for a missing key, so absent members leave the
  // defaults in place.
  const Json::Value& name = entry["LightName"];
  const Json::Value& visible = entry["visible"];
  const Json::Value& value = entry["value"];
  if (name.isString()) effect.name = name.asString();
  // A number counts too: any nonzero integer shows the effect, and 0 hides it.
  if (visible.isBool() || visible.isIntegral()) effect.visible = visible.asBool();
  effect.value = ModeValue(value);
  return effect;
}
}  // namespace

std::optional<LightEffectList> ReadLightEffects(const Json::Value& document, int variant) {
  // A negative variant is turned away before the cast to the unsigned array index.
  if (!document.isObject() || variant < 0) return std::nullopt;
  const Json::Value& variants = document["DefaultLightName"];
  const auto index = static_cast<Json::ArrayIndex>(variant);
  if (!variants.isArray() || index >= variants.size() || !variants[index].isArray()) return std::nullopt;
  LightEffectList effects;
  for (const Json::Value& entry : variants[index]) effects.push_back(ReadEffect(entry));
  return effects;
}

std::optional<LightEffectList> LoadLightEffects(const std::filesystem::path& file, int variant) {
  return ReadLightEffects(profiles::ReadJson(file), variant);
}

std::filesystem::path DefaultLightFile() { return profiles::DefaultDataFolder() / "default_light.json"; }

std::optional<int> ModeValueOf(const LightEffectList& effects, int index) {
  if (index < 0 || static_cast<size_t>(index) >= effects.size()) return std::nullopt;
  return effects[static_cast<size_t>(index)].value;
}

std::optional<int> IndexOfModeValue(const LightEffectList& effects, int value) {
  for (size_t i = 0; i < effects.size(); ++i)
    if (effects[i].value == value) return static_cast<int>(i);
  return std::nullopt;
}

}  // namespace tavlin::lighting
