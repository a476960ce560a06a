#pragma once

// The mouse, over its cable (device type 2) or through its wireless receiver (type 6): one driver for
// both. It writes the mouse's key table and settings block from the profile and reads them back, converts
// DPI between slider steps and dots per inch with the limits the mouse reports, follows the mouse's events
// (profile or DPI stage switched on the mouse, a click for the reactive lighting, a request to be read
// again), animates its 15 lights for the page and streams them while the host drives them.
//
// Through the receiver the mouse may be out of reach: every write asks it first (QueryWirelessOnline,
// before each command) and a write that could not be completed says so; the profile is saved regardless.
//
// Macros are the macro subsystem's (KeyMacroHooks); without hooks the mouse has none.
//
// Threads: every operation and all state belong to the UI thread; the event threads only post work to it
// (and wake the preview for a click); the preview thread reads the light settings and writes the light
// entries.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devices/key_product_driver.h"
#include "devices/light_streamer.h"
#include "lighting/light_preview_thread.h"
#include "lighting/recorded_effect_player.h"
#include "products/mouse/mouse_dpi.h"
#include "products/mouse/mouse_light_effects.h"
#include "products/mouse/mouse_page_state.h"
#include "products/mouse/mouse_profile_data.h"
#include "products/mouse/mouse_settings_block.h"

namespace tavlin::devices {

struct MouseDriverOptions {
  // Where the light-mode code table comes from; empty: "default_light.json" of the default data.
  std::filesystem::path defaultLightFile;
  // The macro subsystem; null: no macros.
  std::shared_ptr<KeyMacroHooks> macros;
  // Where the macros are kept; empty: the product's folder of the user's data.
  std::filesystem::path macroFolder;
};

// The outcome of a page edit: whether the driver took it, and the status of writing the settings.
struct MouseEdit {
  bool accepted = false;
  int written = 0;
};

// The desktop's pointer settings the page edits; the profile keeps them, the mouse never sees them.
struct PointerSettings {
  uint16_t mouseSpeed = 0;
  uint16_t pointerPrecision = 0;
  uint16_t wheelScrollLines = 0;
  uint16_t scrollPage = 0;  // one page per notch instead of lines
  uint16_t doubleClickTime = 0;
};

class MouseDriver : public KeyProductDriver {
 public:
  static constexpr uint16_t kResyncEvent = 0x401;
  static constexpr uint16_t kClickEvent = 0x403;
  static constexpr std::chrono::milliseconds kResyncDelay{50};
  static constexpr std::size_t kKeyCount = profiles::kMouseKeyCount;
  // Light modes by index.
  static constexpr uint8_t kModeWave = 0;
  static constexpr uint8_t kModeSpectrum = 1;
  static constexpr uint8_t kModeBreathing = 2;
  static constexpr uint8_t kModeStatic = 3;
  static constexpr uint8_t kModeBlinking = 4;
  static constexpr uint8_t kModeRecorded = 5;
  static constexpr uint8_t kModeReactive = 6;
  static constexpr uint8_t kModeBreathingFourColours = 7;
  static constexpr uint8_t kModeBlinkingFourColours = 8;
  static constexpr uint8_t kModeColumnFlow = 9;
  static constexpr uint8_t kModeOff = 10;
  // The mode in which the host streams the lights.
  static constexpr uint8_t kModeHostStreaming = 11;
  static constexpr std::chrono::milliseconds kPreviewPass{2};

  explicit MouseDriver(std::unique_ptr<profiles::CMouseProfiledata> profile = nullptr,
                       MouseDriverOptions options = {});
  ~MouseDriver() override;
  void StopThreads() override;
  void Configure(const DriverSetup& setup) override;

  // ---- schedule ----------------------------------------------------------------------------------
  // Reads the key layout, loads and shows the profile, (re)starts the light preview.
  void InitialSync() override;
  // Reads the active settings block and shows it.
  void SyncFromDevice() override;
  void TickLights() override;
  bool WantsLightTick() const override;
  void SetEffectiveFocus(bool on) override;

  // ---- profile -----------------------------------------------------------------------------------
  void ShowDeviceState() override;
  void SaveProfile() override;
  void LoadNamedLists() override;
  void SetLightSettings(const profiles::LightInfoRecord& settings) override;

