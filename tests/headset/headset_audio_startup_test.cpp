// The headset's audio start-up and the chip's state against the profile: defaults where the chip has
// none, the chip's values winning at start, and a profile switch that leaves the chip alone.
#include <gtest/gtest.h>

#include "headset_fixture.h"

namespace tavlin::headset::testing {
namespace {

// The prepare callback seeds two chip values before the driver uses the chip. StartAudio must keep
// both of them and write zero defaults to every other listed property.
TEST(HeadsetAudioStartup, AFreshChipGetsZeroDefaultsAndKeepsWhatItAlreadyHas) {
  HeadsetFixture f([](SimulatedAudioChip& chip) {
    chip.SetValue(AudioFlow::Output, "EQ_Slider4", "-5");
    chip.SetValue(AudioFlow::Input, kMicLevel, "0.750000");
  });
  f.driver->StartAudio();
  // f.chip is only set by the fixture's library factory, so it is checked before any call through
  // it.
  ASSERT_NE(f.chip, nullptr);
  // The value is compared as the same text "-5" that was seeded, so any rewrite of the chip's own
  // value, even one to an equal number, would show here.
  EXPECT_EQ(f.chip->Value(AudioFlow::Output, "EQ_Slider4"), "-5");
  // The level was seeded as the text 0.750000 and is read back as a float; the 1e-6 tolerance
  // absorbs the text-to-float step.
  EXPECT_NEAR(f.chip->FloatValue(AudioFlow::Input, kMicLevel).value(), 0.75, 1e-6);
  // The first and last EQ sliders stand in for the range; streaming the name into the failure
  // message shows which property was not zero.
  for (const char* output : {kEnableEq, "EQ_Slider1", "EQ_Slider10", kEnableRoomEffects, kRoomEnvironment, kRoomSize})
    EXPECT_EQ(f.chip->IntValue(AudioFlow::Output, output), 0) << output;
  for (const char* input : {kEnableNoiseCancel, kMicMute, kMonitorMute, kEnableVoiceChanger, kVoiceSelection})
    EXPECT_EQ(f.chip->IntValue(AudioFlow::Input, input), 0) << input;
  // FloatValue returns an optional, and comparing it with 0.0 passes only when a value is present
  // and equal, so a property that was never written fails.
  EXPECT_EQ(f.chip->FloatValue(AudioFlow::Input, kMonitorLevel), 0.0);
  EXPECT_EQ(f.chip->FloatValue(AudioFlow::Input, kVolume), 0.0);
  // The surround default carries its record, the monitoring volume its channel.
  for (const auto& set : f.chip->Sets()) {
    if (set.property == kVirtualSurround) {
      // The surround write carries the three-number parameter {4, -1, 0}, not a single zero like
      // the monitoring volume below.
      EXPECT_EQ(set.parameter, (std::vector<int32_t>{4, -1, 0}));
    }
    if (set.property == kMonitorVolume) {
      EXPECT_EQ(set.parameter, std::vector<int32_t>{0});
    }
    // Any write naming the mic level fails: the chip already held 0.75, so the driver must skip
    // its default there.
    EXPECT_NE(set.property, kMicLevel) << "a level the chip had was overwritten";
  }
  // A clean start queues no audio messages, unlike the failing-init case, which expects two.
  EXPECT_TRUE(f.driver->audioMessages().empty());
  // No feature text was prepared, so the chip's default feature set leaves the equaliser
  // available.
  EXPECT_TRUE(f.driver->Availability().equaliser);
}

// Each case runs InitialSync on an audio side that cannot be used. No write may reach a chip, all
// four feature flags stay false, and the note names the reason.
TEST(HeadsetAudioStartup, FailuresLeaveTheFeaturesOffWithANoteAndNothingWritten) {
  struct Case {
    const char* name;
    bool withChip;
    std::function<void(SimulatedAudioChip&)> prepare;
    std::string note;
  };
  // "no library" passes withChip false, so the fixture's factory returns nullptr and f.chip stays
  // null. "no output device" makes a chip whose output device list is empty.
  const Case cases[] = {
      {"no library", false, {}, "headset_audio_unavailable"},
      {"no output device", true, [](SimulatedAudioChip& chip) { chip.SetDevices(AudioFlow::Output, {}); },
       "headset_audio_no_device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadsetFixture f(c.prepare, c.withChip);
    f.driver->InitialSync();
    // Only the case that builds a chip can be checked for writes; in the library-less case f.chip
    // is null.
    if (f.chip) {
      EXPECT_TRUE(f.chip->Sets().empty());
    }
    const AudioAvailability availability = f.driver->Availability();
    // The four flags are ORed into one check, so any feature left true fails the case.
    EXPECT_FALSE(availability.microphone || availability.monitoring || availability.equaliser ||
                 availability.voiceChanger);
    EXPECT_EQ(availability.note, c.note);
    // The page and the profile still follow the user.
    f.driver->ChooseEqType(5);
    // Even without audio, ChooseEqType still writes EqType 5 into the profile file's system
    // stages.
    EXPECT_EQ(f.SystemStages()["EqType"].asInt(), 5);
  }
}

// The chip is set to return 3 from its init, which this test treats as a failing init. Start-up
// must report it and still write the defaults.
TEST(HeadsetAudioStartup, AFailingInitIsReportedAndStartUpGoesOn) {
  HeadsetFixture f([](SimulatedAudioChip& chip) {
    chip.SetInitResult(3);
    chip.SetFeatureText(AudioFlow::Input, "1,0");  // too short: reported too
  });
  f.driver->StartAudio();
  // The messages come in order: the device's init failure first, then the bridge's feature-list
  // message for the two-value input text.
  EXPECT_EQ(f.driver->audioMessages(),
            (std::vector<std::string>{CTessaroVI6533Device::kInitFailedMessage, AudioChipBridge::kFeatureListMessage}));
  EXPECT_EQ(f.chip->IntValue(AudioFlow::Output, kEnableEq), 0);  // defaults still written
  // The note reports a failed start, not "partial", even though the feature text is also short.
  EXPECT_EQ(f.driver->Availability().note, "headset_audio_start_failed");
}

TEST(HeadsetAudioStartup, FewerFeaturesDisableOnlyWhatIsMissing) {
  HeadsetFixture f([](SimulatedAudioChip& chip) {
    // Each flow gets a seven-value feature list. As the comments on these lines say, the input
    // list keeps microphone and monitoring only and the all-zero output list drops the equaliser.
    chip.SetFeatureText(AudioFlow::Input, "3,0,0,0,0,0,0");   // microphone and monitoring only
    chip.SetFeatureText(AudioFlow::Output, "0,0,0,0,0,0,0");  // no equaliser
  });
  f.driver->StartAudio();
  const AudioAvailability availability = f.driver->Availability();
  EXPECT_TRUE(availability.microphone);
  EXPECT_TRUE(availability.monitoring);
  EXPECT_FALSE(availability.equaliser);
  EXPECT_FALSE(availability.voiceChanger);
  // With some features present and others missing, the note is "partial" rather than one of the
  // failure notes.
  EXPECT_EQ(availability.note, "headset_audio_partial");
}

TEST(HeadsetAudioStartup, TheChipsValuesReplaceTheProfilesAtStartAndReachTheFileOnlyWithTheNextSave) {
  HeadsetFixture f([](SimulatedAudioChip& chip) {
    chip.SetValue(AudioFlow::Input, kMicMute, "1");
    chip.SetValue(AudioFlow::Input, kMicLevel, "0.430000");
    chip.SetValue(AudioFlow::Input, kMonitorMute, "0");
    chip.SetValue(AudioFlow::Input, kMonitorLevel, "0.210000");
    chip.SetValue(AudioFlow::Input, kEnableVoiceChanger, "1");
    chip.SetValue(AudioFlow::Input, kVoiceSelection, "2");
  });
  // The record's fields are positional. The checks below and the profile-switch test show the
  // third field is eqType and the sixth micInValue, so the file holds eqType 3 and MicInValue 90.
  profiles::HeadsetSystemRecord stored{0, 1, 3, 0, 1, 90, 0, 80};
  f.WriteProfile(stored);
  f.driver->InitialSync();
  const profiles::HeadsetSystemRecord& record = f.driver->systemRecord();
  // The chip's mic mute "1" becomes micInSelect 0, and monitor mute "0" becomes micMonitorSelect
  // 1: the record holds the opposite of each mute.
  EXPECT_EQ(record.micInSelect, 0);
  // A chip level of 0.43 becomes 43, and 0.21 becomes 21 below: the record keeps levels as whole
  // percentages.
  EXPECT_EQ(record.micInValue, 43);
  EXPECT_EQ(record.micMonitorSelect, 1);
  EXPECT_EQ(record.micMonitorValue, 21);
  EXPECT_EQ(record.magicEnable, 1);
  // The chip's voice selection 2 appears as magicType 3, one more than the chip's value.
  EXPECT_EQ(record.magicType, 3);
  EXPECT_EQ(record.eqType, 3);  // the equaliser is the profile's
  // After the sync the file still holds the stored 90; the chip's value exists only in memory so
  // far.
  EXPECT_EQ(f.SystemStages()["MicInValue"].asInt(), 90);
  f.driver->ChooseVoice(4);
  // ChooseVoice saves the whole record, so the chip-derived 43 reaches the file in the same save
  // as the new MagicType 4.
  EXPECT_EQ(f.SystemStages()["MicInValue"].asInt(), 43);
  EXPECT_EQ(f.SystemStages()["MagicType"].asInt(), 4);
}

// The input list "3,0,0,0,0,0,0" leaves out the voice changer, so the chip's enable value of 1 is
// never read and magicEnable keeps 0.
TEST(HeadsetAudioStartup, WithoutTheVoiceChangerBitItsSwitchIsNotRead) {
  HeadsetFixture f([](SimulatedAudioChip& chip) {
    chip.SetFeatureText(AudioFlow::Input, "3,0,0,0,0,0,0");
    chip.SetValue(AudioFlow::Input, kEnableVoiceChanger, "1");
  });
  f.driver->InitialSync();
  EXPECT_EQ(f.driver->systemRecord().magicEnable, 0);
}

TEST(HeadsetAudioStartup, AProfileSwitchShowsTheNewValuesButSendsNothingToTheChip) {
  HeadsetFixture f;
  f.driver->InitialSync();
  // ClearSets drops the writes InitialSync made, so the emptiness check below covers only the
  // profile load and the display.
  f.chip->ClearSets();
  f.WriteProfile(profiles::HeadsetSystemRecord{1, 2, 7, 0, 1, 12, 1, 34});
  f.driver->LoadProfile();
  f.driver->ShowDeviceState();
  EXPECT_TRUE(f.chip->Sets().empty());
  EXPECT_EQ(f.driver->systemRecord().micInValue, 12);
  EXPECT_EQ(f.driver->systemRecord().eqType, 7);
  // EqType 7 loads this fixed list of ten band values, which the driver exposes through
  // bandValues().
  const std::vector<int> preset7 = {14, 10, 4, 0, -4, -3, -1, 1, 2, 3};
  EXPECT_EQ(f.driver->bandValues(), preset7);
}

}  // namespace
}  // namespace tavlin::headset::testing
