// Reading macro memory back as the firmware walks it.
#include "sim/macro_image_reader.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavlin::sim {
namespace {

// One macro of one key press, 22 + 4 = 26 bytes.
std::vector<uint8_t> OneMacro() {
  // The header is magic 0xAA 0x55, a total size of 26 little-endian and a macro count of 1 at byte
  // 4, with bytes up to 15 reserved. Offset table entry 0 points to byte 18. The block there
  // starts with an event count of 1 and reserved bytes. Its one event is 0x10 0x00, read as 16 ms,
  // then 0x8A, which is 10 with the top bit set and comes back as 10 and true, then 0x2C.
  return {0xAA, 0x55, 26, 0, 1,    0,    0,    0,   0, 0, 0, 0, 0, 0, 0, 0,  // header
          18,   0,                                                           // offset of block 0
          1,    0,    0,  0, 0x10, 0x00, 0x8A, 0x2C};                        // one event: 16 ms, space down
}

TEST(MacroImageReaderTest, ReadsHeaderBlocksAndEvents) {
  std::vector<uint8_t> memory = OneMacro();
  // The 0xEE padding past byte 26 would show up if the reader went beyond totalSize.
  memory.resize(512, 0xEE);  // what lies beyond the image is not read
  const auto read = ReadMacroMemory(memory);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->totalSize, 26);
  EXPECT_TRUE(read->reservedZero);
  EXPECT_EQ(read->offsets, (std::vector<uint16_t>{18}));
  // The expected event {16, 10, true, 0x2C} is the one event traced through the block in OneMacro.
  EXPECT_EQ(read->macros, (std::vector<std::vector<ReplayedEvent>>{{{16, 10, true, 0x2C}}}));
}

struct BrokenCase {
  const char* name;
  std::size_t at;
  uint8_t value;
};

class BrokenImageTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenImageTest, IsNoImage) {
  std::vector<uint8_t> memory = OneMacro();
  memory[GetParam().at] = GetParam().value;
  EXPECT_FALSE(ReadMacroMemory(memory));
}

// Sizes 27 and 10 fall outside what a 26-byte memory and a 16-byte header allow. A count of 9
// needs nine offsets. Offset 4 points into the header. Offset 24 leaves only 2 bytes. Two events
// at block 18 would need bytes past 26.
INSTANTIATE_TEST_SUITE_P(
    Bytes, BrokenImageTest,
    ::testing::Values(BrokenCase{"NoMagic", 0, 0x00}, BrokenCase{"SizeBeyondMemory", 2, 27},
                      BrokenCase{"SizeBelowHeader", 2, 10}, BrokenCase{"MoreMacrosThanOffsets", 4, 9},
                      BrokenCase{"OffsetIntoTheHeader", 16, 4}, BrokenCase{"OffsetBeyondTheImage", 16, 24},
                      BrokenCase{"MoreEventsThanBytes", 18, 2}),
    [](const ::testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(MacroImageReaderTest, NonZeroReservedBytesAreReported) {
  std::vector<uint8_t> memory = OneMacro();
  memory[20] = 1;  // the block's reserved bytes
  const auto read = ReadMacroMemory(memory);
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->reservedZero);
}

TEST(MacroImageReaderTest, EmptyMemoryHoldsNoImage) {
  // All-zero memory lacks the magic; an empty vector has nothing to read at all.
  EXPECT_FALSE(ReadMacroMemory(std::vector<uint8_t>(2048, 0)));
  EXPECT_FALSE(ReadMacroMemory(std::vector<uint8_t>{}));
}

}  // namespace
}  // namespace tavlin::sim