  // ---- device memory -----------------------------------------------------------------------------
  // Reads the block of the profile active on the mouse: its lighting and current stage go into the
  // profile, which is saved. The read's status.
  int ReadSettings();
  // Writes the 66-byte block of `page` from the profile. The session's status (ConfigSession::Close);
  // 0 for a page the protocol cannot address.
  int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) override;
  // The base's restore, with the screen size of the last block written (the block carries it).
  bool RestoreProfile() override;
  // Writes the shooting-assist image of the four gun sequences of the product folder (BeginConfig, 0x17,
  // EndConfig). The session's status (ConfigSession::Close); 0, nothing sent, when the image cannot be
  // built.
  int UploadShootData();

  // ---- page edits (each saves the profile; the stage and report-rate edits also write the block) --
  void SetScreenSize(int width, int height) { screen_ = {width, height}; }
  MouseEdit SetStageEnabled(std::size_t stage, bool enabled);
  MouseEdit SelectStage(std::size_t stage);
  // The stage's X resolution (and its Y one when the stage has no separate axes), within the slider.
  MouseEdit SetStageSteps(std::size_t stage, int steps);
  // From a typed DPI value.
  MouseEdit SetStageDpi(std::size_t stage, int dpi);
  MouseEdit SetStageColour(std::size_t stage, uint8_t red, uint8_t green, uint8_t blue);
  // A rate index outside 0-4 selects 0.
  MouseEdit SetReportRate(int index);
  // Pointer, wheel and double-click settings: kept in the profile only.
  void SetPointerSettings(const PointerSettings& pointer);

  // ---- state (UI thread) --------------------------------------------------------------------------
  MousePageState PageState() const;
  const std::vector<profiles::DpiStageRecord>& stages() const { return stages_; }
  int currentStage() const { return currentStage_; }
  const profiles::MouseSystemRecord& mouseSystem() const { return system_; }
  const SensorLimits& sensorLimits() const { return limits_; }
  const MouseBlock& blockCopy() const { return block_; }
  int activeProfile() const { return activeProfile_; }
  const std::vector<uint8_t>& modeCodes() const { return modeCodes_; }
  bool streamingGivenUp(EventLink link) const;
  std::size_t StreamFrameBytes() const;
  bool previewRunning() const { return preview_.Running(); }
  uint64_t previewPasses() const { return preview_.PassCount(); }
  // One pass of the preview thread, as of LightNowMs(): the time until the next, nullopt while nothing
  // changes. Public so that the steps can be checked without the thread (stopped first).
  std::optional<lighting::LightPreviewThread::Clock::duration> LightPass() { return PreviewPass(); }
  void StopPreview() { preview_.Stop(); }

 protected:
  void OnDeviceEvent(uint16_t code, EventLink link) override;
  // DPI stages, pointer settings, corrections.
  void TakeProfile() override;
  void RefreshPage() override;
  // The keys found by their defaults; the sensor limits of the information block read with them.
  KeyPositions PlaceKeys(std::span<const uint8_t> table, const KeyPositions& known) override;

 private:
  profiles::CMouseProfiledata& mouseProfile() { return *mouseProfile_; }
  MouseSettings Settings() const;
  // Saves the profile and writes the block from it.
  MouseEdit StoreAndWrite();
  void ApplyMouseEvent(uint16_t code);
  // New light settings: the preview runs them, and streaming needs the light tick.
  void LightSettingsChanged();

  // ---- light preview (preview thread) -------------------------------------------------------------
  std::optional<lighting::LightPreviewThread::Clock::duration> PreviewPass();
  void RunModeStep(const profiles::LightInfoRecord& settings);
  static bool PlaysRecordedEffect(uint8_t mode) { return mode == kModeRecorded || mode > kModeOff; }

  MouseDriverOptions options_;
  profiles::CMouseProfiledata* mouseProfile_ = nullptr;  // owned by the base
  std::vector<uint8_t> modeCodes_;

  std::vector<profiles::DpiStageRecord> stages_;
  int currentStage_ = 0;
  profiles::MouseSystemRecord system_;
  std::vector<profiles::CorrectionEntry> corrections_;
  struct Screen {
    int width = 0;
    int height = 0;
  } screen_;

  SensorLimits limits_;
  MouseBlock block_{};
  int activeProfile_ = 0;

  LightStreamer cableStreamer_;
  LightStreamer receiverStreamer_;
  lighting::RecordedEffectPlayer recordedEffect_;
  std::atomic<bool> clicked_{false};
  // Work posted to the UI thread checks this first: the driver may be gone by the time it runs.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  // Preview thread only (kept across restarts, which join the old thread first).
  lighting::MouseReactive reactive_;
  uint8_t passesSinceStep_ = 0;
  int previewMode_ = -1;
  lighting::LightPreviewThread preview_;
};

}  // namespace tavlin::devices
