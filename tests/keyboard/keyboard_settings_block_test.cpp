// The keyboard's 64-byte settings block, built from the host's records and read back.
#include "products/keyboard/keyboard_settings_block.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin::devices {
namespace {

profiles::LightInfoRecord Light(uint8_t mode) {
  profiles::LightInfoRecord light;
  light.mode = mode;
  light.brightness = 3;
  light.speed = 1;
  light.direction = 1;
  light.multiColor = 1;
  light.red = 0xA0;
  light.green = 0xB0;
  light.blue = 0xC0;
  light.zzccLedMode = 5;
  light.customGroup = 2;
  return light;
}

// A code table that is not the identity, so a test tells index from code.
const std::vector<uint8_t> kCodes = [] {
  std::vector<uint8_t> codes(31);
  for (std::size_t i = 0; i < codes.size(); ++i) codes[i] = static_cast<uint8_t>(0x40 + i);
  return codes;
}();

TEST(KeyboardSettingsBlock, WrittenBytes) {
  const profiles::KeyboardSystemRecord system{31, 2, 1, 3, 1, 1};
  const KeyboardBlock block = EncodeKeyboardBlock(Light(20), system, kCodes, 0);
  std::vector<uint8_t> expected(64, 0);
  // mode code of index 20, brightness, 4 - speed, direction, colourful, colour
  const std::vector<uint8_t> head = {0x00, 0x54, 3, 3, 1, 1, 0xA0, 0xB0, 0xC0};
  std::copy(head.begin(), head.end(), expected.begin());
  expected[18] = 5;  // "ZZCCLedMode"
  expected[19] = 1;  // "WFlag"
  expected[20] = 1;  // "Key6Flag"
  expected[21] = 1;  // "WinFlag"
  expected[22] = 3;  // "PollingRate"
  expected[25] = 2;  // "CustomGroup"
  EXPECT_EQ(std::vector<uint8_t>(block.begin(), block.end()), expected);
}

TEST(KeyboardSettingsBlock, OutOfRangeValuesGoAsTheFirstOption) {
  struct Case {
    uint8_t mode;
    uint16_t pollingRate;
    uint8_t modeByte;
    uint8_t rateByte;
  };
  for (const Case& c : {Case{30, 3, 0x5E, 3}, Case{31, 4, 0x40, 0}, Case{200, 0xFFFF, 0x40, 0}}) {
    profiles::KeyboardSystemRecord system;
    system.pollingRate = c.pollingRate;
    const KeyboardBlock block = EncodeKeyboardBlock(Light(c.mode), system, kCodes, 0);
    EXPECT_EQ(block[keyboard_byte::kMode], c.modeByte) << int(c.mode);
    EXPECT_EQ(block[keyboard_byte::kPollingRate], c.rateByte) << c.pollingRate;
  }
}

TEST(KeyboardSettingsBlock, ReadBackGivesTheHostsTerms) {
  KeyboardBlock read{};
  read[0] = 0x99;
  read[1] = 0x46;  // code of index 6
  read[2] = 4;
  read[3] = 0;  // fastest
  read[4] = 1;
  read[5] = 0;
  read[6] = 1;
  read[7] = 2;
  read[8] = 3;
  read[16] = 0x77;
  read[18] = 9;
  read[19] = 1;
  read[20] = 0;
  read[21] = 1;
  read[22] = 2;
  read[26] = 6;
  const KeyboardBlock copy = DecodeKeyboardBlock(read, 2, kCodes);
  EXPECT_EQ(copy[0], 2);
  EXPECT_EQ(copy[1], 6);
  EXPECT_EQ(copy[16], 0);
  EXPECT_EQ(copy[26], 6);
  const profiles::LightInfoRecord light = KeyboardLightOf(copy, profiles::LightInfoRecord{});
  EXPECT_EQ(light.mode, 6);
  EXPECT_EQ(light.speed, 4);
  EXPECT_EQ(light.brightness, 4);
  EXPECT_EQ(light.red, 1);
  EXPECT_EQ(light.zzccLedMode, 9);
  const profiles::KeyboardSystemRecord system = KeyboardFlagsOf(copy, {31, 2, 1, 3, 0, 0});
  // The flags come from the keyboard; repeat, delay and report rate stay the host's.
  EXPECT_EQ(system, (profiles::KeyboardSystemRecord{31, 2, 0, 3, 1, 1}));
}

TEST(KeyboardSettingsBlock, AnUnknownCodeIsKeptAsItIs) {
  KeyboardBlock read{};
  read[1] = 0x20;
  EXPECT_EQ(DecodeKeyboardBlock(read, 0, kCodes)[1], 0x20);
}

}  // namespace
}  // namespace tavlin::devices
