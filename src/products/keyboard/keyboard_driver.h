#pragma once

// The keyboard, over its cable (device type 1) or through its wireless receiver (type 9): one driver for
// both. It reads where the keyboard keeps its 170 keys and their lights, writes the key table, the macro
// memory, the settings block and the custom per-key light tables from the profile and reads the settings
// back, follows the keyboard's events (profile switched on the keyboard, a request to be read again),
// animates the lights for the page and streams them in the two host-driven modes.
//
// Through the receiver the keyboard may be out of reach: every write asks it first (QueryWirelessOnline,
// before each command) and a write that could not be completed says so; the profile is saved regardless.
//
// Macros are the macro subsystem's (KeyMacroHooks); without hooks the keyboard has none. The keyboard's
// own animated light modes are the light effects engine's (SetLightEffects); without it the page shows
// the device-run modes the base effects cover, the custom per-key colours, and the other modes still.
//
// Threads: every operation and all state belong to the UI thread; the event threads only post work to it;
// the preview thread reads the light settings and writes the light entries.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "devices/key_product_driver.h"
#include "devices/light_streamer.h"
#include "input/input_reader.h"
#include "lighting/light_preview_thread.h"
#include "lighting/recorded_effect_player.h"
#include "products/keyboard/keyboard_key_map.h"
#include "products/keyboard/keyboard_key_presses.h"
#include "products/keyboard/keyboard_page_state.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/keyboard/keyboard_settings_block.h"

namespace tavlin::devices {

// Where the keyboard's light effects engine plugs in: the steps of the animated modes the base effects
// do not cover. Called on the preview thread only.
class KeyboardLightEffects {
 public:
  virtual ~KeyboardLightEffects() = default;
  // The light mode changed (read from the keyboard or loaded with a profile): start it afresh.
  virtual void ModeChanged(uint8_t mode, lighting::LightState& lights) = 0;
  // One step of `settings.mode` with the product's audio light record; false when the engine has no step
  // for it.
  virtual bool Step(const profiles::LightInfoRecord& settings, const profiles::AudioLightRecord& audio,
                    lighting::LightState& lights) = 0;
  // The key layout was read from the keyboard (UI thread): the light under each key position, and the
  // light of each key of the key list (255: none).
  virtual void LayoutRead(std::span<const uint8_t> /*lightPositions*/, std::span<const uint8_t> /*keyLightMap*/) {}
  // A press or release of the key at key position `position` (the reactive modes start there); any thread.
  virtual void KeyPressed(std::size_t /*position*/, bool /*pressed*/) {}
  // Sound for the audio modes (any thread).
  virtual void FeedAudioLevels(std::span<const int32_t> /*levels*/) {}
  virtual void FeedAudioBands(std::span<const uint8_t> /*bands*/) {}
};

struct KeyboardDriverOptions {
  // Where the light-mode code table comes from; empty: "default_light.json" of the default data.
  std::filesystem::path defaultLightFile;
  // The macro subsystem; null: no macros.
  std::shared_ptr<KeyMacroHooks> macros;
  // Where the macros are kept; empty: the product's folder of the user's data.
  std::filesystem::path macroFolder;
  // The light effects engine; null: the page shows the modes it covers alone.
  std::shared_ptr<KeyboardLightEffects> lightEffects;
  // Where the keyboard's own key presses are read; empty: the event nodes beside its interfaces
  // (InputNodes). Tests give theirs, and a seam in front of the nodes.
  std::function<std::vector<std::string>()> inputNodes;
  input::InputNodeAccess* inputAccess = nullptr;
};

class KeyboardDriver : public KeyProductDriver {
 public:
  static constexpr uint16_t kResyncEvent = 0x401;
  static constexpr uint16_t kCableResyncEvent = 0x402;
  static constexpr std::chrono::milliseconds kResyncDelay{50};
  static constexpr std::size_t kKeyCount = profiles::kKeyboardKeyCount;
  // Light modes by index that the driver itself knows.
  static constexpr uint8_t kModeSpectrum = 4;
  static constexpr uint8_t kModeBreathing = 5;
  static constexpr uint8_t kModeStatic = 6;
  static constexpr uint8_t kModeCustom = 20;
  static constexpr uint8_t kModeBlinking = 23;
  static constexpr uint8_t kModeBreathingFourColours = 26;
  static constexpr uint8_t kModeBlinkingFourColours = 27;
  static constexpr uint8_t kModeOff = 28;
  // The modes in which the host streams the lights (audio levels, audio bands).
  static constexpr uint8_t kModeAudioLevels = 29;
  static constexpr uint8_t kModeAudioBands = 30;
  static constexpr std::chrono::milliseconds kPreviewPass{2};

