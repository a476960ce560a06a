// The system records as pairs of 16-bit values packed into words.
#include <gtest/gtest.h>

#include "profiles/profile_records.h"

namespace tavlin::profiles {
namespace {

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
