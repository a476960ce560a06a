// The macro memory image: its size, the excess the user is told, and its bytes.
#include "macros/macro_image.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "sim/macro_image_reader.h"

namespace tavlin::macros {
namespace {

// The image size is 16 header bytes, plus 6 per macro, plus 4 per event. Macros of 60 and 70
// events give 16 + 12 + 520 = 548, and one empty macro gives 16 + 6 = 22.
TEST(MacroImageSizeTest, HeaderSixBytesPerMacroFourPerEvent) {
  EXPECT_EQ(MacroImageSize(std::vector<std::size_t>{}), 16u);
  EXPECT_EQ(MacroImageSize(std::vector<std::size_t>{60, 70}), 548u);
  EXPECT_EQ(MacroImageSize(std::vector<std::size_t>{0}), 22u);
}

struct ExcessCase {
  uint64_t size;
  std::size_t capacity;
  int excess;
};

class MacroExcessTest : public ::testing::TestWithParam<ExcessCase> {};

// Each expected excess is the bytes over capacity divided by 4, rounded down, plus one. 513
// against 512 gives 0 + 1 = 1, 516 gives 1 + 1 = 2, and 16 against 0 gives 4 + 1 = 5. A size equal
// to the capacity gives 0.
TEST_P(MacroExcessTest, EventsTooManyPlusOne) {
  EXPECT_EQ(MacroImageExcess(GetParam().size, GetParam().capacity), GetParam().excess);
}

// The size 1 << 40 gives an excess that does not fit an int, so the result is expected to stop at
// the int maximum.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MacroExcessTest,
    ::testing::Values(ExcessCase{548, MacroCapacity(4), 10}, ExcessCase{512, 512, 0}, ExcessCase{513, 512, 1},
                      ExcessCase{516, 512, 2}, ExcessCase{16, 0, 5},
                      ExcessCase{uint64_t{1} << 40, 512, std::numeric_limits<int>::max()}));

// The expected bytes follow the sizes above. Offsets are counted from the start of the image, so
// the first block begins after the 16 header bytes and 2 offset bytes per macro: 16 + 4 = 20. That
// block holds a 4-byte count and two 4-byte events, so the second block starts at 32 and the image
// ends at 40.
TEST(MacroImageTest, BytesOfTwoMacros) {
  const std::vector<std::vector<DeviceMacroEvent>> macros = {
      {ToDeviceEvent({10, 0x04, true, 0x0102}), ToDeviceEvent({10, 0x04, false, 0})},
      {ToDeviceEvent({1, 0x01, true, 300})}};
  const auto image = BuildMacroImage(macros);
  ASSERT_TRUE(image);
  // Each event is the delay in little-endian order, then the type with 0x80 set when down, then
  // the button. Delay 0x0102, type 10 and down give 02 01 8A 04, and delay 300 (0x012C) with type
  // 1 gives 2C 01 81 01.
  const std::vector<uint8_t> expected = {
      0xAA, 0x55, 40, 0, 2,    0,    0,    0,    0,    0,    0,    0,
      0,    0,    0,  0,  // header: 16 + 6 x 2 + 4 x 3 = 40 bytes, 2 macros
      20,   0,    32, 0,  // block offsets
      2,    0,    0,  0, 0x02, 0x01, 0x8A, 0x04, 0x00, 0x00, 0x0A, 0x04,  // macro 0: two events
      1,    0,    0,  0, 0x2C, 0x01, 0x81, 0x01};                         // macro 1: one event
  EXPECT_EQ(*image, expected);
}

TEST(MacroImageTest, ReadsBackAsWhatWasBuilt) {
  std::vector<std::vector<DeviceMacroEvent>> macros(3);
  // Event i has button i, delay i and is down only for even i, so any shift or mix-up of fields
  // shows up in the read-back.
  for (uint16_t i = 0; i < 200; ++i)
    macros[0].push_back(ToDeviceEvent({10, static_cast<uint8_t>(i), i % 2 == 0, i}));
  macros[2].push_back(ToDeviceEvent({5, 40, false, 65535}));
  const auto image = BuildMacroImage(macros);
  ASSERT_TRUE(image);
  const auto read = sim::ReadMacroMemory(*image);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->totalSize, image->size());
  EXPECT_TRUE(read->reservedZero);
  ASSERT_EQ(read->macros.size(), 3u);
  EXPECT_EQ(read->macros[0].size(), 200u);
  // The reader lists delay first and button last, as the last macro's case shows: input type 5,
  // button 40, delay 65535 reads back as {65535, 5, false, 40}.
  EXPECT_EQ(read->macros[0][7], (sim::ReplayedEvent{7, 10, false, 7}));
  // An empty macro between two others still reads back, as a macro with no events.
  EXPECT_TRUE(read->macros[1].empty());
  EXPECT_EQ(read->macros[2], (std::vector<sim::ReplayedEvent>{{65535, 5, false, 40}}));
}

// With one macro the image is 22 + 4 per event. (0x10000 - 22) / 4 + 1 = 16379 events make 65538
// bytes and are refused. (0xFFFF - 22) / 4 = 16378 events make 65534 bytes and are built.
TEST(MacroImageTest, AnImageBeyondSixteenBitsIsNotBuilt) {
  std::vector<std::vector<DeviceMacroEvent>> macros(1);
  macros[0].resize((0x10000 - 16 - 6) / 4 + 1);
  EXPECT_FALSE(BuildMacroImage(macros));
  macros[0].resize((0xFFFF - 16 - 6) / 4);
  EXPECT_TRUE(BuildMacroImage(macros));
}

}  // namespace
}  // namespace tavlin::macros
