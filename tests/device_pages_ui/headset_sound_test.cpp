// The headset's sound and voice pages driven as the user does, against the simulated audio chip:
// what the chip holds and what the profile file on disk says afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>

#include "headset/equaliser_presets.h"
#include "headset_window.h"
#include "ui/text_table.h"

namespace tavlin::devices {
namespace {

using headset::AudioFlow;

// Built-in types are numbered from 1, so type 2 reads entry 1 of kBuiltInEqPresets; the bands come
// back as a vector so they compare directly with Sliders() and ChipBands().
std::vector<int> Preset(int type) {
  const headset::EqBands& bands = headset::kBuiltInEqPresets[static_cast<std::size_t>(type - 1)];
  return {bands.begin(), bands.end()};
}

// Each level slider's position reaches the chip as a fraction of 100, and the profile is written
// only after the chip accepts the set, so a refused set leaves both the chip and the file on the
// last accepted value.
TEST(HeadsetSoundPage, LevelsReachTheChipAsFractionsAndTheProfileOnlyWhenTheChipTakesThem) {
  struct Case {
    const char* slider;
    const char* property;
    int32_t channel;
    const char* key;
  };
  // Only the mic-in level is set with channel -1; the monitor level is set on channel 0.
  for (const Case& c : {Case{"6533_MicIn_slider", headset::kMicLevel, -1, "MicInValue"},
                        Case{"6533_MicMoniter_slider", headset::kMonitorLevel, 0, "MicMoniterValue"}}) {
    SCOPED_TRACE(c.slider);
    HeadsetWindow w;
    ASSERT_TRUE(w.OpenHeadset());
    // 57 on the slider is traced to 0.57 on the chip and 57 in SystemSetStages.
    w.Slide(c.slider, 57);
    EXPECT_NEAR(w.chip->FloatValue(AudioFlow::Input, c.property).value(), 0.57, 1e-6);
    ASSERT_FALSE(w.chip->Sets().empty());
    EXPECT_EQ(w.chip->Sets().back().parameter, std::vector<int32_t>{c.channel});
    EXPECT_EQ(w.Stages()[c.key].asInt(), 57);

    // From here on the chip refuses sets of this property, so moving to 20 must change neither the
    // chip's 0.57 nor the file's 57.
    w.chip->FailProperty(c.property, headset::PropertyOp::Set);
    w.Slide(c.slider, 20);
    EXPECT_NEAR(w.chip->FloatValue(AudioFlow::Input, c.property).value(), 0.57, 1e-6);
    EXPECT_EQ(w.Stages()[c.key].asInt(), 57);
  }
}

// A selected option means unmuted: the first click mutes the chip (1) and stores 0. The second
// click would unmute, but the chip refuses it, so the chip stays muted and the file keeps 0.
TEST(HeadsetSoundPage, SwitchesMuteTheChipAndAFailedMuteLeavesTheProfile) {
  struct Case {
    const char* option;
    const char* property;
    const char* key;
  };
  for (const Case& c : {Case{"6533_MicIn_option", headset::kMicMute, "MicInSelect"},
                        Case{"6533_MicMoniter_option", headset::kMonitorMute, "MicMoniterSelect"}}) {
    SCOPED_TRACE(c.option);
    HeadsetWindow w;
    ASSERT_TRUE(w.OpenHeadset());
    ASSERT_TRUE(ui::IsSelected(w.Control(c.option)));  // the chip starts unmuted
    w.Click(c.option);
    EXPECT_EQ(w.chip->IntValue(AudioFlow::Input, c.property), 1);
    EXPECT_FALSE(ui::IsSelected(w.Control(c.option)));
    EXPECT_EQ(w.Stages()[c.key].asInt(), 0);

    // With the set failing, the page must not store the unmuted state.
    w.chip->FailProperty(c.property, headset::PropertyOp::Set);
    w.Click(c.option);
    EXPECT_EQ(w.chip->IntValue(AudioFlow::Input, c.property), 1);
    EXPECT_EQ(w.Stages()[c.key].asInt(), 0);
  }
}

// Choosing a built-in type turns the chip's output EQ on and sends the type's bands. It shows them
// on the sliders, stores the type, keeps the bands under EQHzValueInfo at the type's own index,
// and disables the user-preset controls.
TEST(HeadsetSoundPage, ABuiltInTypeSendsItsBandsShowsThemAndKeepsThemInTheProfile) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  for (const int type : {2, 5}) {
    SCOPED_TRACE(type);
    w.Click(QStringLiteral("6533_eq_option_%1").arg(type));
    EXPECT_EQ(w.chip->IntValue(AudioFlow::Output, headset::kEnableEq), 1);
    EXPECT_EQ(w.ChipBands(), Preset(type));
    EXPECT_EQ(w.Sliders(), Preset(type));
    EXPECT_EQ(w.Stages()["EqType"].asInt(), type);
    EXPECT_EQ(HeadsetWindow::Bands(w.DeviceDocument()["EQHzValueInfo"][type]), Preset(type));
    EXPECT_FALSE(w.Control(QStringLiteral("custom_eq_option_layout"))->isEnabled());
  }
  // Pins type 5 as a flat curve of ten zeros, so its pass checks that every band is sent back to 0
  // after type 2.
  EXPECT_EQ(Preset(5), std::vector<int>(10, 0));
}

// Sliders are counted from 0 and the chip's bands from 1, so slider 3 lands on EQ_Slider4. Moving
// any band leaves the built-in type for the user type 13 with no preset selected (-1), while the
// built-in row in the file keeps its bands.
TEST(HeadsetSoundPage, MovingABandUnderABuiltInTypeSwitchesThePageAndTheFileToTheUserType) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  w.Click(QStringLiteral("6533_eq_option_2"));
  w.Slide(QStringLiteral("6533_eq_hz_slider_3"), 7);
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Output, "EQ_Slider4"), 7);
  EXPECT_EQ(ui::FindControlAs<QLabel>(w.page, QStringLiteral("sound_band_value_3"))->text(), QStringLiteral("7"));
  EXPECT_TRUE(ui::IsSelected(w.Control(QStringLiteral("6533_eq_option_13"))));
  EXPECT_FALSE(ui::IsSelected(w.Control(QStringLiteral("6533_eq_option_2"))));
  EXPECT_TRUE(w.Control(QStringLiteral("custom_eq_option_layout"))->isEnabled());
  EXPECT_EQ(w.PresetSelection(), -1);
  EXPECT_EQ(w.Stages()["EqType"].asInt(), 13);
  EXPECT_EQ(w.Stages()["CustomEqSeletIndex"].asInt(), -1);
  EXPECT_EQ(HeadsetWindow::Bands(w.DeviceDocument()["EQHzValueInfo"][2]), Preset(2)) << "the preset is not changed";
}

