// The packed forms device pages pass light records around in.
#include <gtest/gtest.h>

#include "profiles/profile_records.h"

namespace tavlin::profiles {
namespace {

TEST(ProfileRecords, LightInfoPacksItsBytesFourAtATime) {
  const LightInfoRecord record{1, 2, 3, 4, 5, 6, 7, 8, {9, 10, 11}, 12, 13, 14};
  const std::array<uint32_t, 4> words = PackLightInfo(record);

  EXPECT_EQ(words, (std::array<uint32_t, 4>{0x04030201u, 0x08070605u, 0x0C0B0A09u, 0x00000E0Du}));
  EXPECT_EQ(UnpackLightInfo(words), record);
}

TEST(ProfileRecords, AudioLightPacksIntoTwoWordsAndItsLastByte) {
  const AudioLightRecord record{1, 2, 3, 4, 5, 6, 7, 1, 1};
  const PackedAudioLight packed = PackAudioLight(record);

  EXPECT_EQ(packed.word0, 0x04030201u);
  EXPECT_EQ(packed.word1, 0x01070605u);
  EXPECT_EQ(packed.lastByte, 1);
  EXPECT_EQ(UnpackAudioLight(packed), record);
}

TEST(ProfileRecords, SystemRecordsPackPairsIntoWords) {
  const KeyboardSystemRecord keyboard{1, 2, 3, 4, 5, 0xFFFF};
  EXPECT_EQ(keyboard.ToWords(), (std::array<uint32_t, 3>{0x00020001u, 0x00040003u, 0xFFFF0005u}));
  EXPECT_EQ(KeyboardSystemRecord::FromWords(0x00020001u, 0x00040003u, 0xFFFF0005u), keyboard);

  const MouseSystemRecord mouse{500, 10, 1, 0, 3, 2};
  EXPECT_EQ(mouse.ToWords(), (std::array<uint32_t, 3>{500u | 10u << 16, 1u, 3u | 2u << 16}));
  EXPECT_EQ(MouseSystemRecord::FromWords(500u | 10u << 16, 1u, 3u | 2u << 16), mouse);
}

}  // namespace
}  // namespace tavlin::profiles
