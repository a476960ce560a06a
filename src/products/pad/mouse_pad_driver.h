#pragma once

// The lit mouse pad (device type 3, cable only): lighting and profiles, no keys, macros or DPI. It keeps
// its light settings in its settings block, one 64-byte block per profile; the driver holds a copy of the
// block in host terms (mode index, speed 0-4), fills it from the profile or from the pad, and always
// writes the copy. A light preview thread animates the pad's 15 lights from the copy's settings; the
// 50 ms light tick streams them to the pad while the host drives its lighting in mode 11.
//
// Threads: every operation, and the block copy, belong to the UI thread; the preview thread reads the
// light settings (locked in the base) and writes the light entries.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/device_driver.h"
#include "devices/light_streamer.h"
#include "lighting/light_list_player.h"
#include "lighting/light_preview_thread.h"
#include "lighting/recorded_effect_player.h"
#include "products/pad/pad_light_effects.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {

struct PadDriverOptions {
  // Where the light-mode code table comes from; empty: "default_light.json" of the default data.
  std::filesystem::path defaultLightFile;
};

class MousePadDriver : public UsbDeviceDriver {
 public:
  // Event code of the pad asking to be read again (its settings changed on the pad).
  static constexpr uint16_t kResyncEvent = 0x401;
  static constexpr std::chrono::milliseconds kResyncDelay{500};
  // The light modes the pad knows by index; the others (5 and above 8) play the recorded effect.
  static constexpr uint8_t kModeWave = 0;
  static constexpr uint8_t kModeSpectrum = 1;
  static constexpr uint8_t kModeBreathing = 2;
  static constexpr uint8_t kModeStatic = 3;
  static constexpr uint8_t kModeBlinking = 4;
  static constexpr uint8_t kModeFlow = 6;
  static constexpr uint8_t kModePairedFlow = 7;
  static constexpr uint8_t kModeOff = 8;
  // The mode in which the host streams the lights.
  static constexpr uint8_t kModeHostStreaming = 11;
  // One pass of the preview thread.
  static constexpr std::chrono::milliseconds kPreviewPass{2};

  explicit MousePadDriver(std::unique_ptr<profiles::CBasicProfiledata> profile = nullptr,
                          PadDriverOptions options = {});
  ~MousePadDriver() override;
  void StopThreads() override;

  void Configure(const DriverSetup& setup) override;

  // ---- device operations ----------------------------------------------------------------------
  // Reads the device information, loads the profile, shows it and (re)starts the light preview.
  void InitialSync() override;
  // Reads the pad's settings block into the copy (ReadSettings).
  void SyncFromDevice() override { ReadSettings(); }
  bool LoadProfile() override;
  // Takes the device document of the profile file at `file` without binding the driver to it: the driver
  // never saves into it. False, nothing taken, when it holds no device document.
  bool LoadProfileDocument(const std::filesystem::path& file);
  void ShowDeviceState() override;
  // Writes the first 21 bytes of the copy as block `page`. 1 when written or when the pad is not
  // connected (nothing to write to); a failed write's status otherwise.
  int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) override;
  void TickLights() override;
  // The preview feeds the page's picture: it rests while the window is not in front, and runs again now.
  void SetEffectiveFocus(bool on) override;
  // While the host drives the pad's lights (mode 11) every tick streams a frame.
  bool WantsLightTick() const override;
  // The power status record (over the cable) to the power display; a failed read changes nothing.
  void PollPower() override;
  bool IsWirelessOnline() override { return true; }
  void LoadNamedLists() override;
  void ReadProfileFile() override;
  // Stores the current light settings in the profile and writes the profile file.
  void SaveProfile() override;
  // New light settings from the light page: they also go into the block copy, for WriteSettings.
  void SetLightSettings(const profiles::LightInfoRecord& settings) override;

  // Takes the profile's light settings into the device and the copy, and gives the preview the
  // profile's recorded effect and light list.
  void RefreshPage();
  // Reads the active profile's block from the pad; the profile is not changed. The read's status.
  int ReadSettings();

  // ---- state (UI thread) -----------------------------------------------------------------------
  const PadBlock& blockCopy() const { return block_; }
  const std::vector<uint8_t>& modeCodes() const { return modeCodes_; }
  bool previewRunning() const { return preview_.Running(); }
  uint64_t previewPasses() const { return preview_.PassCount(); }
  // One pass of the preview thread, as of LightNowMs(): the time until the next, nullopt while nothing
  // changes. Public so that the steps can be checked without the thread (stopped first).
  std::optional<lighting::LightPreviewThread::Clock::duration> LightPass() { return PreviewPass(); }
  void StopPreview() { preview_.Stop(); }
  bool streamingGivenUp() const { return streamer_.gaveUp(); }
  // Bytes a streamed frame has: three per key position the pad reports, and at least three per light.
  std::size_t StreamFrameBytes() const;

 protected:
  void OnDeviceEvent(uint16_t code, EventLink link) override;
  void StartPreview() { preview_.Start(); }
  void NamePreview(std::string name) { preview_.SetName(std::move(name)); }
  void SetPreviewFrameHook(lighting::LightPreviewThread::FrameHook hook) { preview_.SetFrameHook(std::move(hook)); }

  // ---- light preview (preview thread) -----------------------------------------------------------
  // One pass: the time until the next, nullopt to sleep until woken.
  std::optional<lighting::LightPreviewThread::Clock::duration> PreviewPass();
  // The step of the settings' light mode.
  virtual void RunModeStep(const profiles::LightInfoRecord& settings);
  // Whether the preview sleeps until woken instead of running these settings: the pad animates its
  // own lights, so outside host streaming the preview only feeds the page's picture.
  virtual bool PreviewRests(const profiles::LightInfoRecord& settings) const {
    return !effectiveFocus() && settings.mode != kModeHostStreaming;
  }
  // The preview's tick, which the speed's periods count.
  virtual std::chrono::milliseconds PreviewPassLength() const { return kPreviewPass; }

 private:
  static bool PlaysRecordedEffect(uint8_t mode);
  static bool IsStill(uint8_t mode) { return mode == kModeStatic || mode == kModeOff; }
  // Copies the block's light settings into the device's, keeping the direction; wakes the preview.
  void TakeSettingsFromBlock();
  // New light settings: the preview runs them, and streaming needs the light tick.
  void LightSettingsChanged();

  PadDriverOptions options_;
  PadBlock block_{};
  std::vector<uint8_t> modeCodes_;
  LightStreamer streamer_;

  lighting::RecordedEffectPlayer recordedEffect_;
  lighting::LightListPlayer lightList_;
  std::atomic<bool> lightListAnimates_{false};
  // Preview thread only (kept across restarts, which join the old thread first).
  lighting::PadFlowProgress flow_;
  uint8_t passesSinceStep_ = 0;
  int previewMode_ = -1;
  lighting::LightPreviewThread preview_;
};

}  // namespace tavlin::devices
