// The headset equaliser for real: a private PipeWire server with a null sink as the headset, a
// sine played through the equaliser at a band's centre, the level measured on the sink's monitor.

#include "audio/pipewire_equaliser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include "audio_probe.h"
#include "headset/linux_audio_library.h"
#include "private_pipewire.h"

namespace tavlin::headset {
namespace {

using audio::PipewireEqualiser;
using audio::testing::AudioProbe;
using audio::testing::NoPipewire;
using audio::testing::PrivatePipewire;

constexpr int kSettle = AudioProbe::kRate / 5;  // 200 ms: what was in flight
constexpr int kBlocks = 7;                      // of about 50 ms
// The longest the equaliser waits for the server (a loaded machine, a server starting again).
constexpr std::chrono::milliseconds kServerWait{5000};

// What a peaking filter (the usual audio-cookbook biquad) of this centre, Q and gain does to a sine
// of `hz`, in dB, at the chain's rate.
double PeakingResponseDb(double centreHz, double q, double gainDb, double hz) {
  const double amplitude = std::pow(10.0, gainDb / 40.0);
  const double w0 = 2.0 * std::numbers::pi * centreHz / AudioProbe::kRate;
  const double alpha = std::sin(w0) / (2.0 * q);
  const double k = std::cos(w0);
  const std::complex<double> z = std::polar(1.0, -2.0 * std::numbers::pi * hz / AudioProbe::kRate);
  const std::complex<double> numerator = (1 + alpha * amplitude) - 2 * k * z + (1 - alpha * amplitude) * z * z;
  const std::complex<double> denominator = (1 + alpha / amplitude) - 2 * k * z + (1 - alpha / amplitude) * z * z;
  return 20.0 * std::log10(std::abs(numerator / denominator));
}

// The Linux audio side on a headset at `card`, with the real equaliser; no mixer.
struct EqualiserRig {
  explicit EqualiserRig(int card = PrivatePipewire::kHeadsetCard) {
    LinuxAudioParts parts;
    parts.findCard = [card] { return std::optional<int>(card); };
    parts.makeEqualiser = [this](int found) -> std::unique_ptr<audio::Equaliser> {
      auto equaliser =
          std::make_unique<PipewireEqualiser>(audio::HeadsetSinkSelector{std::to_string(found)}, kServerWait);
      equaliser_ = equaliser.get();
      return equaliser;
    };
    library = std::make_unique<LinuxAudioLibrary>(std::move(parts));
    library->CreateDeviceList();
    output = library->GetDeviceById(AudioFlow::Output, 0);
  }

  int Set(std::string_view property, int32_t value) {
    PropertyBuffer buffer{};
    std::memcpy(buffer.data(), &value, sizeof value);
    return library->PropertyControl(output, property, buffer, nullptr, PropertyOp::Set);
  }
  std::string Get(std::string_view property) {
    PropertyBuffer buffer{};
    if (library->PropertyControl(output, property, buffer, nullptr, PropertyOp::Get) != 0) return "failed";
    return buffer.data();
  }
  void SetBands(const std::array<int, 10>& values) {
    for (int band = 0; band < 10; ++band)
      ASSERT_EQ(Set("EQ_Slider" + std::to_string(band + 1), values[static_cast<size_t>(band)]), 0);
  }
  // Sound flows tone → equaliser → headset sink → meter, as a session manager would link it.
  std::string LinkThrough(AudioProbe& probe) {
    std::string missing = probe.Link(AudioProbe::kToneNode, "output", PipewireEqualiser::kInputNodeName, "playback");
    if (missing.empty())
      missing = probe.Link(PipewireEqualiser::kOutputNodeName, "output", PrivatePipewire::kHeadsetSink, "playback");
    return missing;
  }
  std::optional<double> LevelAfterChanges(AudioProbe& probe) {
    if (!equaliser_ || !equaliser_->WaitApplied()) return std::nullopt;
    return probe.LevelDb(kSettle, kBlocks);
  }

