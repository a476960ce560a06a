// The pad's settings block between the host's copy and the pad's own terms.
#include "products/pad/pad_settings_block.h"

#include <gtest/gtest.h>
#include <json/reader.h>

#include <string>
#include <vector>

#include "devices/light_mode_codes.h"
#include "lighting/light_effect_list.h"

namespace tavlin::devices {
namespace {

// The codes of a pad whose firmware numbers its modes differently from the page's list.
const std::vector<uint8_t> kShuffledCodes = {7, 3, 9, 0, 5, 1, 2, 4, 8};

// Every byte the arguments don't set keeps 0xA0 plus its index, so a test can tell a byte carried
// through unchanged from one the code under test rewrote.
PadBlock CopyWith(uint8_t mode, uint8_t brightness, uint8_t speed, uint8_t colourful, uint8_t r, uint8_t g,
                  uint8_t b) {
  PadBlock copy{};
  for (std::size_t i = 0; i < copy.size(); ++i) copy[i] = static_cast<uint8_t>(0xA0 + i);  // kept bytes
  copy[pad_byte::kMode] = mode;
  copy[pad_byte::kBrightness] = brightness;
  copy[pad_byte::kSpeed] = speed;
  copy[pad_byte::kColourful] = colourful;
  copy[pad_byte::kRed] = r;
  copy[pad_byte::kGreen] = g;
  copy[pad_byte::kBlue] = b;
  return copy;
}

// One encoding case: mode is the list index held in the host's copy, codes is the pad's code
// table, and sentMode and sentSpeed are the bytes expected on the wire.
struct EncodeCase {
  const char* name;
  uint8_t mode;
  uint8_t speed;
  std::vector<uint8_t> codes;
  uint8_t sentMode;
  uint8_t sentSpeed;
};

// Mode index i goes out as codes[i], e.g. index 2 with kShuffledCodes sends 9. Speed is sent as 4
// minus the copy's speed: 0 sends 4, 3 sends 1, 4 sends 0. A speed of 200 is held to the fastest
// end and sends 0. Index 11, past the nine-entry table, is expected to send 1. An empty table
// sends the index itself.
TEST(PadBlockEncoding, ModeGoesAsItsCodeAndSpeedCountsDown) {
  const std::vector<EncodeCase> cases = {
      {"identity table", 6, 2, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 6, 2},
      {"shuffled table", 2, 0, kShuffledCodes, 9, 4},
      {"slowest speed", 0, 4, kShuffledCodes, 7, 0},
      {"a recorded effect past the list sends the recorded mode's code", 11, 1, kShuffledCodes, 1, 3},
      {"no table sends the index", 7, 3, {}, 7, 1},
      {"a stray speed is the fastest end", 3, 200, kShuffledCodes, 0, 0},
  };
  for (const EncodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Brightness, colourful flag and colour stay fixed, so only mode and speed differ between
    // cases.
    const PadBlock copy = CopyWith(c.mode, 3, c.speed, 1, 11, 22, 33);
    const PadWrittenBytes bytes = EncodePadBlock(copy, c.codes);
    EXPECT_EQ(bytes[pad_byte::kMode], c.sentMode);
    EXPECT_EQ(bytes[pad_byte::kSpeed], c.sentSpeed);
    // Everything else of the 21 bytes goes as the copy has it.
    for (std::size_t i = 0; i < kPadWrittenBytes; ++i) {
      // Mode and speed are checked above; every other written byte must equal the copy's byte.
      if (i == pad_byte::kMode || i == pad_byte::kSpeed) continue;
      EXPECT_EQ(bytes[i], copy[i]) << "byte " << i;
    }
  }
}

// Decoding reverses the encoding. Code 9 sits at index 2 of kShuffledCodes and pad speed 0 becomes
// 4. Code 5 becomes index 4, and code 3 becomes index 1. Code 42 is in no table slot and is kept
// as read. Pad speed 9 is out of range and reads as 0, the slowest.
TEST(PadBlockDecoding, CodeBecomesIndexAndSpeedCountsUp) {
  struct Case {
    const char* name;
    uint8_t code;
    uint8_t padSpeed;
    uint8_t index;
    uint8_t speed;
  };
  const std::vector<Case> cases = {
      {"pad speed 0 is the fastest", 9, 0, 2, 4},   {"pad speed 4 is the slowest", 7, 4, 0, 0},
      {"first index with the code", 5, 2, 4, 2},    {"unknown code stays as read", 42, 1, 42, 3},
      {"a stray speed is the slowest", 3, 9, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadBlock read = CopyWith(c.code, 2, c.padSpeed, 0, 1, 2, 3);
    // The read byte 0 is overwritten with 0x55, yet the profile byte is expected to be 2: the
    // profile comes from the second argument, not from what the pad sent.
    read[0] = 0x55;
    const PadBlock copy = DecodePadBlock(read, 2, kShuffledCodes);
    EXPECT_EQ(copy[pad_byte::kProfile], 2);
    EXPECT_EQ(copy[pad_byte::kMode], c.index);
    EXPECT_EQ(copy[pad_byte::kSpeed], c.speed);
    // From byte 4 to the end of the block, the decoded copy must match the read bytes byte for
    // byte.
    for (std::size_t i = 4; i < kPadBlockSize; ++i) EXPECT_EQ(copy[i], read[i]) << "byte " << i;
  }
}

// kShuffledCodes[6] is 2, which decodes to index 6 and encodes back to 2. Pad speed 0 becomes 4
// and returns as 0. Byte 0 is set to 1 to match the profile argument, so all written bytes survive
// the round trip.
TEST(PadBlockDecoding, ReadThenWrittenBackIsWhatThePadHad) {
  PadBlock read = CopyWith(kShuffledCodes[6], 4, 0, 1, 200, 100, 50);
  read[0] = 1;
  const PadWrittenBytes back = EncodePadBlock(DecodePadBlock(read, 1, kShuffledCodes), kShuffledCodes);
  for (std::size_t i = 0; i < kPadWrittenBytes; ++i) EXPECT_EQ(back[i], read[i]) << "byte " << i;
}

// TakeLightSettings places mode, brightness and speed in bytes 1 to 3 and multicolour and red,
// green, blue in bytes 5 to 8. It leaves byte 4 (0x44) and byte 0 alone and writes no direction.
TEST(PadBlockSettings, ProfileSettingsFillTheCopyAndComeBackWithTheDirection) {
  profiles::LightInfoRecord settings;
  settings.mode = 7;
  settings.brightness = 3;
  settings.speed = 1;
  settings.direction = 1;
  settings.multiColor = 1;
  settings.red = 9;
  settings.green = 8;
  settings.blue = 7;
  PadBlock copy{};
  copy[4] = 0x44;
  TakeLightSettings(copy, settings);
  const PadBlock expected = [] {
    PadBlock b{};
    b[1] = 7, b[2] = 3, b[3] = 1, b[4] = 0x44, b[5] = 1, b[6] = 9, b[7] = 8, b[8] = 7;
    return b;
  }();
  EXPECT_EQ(copy, expected);
  profiles::LightInfoRecord base;
  base.direction = 1;
  base.zzccLedMode = 5;
  // LightSettingsOf takes the block's fields from the copy and every other field from base, which
  // is how direction 1 and zzccLedMode 5 come back.
  const profiles::LightInfoRecord back = LightSettingsOf(copy, base);
  EXPECT_EQ(back.mode, 7);
  EXPECT_EQ(back.speed, 1);
  EXPECT_EQ(back.direction, 1);
  EXPECT_EQ(back.zzccLedMode, 5);
  EXPECT_EQ(back.blue, 7);
}

// The parse result is not checked; the tests only pass text that parses.
Json::Value Parse(const std::string& text) {
  Json::Value value;
  Json::Reader().parse(text, value);
  return value;
}

// ModeCodesOf(doc, n) reads inner list n of "DefaultLightName". An entry missing "value", with 300
// or -1, or not an object yields 0 in its place, so list 1 gives 4, 0, 0, 0, 0, 2. A missing list
// index, a negative index, a root that is not an object and a list that is not an array of lists
// all give no result.
TEST(LightModeCodes, ValuesOfThePageVariantsList) {
  const Json::Value doc = Parse(R"({"DefaultLightName": [
      [{"LightName": "a", "value": 1}],
      [{"LightName": "x", "value": 4}, {"LightName": "y"}, {"value": 300}, {"value": -1}, 6, {"value": 2}]]})");
  EXPECT_EQ(ModeCodesOf(doc, 0), std::vector<uint8_t>{1});
  // An entry without a value a device can take reads as mode 0 and keeps its place; the device
  // gets the very numbers the light page lists.
  const auto codes = ModeCodesOf(doc, 1);
  EXPECT_EQ(codes, (std::vector<uint8_t>{4, 0, 0, 0, 0, 2}));
  // The codes must equal the value of each effect the light page reads at the same position.
  const auto effects = lighting::ReadLightEffects(doc, 1);
  ASSERT_TRUE(codes && effects);
  ASSERT_EQ(codes->size(), effects->size());
  for (size_t i = 0; i < codes->size(); ++i) EXPECT_EQ((*codes)[i], (*effects)[i].value) << i;
  EXPECT_FALSE(ModeCodesOf(doc, 2));
  EXPECT_FALSE(ModeCodesOf(doc, -1));
  EXPECT_FALSE(ModeCodesOf(Parse("[1, 2]"), 0));
  EXPECT_FALSE(ModeCodesOf(Parse(R"({"DefaultLightName": [5]})"), 0));
}

// List 2 of the shipped data file holds nine modes; a file that does not exist gives no result.
TEST(LightModeCodes, ShippedPadListIsReadFromTheDataFile) {
  const auto codes =
      ReadModeCodes(std::string(TAVLIN_SOURCE_DIR) + "/data/DefaultData/default_light.json", 2);
  ASSERT_TRUE(codes);
  EXPECT_EQ(codes->size(), 9u);  // wave ... off
  EXPECT_FALSE(ReadModeCodes(std::string(TAVLIN_TEST_DATA_DIR) + "/no-such-file.json", 2));
}

}  // namespace
}  // namespace tavlin::devices