// Saving with a name adds a user preset, selects it and clears the name field.
TEST(HeadsetSoundPage, UserPresetsAreSavedByUniqueNameOverwrittenWithoutOneAndLimitedToTwenty) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  w.Click(QStringLiteral("6533_eq_option_13"));
  w.Slide(QStringLiteral("6533_eq_hz_slider_0"), 9);
  w.TypePresetName(QStringLiteral("Bass"));
  w.Click(QStringLiteral("hs_EQ_btn_save"));
  EXPECT_EQ(w.PresetNames(), std::vector<std::string>{"Bass"});
  EXPECT_EQ(w.PresetSelection(), 0);
  EXPECT_EQ(ui::Text(w.Control(QStringLiteral("custom_eq_name_edit"))), QString());
  EXPECT_EQ(w.DeviceDocument()["CustomEQNameInfo"][0]["Name"].asString(), "Bass");
  EXPECT_EQ(HeadsetWindow::Bands(w.DeviceDocument()["CustomEQHzValueInfo"][0])[0], 9);

  // The same name in other letters is refused with a message.
  w.TypePresetName(QStringLiteral("bASS"));
  w.Click(QStringLiteral("hs_EQ_btn_save"));
  // A name matching an existing one regardless of letter case is refused with message_text_5, and
  // nothing is added.
  EXPECT_EQ(w.answers->told, std::vector<QString>{QStringLiteral("message_text_5")});
  EXPECT_EQ(w.PresetNames().size(), 1u);

  // No name: the selected preset takes the sliders.
  w.TypePresetName(QString());
  w.Slide(QStringLiteral("6533_eq_hz_slider_0"), -4);
  w.Click(QStringLiteral("hs_EQ_btn_save"));
  EXPECT_EQ(HeadsetWindow::Bands(w.DeviceDocument()["CustomEQHzValueInfo"][0])[0], -4);
  EXPECT_EQ(w.PresetNames().size(), 1u);

  // Adds 19 more presets, Preset 2 through Preset 20, on top of Bass, reaching the limit of
  // twenty.
  for (int i = 2; i <= 20; ++i) {
    w.TypePresetName(QStringLiteral("Preset %1").arg(i));
    w.Click(QStringLiteral("hs_EQ_btn_save"));
  }
  ASSERT_EQ(w.PresetNames().size(), 20u);
  w.TypePresetName(QStringLiteral("One too many"));
  w.Click(QStringLiteral("hs_EQ_btn_save"));
  EXPECT_EQ(w.PresetNames().size(), 20u);
  EXPECT_EQ(w.DeviceDocument()["CustomEQNameInfo"].size(), 20u);
  // The single message is still the one from the refused name.
  EXPECT_EQ(w.answers->told.size(), 1u);  // a full list says nothing
}