  std::unique_ptr<LinuxAudioLibrary> library;
  AudioDeviceRecord output;
  PipewireEqualiser* equaliser_ = nullptr;
};

class PipewireEqualiserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!server_.failure().empty()) GTEST_SKIP() << "no private PipeWire server: " << server_.failure();
    ASSERT_TRUE(probe_.failure().empty()) << probe_.failure();
    ASSERT_EQ(probe_.Link(PrivatePipewire::kHeadsetSink, "monitor", AudioProbe::kMeterNode, "input"), "");
  }
  PrivatePipewire server_;
  AudioProbe probe_;
};

TEST_F(PipewireEqualiserTest, EachBandChangesItsCentreByItsValueInDecibels) {
  EqualiserRig rig;
  ASSERT_EQ(rig.Get("GetSupportFeature"), "1,0,0,0,0,0,0") << "the equaliser is offered once it runs";
  ASSERT_EQ(rig.LinkThrough(probe_), "");
  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);

  struct Case {
    int band;  // 1-based, as "EQ_Slider" n
    double hz;
    int value;
  };
  // The ends of the preset range (−13, 18), low and high bands, and the band centres' table.
  for (const Case& c : {Case{6, 1000, 9}, Case{6, 1000, -13}, Case{1, 31, 12}, Case{4, 250, -6},
                        Case{8, 4000, 18}, Case{10, 16000, 5}}) {
    SCOPED_TRACE("band " + std::to_string(c.band) + " value " + std::to_string(c.value));
    probe_.SetToneHz(c.hz);
    rig.SetBands({});
    const auto flat = rig.LevelAfterChanges(probe_);
    ASSERT_TRUE(flat.has_value()) << "no sound reached the headset";
    EXPECT_NEAR(*flat, AudioProbe::ToneLevelDb(), 0.1) << "a flat equaliser changes nothing";

    ASSERT_EQ(rig.Set("EQ_Slider" + std::to_string(c.band), c.value), 0);
    EXPECT_EQ(rig.Get("EQ_Slider" + std::to_string(c.band)), std::to_string(c.value));
    const auto shaped = rig.LevelAfterChanges(probe_);
    ASSERT_TRUE(shaped.has_value());
    EXPECT_NEAR(*shaped - *flat, c.value, 1.0);
  }
}

// At its centre a band's gain does not depend on its width; half an octave away it does: there a
// one-octave band (Q = sqrt 2) gives about half its gain, one twice as narrow or as wide about a
// quarter or three quarters, 3 dB away from it for these gains.
TEST_F(PipewireEqualiserTest, EachBandIsOneOctaveWide) {
  EqualiserRig rig;
  ASSERT_EQ(rig.LinkThrough(probe_), "");
  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);
  constexpr double kOneOctaveQ = std::numbers::sqrt2;
  const double halfOctave = std::numbers::sqrt2;
  struct Case {
    int band;  // 1-based
    int value;
    double hz;
  };
  for (const Case& c : {Case{6, 12, 1000 * halfOctave}, Case{6, 12, 1000 / halfOctave}, Case{4, -12, 250 * halfOctave},
                        Case{8, 12, 4000 / halfOctave}}) {
    const double centre = audio::kBandCentresHz[static_cast<size_t>(c.band - 1)];
    const double expected = PeakingResponseDb(centre, kOneOctaveQ, c.value, c.hz);
    SCOPED_TRACE("band " + std::to_string(c.band) + " at " + std::to_string(c.hz) + " Hz, expected " +
                 std::to_string(expected) + " dB");
    probe_.SetToneHz(c.hz);
    rig.SetBands({});
    const auto flat = rig.LevelAfterChanges(probe_);
    ASSERT_TRUE(flat.has_value()) << "no sound reached the headset";
    ASSERT_EQ(rig.Set("EQ_Slider" + std::to_string(c.band), c.value), 0);
    const auto shaped = rig.LevelAfterChanges(probe_);
    ASSERT_TRUE(shaped.has_value());
    EXPECT_NEAR(*shaped - *flat, expected, 1.0);
  }
}

