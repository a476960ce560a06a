#pragma once

// The USB headset built on the "6533" audio chip (device type 7). Its lights work like the mouse
// pad's (a settings block per profile, a light thread that computes the colours on the host, the
// same flows) with a wave of its own, a 1 ms step tick and its colours streamed, each frame the light
// thread makes that differs from the last, in twelve HID output reports sent on a thread of their own. Besides it has an audio side, reached through the audio-chip
// bridge: microphone level and mute, microphone monitoring, equaliser, voice changer.
//
// Threads: every operation, the audio calls and the audio state belong to the UI thread; the light
// thread reads the light settings (locked in the base) and writes the light entries, which the tick
// reads without a lock (a tick may mix two steps); the sender thread only writes the reports.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "headset/audio_chip_bridge.h"
#include "products/headset/headset_pages.h"
#include "products/headset/headset_profile_data.h"
#include "products/headset/light_report_sender.h"
#include "products/pad/mouse_pad_driver.h"

namespace tavlin::headset {

struct HeadsetOptions {
  // Where the light-mode code table comes from; empty: "default_light.json" of the default data.
  std::filesystem::path defaultLightFile;
  // The audio side; empty: the side chosen for the run (MakeAudioLibrary).
  std::function<std::unique_ptr<AudioChipLibrary>()> makeAudioLibrary;
};

class CTessaroVI6533Device : public devices::MousePadDriver {
 public:
  static constexpr uint8_t kModeWheelWave = kModeWave;
  static constexpr uint8_t kModeWheelFlow = kModeFlow;
  static constexpr uint8_t kModePairedWave = kModePairedFlow;
  // The light thread's tick: a step is due every period[speed] ticks, a recorded effect every tick.
  static constexpr std::chrono::milliseconds kLightTick{1};
  // Shown when the library does not start; start-up goes on.
  static constexpr const char* kInitFailedMessage = "ConfLibInit called failed!";

  explicit CTessaroVI6533Device(std::unique_ptr<profiles::CVi6533Profiledata> profile = nullptr,
                                HeadsetOptions options = {});
  ~CTessaroVI6533Device() override;
  void StopThreads() override;

  // The sound and voice pages; null for none. They must outlive the device or be reset.
  void SetSoundPages(SoundPageControls* sound, VoicePageControls* voice);

  // ---- device operations ------------------------------------------------------------------------
  // Audio start-up (once), LoadProfile, the chip's audio state over the profile's, ShowDeviceState,
  // the light thread.
  void InitialSync() override;
  // The light settings, the record, the bands and the preset names of the profile; nothing goes to
  // the chip.
  bool LoadProfile() override;
  // The light page, the voice page and the sound page show the device's state.
  void ShowDeviceState() override;
  // The template's document replaces the profile's; shown and saved.
  void ResetToDefaults() override;
  // Hands the light entries, as the twelve light reports, to the sender thread (as each frame does).
  void TickLights() override;
  // Waits until the frames of the ticks so far have gone out (or were given up).
  void WaitForLightReports() { sender_.WaitUntilIdle(); }
  // The light thread streams the frames; the light tick streams only while the synchronisation drives
  // the colours (the light thread then rests), besides the page's picture. The main window's
  // lighting-control switch never reaches the headset.
  bool WantsLightTick() const override { return connected() && syncedLighting(); }

  // ---- audio ------------------------------------------------------------------------------------
  // Loads and starts the library (once), then, at every call (every arrival of the headset), has it
  // look for the headset's devices again, picks them, writes a default where a read fails and reads
  // the audio state: the audio side follows the headset to the sound card it has now.
  void StartAudio();
  // Reads microphone, monitoring and voice changer from the chip into the record, and under the user
  // equaliser type the bands the chip plays; a failed read leaves its field.
  void ReadAudioState();
  AudioAvailability Availability() const;
  // Messages start-up had for the user ("ConfLibInit called failed!", …).
  const std::vector<std::string>& audioMessages() const { return audioMessages_; }
  AudioChipBridge& audio() { return *audio_; }
  bool audioReady() const { return audioReady_; }

  // ---- sound operations (from the pages) --------------------------------------------------------
  void ApplyMicLevel();
  void ToggleMicrophone();
  void ApplyMonitorLevel();
  void ToggleMonitor();
  void ChooseEqType(int type);
  void MoveBand(int band);
  void ApplyUserPreset();
  // 1 saved, 0 the name is taken (the page says so), -1 nothing to save or no room.
  int SaveUserPreset();
  void DeleteUserPreset();
  void ToggleVoiceChanger();
  void ChooseVoice(int voice);

  // ---- state (UI thread) ------------------------------------------------------------------------
  const profiles::HeadsetSystemRecord& systemRecord() const { return system_; }
  const std::vector<int>& bandValues() const { return bands_; }
  const std::vector<std::string>& userPresetNames() const { return presetNames_; }
  int micMute() const { return micMute_; }
  int monitorMute() const { return monitorMute_; }
  profiles::CVi6533Profiledata& headsetProfile();

 protected:
  void RunModeStep(const profiles::LightInfoRecord& settings) override;
  // The headset's lights are seen on the headset: the thread runs whether or not the window is.
  bool PreviewRests(const profiles::LightInfoRecord& /*settings*/) const override { return false; }
  std::chrono::milliseconds PreviewPassLength() const override { return kLightTick; }

 private:
  // The light entries to the sender, unless the headset shows them already; light thread or UI thread.
  void StreamLights();
  // The record, the bands and the names of the profile data.
  void TakeAudioSettings();
  void FindAudioDevices();
  // The library's devices offer something else now: the pages show it.
  void OnAudioChanged();
  void WriteAudioDefaults();
  // The record into the profile and the profile to disk.
  void StoreSystem();
  void ShowBands(const std::vector<int>& bands);
  void ReadUserCurve();
  void PutBuiltInEqualiser();
  SoundPageControls& sound() { return *sound_; }
  VoicePageControls& voice() { return *voice_; }
  // A level set: level / 100 as a float with the channel.
  int SetLevel(const char* property, int level, int32_t channel);

  std::function<std::unique_ptr<AudioChipLibrary>()> makeAudioLibrary_;
  std::unique_ptr<AudioChipBridge> audio_;
  bool audioStarted_ = false;
  bool audioReady_ = false;  // a library with an output device
  std::vector<std::string> initMessages_;
  std::vector<std::string> audioMessages_;
  profiles::HeadsetSystemRecord system_;
  int micMute_ = 0;
  int monitorMute_ = 0;
  std::vector<int> bands_;
  std::vector<std::string> presetNames_;
  SoundPageControls nullSound_;
  VoicePageControls nullVoice_;
  SoundPageControls* sound_ = &nullSound_;
  VoicePageControls* voice_ = &nullVoice_;
  LightReportSender sender_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);  // posted audio news checks it
};

}  // namespace tavlin::headset
