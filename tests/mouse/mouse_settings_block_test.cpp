// The mouse's settings block built from a profile's settings and read back into the host's terms.
#include "products/mouse/mouse_settings_block.h"

#include <gtest/gtest.h>

#include <vector>

#include "pad/pad_fixture.h"

namespace tavlin::devices {
namespace {

using testing::PadLight;

// Each field has a value that shows at its own byte; stage i has X steps 0x0100 + i and Y steps
// 0x0200 + i, so its low bytes are i and its high bytes 0x01 and 0x02.
MouseSettings FullSettings() {
  MouseSettings settings;
  settings.light = PadLight(9, 3, 1, 1, 0x11, 0x22, 0x33, /*direction=*/1);
  settings.reportStage = 3;
  settings.currentStage = 4;
  for (uint8_t i = 0; i < 5; ++i)
    settings.stages.push_back({1, i, static_cast<uint16_t>(0x0100 + i), static_cast<uint16_t>(0x0200 + i),
                               static_cast<uint8_t>(i * 10), static_cast<uint8_t>(i * 20),
                               static_cast<uint8_t>(i * 30)});
  // Only the second and third corrections are selected; the block takes the first of these.
  settings.corrections = {{7, 8, 0, "off"}, {21, 5, 1, "chosen"}, {40, 41, 1, "later"}};
  return settings;
}

TEST(MouseSettingsBlock, EveryFieldLandsAtItsByte) {
  // No mode codes, value 0, flag 1, and a 2560 by 1440 screen.
  const MouseWrittenBytes bytes = EncodeMouseBlock(FullSettings(), {}, {0, 1, 2560, 1440});
  std::vector<uint8_t> expected(kMouseBlockWritten, 0);
  // Mode 9, brightness 3, speed 1 sent as 4 - 1 = 3, direction 1, colourful 1, then the colour;
  // bytes 9, 10 and 13 stay 0 around report stage 3 and current stage 4.
  const std::vector<uint8_t> head = {0, 9, 3, 3, 1, 1, 0x11, 0x22, 0x33, 0, 0, 3, 4, 0};
  std::copy(head.begin(), head.end(), expected.begin());
  for (uint8_t i = 0; i < 5; ++i) {
    const std::vector<uint8_t> stage = {1,
                                        i,
                                        static_cast<uint8_t>(i),
                                        0x01,
                                        static_cast<uint8_t>(i),
                                        0x02,
                                        static_cast<uint8_t>(i * 10),
                                        static_cast<uint8_t>(i * 20),
                                        static_cast<uint8_t>(i * 30)};
    std::copy(stage.begin(), stage.end(), expected.begin() + 14 + 9 * i);
  }
  expected[59] = 1;
  expected[60] = 0x00;  // 2560 = 0x0A00
  expected[61] = 0x0A;
  expected[62] = 0xA0;  // 1440 = 0x05A0
  expected[63] = 0x05;
  expected[64] = 5;   // the first selected correction: its least square ...
  expected[65] = 21;  // ... and its pixel threshold
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), expected);
}

TEST(MouseSettingsBlock, OutOfRangeValuesGoAsSafeOnes) {
  // Each case changes one input from FullSettings and checks the single byte it lands in.
  struct Case {
    const char* name;
    void (*change)(MouseSettings&, MouseWriteArgs&);
    std::size_t byte;
    uint8_t expected;
  };
  // Speed 9 is held to 4 and sent as 4 - 4 = 0; height 70000 is held to 65535, high byte 0xFF; a
  // single unselected correction leaves byte 65 at 0.
  const Case cases[] = {
      {"a recorded effect past the mouse's list goes as its recorded mode",
       [](MouseSettings& s, MouseWriteArgs&) { s.light.mode = 12; }, 1, 5},
      {"speed past 4 goes as the fastest", [](MouseSettings& s, MouseWriteArgs&) { s.light.speed = 9; }, 3,
       0},
      {"report stage 7 goes as 0", [](MouseSettings& s, MouseWriteArgs&) { s.reportStage = 7; }, 11, 0},
      {"current stage 5 goes as 0", [](MouseSettings& s, MouseWriteArgs&) { s.currentStage = 5; }, 12, 0},
      {"negative screen width goes as 0", [](MouseSettings&, MouseWriteArgs& a) { a.screenWidth = -5; }, 60,
       0},
      {"huge screen height stops at 16 bits",
       [](MouseSettings&, MouseWriteArgs& a) { a.screenHeight = 70000; }, 63, 0xFF},
      {"no correction selected", [](MouseSettings& s, MouseWriteArgs&) { s.corrections.resize(1); }, 65, 0},
  };
  // Each case starts from fresh settings and args so that changes never stack.
  for (const Case& c : cases) {
    MouseSettings settings = FullSettings();
    MouseWriteArgs args{0, 1, 1920, 1080};
    c.change(settings, args);
    EXPECT_EQ(EncodeMouseBlock(settings, {}, args)[c.byte], c.expected) << c.name;
  }
}