TEST_F(PipewireEqualiserTest, TheSwitchBypassesTheBandsAndBringsThemBack) {
  EqualiserRig rig;
  ASSERT_EQ(rig.LinkThrough(probe_), "");
  probe_.SetToneHz(2000);
  rig.SetBands({7, 11, 2, -3, -1, 4, 9, 12, 9, 5});  // a built-in preset; band 7 is 2 kHz
  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 0), 0);
  EXPECT_EQ(rig.Get("Enable_EQ_GFX"), "0");
  const auto off = rig.LevelAfterChanges(probe_);
  ASSERT_TRUE(off.has_value());
  EXPECT_NEAR(*off, AudioProbe::ToneLevelDb(), 0.1) << "switched off, the bands change nothing";

  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);
  const auto on = rig.LevelAfterChanges(probe_);
  ASSERT_TRUE(on.has_value());
  // 9 dB from band 7, plus what its neighbours (4 dB at 1 kHz, 12 dB at 4 kHz) add at 2 kHz.
  EXPECT_GT(*on - *off, 9.0);
  EXPECT_LT(*on - *off, 9.0 + 8.0);
}

TEST_F(PipewireEqualiserTest, ARebuiltChainStartsFromTheLastValues) {
  EqualiserRig rig;
  probe_.SetToneHz(500);
  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);
  rig.SetBands({0, 0, 0, 0, -10, 0, 0, 0, 0, 0});
  // The headset comes back (or the program starts the chain again): a new chain, new nodes.
  rig.library->CreateDeviceList();
  rig.output = rig.library->GetDeviceById(AudioFlow::Output, 0);
  EXPECT_EQ(rig.Get("EQ_Slider5"), "-10");
  ASSERT_EQ(rig.LinkThrough(probe_), "");
  const auto level = rig.LevelAfterChanges(probe_);
  ASSERT_TRUE(level.has_value());
  EXPECT_NEAR(*level - AudioProbe::ToneLevelDb(), -10.0, 1.0);
}

TEST_F(PipewireEqualiserTest, NoHeadsetSinkMeansNoEqualiserUntilItAppears) {
  constexpr int kLateCard = PrivatePipewire::kHeadsetCard + 1;  // a card PipeWire has no sink for yet
  constexpr const char* kLateSink = "tavlin-test-late-headset";
  EqualiserRig rig(kLateCard);
  EXPECT_EQ(rig.Get("GetSupportFeature"), "0,0,0,0,0,0,0");
  EXPECT_NE(rig.Set("Enable_EQ_GFX", 1), 0) << "no chain takes it";
  EXPECT_NE(rig.Set("EQ_Slider1", 3), 0);
  EXPECT_EQ(rig.Get("EQ_Slider1"), "3") << "the value is kept for the chain to come";

  // The sound card's sink shows up late (the session manager was slow at login): the waiting chain
  // is built on it, from the values set meanwhile.
  ASSERT_EQ(server_.AddSink(kLateCard, kLateSink), "");
  ASSERT_TRUE(rig.equaliser_->WaitApplied()) << "the chain was not built when its sink appeared";
  EXPECT_EQ(rig.equaliser_->TargetSinkName(), kLateSink);
  EXPECT_EQ(rig.Get("GetSupportFeature"), "1,0,0,0,0,0,0");
  ASSERT_EQ(rig.Set("EQ_Slider1", -2), 0);
  EXPECT_TRUE(rig.equaliser_->WaitApplied());
}