  explicit KeyboardDriver(std::unique_ptr<profiles::CKeyboardProfiledata> profile = nullptr,
                          KeyboardDriverOptions options = {});
  ~KeyboardDriver() override;
  void StopThreads() override;
  void Configure(const DriverSetup& setup) override;
  // Before the preview starts (InitialSync), or with it stopped.
  void SetLightEffects(std::shared_ptr<KeyboardLightEffects> effects) {
    options_.lightEffects = std::move(effects);
  }

  // ---- schedule ----------------------------------------------------------------------------------
  // Reads the key layout, loads and shows the profile, reads the settings, (re)starts the light preview.
  void InitialSync() override;
  // Reads the active settings block and shows it.
  void SyncFromDevice() override;
  // Also clears the receiver's give-up flag for streaming when the keyboard answers, and sets it when not.
  bool IsWirelessOnline() override;
  void TickLights() override;
  bool WantsLightTick() const override;
  // Sound for modes 29 and 30, handed to the light effects engine.
  void FeedAudioLevels(std::span<const int32_t> levels) override;
  void FeedAudioBands(std::span<const uint8_t> bands) override;
  void SetEffectiveFocus(bool on) override;

  // ---- profile -----------------------------------------------------------------------------------
  void ShowDeviceState() override;
  void SaveProfile() override;
  void LoadNamedLists() override;
  // New light settings from the light page; choosing the custom mode, or another group in it, loads and
  // writes the group.
  void SetLightSettings(const profiles::LightInfoRecord& settings) override;

  // ---- device memory -----------------------------------------------------------------------------
  // Reads the block of the profile active on the keyboard: its lighting and flags go into the profile,
  // which is saved. The read's status.
  int ReadSettings();
  // Writes the 64-byte block of `page` from the profile (byte 0 = `value`). The session's status; 0 for a
  // page the protocol cannot address.
  int WriteSettings(int page, int value, int flag, int screenWidth, int screenHeight) override;
  // The custom group's colours into the light entries, and its table written to the keyboard.
  int LoadCustomGroup();
  // The per-key light table of the custom group, written at the group's slot. The write's status; 0,
  // nothing sent, for a group past the addressable ones (one loaded from a file).
  int WriteCustomLightTable();

  // ---- page edits (each saves the profile) --------------------------------------------------------
  // Writes the profile's assignments now (after SetKeyAssignment of the key page).
  int WriteKeys() { return WriteProfileKeyAssignments(0); }
  // The colour of the lights of the keys `keys` in the custom group; over the cable the group's table
  // is written at once (through the receiver the keyboard gets it with the next group load).
  KeyboardEdit SetKeyColours(std::span<const std::size_t> keys, uint8_t red, uint8_t green, uint8_t blue);
  // Every lit light of the custom group (`litKeys`), or every dark one, takes the colour; stored and
  // written like SetKeyColours. Refused when no light is of that kind.
  KeyboardEdit RecolourCustomLights(bool litKeys, uint8_t red, uint8_t green, uint8_t blue);
  // Another custom group becomes current: loaded, written to the keyboard and kept in the light settings.
  // Groups 0-127 (the ones the keyboard's memory can be addressed at); another is refused.
  KeyboardEdit SelectCustomGroup(int group);
  // Report rate option 0-3 (another index selects 0); written to the keyboard.
  KeyboardEdit SetPollingRate(int index);
  KeyboardEdit SetWinLock(bool on);
  KeyboardEdit SetWLock(bool on);
  KeyboardEdit SetKey6(bool on);
  // Repeat delay option 0-3 (another index selects 0): kept by the host alone.
  KeyboardEdit SetRepeatDelay(int index);
  KeyboardEdit SetRepeatRate(int value);
  // What the page's delay label shows for an option: 250 ms and 250 ms more per option.
  static int RepeatDelayMs(int index) { return index * 250 + 250; }

