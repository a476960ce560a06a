// The headset's audio side follows the headset: each arrival (the product's schedule starting it)
// looks its sound card up again through the real udev code over a faked sysfs, so a headset that
// comes back on another card number has its microphone and equaliser there.

#include <gtest/gtest.h>

#include <map>

#include "devices/device_schedule.h"
#include "devices/fake_timers.h"
#include "fake_sound_cards.h"
#include "audio/headset_card.h"
#include "headset/linux_audio_library.h"
#include "headset_fixture.h"

namespace tavlin::headset::testing {
namespace {

using devices::DeviceSchedule;
using devices::testing::FakeClock;
using devices::testing::FakeTimerHost;

constexpr uint16_t kVendor = 0x0C76;
constexpr uint16_t kProduct = 0x1630;

// What each sound card holds: its microphone's capture level, the equaliser values that reached it.
struct Card {
  long micLevel = 50;
  std::vector<audio::EqualiserSettings> equaliser;
};

class CardMixer final : public audio::MixerControls {
 public:
  explicit CardMixer(Card& card) : card_(card) {}
  std::optional<audio::VolumeRange> VolumeRangeOf(audio::MixerControlId control) override {
    return IsMic(control) ? std::optional(audio::VolumeRange{0, 100}) : std::nullopt;
  }
  std::optional<long> Volume(audio::MixerControlId control) override {
    return IsMic(control) ? std::optional(card_.micLevel) : std::nullopt;
  }
  bool SetVolume(audio::MixerControlId control, long raw) override {
    if (!IsMic(control)) return false;
    card_.micLevel = raw;
    return true;
  }
  std::optional<audio::DbRange> DbRangeOf(audio::MixerControlId) override { return std::nullopt; }
  std::optional<long> Db(audio::MixerControlId) override { return std::nullopt; }
  std::optional<bool> Switch(audio::MixerControlId control) override {
    return IsMic(control) ? std::optional(true) : std::nullopt;
  }
  bool SetSwitch(audio::MixerControlId control, bool) override { return IsMic(control); }

 private:
  static bool IsMic(audio::MixerControlId control) {
    return control.name == "Mic" && control.side == audio::MixerSide::Capture;
  }
  Card& card_;
};

class CardEqualiser final : public audio::Equaliser {
 public:
  explicit CardEqualiser(Card& card) : card_(card) {}
  bool Start(const audio::EqualiserSettings& settings) override { return Apply(settings); }
  bool Apply(const audio::EqualiserSettings& settings) override {
    card_.equaliser.push_back(settings);
    return true;
  }
  bool Running() const override { return true; }

 private:
  Card& card_;
};

struct HeadsetArrivalTest : ::testing::Test {
  void SetUp() override {
    if (!umockdev_in_mock_environment()) GTEST_SKIP() << "needs umockdev-wrapper";
    headset.library = [this]() -> std::unique_ptr<AudioChipLibrary> {
      LinuxAudioParts parts;
      parts.findCard = [] { return audio::FindHeadsetSoundCard(); };
      parts.openMixer = [this](int card) { return std::make_unique<CardMixer>(cards[card]); };
      parts.makeEqualiser = [this](int card) { return std::make_unique<CardEqualiser>(cards[card]); };
      return std::make_unique<LinuxAudioLibrary>(std::move(parts));
    };
  }
  // The headset is attached: its start runs after the schedule's delay.
  void Arrive() {
    schedule.Start();
    clock.Advance(DeviceSchedule::kStartDelay);
  }
  void SetMicLevel(float level) {
    const PropertyParameter master = AudioChipBridge::Channel(-1);
    ASSERT_EQ(headset.driver->audio().SetFloat(AudioFlow::Input, kMicLevel, level, &master), 0);
  }

  audio::testing::FakeSoundCards sysfs;  // first: it puts the process into the mock environment
  std::map<int, Card> cards;
  HeadsetFixture headset;
  FakeClock clock;
  FakeTimerHost timers{clock};
  DeviceSchedule schedule{*headset.driver, timers, {}};
};

TEST_F(HeadsetArrivalTest, AHeadsetBackOnAnotherCardIsDrivenThere) {
  sysfs.AddPciCard(0);
  const std::string firstPlug = sysfs.AddUsbCard(kVendor, kProduct, 3);
  Arrive();
  ASSERT_TRUE(headset.driver->Availability().microphone);
  SetMicLevel(0.25F);
  EXPECT_EQ(cards[3].micLevel, 25);
  ASSERT_FALSE(cards[3].equaliser.empty()) << "the equaliser was not built for card 3";

  // Unplugged, and plugged in again where the system now numbers its sound card 5.
  schedule.Stop();
  sysfs.RemoveUsbDevice(firstPlug);
  sysfs.AddUsbCard(kVendor, kProduct, 5);
  Arrive();
  const size_t onOldCard = cards[3].equaliser.size();
  SetMicLevel(0.6F);
  headset.driver->ChooseEqType(2);
  EXPECT_EQ(cards[5].micLevel, 60) << "the microphone level went elsewhere";
  EXPECT_EQ(cards[3].micLevel, 25);
  ASSERT_FALSE(cards[5].equaliser.empty()) << "the equaliser was not built for card 5";
  EXPECT_TRUE(cards[5].equaliser.back().enabled) << "the preset did not reach the new card's equaliser";
  EXPECT_EQ(cards[3].equaliser.size(), onOldCard);
}

}  // namespace
}  // namespace tavlin::headset::testing