// Moving bands after choosing a preset changes what the chip plays but not the saved preset. On
// restart, the sliders follow the chip's state, and the stored selection comes from the file.
TEST(HeadsetSoundPage, TheCurveHeardAndItsPresetSelectionAreWhatTheNextStartShows) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  w.Click(QStringLiteral("6533_eq_option_13"));
  for (const auto& [name, first] : {std::pair{"A", 1}, std::pair{"B", 2}}) {
    w.Slide(QStringLiteral("6533_eq_hz_slider_0"), first);
    w.TypePresetName(QString::fromLatin1(name));
    w.Click(QStringLiteral("hs_EQ_btn_save"));
  }
  w.TypePresetName(QString());
  // Selects A, whose saved first band is 1.
  w.ChoosePreset(0);
  // The user moves bands of A and saves nothing: A itself stays as saved.
  w.Slide(QStringLiteral("6533_eq_hz_slider_0"), 6);
  w.Slide(QStringLiteral("6533_eq_hz_slider_9"), -5);
  const std::vector<int> heard = w.Sliders();
  EXPECT_EQ(w.ChipBands(), heard);
  const Json::Value document = w.DeviceDocument();
  EXPECT_EQ(document["SystemSetStages"]["EqType"].asInt(), 13);
  EXPECT_EQ(document["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);
  EXPECT_EQ(HeadsetWindow::Bands(document["CustomEQHzValueInfo"][0])[0], 1);

  // The next start (profile read again, the chip's state over it): the curve heard, A selected.
  w.device->LoadProfile();
  w.device->ReadAudioState();
  w.device->ShowDeviceState();
  EXPECT_EQ(w.Sliders(), heard);
  EXPECT_EQ(w.PresetSelection(), 0);
  EXPECT_TRUE(ui::IsSelected(w.Control(QStringLiteral("6533_eq_option_13"))));

  // Moved away from a built-in type: the user type with no preset, and the curve heard, come back.
  w.Click(QStringLiteral("6533_eq_option_4"));
  w.Slide(QStringLiteral("6533_eq_hz_slider_2"), 11);
  const std::vector<int> moved = w.Sliders();
  w.device->LoadProfile();
  w.device->ReadAudioState();
  w.device->ShowDeviceState();
  EXPECT_EQ(w.Sliders(), moved);
  EXPECT_EQ(w.PresetSelection(), -1);
  EXPECT_TRUE(ui::IsSelected(w.Control(QStringLiteral("6533_eq_option_13"))));
}

// Deleting a preset shifts the later ones down in both the combo and the file, and selects index
// 0.
TEST(HeadsetSoundPage, DeletingTheSecondOfThreePresetsKeepsTheThirdWithItsBands) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  w.Click(QStringLiteral("6533_eq_option_13"));
  for (const auto& [name, first] : {std::pair{"A", 1}, std::pair{"B", 2}, std::pair{"C", 3}}) {
    w.Slide(QStringLiteral("6533_eq_hz_slider_0"), first);
    w.TypePresetName(QString::fromLatin1(name));
    w.Click(QStringLiteral("hs_EQ_btn_save"));
  }
  w.ChoosePreset(1);
  // Choosing B sends its first band, 2, to EQ_Slider1, the chip's name for slider 0.
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Output, "EQ_Slider1"), 2);
  EXPECT_EQ(w.Stages()["CustomEqSeletIndex"].asInt(), 1);

  // A's bands appear on the sliders only; the chip keeps B's last-sent value of 2.
  w.Click(QStringLiteral("hs_EQ_btn_delete"));
  EXPECT_EQ(w.PresetNames(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(w.PresetSelection(), 0);
  EXPECT_EQ(w.Sliders()[0], 1);  // A's bands shown
  const Json::Value document = w.DeviceDocument();
  ASSERT_EQ(document["CustomEQNameInfo"].size(), 2u);
  EXPECT_EQ(document["CustomEQNameInfo"][1]["Name"].asString(), "C");
  EXPECT_EQ(HeadsetWindow::Bands(document["CustomEQHzValueInfo"][1])[0], 3);
  EXPECT_EQ(document["SystemSetStages"]["CustomEqSeletIndex"].asInt(), 0);
  // The chip keeps the bands last sent.
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Output, "EQ_Slider1"), 2);
}