  // ---- state (UI thread) --------------------------------------------------------------------------
  KeyboardPageState PageState() const;
  const profiles::KeyboardSystemRecord& keyboardSystem() const { return system_; }
  const KeyboardKeyMap& keyMap() const { return keyMap_; }
  const KeyboardKeyMap& keyLightMapTable() const { return keyLightMapBytes_; }
  const std::vector<uint8_t>& lightPositions() const { return lightPositions_; }
  const KeyboardBlock& blockCopy() const { return block_; }
  int activeProfile() const { return activeProfile_; }
  int customGroup() const { return LightSettings().customGroup; }
  const std::vector<uint8_t>& modeCodes() const { return modeCodes_; }
  bool streamingGivenUp(EventLink link) const;
  // The per-key table as long as the keyboard's key positions.
  std::size_t LightTableBytes() const;
  bool previewRunning() const { return preview_.Running(); }
  // Whether the keyboard's own key presses are being read (for a mode that follows them).
  bool followingKeyPresses() const { return keyReader_.Running(); }
  uint64_t previewPasses() const { return preview_.PassCount(); }
  // One pass of the preview thread, as of LightNowMs(): the time until the next, nullopt while nothing
  // changes. Public so that the steps can be checked without the thread (stopped first).
  std::optional<lighting::LightPreviewThread::Clock::duration> LightPass() { return PreviewPass(); }
  void StopPreview() { preview_.Stop(); }

 protected:
  void OnDeviceEvent(uint16_t code, EventLink link) override;
  // The flags, repeat and report rate.
  void TakeProfile() override;
  void RefreshPage() override;
  // The light positions, read with the key table.
  int ReadLayoutExtras() override;
  // The keys found by their defaults and, where keys share one, their lights.
  KeyPositions PlaceKeys(std::span<const uint8_t> table, const KeyPositions& known) override;

 private:
  profiles::CKeyboardProfiledata& keyboardProfile() { return *keyboardProfile_; }
  void ApplyKeyboardEvent(uint16_t code);
  KeyboardEdit StoreAndWrite();
  KeyboardEdit StoreOnly();
  void LightSettingsChanged();
  // Reads the keyboard's own key presses while the host animates a mode that follows them (the page is
  // looked at, the keyboard is here, nobody else drives it) and only then; each goes to the engine.
  void FollowKeyPresses();
  // The current custom group's colours, one per light (UI thread).
  std::vector<lighting::LightEntry> CustomColours() const;
  // New colours for the current custom group: kept in the profile and shown in the custom mode.
  void SetCustomColours(const std::vector<lighting::LightEntry>& colours);
  // SetCustomColours, saved, and over the cable written to the keyboard.
  KeyboardEdit StoreCustomColours(const std::vector<lighting::LightEntry>& colours);

  // ---- light preview (preview thread) -------------------------------------------------------------
  std::optional<lighting::LightPreviewThread::Clock::duration> PreviewPass();
  // Runs the mode's step; false when nothing animates it.
  bool RunModeStep(const profiles::LightInfoRecord& settings);
  static bool PlaysRecordedEffect(uint8_t mode);

  KeyboardDriverOptions options_;
  profiles::CKeyboardProfiledata* keyboardProfile_ = nullptr;  // owned by the base
  std::vector<uint8_t> modeCodes_;

  profiles::KeyboardSystemRecord system_;

  std::vector<uint8_t> lightPositions_;
  std::vector<uint8_t> lightPositionsRead_;  // read with the key table, taken when the whole read succeeded
  KeyboardKeyMap keyMap_{};
  KeyboardKeyMap keyLightMapBytes_{};
  KeyboardBlock block_{};
  int activeProfile_ = 0;

  LightStreamer cableStreamer_;
  LightStreamer receiverStreamer_;
  lighting::RecordedEffectPlayer recordedEffect_;
  // Work posted to the UI thread checks this first: the driver may be gone by the time it runs.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
  // The custom group's colours as the custom mode shows them; the preview copies them into the entries.
  mutable std::mutex customMutex_;
  std::vector<lighting::LightEntry> customColours_;  // guarded by customMutex_
  // Preview thread only.
  int previewMode_ = -1;
  lighting::LightPreviewThread preview_;
  // The key presses (UI thread starts and stops it; its thread calls the engine only).
  input::InputReader keyReader_;
  KeyPressPositions followedPositions_{};
};

}  // namespace tavlin::devices
