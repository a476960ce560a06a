// The microphone and monitoring properties of the Linux audio side against mixer tables recorded
// from USB headsets: what the card holds after each set, what each get reads as the headset device
// reads it (decimal text, levels × 100 truncated).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "audio/mixer_properties.h"
#include "contents_mixer.h"
#include "headset/linux_audio_library.h"

namespace tavlin::headset {
namespace {

using audio::ContentsMixer;
using audio::MixerSide;

// A library whose mixer is a ContentsMixer loaded from a recorded table; the test keeps a raw
// pointer to that mixer to see what the card holds after each call.
class FixtureCard {
 public:
  // A headset on card 3 whose mixer is the recorded table `name`; no equaliser.
  explicit FixtureCard(const std::string& name) {
    LinuxAudioParts parts;
    parts.findCard = [] { return std::optional<int>(3); };
    // mixer_ is only set once the library calls openMixer; Control dereferences it and so relies
    // on that having happened during construction.
    parts.openMixer = [this, name](int card) {
      EXPECT_EQ(card, 3);
      auto mixer = std::make_unique<ContentsMixer>(ContentsMixer::Load(name));
      // The raw pointer is taken before ownership moves to the library; it stays valid as long as
      // library_ holds the mixer.
      mixer_ = mixer.get();
      return mixer;
    };
    library_ = std::make_unique<LinuxAudioLibrary>(std::move(parts));
    library_->CreateDeviceList();
    input_ = library_->GetDeviceById(AudioFlow::Input, 0);
    // Device 0 of each flow; every property call goes to one of these two records.
    output_ = library_->GetDeviceById(AudioFlow::Output, 0);
  }

  int SetFloat(std::string_view property, float value) {
    PropertyBuffer buffer{};
    // The float's bytes go at the start of the buffer; SetInt below differs only in the byte
    // pattern it writes.
    std::memcpy(buffer.data(), &value, sizeof value);
    return library_->PropertyControl(input_, property, buffer, nullptr, PropertyOp::Set);
  }
  int SetInt(std::string_view property, int32_t value) {
    PropertyBuffer buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    return library_->PropertyControl(input_, property, buffer, nullptr, PropertyOp::Set);
  }
  // The text a get leaves in the buffer; nullopt when the call fails.
  std::optional<std::string> Get(std::string_view property, bool output = false) {
    PropertyBuffer buffer{};
    // Text a get leaves without a terminator would carry trailing x's into the compared string.
    buffer.fill('x');  // a get must leave terminated text, whatever was there
    const int rc = library_->PropertyControl(output ? output_ : input_, property, buffer, nullptr, PropertyOp::Get);
    if (rc != 0) return std::nullopt;
    return std::string(buffer.data());
  }
  // As the headset device reads a scalar volume: × 100, truncated.
  std::optional<int> GetLevel(std::string_view property) {
    const auto text = Get(property);
    if (!text) return std::nullopt;
    // Truncation toward zero, as the device does: "0.569" gives 56.9, then 56.
    return static_cast<int>(std::strtod(text->c_str(), nullptr) * 100.0);
  }

  const audio::ContentsControl& Control(std::string_view name, MixerSide side) {
    const auto* control = mixer_->Control(name, side);
    EXPECT_NE(control, nullptr) << name;
    // On a miss the EXPECT records the failure and an empty control is returned, so the caller
    // still reads volume 0 and no switch instead of dereferencing null.
    static const audio::ContentsControl kNone;
    return control ? *control : kNone;
  }

  LinuxAudioLibrary& library() { return *library_; }
  // Public so the tests can compare the records' kind, state and id directly.
  AudioDeviceRecord input_, output_;

