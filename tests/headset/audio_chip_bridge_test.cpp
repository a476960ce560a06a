// The bridge to the audio chip against the simulated chip: which devices it picks, how it reads the
// feature list, and the property convention as the chip receives it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "headset/audio_chip_bridge.h"
#include "headset/audio_property_names.h"
#include "headset/simulated_audio_chip.h"

namespace tavlin::headset {
namespace {

// Keeps a plain pointer to the simulated chip, taken before the unique_ptr moves into the bridge,
// so tests can set the chip's devices, features and values and inspect the sets it recorded.
struct Bridge {
  Bridge() {
    auto made = std::make_unique<SimulatedAudioChip>();
    chip = made.get();
    bridge = std::make_unique<AudioChipBridge>(std::move(made));
  }
  SimulatedAudioChip* chip;
  std::unique_ptr<AudioChipBridge> bridge;
};

// Fills id, kind and state, with zero and an empty value for the other two fields.
AudioDeviceRecord Device(int32_t id, int32_t kind, int32_t state) { return {id, kind, 0, state, {}}; }

TEST(AudioChipBridge, PicksTheFirstActiveOutputOfThePreferredKindAndTheFirstMicrophone) {
  struct Case {
    const char* name;
    std::vector<AudioDeviceRecord> outputs;
    std::vector<AudioDeviceRecord> inputs;
    int32_t outputId;
    int32_t inputId;
  };
  // From the expected ids: among outputs, an active kind 1 wins even after kinds 4 and 12, kind 12
  // is taken when kind 1 is inactive, and kinds 3, 4 and 7 are never chosen; the kind-2 input is
  // picked even with state 0, kind 3 never is, and no match leaves id 0.
  const Case cases[] = {
      {"headphones win over earlier kinds", {Device(5, 4, 1), Device(6, 12, 1), Device(7, 1, 1)}, {Device(9, 2, 0)}, 7, 9},
      {"inactive headphones are passed over", {Device(5, 1, 0), Device(6, 7, 1), Device(8, 12, 1)}, {Device(9, 3, 1), Device(10, 2, 0)}, 8, 10},
      {"nothing suitable stays all zero", {Device(5, 1, 0), Device(6, 3, 1)}, {Device(9, 3, 1)}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh chip and bridge for each case, so one case's choice cannot carry into the next.
    Bridge b;
    b.chip->SetDevices(AudioFlow::Output, c.outputs);
    b.chip->SetDevices(AudioFlow::Input, c.inputs);
    std::vector<std::string> messages;
    b.bridge->ChooseDevices(messages);
    EXPECT_EQ(b.bridge->output().id, c.outputId);
    EXPECT_EQ(b.bridge->input().id, c.inputId);
  }
}

// Items in the comma list are counted from zero: input items 0, 4 and 6 give 131073, 42 and 7,
// while the three-item output list has no item 4, so its features stay zero and one
// kFeatureListMessage is added.
TEST(AudioChipBridge, FeatureValuesAreItemsZeroFourAndSixAndAShortListIsReported) {
  Bridge b;
  b.chip->SetFeatureText(AudioFlow::Input, "131073,9,9,9,42,9,7");
  b.chip->SetFeatureText(AudioFlow::Output, "1,2,3");
  std::vector<std::string> messages;
  b.bridge->ChooseDevices(messages);
  EXPECT_EQ(b.bridge->input().features, (std::array<int32_t, 3>{131073, 42, 7}));
  EXPECT_TRUE(b.bridge->Supports(AudioFlow::Input, feature::kVoiceChanger));
  EXPECT_TRUE(b.bridge->Supports(AudioFlow::Input, feature::kMicrophone));
  EXPECT_FALSE(b.bridge->Supports(AudioFlow::Input, feature::kMonitoring));
  EXPECT_EQ(b.bridge->output().features, (std::array<int32_t, 3>{0, 0, 0}));
  EXPECT_FALSE(b.bridge->Supports(AudioFlow::Output, feature::kEqualiser));
  EXPECT_EQ(messages, std::vector<std::string>{AudioChipBridge::kFeatureListMessage});
}

TEST(AudioChipBridge, SetsCarryIntegersOrFloatsAndTheChannelAsTheChipReceivesThem) {
  Bridge b;
  std::vector<std::string> messages;
  b.bridge->ChooseDevices(messages);
  // Channel(-1) reaches the chip as the single parameter -1 and SurroundRecord as 4, -1, 0; a set
  // without a parameter sends an empty list.
  const PropertyParameter master = AudioChipBridge::Channel(-1);
  EXPECT_EQ(b.bridge->SetFloat(AudioFlow::Input, kMicLevel, 0.57F, &master), 0);
  EXPECT_EQ(b.bridge->SetInt(AudioFlow::Output, "EQ_Slider3", -13), 0);
  const PropertyParameter surround = AudioChipBridge::SurroundRecord();
  EXPECT_EQ(b.bridge->SetInt(AudioFlow::Output, kVirtualSurround, 1, &surround), 0);

  // The chip records sets in call order: index 0 is the mic level, 1 the slider and 2 the
  // surround.
  const auto& sets = b.chip->Sets();
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].flow, AudioFlow::Input);
  EXPECT_FLOAT_EQ(sets[0].floatValue, 0.57F);
  EXPECT_EQ(sets[0].parameter, std::vector<int32_t>{-1});
  EXPECT_EQ(sets[1].flow, AudioFlow::Output);
  EXPECT_EQ(sets[1].intValue, -13);
  EXPECT_TRUE(sets[1].parameter.empty());
  EXPECT_EQ(sets[2].parameter, (std::vector<int32_t>{4, -1, 0}));
  // What was set reads back through the text convention.
  EXPECT_NEAR(b.bridge->GetFloat(AudioFlow::Input, kMicLevel).value(), 0.57, 1e-6);
  EXPECT_EQ(b.bridge->GetInt(AudioFlow::Output, "EQ_Slider3"), -13);
}

TEST(AudioChipBridge, FailedCallsAndTextThatIsNoNumberReadAsNothing) {
  Bridge b;
  std::vector<std::string> messages;
  b.bridge->ChooseDevices(messages);
  b.chip->SetValue(AudioFlow::Input, kMicMute, "1");
  EXPECT_EQ(b.bridge->GetInt(AudioFlow::Input, kMicMute), 1);
  b.chip->SetValue(AudioFlow::Input, kMicMute, "on");
  EXPECT_EQ(b.bridge->GetInt(AudioFlow::Input, kMicMute), std::nullopt);
  EXPECT_EQ(b.bridge->GetInt(AudioFlow::Input, kEnableVoiceChanger), std::nullopt);  // never set
  // The failed set returns nonzero, and the chip keeps its earlier text.
  b.chip->FailProperty(kMicMute, PropertyOp::Set);
  EXPECT_NE(b.bridge->SetInt(AudioFlow::Input, kMicMute, 0), 0);
  EXPECT_EQ(b.chip->Value(AudioFlow::Input, kMicMute), "on");
  // A library that fills the whole buffer without an end is read no further than the buffer.
  b.chip->SetValue(AudioFlow::Input, kMicMute, std::string(2000, '7'));
  EXPECT_EQ(b.bridge->GetInt(AudioFlow::Input, kMicMute), std::nullopt);
}

// With a null library, choosing devices leaves the output kind at 0, and every get, set and
// feature query reports failure.
TEST(AudioChipBridge, WithoutALibraryEveryCallFails) {
  AudioChipBridge bridge(nullptr);
  std::vector<std::string> messages;
  bridge.ChooseDevices(messages);
  EXPECT_EQ(bridge.output().kind, 0);
  EXPECT_EQ(bridge.GetInt(AudioFlow::Input, kMicMute), std::nullopt);
  EXPECT_NE(bridge.SetInt(AudioFlow::Input, kMicMute, 1), 0);
  EXPECT_FALSE(bridge.Supports(AudioFlow::Output, feature::kEqualiser));
}

}  // namespace
}  // namespace tavlin::headset