TEST_F(PipewireEqualiserTest, AChainWhoseConnectionIsCutIsBuiltAgain) {
  EqualiserRig rig;
  ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);
  ASSERT_EQ(rig.Set("EQ_Slider5", -10), 0);
  ASSERT_TRUE(rig.equaliser_->WaitApplied());
  // The server drops the chain's own connection: the chain module ends itself, the program's
  // connection stays.
  ASSERT_EQ(server_.DropClientOf(PipewireEqualiser::kInputNodeName), "");
  rig.Set("EQ_Slider5", -7);  // reaches the old chain, or is kept for the new one
  EXPECT_EQ(rig.Get("EQ_Slider5"), "-7");
  ASSERT_TRUE(rig.equaliser_->WaitApplied()) << "the chain was not built again";
  ASSERT_EQ(rig.LinkThrough(probe_), "");
  probe_.SetToneHz(500);
  const auto level = rig.LevelAfterChanges(probe_);
  ASSERT_TRUE(level.has_value());
  EXPECT_NEAR(*level - AudioProbe::ToneLevelDb(), -7.0, 1.0);
}

TEST(PipewireEqualiserRestart, TheChainFollowsTheServerAwayAndBackAndQuitsCleanly) {
  PrivatePipewire server;
  if (!server.failure().empty()) GTEST_SKIP() << "no private PipeWire server: " << server.failure();
  {
    EqualiserRig rig;
    ASSERT_EQ(rig.Set("Enable_EQ_GFX", 1), 0);
    ASSERT_EQ(rig.Set("EQ_Slider5", -10), 0);
    ASSERT_TRUE(rig.equaliser_->WaitApplied());

    // The server goes (its filter chain module ends itself with the connection) and a change comes
    // while it is away; then the server is back.
    server.Stop();
    rig.Set("EQ_Slider5", -8);
    EXPECT_EQ(rig.Get("EQ_Slider5"), "-8");
    server.Start();
    ASSERT_EQ(server.failure(), "");
    ASSERT_TRUE(rig.equaliser_->WaitApplied()) << "the chain was not built again on the new server";
    EXPECT_EQ(rig.equaliser_->TargetSinkName(), PrivatePipewire::kHeadsetSink);

    AudioProbe probe;
    ASSERT_TRUE(probe.failure().empty()) << probe.failure();
    ASSERT_EQ(probe.Link(PrivatePipewire::kHeadsetSink, "monitor", AudioProbe::kMeterNode, "input"), "");
    ASSERT_EQ(rig.LinkThrough(probe), "");
    probe.SetToneHz(500);
    const auto rebuilt = rig.LevelAfterChanges(probe);
    ASSERT_TRUE(rebuilt.has_value()) << "no sound reached the headset through the new chain";
    EXPECT_NEAR(*rebuilt - AudioProbe::ToneLevelDb(), -8.0, 1.0) << "the chain starts from the last values";

    // Changes after the restart reach the new chain.
    ASSERT_EQ(rig.Set("EQ_Slider5", 6), 0);
    const auto changed = rig.LevelAfterChanges(probe);
    ASSERT_TRUE(changed.has_value());
    EXPECT_NEAR(*changed - AudioProbe::ToneLevelDb(), 6.0, 1.0);
  }  // quitting: the chain of the second server goes, nothing of the first is freed again
}

TEST(PipewireEqualiserAbsent, WithoutAServerTheCallsFailAndNothingHangs) {
  NoPipewire nothing;
  EqualiserRig rig;
  EXPECT_EQ(rig.library->GetDeviceCount(AudioFlow::Output), 1) << "the card is there, only the equaliser is not";
  EXPECT_EQ(rig.Get("GetSupportFeature"), "0,0,0,0,0,0,0");
  EXPECT_NE(rig.Set("Enable_EQ_GFX", 1), 0);
  EXPECT_NE(rig.Set("EQ_Slider3", -4), 0);

  PipewireEqualiser equaliser(audio::HeadsetSinkSelector{"1"});
  EXPECT_FALSE(equaliser.Start({}));
  EXPECT_FALSE(equaliser.Apply({}));
  EXPECT_FALSE(equaliser.WaitApplied());
}

}  // namespace
}  // namespace tavlin::headset