// The voice options stay disabled until the changer is on. Turning it on sets the changer to 1 and
// the mic echo to 0 on the input side.
TEST(HeadsetVoicePage, TheVoiceChangerAndItsVoicesReachTheChip) {
  HeadsetWindow w;
  ASSERT_TRUE(w.OpenHeadset());
  EXPECT_FALSE(w.Control(QStringLiteral("magic_option_layout"))->isEnabled());
  w.Click(QStringLiteral("magic_enable_option"));
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Input, headset::kEnableVoiceChanger), 1);
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Input, headset::kEnableMicEcho), 0);
  EXPECT_TRUE(w.Control(QStringLiteral("magic_option_layout"))->isEnabled());
  EXPECT_EQ(w.Stages()["MagicEnable"].asInt(), 1);

  // Options are counted from 1 and the chip's voices from 0, so option 3 sends 2, while the
  // profile stores 3.
  w.Click(QStringLiteral("magic_option_3"));
  EXPECT_EQ(w.chip->IntValue(AudioFlow::Input, headset::kVoiceSelection), 2);
  EXPECT_EQ(w.Stages()["MagicType"].asInt(), 3);
  EXPECT_TRUE(ui::IsSelected(w.Control(QStringLiteral("magic_option_3"))));
}

// With no audio side there is no chip, every listed control is disabled, and both pages show the
// translated headset_audio_unavailable note.
TEST(HeadsetSoundPage, WithoutAnAudioLibraryTheControlsAreOffAndThePageSaysWhy) {
  HeadsetWindow w(headset::AudioSide::None);
  ASSERT_TRUE(w.OpenHeadset());
  EXPECT_EQ(w.chip, nullptr);
  for (const char* name : {"6533_MicIn_option", "6533_MicIn_slider", "6533_MicMoniter_slider", "sound_eq_card",
                           "magic_enable_option"})
    EXPECT_FALSE(w.Control(QLatin1String(name))->isEnabled()) << name;
  for (const char* note : {"sound_audio_note", "voice_audio_note"}) {
    auto* label = qobject_cast<QLabel*>(w.Control(QLatin1String(note)));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(ui::IsVisible(label));
    EXPECT_EQ(label->text(), ui::Texts().Translate(QStringLiteral("headset_audio_unavailable")));
  }
}

}  // namespace
}  // namespace tavlin::devices
