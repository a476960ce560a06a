// Which parts of the light page are usable for each effect, per light style (the device type
// the page was built for). The page first resets its areas, then applies the one rule that
// lists the selected effect, or the style's fallback rule.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

namespace tavlin::lighting {

// The areas a rule enables or disables, in table order.
enum class LightArea : uint8_t {
  kEffect,       // "lighteffect_layout"
  kSevenColour,  // "deng_7color_check"
  kColour,       // "deng_color_layout"
  kPalette,      // "colorpallet_layout"
  kBrightness,   // "deng_light_layout"
  kSpeed,        // "deng_speed_layout"
  kDirection,    // "deng_fx_layout"
  kLightColour,  // "light_color_layout"
};
inline constexpr size_t kLightAreaCount = 8;

enum class AreaState : int8_t { kKeep = -1, kOff = 0, kOn = 1 };

// Extra changes of a rule beyond enabling areas.
enum LightRuleExtra : uint8_t {
  kNoExtra = 0,
  kSameMode = 1 << 0,          // "deng_same_mode" shown while same mode is offered
  kHideSpeed = 1 << 1,         // "deng_speed_layout" hidden
  kShowCustomMode = 1 << 2,    // "light_combo_ZZCCmodeSelectLayout" shown
  kShowCustomScheme = 1 << 3,  // "lightcustom_layout" shown
  kShowAudio = 1 << 4,         // "light_combo_AudiomodeSelectLayout" shown, colour area on its audio tab
};

// The texts of the two direction options ("deng_FXL_check", "deng_FXR_check").
struct DirectionLabels {
  std::string_view first;
  std::string_view second;
};
inline constexpr DirectionLabels kNoLabels{};
inline constexpr DirectionLabels kRightLeftLabels{"light_set_right_to_left_text",
                                                  "light_set_left_to_right_text"};
inline constexpr DirectionLabels kDownUpLabels{"light_set_down_to_up_text", "light_set_up_to_down_text"};
inline constexpr DirectionLabels kUpDownLabels{"light_set_up_to_down_text", "light_set_down_to_up_text"};
inline constexpr DirectionLabels kClockLabels{"light_set_clockwise_text", "light_set_anticlockwise_text"};
inline constexpr DirectionLabels kInsideOutLabels{"light_set_inside_to_outside_text",
                                                  "light_set_outside_to_inside_text"};

// A set of effect indices (the page's effect lists stay below 64 entries).
constexpr uint64_t Effects(std::initializer_list<int> indices) {
  uint64_t set = 0;
  for (int index : indices) set |= uint64_t{1} << index;
  return set;
}
inline constexpr uint64_t kAnyOtherEffect = 0;  // marks the style's fallback rule

struct LightLayoutRule {
  uint64_t effects;
  std::array<AreaState, kLightAreaCount> areas;
  uint8_t extras = kNoExtra;
  DirectionLabels labels = kNoLabels;
};

// The rules of a light style and what its reset does.
struct LightStyleRules {
  int style;
  std::span<const LightLayoutRule> rules;  // the last rule is the fallback
  DirectionLabels resetLabels;
  bool resetsCustomAreas;  // custom scheme, custom mode hidden and the light colour area enabled
  bool resetsAudioArea;    // audio mode hidden and the colour area on its first tab
};

// The rules of `style`; null for device types whose page changes no layout.
const LightStyleRules* FindLightStyle(int style);
// The rule for effect `effect` (any index; one outside every row gets the fallback).
const LightLayoutRule& FindLightRule(const LightStyleRules& style, int effect);

}  // namespace tavlin::lighting
