#pragma once

// The UI-free half of a device object: one per product, created by the device manager and kept until the
// program ends. It holds the product's identity, its command connection, its device information, its event
// channels, its light state and its profile data, and the virtual operations through which the list item's
// schedule, the device manager and the page drive it. The base class gives every operation its plain
// behaviour; each product's driver fills in what it does.
//
// Threads: the UI thread calls every operation; the event threads only read reports and hand codes to
// OnDeviceEvent; a product's light preview thread (when it has one) runs the Step* effects. The driver
// never touches a control: it reports to its page through DevicePageSink and asks for UI-thread work
// through the injected post function.

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "devices/device_page_sink.h"
#include "devices/event_channel.h"
#include "hid/device_connection.h"
#include "hid/device_identity.h"
#include "hid/generic_commands.h"
#include "hid/hid_backend.h"
#include "lighting/light_state.h"
#include "profiles/basic_profile_data.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {

// Runs a task on the UI thread.
using PostFunction = std::function<void(std::function<void()>)>;

// The schedule's timers a driver may ask for from another thread (the event thread's 1002).
inline constexpr int kTimerLightTick = 1000;
inline constexpr int kTimerStart = 1001;
inline constexpr int kTimerSyncFromDevice = 1002;
inline constexpr int kTimerPower = 1005;
inline constexpr int kTimerWirelessWait = 1006;
inline constexpr int kTimerPresence = 1007;

// What the device manager gives a driver once, right after building its page.
struct DriverSetup {
  std::string pageSkinFile;  // "XML\DeviceXml\mousedevice.xml"; empty for a product without a page
  size_t keyCount = 0;
  size_t lightCount = 0;  // sizes the light entries
  size_t classIndex = 0;  // row of the device-class table; the presence message carries it
  bool hasPowerDisplay = false;
  std::string profileUuid;  // the current profile identity
  std::string folderName;   // "keyboard", "mouse", "MousePad", "HD"
  hid::DeviceIdentity identity;
  int pageVariant = 0;
  std::string lightConfigName = "kelto_light";
};

// Where event threads come from and where their work goes: the backend that opens event interfaces, the
// UI thread, and the schedule's timers (armed on the UI thread).
struct DriverLinks {
  hid::HidBackend* backend = nullptr;
  PostFunction post;
  std::function<void(int timerId, std::chrono::milliseconds delay)> armTimer;
};

enum class EventLink { Cable, Receiver };

class UsbDeviceDriver {
 public:
  // `profile` is the product's profile data (keyboard, mouse or headset kind); may be null for tests.
  explicit UsbDeviceDriver(std::unique_ptr<profiles::CBasicProfiledata> profile = nullptr);
  virtual ~UsbDeviceDriver();
  UsbDeviceDriver(const UsbDeviceDriver&) = delete;
  UsbDeviceDriver& operator=(const UsbDeviceDriver&) = delete;

  // ---- set up once by the device manager ------------------------------------------------------
  virtual void Configure(const DriverSetup& setup);
  void SetLinks(DriverLinks links);
  // The page half; null (the default) sends nowhere. The sink must outlive the driver or be reset.
  void SetPageSink(DevicePageSink* sink) { pageSink_ = sink ? sink : &nullSink_; }

  // ---- identity and state ---------------------------------------------------------------------
  const hid::DeviceIdentity& identity() const { return identity_; }
  void SetIdentity(const hid::DeviceIdentity& identity);
  uint16_t deviceType() const { return identity_.deviceType; }
  size_t classIndex() const { return setup_.classIndex; }
  const DriverSetup& setup() const { return setup_; }
  bool hasPowerDisplay() const { return setup_.hasPowerDisplay; }
  const std::string& currentUuid() const { return currentUuid_; }
  // A profile switch gives the device the new profile identity before LoadProfile.
  void SetCurrentUuid(std::string uuid) { currentUuid_ = std::move(uuid); }
  hid::DeviceConnection& connection() { return connection_; }
  const hid::DeviceConnection& connection() const { return connection_; }
  bool connected() const { return connection_.connected(); }
  bool viaReceiver() const { return connection_.viaReceiver(); }
  profiles::CBasicProfiledata* profile() { return profile_.get(); }
  // The 34-byte block last read with ReadDeviceInformation.
  const hid::DeviceInfoBlock& deviceInfo() const { return deviceInfo_; }
  // Reads the device information block and sizes key table transfers from its key count (3 bytes a
  // position). The read's status; 0 when the size would pass 512 (the transfer is then abandoned).
  // Opening and closing the configuration session is the caller's.
  int ReadDeviceInformation();

