// The headset's sound card found among the system's cards by its USB parent, over a sysfs tree
// faked by umockdev (run under umockdev-wrapper).

#include "audio/headset_card.h"

#include <gtest/gtest.h>

#include "fake_sound_cards.h"

namespace tavlin::audio {
namespace {

using testing::FakeSoundCards;

struct HeadsetCardTest : ::testing::Test {
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
  }
  FakeSoundCards cards;  // made first: the test bed is what puts the process into the mock environment
};

TEST_F(HeadsetCardTest, TheCardWhoseUsbParentIsTheHeadset) {
  cards.AddPciCard(0);
  cards.AddUsbCard(0x046D, 0x0A44, 1);  // another USB headset
  cards.AddUsbCard(0x0C76, 0x1630, 3);
  EXPECT_EQ(FindHeadsetSoundCard(), 3);
  // The table is data: another row finds another card.
  const UsbSoundCardId other[] = {{0x046D, 0x0A44}};
  EXPECT_EQ(FindUsbSoundCard(other), 1);
}

TEST_F(HeadsetCardTest, NoHeadsetNoCard) {
  cards.AddPciCard(0);
  cards.AddUsbCard(0x0C76, 0x1631, 2);  // same vendor, another product
  EXPECT_EQ(FindHeadsetSoundCard(), std::nullopt);
}

}  // namespace
}  // namespace tavlin::audio