TEST(MouseSettingsBlock, MissingStagesStayZero) {
  MouseSettings settings = FullSettings();
  settings.stages.resize(2);
  // Default args; only the stage bytes are checked.
  const MouseWrittenBytes bytes = EncodeMouseBlock(settings, {}, {});
  // Byte 23 = 14 + 9 is stage 1's enabled byte; stages 2 to 4, bytes 32 to 58, are zero.
  EXPECT_EQ(bytes[14 + 9], 1);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 14 + 18, bytes.begin() + 59), std::vector<uint8_t>(27, 0));
}

TEST(MouseSettingsBlock, ModesTravelAsTheMousesCodes) {
  // With a code table given, mode n travels as codes[n].
  const std::vector<uint8_t> codes = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
  MouseSettings settings = FullSettings();
  settings.light.mode = 7;
  // Mode 7 goes as codes[7] = 47; mode 30 is past the table and goes as the recorded mode 5's
  // code, 45.
  EXPECT_EQ(EncodeMouseBlock(settings, codes, {})[1], 47);
  settings.light.mode = 30;
  EXPECT_EQ(EncodeMouseBlock(settings, codes, {})[1], 45);

  MouseBlock read{};
  read[1] = 44;
  read[3] = 0;
  read[9] = 0x5A;
  read[12] = 2;
  // Decoding page 3: byte 0 becomes the page, code 44 becomes mode 4 by its place in the table,
  // and byte 9 is cleared.
  const MouseBlock copy = DecodeMouseBlock(read, 3, codes);
  EXPECT_EQ(copy[0], 3);
  EXPECT_EQ(copy[1], 4);
  EXPECT_EQ(copy[9], 0);
  EXPECT_EQ(copy[12], 2);
  // Speed byte 0 reads as 4, and the direction comes from the record passed in.
  const profiles::LightInfoRecord light =
      LightSettingsOf(copy, PadLight(0, 0, 0, 0, 0, 0, 0, /*direction=*/1));
  EXPECT_EQ(light.mode, 4);
  EXPECT_EQ(light.speed, 4);
  EXPECT_EQ(light.direction, 1);  // the mouse's direction byte is not taken
}

TEST(MouseSettingsBlock, ARecordedEffectSurvivesTheMouseReportingItsRecordedMode) {
  const std::vector<uint8_t> codes = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
  MouseBlock read{};
  read[1] = 45;
  const MouseBlock copy = DecodeMouseBlock(read, 0, codes);
  // A profile in recorded effect 13 stays at 13 when the mouse reports code 45, which is mode 5.
  EXPECT_EQ(LightSettingsOf(copy, PadLight(13, 0, 0, 0, 0, 0, 0)).mode, 13);
  // Another mode chosen on the mouse ends it; the mouse's own recorded mode is kept as it is.
  read[1] = 42;
  EXPECT_EQ(LightSettingsOf(DecodeMouseBlock(read, 0, codes), PadLight(13, 0, 0, 0, 0, 0, 0)).mode, 2);
  read[1] = 45;
  // With no recorded effect in the profile, code 45 is simply mode 5.
  EXPECT_EQ(LightSettingsOf(DecodeMouseBlock(read, 0, codes), PadLight(3, 0, 0, 0, 0, 0, 0)).mode, 5);
}

TEST(MouseSettingsBlock, PagesTheProtocolCannotReachHaveNoOffset) {
  // Each page sits 128 bytes after the one before, so page 3 is at 384; page 511 is the last with
  // an offset, and neither 512 nor a negative page has one.
  EXPECT_EQ(MouseBlockOffset(0), 0u);
  EXPECT_EQ(MouseBlockOffset(3), 384u);
  EXPECT_EQ(MouseBlockOffset(-1), std::nullopt);
  EXPECT_EQ(MouseBlockOffset(511), 511u * 128u);
  EXPECT_EQ(MouseBlockOffset(512), std::nullopt);
}

}  // namespace
}  // namespace tavlin::devices