  // ---- flags from the main window (any thread may read them) ----------------------------------
  void SetLightControl(bool on) { lightControl_.store(on); }
  bool lightControl() const { return lightControl_.load(); }
  // A driver whose preview only feeds the page may rest it while nobody looks, and wakes it here.
  virtual void SetEffectiveFocus(bool on) { effectiveFocus_.store(on); }
  bool effectiveFocus() const { return effectiveFocus_.load(); }
  // Counts only for a product with a power display, whether it was set before or after Configure.
  void SetWindowHidden(bool hidden) { windowHidden_.store(hidden); }
  bool windowHidden() const { return windowHidden_.load() && hasPowerDisplay(); }
  // Set while someone listens to the battery (its notifications): the power poll then reads it while the
  // window is hidden too.
  void SetPowerWatched(bool watched) { powerWatched_.store(watched); }
  bool powerWatched() const { return powerWatched_.load(); }
  // Set while the lighting synchronisation drives the product; its preview thread then rests.
  void SetSyncedLighting(bool on) { syncedLighting_.store(on); }
  bool syncedLighting() const { return syncedLighting_.load(); }
  // UI thread: another program (`client`, its name) drives the product's lights through the lighting-
  // control server, or none does (empty); the page says so. As while synchronised, the host's colours
  // are streamed and the preview thread rests.
  void SetExternalLighting(const std::string& client);
  bool externalLighting() const { return externalLighting_.load(); }
  bool hostDrivenLighting() const { return syncedLighting() || externalLighting(); }

  // ---- event interfaces (UI thread, from the device manager) ----------------------------------
  // Opens the event interface at `path` for the link a row of `deviceType` uses (cable types 1, 2, 3;
  // receiver types 6, 9) and starts its event thread; an already attached link is restarted on the
  // new path. False when the interface cannot be opened (no thread then runs for it).
  virtual bool AttachEventInterface(const std::string& path, uint16_t deviceType);
  // Closes that link's event interface; its event thread ends at once.
  void DetachEventInterface(uint16_t deviceType);
  bool EventInterfaceAttached(EventLink link) const;
  // Ends both event threads.
  void DetachEventInterfaces();
  // The input event nodes of the USB devices whose event interfaces are attached (the product's own keys
  // and buttons, over its cable or through its receiver); empty for a simulated product.
  std::vector<std::string> InputNodes() const;
  // Ends every thread that calls into the driver (event threads; a product's preview thread). Called by
  // DriverPtr's deleter while the whole object still exists: a destructor runs after its derived parts
  // are gone, too late for a thread that may be inside one of their overrides.
  virtual void StopThreads();
  // Which link a row of this device type uses.
  static EventLink EventLinkOf(uint16_t deviceType);

  // ---- device operations, in their historical slot order --------------------------------------
  // Light steps: one step of a base effect over the light entries (preview thread).
  virtual void StepBreathingCycle();
  virtual void StepBreathingFourColours();
  virtual void StepStatic();
  virtual void StepSpectrum();
  virtual void StepBlinkCycle();
  virtual void StepBlinkFourColours();
  virtual void LightsOff();
  // Every 50 ms from the schedule.
  virtual void TickLights() {}
  // Whether TickLights has work now (it streams or animates on the host); the tick rests otherwise. A
  // driver that starts such work asks for the tick again with RequestTimer(kTimerLightTick, ...).
  virtual bool WantsLightTick() const { return false; }
  // A 4-byte light entry (red, green, blue, brightness from the low byte up); out of range is ignored.
  virtual void SetLightEntry(size_t index, uint32_t value);
  // 0 out of range.
  virtual uint32_t GetLightEntry(size_t index) const;
  virtual void InitialSync() {}
  virtual void SyncFromDevice() {}
  virtual void PollPower() {}
  virtual bool IsWirelessOnline() { return true; }
  virtual bool LoadProfile() { return false; }
  // Puts the active profile on a product found at the start or come back, which may hold anything
  // (PutProfileOnDevice, profile_switch.h). True when the product took all of it.
  virtual bool RestoreProfile();
  virtual void ShowDeviceState() {}
  virtual void ApplyProfileExtras() {}
  virtual void ResetToDefaults() {}
  // Macro identities the assignments use; empty in the base.
  virtual std::vector<std::string> CollectUsedMacros() { return {}; }
  virtual int WriteKeyAssignments(std::span<const profiles::KeyListEntry> /*keys*/) { return 0; }
  virtual int WriteProfileKeyAssignments(int /*page*/) { return 0; }
  virtual int UploadMacros(const std::vector<std::string>& /*macros*/) { return 0; }
  virtual int WriteSettings(int /*page*/, int /*value*/, int /*flag*/, int /*screenWidth*/,
                            int /*screenHeight*/) {
    return 0;
  }
  virtual void LoadNamedLists() {}
  virtual void SetKeyLightMap(std::vector<uint8_t> map);
  const std::vector<uint8_t>& keyLightMap() const { return keyLightMap_; }
  // Level-driven effects (preview thread).
  virtual void DecayLevel(size_t index, uint8_t mode);
  virtual void ClearMarkedLevels();
  virtual void RotateColumns(uint8_t direction);
  virtual void ClearLevels();
  virtual void ReadProfileFile() {}
  virtual std::string GetProfileName() const { return profileName_; }
  // The name of the current profile, as loaded or renamed since; the page's header shows it.
  void SetProfileName(std::string name);
  virtual void SaveProfile() {}
  virtual void SetPageVariant(int variant) { pageVariant_ = variant; }
  virtual int GetPageVariant() const { return pageVariant_; }
  // The light settings the user chose (or a synchronisation gives); a product also follows them on
  // the host (recorded effects, custom schemes).
  virtual void SetLightSettings(const profiles::LightInfoRecord& settings);
  // The audio modes' colours; passed on to the light page.
  virtual void SetAudioLightSettings(const profiles::AudioLightRecord& settings);
  // Asks the light page for the record, keeps it and returns it.
  virtual profiles::AudioLightRecord GetAudioLightSettings();
  // Sound for the audio light modes: 500 levels (the first 25 are the keyboard's groups), and six band
  // values. Any thread; products without sound-driven lights ignore them.
  virtual void FeedAudioLevels(std::span<const int32_t> /*levels*/) {}
  virtual void FeedAudioBands(std::span<const uint8_t> /*bands*/) {}

