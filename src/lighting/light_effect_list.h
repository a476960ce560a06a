// A product's list of light effects as "default_light.json" ships it: one entry per effect in
// mode order, with the name the page shows (a text key), whether the page offers it and the
// mode number the device itself uses for it. Pages work with the index; devices get the value.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavlin::lighting {

// Devices take the mode number as one byte.
inline constexpr int kMaxModeValue = 255;

struct LightEffect {
  std::string name;  // text key, e.g. "light_mode_wave_text"
  bool visible = true;
  int value = 0;  // the device's mode number

  bool operator==(const LightEffect&) const = default;
};

using LightEffectList = std::vector<LightEffect>;

// The effects of page variant `variant` ("DefaultLightName"[variant]); nothing when the
// document has no such element, so the caller keeps the list it had. Entries that are not
// objects read as an empty, hidden effect with value 0, so later effects keep their index; a
// "value" that is missing, not a whole number or beyond 0..kMaxModeValue reads as 0, as any
// missing number in a document does. The one reader of "default_light.json": the light page
// lists these effects and the devices send their values.
std::optional<LightEffectList> ReadLightEffects(const Json::Value& document, int variant);
std::optional<LightEffectList> LoadLightEffects(const std::filesystem::path& file, int variant);
// "default_light.json" of the shipped default data.
std::filesystem::path DefaultLightFile();

// The device's mode number of effect `index`; nothing when the index is outside the list.
std::optional<int> ModeValueOf(const LightEffectList& effects, int index);
// The index of the first effect whose device mode number is `value`; nothing when none is.
std::optional<int> IndexOfModeValue(const LightEffectList& effects, int value);

}  // namespace tavlin::lighting