 private:
  std::unique_ptr<LinuxAudioLibrary> library_;
  ContentsMixer* mixer_ = nullptr;
};

TEST(HeadsetMixer, DevicesAndFeaturesFollowTheCardsControls) {
  struct Case {
    const char* table;
    const char* inputFeatures;
  };
  // Microphone 0x1, monitoring 0x2; the voice changer, noise cancellation, surround and room
  // effects are never offered, and without a running equaliser the output offers nothing.
  for (const Case& c : {Case{"usb_headset", "3,0,0,0,0,0,0"}, Case{"wide_range_headset", "3,0,0,0,0,0,0"},
                        Case{"speaker_only", "0,0,0,0,0,0,0"}}) {
    SCOPED_TRACE(c.table);
    FixtureCard card(c.table);
    EXPECT_EQ(card.library().GetDeviceCount(AudioFlow::Output), 1);
    EXPECT_EQ(card.library().GetDeviceCount(AudioFlow::Input), 1);
    EXPECT_EQ(card.output_.kind, 1);
    EXPECT_EQ(card.output_.state, 1);
    EXPECT_EQ(card.input_.kind, 2);
    EXPECT_NE(card.input_.id, card.output_.id);
    // The first field is a bit mask: 3 is microphone plus monitoring, 0 on a card without a
    // microphone control.
    EXPECT_EQ(card.Get("GetSupportFeature"), c.inputFeatures);
    EXPECT_EQ(card.Get("GetSupportFeature", true), "0,0,0,0,0,0,0");
  }
}

TEST(HeadsetMixer, LevelsLandOnTheControlsRawRange) {
  struct Case {
    const char* table;
    const char* property;
    const char* control;
    MixerSide side;
    float level;
    long raw;
  };
  // The raw value rounds to nearest: 0.57 × 16 = 9.12 gives 9, 0.5 × 31 = 15.5 gives 16, and -1100
  // + 0.25 × 3567 = -208.25 gives -208.
  const Case cases[] = {
      // 0..16: 0.57 × 16 = 9.12
      {"usb_headset", "VolumeScalarControl", "Mic", MixerSide::Capture, 0.57f, 9},
      {"usb_headset", "VolumeScalarControl", "Mic", MixerSide::Capture, 1.0f, 16},
      {"usb_headset", "VolumeScalarControl", "Mic", MixerSide::Capture, 0.0f, 0},
      // monitoring is the playback side of the same control, 0..31
      {"usb_headset", "AAVolumeScalarControl", "Mic", MixerSide::Playback, 0.5f, 16},
      {"usb_headset", "AAVolumeScalarControl", "Mic", MixerSide::Playback, 0.0f, 0},
      // a range below zero: −1100..2467
      {"wide_range_headset", "VolumeScalarControl", "Headset", MixerSide::Capture, 0.0f, -1100},
      {"wide_range_headset", "VolumeScalarControl", "Headset", MixerSide::Capture, 0.25f, -208},
      {"wide_range_headset", "VolumeScalarControl", "Headset", MixerSide::Capture, 1.0f, 2467},
      {"wide_range_headset", "AAVolumeScalarControl", "Sidetone", MixerSide::Playback, 0.33f, 84},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.property + " " + std::to_string(c.level));
    FixtureCard card(c.table);
    ASSERT_EQ(card.SetFloat(c.property, c.level), 0);
    // Checks the raw value the card holds, not what a get reports.
    EXPECT_EQ(card.Control(c.control, c.side).volume, c.raw);
  }
}

// On 0..16 a step is 6.25 levels: level 10 gives 1.6, raw 2, which reads back as 12; half a step
// plus truncation stays within 4.
TEST(HeadsetMixer, EveryLevelReadsBackAsTheNearestStepTheCardHolds) {
  struct Case {
    const char* table;
    const char* property;
  };
  for (const Case& c : {Case{"usb_headset", "VolumeScalarControl"}, Case{"usb_headset", "AAVolumeScalarControl"},
                        Case{"wide_range_headset", "VolumeScalarControl"},
                        Case{"wide_range_headset", "AAVolumeScalarControl"}}) {
    FixtureCard card(c.table);
    for (int level = 0; level <= 100; ++level) {
      SCOPED_TRACE(std::string(c.table) + " " + c.property + " level " + std::to_string(level));
      ASSERT_EQ(card.SetFloat(c.property, static_cast<float>(level) / 100.0f), 0);
      const auto read = card.GetLevel(c.property);
      ASSERT_TRUE(read.has_value());
      // A coarse range (17 steps) gives the level of the step it landed on, within half a step.
      EXPECT_LE(std::abs(*read - level), 4);
      // Setting the level that was read must land on the same raw step, so a value read and set
      // back never drifts a step.
      ASSERT_EQ(card.SetFloat(c.property, static_cast<float>(*read) / 100.0f), 0);
      EXPECT_EQ(card.GetLevel(c.property), *read) << "a level read back must set the same step again";
    }
  }
}

TEST(HeadsetMixer, FineRangesKeepEveryLevelExactly) {
  // The test demands that each of the 101 levels reads back unchanged on both ranges.
  FixtureCard card("wide_range_headset");  // 3567 steps on the microphone, 255 on the sidetone
  for (const char* property : {"VolumeScalarControl", "AAVolumeScalarControl"}) {
    for (int level = 0; level <= 100; ++level) {
      ASSERT_EQ(card.SetFloat(property, static_cast<float>(level) / 100.0f), 0);
      EXPECT_EQ(card.GetLevel(property), level) << property;
    }
  }
}

TEST(HeadsetMixer, MutesAreTheControlsSwitches) {
  FixtureCard card("usb_headset");
  // The recorded table starts with capture on and playback off; the mute properties read as the
  // inverse of those switches.
  ASSERT_EQ(card.Control("Mic", MixerSide::Capture).on, true);
  ASSERT_EQ(card.Control("Mic", MixerSide::Playback).on, false);
  EXPECT_EQ(card.Get("MuteControl"), "0");
  EXPECT_EQ(card.Get("AAMuteControl"), "1");

  ASSERT_EQ(card.SetInt("MuteControl", 1), 0);
  EXPECT_EQ(card.Control("Mic", MixerSide::Capture).on, false);
  EXPECT_EQ(card.Control("Mic", MixerSide::Playback).on, false) << "the microphone mute left monitoring alone";
  EXPECT_EQ(card.Get("MuteControl"), "1");

  ASSERT_EQ(card.SetInt("AAMuteControl", 0), 0);
  EXPECT_EQ(card.Control("Mic", MixerSide::Playback).on, true);
  EXPECT_EQ(card.Control("Mic", MixerSide::Capture).on, false);
  EXPECT_EQ(card.Get("AAMuteControl"), "0");

  ASSERT_EQ(card.SetInt("MuteControl", 0), 0);
  EXPECT_EQ(card.Control("Mic", MixerSide::Capture).on, true);
}

TEST(HeadsetMixer, LimitsComeFromTheControlsOwnRanges) {
  struct Case {
    const char* table;
    const char* property;
    double value;
  };
  // usb_headset: 0..23 dB over 16 steps gives a 23/16 dB step; -23..8 dB over 31 steps gives 1 dB.
  const Case cases[] = {
      {"usb_headset", "GetMaxVol", 23.0},   {"usb_headset", "GetMinVol", 0.0},
      {"usb_headset", "GetVolStep", 23.0 / 16},  {"usb_headset", "GetAAMaxVol", 8.0},
      {"usb_headset", "GetAAMinVol", -23.0}, {"usb_headset", "GetAAVolStep", 1.0},
      {"usb_headset", "VolumeControl", 23.0},  // raw 16 of 16
      {"usb_headset", "AAVolumeControl", 0.0},  // raw 23 of 31 on −23..8 dB
      // dB scale of 0.01 dB per step from −12 dB over 3567 steps
      {"wide_range_headset", "GetMinVol", -12.0}, {"wide_range_headset", "GetMaxVol", 23.67},
      {"wide_range_headset", "GetVolStep", 0.01},
      // the sidetone has no dB information: raw units
      {"wide_range_headset", "GetAAMaxVol", 255.0}, {"wide_range_headset", "GetAAMinVol", 0.0},
      {"wide_range_headset", "GetAAVolStep", 1.0}, {"wide_range_headset", "AAVolumeControl", 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + c.property);
    FixtureCard card(c.table);
    const auto text = card.Get(c.property);
    ASSERT_TRUE(text.has_value());
    // A tolerance of 0.006 lets text with a few decimals (23/16 = 1.4375) still match.
    EXPECT_NEAR(std::strtod(text->c_str(), nullptr), c.value, 0.006);
  }
}

TEST(HeadsetMixer, MissingControlsAndBadValuesFailAndChangeNothing) {
  // speaker_only has only a PCM playback control; the failed calls must leave it at its recorded
  // 80 and on.
  FixtureCard speaker("speaker_only");  // no microphone control at all
  for (const char* property : {"VolumeScalarControl", "MuteControl", "GetMaxVol", "AAVolumeScalarControl",
                               "AAMuteControl", "GetAAMaxVol", "VolumeControl"})
    EXPECT_EQ(speaker.Get(property), std::nullopt) << property;
  EXPECT_NE(speaker.SetFloat("VolumeScalarControl", 0.5f), 0);
  EXPECT_NE(speaker.SetInt("MuteControl", 1), 0);
  EXPECT_EQ(speaker.Control("PCM", MixerSide::Playback).volume, 80) << "the speaker is not the microphone";
  EXPECT_EQ(speaker.Control("PCM", MixerSide::Playback).on, true);

  // The sidetone has a range but no switch, so AAMuteControl both reads and sets as failures.
  FixtureCard sidetone("wide_range_headset");  // monitoring has a level but no switch
  EXPECT_EQ(sidetone.Get("AAMuteControl"), std::nullopt);
  EXPECT_NE(sidetone.SetInt("AAMuteControl", 1), 0);

  FixtureCard card("usb_headset");
  // Above 1, below 0 and NaN are refused, and the microphone keeps its recorded raw 16.
  for (float bad : {1.5f, -0.1f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_NE(card.SetFloat("VolumeScalarControl", bad), 0) << bad;
  EXPECT_EQ(card.Control("Mic", MixerSide::Capture).volume, 16);
  EXPECT_NE(card.SetFloat("GetMaxVol", 0.0f), 0) << "limits are read-only";
  EXPECT_NE(card.SetFloat("VolumeControl", 0.0f), 0);
  EXPECT_EQ(card.Get("NoSuchProperty"), std::nullopt);
  for (const char* unsupported : {"Enable_MAGICVOICE", "MagicVoice_Selection", "Enable_ENC_LFX", "Enable_MICECHO"})
    EXPECT_EQ(card.Get(unsupported), std::nullopt) << unsupported;
  for (const char* unsupported : {"VirtualSurroundEffectControl", "Enable_RFX_GFX", "Enable_EQ_GFX", "EQ_Slider1"})
    EXPECT_EQ(card.Get(unsupported, true), std::nullopt) << unsupported << " without an equaliser";
  // A record the library did not give out.
  AudioDeviceRecord stranger;
  PropertyBuffer buffer{};
  EXPECT_NE(card.library().PropertyControl(stranger, "MuteControl", buffer, nullptr, PropertyOp::Get), 0);
}

TEST(HeadsetMixer, NoHeadsetCardMeansNoDevicesAndFailedCalls) {
  LinuxAudioParts parts;
  parts.findCard = [] { return std::optional<int>(); };
  // With no card the library must never open a mixer; a call here fails the test.
  parts.openMixer = [](int) -> std::unique_ptr<audio::MixerControls> {
    ADD_FAILURE() << "no card, no mixer";
    return nullptr;
  };
  LinuxAudioLibrary library(std::move(parts));
  // Initialisation still succeeds without a card; only the device list is empty.
  EXPECT_EQ(library.ConfLibInit(), 0);
  library.CreateDeviceList();
  EXPECT_EQ(library.GetDeviceCount(AudioFlow::Output), 0);
  EXPECT_EQ(library.GetDeviceCount(AudioFlow::Input), 0);
  const AudioDeviceRecord record = library.GetDeviceById(AudioFlow::Output, 0);
  // An index with no device gives a zeroed record, and property calls on it fail.
  EXPECT_EQ(record.kind, 0);
  EXPECT_EQ(record.state, 0);
  PropertyBuffer buffer{};
  EXPECT_NE(library.PropertyControl(record, "GetSupportFeature", buffer, nullptr, PropertyOp::Get), 0);
}

}  // namespace
}  // namespace tavlin::headset