  // ---- light state ------------------------------------------------------------------------------
  profiles::LightInfoRecord LightSettings() const;
  void StoreLightSettings(const profiles::LightInfoRecord& record);
  profiles::AudioLightRecord AudioLightSettings() const;
  lighting::LightState& lightState() { return lights_; }
  const lighting::LightState& lightState() const { return lights_; }
  size_t lightCount() const { return lights_.entries.size(); }

 protected:
  // Codes read on an event interface, on that interface's event thread. Nothing in the base.
  virtual void OnDeviceEvent(uint16_t /*code*/, EventLink /*link*/) {}
  // From any thread: arms a schedule timer on the UI thread.
  void RequestTimer(int timerId, std::chrono::milliseconds delay);
  // Runs a task on the UI thread (runs it at once when no post function was given).
  void PostToUi(std::function<void()> task);
  DevicePageSink& page() { return *pageSink_; }
  EventChannel& EventChannelOf(EventLink link) {
    return link == EventLink::Receiver ? receiverEvents_ : cableEvents_;
  }

 private:
  std::unique_ptr<profiles::CBasicProfiledata> profile_;
  DriverSetup setup_;
  hid::DeviceIdentity identity_;
  std::string currentUuid_;
  std::string profileName_;
  int pageVariant_ = 0;
  hid::DeviceConnection connection_;
  hid::DeviceInfoBlock deviceInfo_{};
  DriverLinks links_;
  DevicePageSink nullSink_;
  DevicePageSink* pageSink_ = &nullSink_;

  mutable std::mutex lightSettingsMutex_;
  profiles::LightInfoRecord lightSettings_;
  profiles::AudioLightRecord audioLightSettings_;
  lighting::LightState lights_;
  std::vector<uint8_t> keyLightMap_;

  std::atomic<bool> lightControl_{true};
  std::atomic<bool> effectiveFocus_{false};
  std::atomic<bool> windowHidden_{false};
  std::atomic<bool> syncedLighting_{false};
  std::atomic<bool> externalLighting_{false};
  std::atomic<bool> powerWatched_{false};

  EventChannel cableEvents_;
  EventChannel receiverEvents_;
  std::array<std::string, 2> eventPaths_;  // by EventLink: the attached interfaces' nodes
};

// How drivers are owned: the deleter stops their threads before destruction begins.
struct DriverDeleter {
  void operator()(UsbDeviceDriver* driver) const;
};
using DriverPtr = std::unique_ptr<UsbDeviceDriver, DriverDeleter>;

template <class Driver, class... Args>
std::unique_ptr<Driver, DriverDeleter> MakeDriverPtr(Args&&... args) {
  return std::unique_ptr<Driver, DriverDeleter>(new Driver(std::forward<Args>(args)...));
}

}  // namespace tavlin::devices
