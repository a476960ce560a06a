#pragma once

// The USB headset built on the "6533" audio chip (device type 7). Besides the base device it has an
// audio side, reached through the audio-chip bridge (microphone level and mute, microphone
// monitoring, equaliser, voice changer), and a software light engine: a light thread computes the
// 13 light colours on the host and every 50 ms light tick streams them in twelve HID output reports.
// Its light settings live in a settings block like the mouse pad's.
//
// Threads: every operation, the audio calls, the block copy and the audio state belong to the UI
// thread; the light thread reads the light settings (locked in the base) and writes the light
// entries, which the tick reads without a lock (a tick may mix two steps).

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/device_driver.h"
#include "devices/pad_settings_block.h"
#include "headset/audio_chip_bridge.h"
#include "headset/headset_pages.h"
#include "lighting/light_list_player.h"
#include "lighting/light_preview_thread.h"
#include "lighting/pad_light_effects.h"
#include "lighting/recorded_effect_player.h"
#include "profiles/headset_profile_data.h"

namespace tavlin::headset {

struct HeadsetOptions {
  // Where the light-mode code table comes from; empty: "default_light.json" of the default data.
  std::filesystem::path defaultLightFile;
  // The audio side; empty: the side chosen for the run (MakeAudioLibrary).
  std::function<std::unique_ptr<AudioChipLibrary>()> makeAudioLibrary;
};

class CTessaroVI6533Device : public devices::UsbDeviceDriver {
 public:
  static constexpr uint16_t kResyncEvent = 0x401;
  static constexpr std::chrono::milliseconds kResyncDelay{500};
  static constexpr uint8_t kModeWheelWave = 0;
  static constexpr uint8_t kModeSpectrum = 1;
  static constexpr uint8_t kModeBreathing = 2;
  static constexpr uint8_t kModeStatic = 3;
  static constexpr uint8_t kModeBlinking = 4;
  static constexpr uint8_t kModeWheelFlow = 6;
  static constexpr uint8_t kModePairedWave = 7;
  static constexpr uint8_t kModeOff = 8;
  // The light thread's tick: a step is due every period[speed] ticks, a recorded effect every tick.
  static constexpr std::chrono::milliseconds kLightTick{1};
  // Shown when the library does not start; start-up goes on.
  static constexpr const char* kInitFailedMessage = "ConfLibInit called failed!";

  explicit CTessaroVI6533Device(std::unique_ptr<profiles::CVi6533Profiledata> profile = nullptr,
                                HeadsetOptions options = {});
  ~CTessaroVI6533Device() override;
  void StopThreads() override;
  void Configure(const devices::DriverSetup& setup) override;

  // The sound and voice pages; null for none. They must outlive the device or be reset.
  void SetSoundPages(SoundPageControls* sound, VoicePageControls* voice);

  // ---- device operations ------------------------------------------------------------------------
  // Audio start-up (once), LoadProfile, the chip's audio state over the profile's, ShowDeviceState,
  // the light thread.
  void InitialSync() override;
  void SyncFromDevice() override { ReadSettings(); }
  bool LoadProfile() override;
  void ShowDeviceState() override;
  // The template's document replaces the profile's; shown and saved.
  void ResetToDefaults() override;
  // Writes the 21 leading bytes of the block copy as block `page`: 1 when written or not connected.
  int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) override;
  // Streams the light entries in the twelve light reports (a failed send is ignored).
  void TickLights() override;
  bool WantsLightTick() const override { return connected(); }
  void PollPower() override;
  void LoadNamedLists() override;
  void ReadProfileFile() override;
  void SaveProfile() override;
  void SetLightSettings(uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3) override;
  void RefreshPage();
  // Reads the active profile's block from the headset into the copy; the profile is not changed.
  int ReadSettings();

  // ---- audio ------------------------------------------------------------------------------------
  // Loads the library, starts it, picks the devices, writes a default where a read fails and reads
  // the audio state. Runs once; later calls do nothing.
  void StartAudio();
  // Reads microphone, monitoring and voice changer from the chip into the record; a failed read
  // leaves its field.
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
  const devices::PadBlock& blockCopy() const { return block_; }
  const std::vector<uint8_t>& modeCodes() const { return modeCodes_; }
  profiles::CVi6533Profiledata& headsetProfile();
  bool lightThreadRunning() const { return lightThread_.Running(); }
  void StopLightThread() { lightThread_.Stop(); }
  // One pass of the light thread: the time until the next, nullopt while nothing changes. Public so
  // that the step timing can be checked without the thread.
  std::optional<lighting::LightPreviewThread::Clock::duration> LightPass();

 protected:
  void OnDeviceEvent(uint16_t code, devices::EventLink link) override;

 private:
  void RunModeStep(const profiles::LightInfoRecord& settings);
  void LightSettingsChanged();
  void TakeSettingsFromBlock();
  void WriteAudioDefaults();
  // The record into the profile and the profile to disk.
  void StoreSystem();
  void ShowBands(const std::vector<int>& bands);
  SoundPageControls& sound() { return *sound_; }
  VoicePageControls& voice() { return *voice_; }
  // A level or mute set: level / 100 as a float with the channel, or the mute flag.
  int SetLevel(const char* property, int level, int32_t channel);

  HeadsetOptions options_;
  std::unique_ptr<AudioChipBridge> audio_;
  bool audioStarted_ = false;
  bool audioReady_ = false;  // a library with an output device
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

  devices::PadBlock block_{};
  std::vector<uint8_t> modeCodes_;
  lighting::RecordedEffectPlayer recordedEffect_;
  lighting::LightListPlayer lightList_;
  std::atomic<bool> lightListAnimates_{false};
  // Light thread only (kept across restarts, which join the old thread first).
  lighting::PadFlowProgress flow_;
  uint8_t ticksSinceStep_ = 0;
  int lightMode_ = -1;
  lighting::LightPreviewThread lightThread_;
};

}  // namespace tavlin::headset
