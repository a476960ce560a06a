/*
 * Drives a pad's lighting over USB on top of UsbDeviceDriver. block_ is the host's copy of the
 * pad's settings block: ReadSettings fills it from the active profile's offset, WriteSettings
 * encodes and writes it, and SetLightSettings and RefreshPage update it from the page and the
 * profile file. A preview worker is started in InitialSync and stopped before teardown; it is
 * woken on every light change. While the mode is host streaming or the lighting is host-driven, a
 * light-tick timer makes TickLights stream frames through streamer_. Mode codes read from the
 * default light file translate mode indexes in both directions.
 */
#include "products/pad/mouse_pad_driver.h"

#include <algorithm>

#include "devices/light_mode_codes.h"
#include "devices/profile_files.h"
#include "hid/debug_log.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "profiles/profile_keys.h"

namespace tavlin::devices {

namespace {


}  // namespace

// A null profile is replaced by an empty one, so this driver does not start with a null profile.
MousePadDriver::MousePadDriver(std::unique_ptr<profiles::CBasicProfiledata> profile, PadDriverOptions options)
    : UsbDeviceDriver(profile ? std::move(profile) : std::make_unique<profiles::CBasicProfiledata>()),
      options_(std::move(options)),
      preview_([this] { return PreviewPass(); }, "MS灯光线程设定退出") {
  preview_.SetName("light-pad");
  // An empty light file name is replaced by the library default before the mode codes are ever
  // loaded.
  if (options_.defaultLightFile.empty()) options_.defaultLightFile = lighting::DefaultLightFile();
}

MousePadDriver::~MousePadDriver() {
  // The preview calls into this object: it ends before anything of it goes.
  preview_.Stop();
}

void MousePadDriver::StopThreads() {
  // The preview stops before the base class's threads.
  preview_.Stop();
  UsbDeviceDriver::StopThreads();
}

void MousePadDriver::Configure(const DriverSetup& setup) {
  UsbDeviceDriver::Configure(setup);
  // Mode codes are loaded only once the base class holds the setup.
  LoadNamedLists();
}

// ---- schedule and events ------------------------------------------------------------------------

void MousePadDriver::InitialSync() {
  // Device information is read in a single configuration session when connected; the profile and
  // the page load even when the pad is absent.
  if (connected()) {
    hid::BeginConfig(connection());
    ReadDeviceInformation();
    hid::EndConfig(connection());
  }
  LoadProfile();
  ShowDeviceState();
  streamer_.ForgetSent();  // back after an unplug, the pad may have lost the last frame
  preview_.Start();
}

void MousePadDriver::OnDeviceEvent(uint16_t code, EventLink link) {
  // Only resync events arriving over the cable count, and the sync is scheduled after kResyncDelay
  // instead of running at once.
  if (link != EventLink::Cable || code != kResyncEvent) return;
  DebugLog("接收到自动添加设备的同步信息要求");
  RequestTimer(kTimerSyncFromDevice, kResyncDelay);
}

void MousePadDriver::PollPower() {
  if (!connected()) return;
  PowerStatus status{};
  // The status is read from offset 0; a failed read leaves the page as it was.
  if (hid::ReadBlock(connection(), status, 0) != kStatusSuccess) return;
  constexpr std::size_t kLinkByte = 3;
  status[kLinkByte] = 0;  // the pad is only ever on its cable
  page().ShowPower(status);
}

// ---- settings block -------------------------------------------------------------------------------

int MousePadDriver::ReadSettings() {
  // Synced lighting is cleared and the preview is woken even when the pad is not connected.
  SetSyncedLighting(false);
  preview_.Wake();
  if (!connected()) return kStatusNotExchanged;
  uint8_t active = 0;
  // One byte at offset 0 gives the active profile, whose block is then read at its own offset.
  int status = hid::ReadConfig(connection(), std::span<uint8_t>(&active, 1), 0);
  if (status != kStatusSuccess) return status;
  PadBlock read{};
  status = hid::ReadConfig(connection(), read, PadBlockOffset(active));
  if (status != kStatusSuccess) return status;
  // The active profile goes into the copy's profile byte, and mode codes become indexes.
  block_ = DecodePadBlock(read, active, modeCodes_);
  TakeSettingsFromBlock();
  page().ShowLightSettings(LightSettings());
  return kStatusSuccess;
}

// Only the page is used: a disconnected pad reports success, and a negative page is not exchanged.
int MousePadDriver::WriteSettings(int page, int /*value*/, int /*flag*/, int /*screenWidth*/,
                                  int /*screenHeight*/) {
  if (!connected()) return kStatusSuccess;
  if (page < 0) return kStatusNotExchanged;
  // block_ is encoded whatever the page; the page only chooses the offset.
  const PadWrittenBytes bytes = EncodePadBlock(block_, modeCodes_);
  hid::BeginConfig(connection());
  const int status = hid::WriteConfig(connection(), bytes, PadBlockOffset(page));
  hid::EndConfig(connection());
  return status;
}

void MousePadDriver::SetLightSettings(const profiles::LightInfoRecord& settings) {
  // The mode is captured before the base class takes the new settings, so a change of mode can be
  // detected.
  const uint8_t modeBefore = LightSettings().mode;
  UsbDeviceDriver::SetLightSettings(settings);
  // A recorded effect chosen on the page plays from its first step.
  const uint8_t mode = LightSettings().mode;
  // Only a change of mode restarts the recorded effect; other edits leave it playing.
  if (mode != modeBefore) recordedEffect_.ReplaceSteps(profile()->GetCustomEffect(mode));
  // Keeps block_ in step with the settings, so the next WriteSettings carries this change.
  TakeLightSettings(block_, LightSettings());
  LightSettingsChanged();
}

void MousePadDriver::TakeSettingsFromBlock() {
  // Fields the block does not hold keep their current values.
  StoreLightSettings(LightSettingsOf(block_, LightSettings()));
  LightSettingsChanged();
}

void MousePadDriver::LightSettingsChanged() {
  preview_.Wake();
  // A zero delay asks for the first streamed frame at once.
  if (WantsLightTick()) RequestTimer(kTimerLightTick, std::chrono::milliseconds(0));
}

// ---- profile -------------------------------------------------------------------------------------

void MousePadDriver::ReadProfileFile() { BindProfileFiles(*profile(), setup(), currentUuid()); }

bool MousePadDriver::LoadProfile() {
  const auto loaded = LoadProfileFile(*profile(), setup(), currentUuid());
  // A failed load returns false; otherwise the name is set and the page refreshed, even when the
  // returned loaded flag is false.
  if (!loaded) return false;
  SetProfileName(loaded->name);
  RefreshPage();
  return loaded->loaded;
}

bool MousePadDriver::LoadProfileDocument(const std::filesystem::path& file) {
  // Only a document whose root is an object is accepted, and the profile name is cleared.
  if (!profile()->Load(file).isObject()) return false;
  SetProfileName({});
  RefreshPage();
  return true;
}

void MousePadDriver::RefreshPage() {
  profiles::CBasicProfiledata& data = *profile();
  const profiles::LightInfoRecord settings = data.GetLightInfo();
  StoreLightSettings(settings);
  TakeLightSettings(block_, settings);
  // Modes from the end of the pad's own list on are recorded effects.
  data.SetBuiltInLightModeCount(static_cast<int>(modeCodes_.empty() ? kModeOff + 1 : modeCodes_.size()));
  data.LoadLightConfig(data.GetLightConfigPath());
  recordedEffect_.ReplaceSteps(data.GetCustomEffect());
  std::vector<profiles::LightModeEntry> list = data.GetLightList();
  lightListAnimates_.store(lighting::LightListPlayer::Animates(list));
  // The list restarts from the current light entries at the present steady time.
  lightList_.ReplaceList(std::move(list), lightState().entries, lighting::SteadyTickMs());
  page().RefreshPage();
  LightSettingsChanged();
}

void MousePadDriver::ShowDeviceState() {
  LoadNamedLists();
  page().ShowLightSettings(LightSettings());
}

void MousePadDriver::LoadNamedLists() {
  // The codes are replaced only when the read succeeds; otherwise the previous ones stay.
  if (auto codes = ReadModeCodes(options_.defaultLightFile, GetPageVariant())) modeCodes_ = std::move(*codes);
}

void MousePadDriver::SaveProfile() {
  // The current light settings go into the profile before it is saved.
  profile()->SetLightInfo(LightSettings());
  profile()->Save();
}

// ---- light streaming -------------------------------------------------------------------------------

std::size_t MousePadDriver::StreamFrameBytes() const {
  // The frame size follows the device information and the light count.
  return LightStreamer::FrameBytes(deviceInfo(), lightCount());
}

void MousePadDriver::SetEffectiveFocus(bool on) {
  UsbDeviceDriver::SetEffectiveFocus(on);
  // The preview is woken only when focus is gained.
  if (on) preview_.Wake();
}

bool MousePadDriver::WantsLightTick() const {
  // While synchronised the host computes the colours, so they are streamed like a host effect.
  return lightControl() && connected() && (LightSettings().mode == kModeHostStreaming || hostDrivenLighting());
}

void MousePadDriver::TickLights() {
  if (!WantsLightTick()) return;
  // Each tick streams the current light entries using the frame size above.
  streamer_.Stream(connection(), lightState().entries, StreamFrameBytes());
}

}  // namespace tavlin::devices
