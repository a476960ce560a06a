// The mouse driver's life, events and profile. Device memory is in mouse_driver_memory.cpp, the page's
// edits in mouse_driver_edits.cpp and the light preview in mouse_driver_preview.cpp.
#include "products/mouse/mouse_driver.h"

#include "devices/light_mode_codes.h"
#include "devices/profile_files.h"
#include "hid/debug_log.h"

namespace tavlin::devices {

namespace {

constexpr uint16_t kProfileEventHigh = 0x10;       // 0x10X: profile X active on the mouse
constexpr uint16_t kProfileStageEventHigh = 0x11;  // 0x11YX: profile X active, DPI stage Y current

std::unique_ptr<profiles::CMouseProfiledata> OrNew(std::unique_ptr<profiles::CMouseProfiledata> profile) {
  return profile ? std::move(profile) : std::make_unique<profiles::CMouseProfiledata>();
}

}  // namespace

MouseDriver::MouseDriver(std::unique_ptr<profiles::CMouseProfiledata> profile, MouseDriverOptions options)
    : KeyProductDriver(OrNew(std::move(profile)), {options.macros, options.macroFolder}),
      options_(std::move(options)),
      // The base owns the profile data, made a mouse's just above.
      mouseProfile_(static_cast<profiles::CMouseProfiledata*>(this->profile())),
      preview_([this] { return PreviewPass(); }, "MS灯光线程设定退出") {
  preview_.SetName("light-mouse");
  if (options_.defaultLightFile.empty()) options_.defaultLightFile = lighting::DefaultLightFile();
}

MouseDriver::~MouseDriver() {
  // The preview calls into this object: it ends before anything of it goes.
  preview_.Stop();
}

void MouseDriver::StopThreads() {
  preview_.Stop();
  KeyProductDriver::StopThreads();
}

void MouseDriver::Configure(const DriverSetup& setup) {
  KeyProductDriver::Configure(setup);
  LoadNamedLists();
}

// ---- schedule and events --------------------------------------------------------------------------

void MouseDriver::InitialSync() {
  ReadKeyLayout();
  LoadProfile();
  ShowDeviceState();
  // Back after an unplug, the product may have lost the last streamed frame.
  cableStreamer_.ForgetSent();
  receiverStreamer_.ForgetSent();
  preview_.Start();
}

void MouseDriver::SyncFromDevice() {
  ReadSettings();
  ShowDeviceState();
}

void MouseDriver::OnDeviceEvent(uint16_t code, EventLink link) {
  if (code == kResyncEvent) {
    DebugLog("接收到自动添加设备的同步信息要求");
    RequestTimer(kTimerSyncFromDevice, kResyncDelay);
    return;
  }
  if (code == kClickEvent) {
    if (link != EventLink::Cable || LightSettings().mode != kModeReactive) return;
    clicked_.store(true);
    preview_.Wake();
    return;
  }
  const auto high = static_cast<uint16_t>(code >> 8);
  const bool profileEvent = (code >> 4) == kProfileEventHigh;
  if (!(profileEvent || high == kProfileStageEventHigh) || !connected()) return;
  PostToUi([this, alive = std::weak_ptr<int>(lifetime_), code] {
    if (!alive.expired()) ApplyMouseEvent(code);
  });
}

void MouseDriver::ApplyMouseEvent(uint16_t code) {
  activeProfile_ = code & 0x0F;
  block_[mouse_byte::kProfile] = static_cast<uint8_t>(activeProfile_);
  if ((code >> 8) == kProfileStageEventHigh) {
    const auto stage = static_cast<uint8_t>((code >> 4) & 0x0F);
    block_[mouse_byte::kCurrentStage] = stage;
    // The profile follows the stage the user chose on the mouse, so the next settings write keeps it.
    if (stage < stages_.size()) currentStage_ = stage;
  }
  ShowDeviceState();
}

// ---- profile ---------------------------------------------------------------------------------------

void MouseDriver::TakeProfile() {
  profiles::CMouseProfiledata& data = mouseProfile();
  stages_ = data.GetDpiStages();
  currentStage_ = data.GetCurrentStage();
  system_ = data.GetMouseSystem();
  corrections_ = data.GetCorrections();
}

void MouseDriver::RefreshPage() {
  profiles::CMouseProfiledata& data = mouseProfile();
  StoreLightSettings(data.GetLightInfo());
  // Modes from the end of the mouse's own list on are recorded effects.
  data.SetBuiltInLightModeCount(
      static_cast<int>(modeCodes_.empty() ? kModeHostStreaming + 1 : modeCodes_.size()));
  data.LoadLightConfig(data.GetLightConfigPath());
  recordedEffect_.ReplaceSteps(data.GetCustomEffect());
  page().RefreshPage();
  LightSettingsChanged();
}

void MouseDriver::ShowDeviceState() {
  LoadNamedLists();
  page().ShowLightSettings(LightSettings());
  page().ShowMouseState(PageState());
}

void MouseDriver::SaveProfile() {
  profiles::CMouseProfiledata& data = mouseProfile();
  if (data.GetProfilePath().empty()) return;
  data.SetLightInfo(LightSettings());
  data.SetDpiStages(stages_);
  data.SetCurrentStage(currentStage_);
  data.SetMouseSystem(system_);
  data.SetKeyList(keys_);
  data.Save();
}

void MouseDriver::LoadNamedLists() {
  if (auto codes = ReadModeCodes(options_.defaultLightFile, GetPageVariant())) modeCodes_ = std::move(*codes);
}

void MouseDriver::SetLightSettings(const profiles::LightInfoRecord& settings) {
  const uint8_t modeBefore = LightSettings().mode;
  UsbDeviceDriver::SetLightSettings(settings);
  // A recorded effect chosen on the page plays from its first step.
  const uint8_t mode = LightSettings().mode;
  if (mode != modeBefore) recordedEffect_.ReplaceSteps(mouseProfile().GetCustomEffect(mode));
  LightSettingsChanged();
}

void MouseDriver::LightSettingsChanged() {
  preview_.Wake();
  if (WantsLightTick()) RequestTimer(kTimerLightTick, std::chrono::milliseconds(0));
}

MouseSettings MouseDriver::Settings() const {
  return {LightSettings(), system_.reportStage, currentStage_, stages_, corrections_};
}

}  // namespace tavlin::devices
