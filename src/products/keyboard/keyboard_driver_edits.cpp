// The keyboard page's edits, as the page hands them to the driver: per-key colours of the
// custom group, the lock and 6-key flags, the report rate (all written to the keyboard) and the repeat
// settings (kept by the host alone).
#include <algorithm>

#include "hid/device_status.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_light_table.h"

namespace tavlin::devices {

namespace {

constexpr int kHighestRepeatDelay = 3;

constexpr uint8_t kFullBrightness = 255;

uint16_t Flag(bool on) { return on ? 1 : 0; }

bool IsLit(const lighting::LightEntry& light) {
  return light.brightness != 0 && (light.red != 0 || light.green != 0 || light.blue != 0);
}

}  // namespace

KeyboardEdit KeyboardDriver::StoreAndWrite() {
  SaveProfile();
  return {true, WriteSettings(0, 0, 1, 0, 0)};
}

KeyboardEdit KeyboardDriver::StoreOnly() {
  SaveProfile();
  return {true, kStatusNotExchanged};
}

KeyboardEdit KeyboardDriver::SetKeyColours(std::span<const std::size_t> keys, uint8_t red, uint8_t green,
                                           uint8_t blue) {
  std::vector<lighting::LightEntry> colours = CustomColours();
  bool any = false;
  for (const std::size_t key : keys) {
    // The key's own light: the one the keyboard reports for it, or, for a key without a position (or
    // before the layout is read), the light of its number on the picture, which still shows it.
    const std::size_t light = key < keyLightMapBytes_.size() && keyLightMapBytes_[key] != kNoKeyLight
                                  ? keyLightMapBytes_[key]
                                  : key;
    if (light >= colours.size()) continue;
    colours[light] = lighting::LightEntry(red, green, blue, kFullBrightness);
    any = true;
  }
  if (!any) return {};
  return StoreCustomColours(colours);
}

KeyboardEdit KeyboardDriver::RecolourCustomLights(bool litKeys, uint8_t red, uint8_t green, uint8_t blue) {
  std::vector<lighting::LightEntry> colours = CustomColours();
  bool any = false;
  for (lighting::LightEntry& light : colours) {
    if (IsLit(light) != litKeys) continue;
    light = lighting::LightEntry(red, green, blue, kFullBrightness);
    any = true;
  }
  if (!any) return {};
  return StoreCustomColours(colours);
}

KeyboardEdit KeyboardDriver::StoreCustomColours(const std::vector<lighting::LightEntry>& colours) {
  SetCustomColours(colours);
  SaveProfile();
  // Through the receiver the table waits for the next group load: a long write for every stroke of the
  // colour would hold the slow link.
  if (viaReceiver()) return {true, kStatusNotExchanged};
  return {true, WriteCustomLightTable()};
}

KeyboardEdit KeyboardDriver::SelectCustomGroup(int group) {
  if (group < 0 || group > kHighestCustomGroup) return {};
  profiles::LightInfoRecord settings = LightSettings();
  settings.customGroup = static_cast<uint8_t>(group);
  StoreLightSettings(settings);
  keyboardProfile().SetCustomGroupIndex(group);
  const int written = LoadCustomGroup();
  const KeyboardEdit block = StoreAndWrite();
  return {true, written == kStatusSuccess ? block.written : written};
}

KeyboardEdit KeyboardDriver::SetPollingRate(int index) {
  system_.pollingRate = index >= 0 && index <= kHighestPollingRate ? static_cast<uint16_t>(index) : 0;
  return StoreAndWrite();
}

KeyboardEdit KeyboardDriver::SetWinLock(bool on) {
  system_.winFlag = Flag(on);
  return StoreAndWrite();
}

KeyboardEdit KeyboardDriver::SetWLock(bool on) {
  system_.wFlag = Flag(on);
  return StoreAndWrite();
}

KeyboardEdit KeyboardDriver::SetKey6(bool on) {
  system_.key6Flag = Flag(on);
  return StoreAndWrite();
}

KeyboardEdit KeyboardDriver::SetRepeatDelay(int index) {
  system_.repeatDelay = index >= 0 && index <= kHighestRepeatDelay ? static_cast<uint16_t>(index) : 0;
  return StoreOnly();
}

KeyboardEdit KeyboardDriver::SetRepeatRate(int value) {
  system_.repeat = static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
  return StoreOnly();
}

}  // namespace tavlin::devices
