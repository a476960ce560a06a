/*
 * Implements the base driver's plain behaviour. The constructor wires both event channels to
 * OnDeviceEvent, tagged with their link, and Attach/Detach keep one recorded path per link for
 * InputNodes to read. Configure copies the setup and sizes the light entries from it. The light
 * steps and the audio-light accessors share two settings records guarded by one mutex.
 * RequestTimer and PostToUi send work to the UI thread through the injected links.
 */
#include "devices/device_driver.h"

#include <algorithm>
#include <utility>

#include "devices/device_class_table.h"
#include "hid/device_status.h"
#include "input/input_nodes.h"
#include "lighting/base_light_effects.h"
#include "lighting/light_clock.h"

namespace tavlin::devices {

// The handlers capture this and call the virtual OnDeviceEvent, so a derived override runs on the
// event threads. Those threads must end before the derived part is destroyed, which is why
// DriverDeleter calls StopThreads before delete.
UsbDeviceDriver::UsbDeviceDriver(std::unique_ptr<profiles::CBasicProfiledata> profile)
    : profile_(std::move(profile)) {
  cableEvents_.SetHandler([this](uint16_t code) { OnDeviceEvent(code, EventLink::Cable); });
  receiverEvents_.SetHandler([this](uint16_t code) { OnDeviceEvent(code, EventLink::Receiver); });
}

UsbDeviceDriver::~UsbDeviceDriver() {
  // Normally stopped by DriverDeleter already; a driver owned otherwise (a test's) is stopped here.
  DetachEventInterfaces();
  // The command connection is closed last, after both event channels are detached.
  connection_.Disconnect();
}

void DriverDeleter::operator()(UsbDeviceDriver* driver) const {
  if (!driver) return;
  // StopThreads is virtual and runs while the whole object still exists, so a derived override can
  // also stop its preview thread before any destructor runs.
  driver->StopThreads();
  delete driver;
}

void UsbDeviceDriver::StopThreads() { DetachEventInterfaces(); }

void UsbDeviceDriver::Configure(const DriverSetup& setup) {
  // setup_ is stored first so that classIndex() and hasPowerDisplay() already answer from the new
  // setup. SetPageVariant is virtual, so an override's version runs.
  setup_ = setup;
  lights_.entries.Resize(setup.lightCount);
  currentUuid_ = setup.profileUuid;
  SetIdentity(setup.identity);
  SetPageVariant(setup.pageVariant);
}

void UsbDeviceDriver::SetLinks(DriverLinks links) { links_ = std::move(links); }

void UsbDeviceDriver::SetIdentity(const hid::DeviceIdentity& identity) { identity_ = identity; }

void UsbDeviceDriver::SetProfileName(std::string name) {
  profileName_ = std::move(name);
  // With no sink set, the null sink receives the name.
  page().ShowProfileName(profileName_);
}

EventLink UsbDeviceDriver::EventLinkOf(uint16_t deviceType) {
  return IsReceiverType(deviceType) ? EventLink::Receiver : EventLink::Cable;
}

bool UsbDeviceDriver::AttachEventInterface(const std::string& path, uint16_t deviceType) {
  // Without a backend nothing is opened and the recorded path is left as it was.
  if (!links_.backend) return false;
  const EventLink link = EventLinkOf(deviceType);
  const bool attached = EventChannelOf(link).Attach(*links_.backend, path);
  // Cable is index 0 and Receiver is index 1. A failed attach clears the link's recorded path, so
  // InputNodes stops reporting it. For example, type 6 maps to Receiver, index 1.
  eventPaths_[static_cast<std::size_t>(link)] = attached ? path : std::string();
  return attached;
}

void UsbDeviceDriver::DetachEventInterface(uint16_t deviceType) {
  const EventLink link = EventLinkOf(deviceType);
  EventChannelOf(link).Detach();
  eventPaths_[static_cast<std::size_t>(link)].clear();
}

void UsbDeviceDriver::DetachEventInterfaces() {
  cableEvents_.Detach();
  receiverEvents_.Detach();
  eventPaths_ = {};
}

std::vector<std::string> UsbDeviceDriver::InputNodes() const {
  std::vector<std::string> nodes;
  for (const std::string& path : eventPaths_) {
    if (path.empty()) continue;
    // Nodes are deduplicated while keeping first-seen order, so a node reached through both links
    // is listed once.
    for (std::string& node : input::FindInputNodes(path))
      if (std::find(nodes.begin(), nodes.end(), node) == nodes.end()) nodes.push_back(std::move(node));
  }
  return nodes;
}

bool UsbDeviceDriver::EventInterfaceAttached(EventLink link) const {
  return (link == EventLink::Receiver ? receiverEvents_ : cableEvents_).IsOpen();
}

// ---- light steps ------------------------------------------------------------------------------

void UsbDeviceDriver::StepBreathingCycle() { lighting::StepBreathingCycle(lights_, LightSettings()); }
// Each step receives a copy of the settings from LightSettings, so the effect runs without holding
// the settings mutex. The blink steps also receive the current light-clock time in milliseconds.
void UsbDeviceDriver::StepBreathingFourColours() {
  lighting::StepBreathingFourColours(lights_, LightSettings());
}
void UsbDeviceDriver::StepStatic() { lighting::StepStatic(lights_, LightSettings()); }
void UsbDeviceDriver::StepSpectrum() { lighting::StepSpectrum(lights_, LightSettings()); }
void UsbDeviceDriver::StepBlinkCycle() {
  lighting::StepBlinkCycle(lights_, LightSettings(), lighting::LightNowMs());
}
void UsbDeviceDriver::StepBlinkFourColours() {
  lighting::StepBlinkFourColours(lights_, LightSettings(), lighting::LightNowMs());
}
void UsbDeviceDriver::LightsOff() { lighting::LightsOff(lights_); }

void UsbDeviceDriver::SetLightEntry(size_t index, uint32_t value) { lights_.entries.SetPacked(index, value); }

void UsbDeviceDriver::SetExternalLighting(const std::string& client) {
  // A non-empty client name turns the flag on, and an empty name turns it off.
  externalLighting_.store(!client.empty());
  page().ShowLightingController(client);
}

uint32_t UsbDeviceDriver::GetLightEntry(size_t index) const { return lights_.entries.GetPacked(index); }

void UsbDeviceDriver::SetKeyLightMap(std::vector<uint8_t> map) { keyLightMap_ = std::move(map); }

void UsbDeviceDriver::DecayLevel(size_t index, uint8_t mode) { lights_.levels.DecayLevel(index, mode); }
void UsbDeviceDriver::ClearMarkedLevels() { lights_.levels.ClearMarkedLevels(); }
void UsbDeviceDriver::RotateColumns(uint8_t direction) { lights_.levels.RotateColumns(direction); }
void UsbDeviceDriver::ClearLevels() { lights_.levels.ClearLevels(); }

// ---- light settings -----------------------------------------------------------------------------

void UsbDeviceDriver::SetLightSettings(const profiles::LightInfoRecord& settings) { StoreLightSettings(settings); }

void UsbDeviceDriver::StoreLightSettings(const profiles::LightInfoRecord& record) {
  // This mutex guards both the light and the audio-light records, because the preview thread reads
  // them while the UI thread writes them.
  std::lock_guard lock(lightSettingsMutex_);
  lightSettings_ = record;
}

profiles::LightInfoRecord UsbDeviceDriver::LightSettings() const {
  std::lock_guard lock(lightSettingsMutex_);
  return lightSettings_;
}

void UsbDeviceDriver::SetAudioLightSettings(const profiles::AudioLightRecord& settings) {
  {
    std::lock_guard lock(lightSettingsMutex_);
    audioLightSettings_ = settings;
  }
  page().ShowAudioLight(settings);
}

profiles::AudioLightRecord UsbDeviceDriver::GetAudioLightSettings() {
  profiles::AudioLightRecord record = AudioLightSettings();
  // The result starts as the stored record. Only when the page reports success is the result
  // written back as the stored record.
  if (page().GetAudioLight(record)) {
    std::lock_guard lock(lightSettingsMutex_);
    audioLightSettings_ = record;
  }
  return record;
}

profiles::AudioLightRecord UsbDeviceDriver::AudioLightSettings() const {
  std::lock_guard lock(lightSettingsMutex_);
  return audioLightSettings_;
}

// ---- helpers for the products -------------------------------------------------------------------

void UsbDeviceDriver::RequestTimer(int timerId, std::chrono::milliseconds delay) {
  // armTimer is copied into the task, so the task does not read links_ when it later runs on the
  // UI thread. Without an armTimer, the request is dropped.
  auto arm = links_.armTimer;
  if (!arm) return;
  PostToUi([arm, timerId, delay] { arm(timerId, delay); });
}

void UsbDeviceDriver::PostToUi(std::function<void()> task) {
  // Without a post function, the task runs at once on the calling thread, which may not be the UI
  // thread.
  if (links_.post)
    links_.post(std::move(task));
  else
    task();
}

int UsbDeviceDriver::ReadDeviceInformation() {
  const int status = hid::ReadDeviceInfo(connection_, deviceInfo_);
  // A failed read returns its own status, and the transfer size is left unchanged.
  if (status != kStatusSuccess) return status;
  constexpr size_t kKeyPositionsByte = 5;
  constexpr size_t kBytesPerKey = 3;
  // The transfer size is the key count from byte 5 times 3 bytes. For example, 20 keys give 60
  // bytes. When SetDataSize refuses the size, kStatusNotExchanged is returned.
  return connection_.SetDataSize(deviceInfo_[kKeyPositionsByte] * kBytesPerKey) ? kStatusSuccess
                                                                                : kStatusNotExchanged;
}

}  // namespace tavlin::devices
