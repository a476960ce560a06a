/*
 * Describes each product family as lighting-control zones and LEDs, and says which controls each
 * light mode takes. The keyboard walks its key-light grid row by row, giving each lit cell the
 * next LED number and naming it after its key; the other families are runs of numbered lights, the
 * mouse with one extra logo LED. LayoutOf builds the four layouts once; TraitsOf and ModeNameOf
 * are pure lookups.
 */
#include "sdk_server/product_layouts.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <string_view>

#include "macros/key_table.h"
#include "products/keyboard/keyboard_light_geometry.h"
#include "profiles/default_key_assignments.h"

namespace tavlin::sdk {
namespace {

using catalogue::DeviceFamily;

// The mice's light strip (lights 0-13) and logo (light 14), the pad's 15 edge lights, the headset's 13.
constexpr std::size_t kMouseStripLights = 14;
constexpr std::size_t kMouseLogoLight = 14;
constexpr std::size_t kPadLights = 15;
constexpr std::size_t kHeadsetLights = 13;

// The key whose light this is, by the name its default assignment has in the key table.
std::string KeyName(std::size_t light) {
  // Takes the first key-table row with the assignment's type, code and param whose text key has
  // the prefix; an assignment with code and param both zero never gets a name, and an unnamed
  // light reads "Key " and its number, e.g. "Key 7".
  const profiles::DefaultAssignment key = profiles::kKeyboardDefaultKeys[light];
  constexpr std::string_view kPrefix = "keyboard_key_";
  for (const macros::AssignmentRow& row : macros::kKeyTable) {
    if (row.type != key.type || row.code != key.code || row.param != key.param) continue;
    if (row.textKey.starts_with(kPrefix) && (key.code != 0 || key.param != 0))
      return "Key: " + std::string(row.textKey.substr(kPrefix.size()));
  }
  return "Key " + std::to_string(light);
}

ProductLayout KeyboardLayout() {
  namespace kb = lighting::keyboard;
  ProductLayout layout{DeviceKind::Keyboard, {}, {}};
  Matrix matrix{static_cast<uint32_t>(kb::kRows), static_cast<uint32_t>(kb::kColumns), {}};
  matrix.cells.assign(kb::kRows * kb::kColumns, kNoLed);
  // LEDs are numbered row by row, left to right, as a client walks the matrix.
  for (std::size_t row = 0; row < kb::kRows; ++row) {
    for (std::size_t column = 0; column < kb::kColumns; ++column) {
      // The light grid is indexed column first; the cell stores the LED's position in layout.leds,
      // and the light number goes in the LED's value.
      const uint8_t light = kb::kLightMatrix[column][row];
      if (light == kb::kNoLight) continue;
      // With the 23 columns the header gives, row 1 column 2 is cell 25.
      matrix.cells[row * kb::kColumns + column] = static_cast<uint32_t>(layout.leds.size());
      layout.leds.push_back({KeyName(light), light});
    }
  }
  layout.zones.push_back({"Keyboard", ZoneKind::Matrix, static_cast<uint32_t>(layout.leds.size()), matrix});
  return layout;
}

ProductLayout LinearLayout(DeviceKind kind, const std::string& zone, const std::string& ledName,
                           std::size_t count) {
  ProductLayout layout{kind, {{zone, ZoneKind::Linear, static_cast<uint32_t>(count), std::nullopt}}, {}};
  for (std::size_t light = 0; light < count; ++light)
    layout.leds.push_back({ledName + " " + std::to_string(light + 1), static_cast<uint32_t>(light)});
  return layout;
}

ProductLayout MouseLayout() {
  ProductLayout layout = LinearLayout(DeviceKind::Mouse, "Light strip", "Strip", kMouseStripLights);
  // The logo follows the 14 strip LEDs, so it is LED 14 and drives light 14.
  layout.zones.push_back({"Logo", ZoneKind::Single, 1, std::nullopt});
  layout.leds.push_back({"Logo", static_cast<uint32_t>(kMouseLogoLight)});
  return layout;
}

bool In(std::initializer_list<std::size_t> set, std::size_t index) {
  return std::find(set.begin(), set.end(), index) != set.end();
}

}  // namespace

const ProductLayout& LayoutOf(DeviceFamily family) {
  // Built once on the first call; callers keep references.
  static const std::array<ProductLayout, 4> layouts = {
      KeyboardLayout(), MouseLayout(), LinearLayout(DeviceKind::MouseMat, "Edge", "Edge", kPadLights),
      LinearLayout(DeviceKind::Headset, "Earcups", "Earcup", kHeadsetLights)};
  switch (family) {
    case DeviceFamily::Keyboard:
      return layouts[0];
    case DeviceFamily::Mouse:
      return layouts[1];
    case DeviceFamily::MousePad:
      return layouts[2];
    case DeviceFamily::Headset:
      break;
  }
  // Headset, and any family value not matched above, gets the earcups.
  return layouts[3];
}

// As the light page lays its controls out for each mode.
ModeTraits TraitsOf(DeviceFamily family, std::size_t i) {
  switch (family) {
    case DeviceFamily::Keyboard:
      // Fields go speed, direction, colour, brightness: keyboard mode 2 takes all four, mode 28
      // none.
      return {In({1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25, 26, 27}, i),
              In({1, 2, 3, 12, 18, 21, 24}, i),
              In({1, 2, 3, 5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 20, 21, 22, 23, 24, 25, 29}, i), i != 28};
    case DeviceFamily::Mouse:
      return {In({0, 1, 2, 4, 5, 6, 7, 8, 9}, i), In({0, 5, 9}, i), In({0, 2, 3, 4, 5, 6, 9, 11}, i),
              i != 10};
    case DeviceFamily::MousePad:
    case DeviceFamily::Headset:
      break;
  }
  // Pad and headset share one table: mode 0 takes all four, mode 3 only colour and brightness.
  return {In({0, 1, 2, 4}, i), i == 0, In({0, 2, 3, 4}, i), In({0, 1, 2, 3, 4}, i)};
}

std::string ModeNameOf(const std::string& textKey) {
  std::string_view key = textKey;
  constexpr std::string_view kPrefix = "light_mode_";
  constexpr std::string_view kSuffix = "_text";
  // Prefix and suffix are cut only where present, so "light_mode_wave_text" reads "Wave", a key
  // without them only loses its underscores, and an empty key stays empty.
  if (key.starts_with(kPrefix)) key.remove_prefix(kPrefix.size());
  if (key.ends_with(kSuffix)) key.remove_suffix(kSuffix.size());
  std::string name(key);
  std::replace(name.begin(), name.end(), '_', ' ');
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

}  // namespace tavlin::sdk
