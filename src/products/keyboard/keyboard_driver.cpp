// The keyboard driver's life, events and profile. Device memory is in keyboard_driver_memory.cpp, the
// page's edits in keyboard_driver_edits.cpp and the lights in keyboard_driver_lights.cpp.
#include "products/keyboard/keyboard_driver.h"

#include <linux/input-event-codes.h>

#include "devices/light_mode_codes.h"
#include "hid/debug_log.h"

namespace tavlin::devices {

namespace {

constexpr uint16_t kProfileEventHigh = 0x10;       // 0x10X: profile X active on the keyboard
constexpr uint16_t kProfileValueEventHigh = 0x11;  // 0x11YX: profile X active, Y into block byte 26

std::unique_ptr<profiles::CKeyboardProfiledata> OrNew(
    std::unique_ptr<profiles::CKeyboardProfiledata> profile) {
  return profile ? std::move(profile) : std::make_unique<profiles::CKeyboardProfiledata>();
}

}  // namespace

KeyboardDriver::KeyboardDriver(std::unique_ptr<profiles::CKeyboardProfiledata> profile,
                               KeyboardDriverOptions options)
    : KeyProductDriver(OrNew(std::move(profile)), {options.macros, options.macroFolder}),
      options_(std::move(options)),
      // The base owns the profile data, made a keyboard's just above.
      keyboardProfile_(static_cast<profiles::CKeyboardProfiledata*>(this->profile())),
      preview_([this] { return PreviewPass(); }, "KB灯光线程设定退出"),
      keyReader_(options_.inputAccess ? *options_.inputAccess : input::SystemInputNodes()) {
  preview_.SetName("light-keyboard");
  if (options_.defaultLightFile.empty()) options_.defaultLightFile = lighting::DefaultLightFile();
}

KeyboardDriver::~KeyboardDriver() {
  // The preview calls into this object: it ends before anything of it goes.
  preview_.Stop();
  keyReader_.Stop();
}

void KeyboardDriver::StopThreads() {
  preview_.Stop();
  keyReader_.Stop();
  KeyProductDriver::StopThreads();
}

void KeyboardDriver::Configure(const DriverSetup& setup) {
  KeyProductDriver::Configure(setup);
  LoadNamedLists();
}

// ---- schedule and events --------------------------------------------------------------------------

// The keyboard's settings are not read here: the profile is their keeper and the start puts it on the
// keyboard (DeviceSchedule); only a change made on the keyboard itself is read back (SyncFromDevice).
void KeyboardDriver::InitialSync() {
  ReadKeyLayout();
  LoadProfile();
  ShowDeviceState();
  // Back after an unplug, the product may have lost the last streamed frame.
  cableStreamer_.ForgetSent();
  receiverStreamer_.ForgetSent();
  preview_.Start();
  FollowKeyPresses();  // with the key layout just read
}

void KeyboardDriver::SyncFromDevice() {
  ReadSettings();
  ShowDeviceState();
}

void KeyboardDriver::OnDeviceEvent(uint16_t code, EventLink link) {
  if (code == kResyncEvent || (code == kCableResyncEvent && link == EventLink::Cable)) {
    DebugLog("接收到自动添加设备的同步信息要求");
    RequestTimer(kTimerSyncFromDevice, kResyncDelay);
    return;
  }
  const bool profileEvent = (code >> 4) == kProfileEventHigh;
  if (!(profileEvent || (code >> 8) == kProfileValueEventHigh) || !connected()) return;
  PostToUi([this, alive = std::weak_ptr<int>(lifetime_), code] {
    if (!alive.expired()) ApplyKeyboardEvent(code);
  });
}

void KeyboardDriver::ApplyKeyboardEvent(uint16_t code) {
  activeProfile_ = code & 0x0F;
  block_[keyboard_byte::kProfile] = static_cast<uint8_t>(activeProfile_);
  if ((code >> 8) == kProfileValueEventHigh)
    block_[keyboard_byte::kEventValue] = static_cast<uint8_t>((code >> 4) & 0x0F);
  ShowDeviceState();
}

// ---- profile ---------------------------------------------------------------------------------------

void KeyboardDriver::TakeProfile() { system_ = keyboardProfile().GetKeyboardSystem(); }

void KeyboardDriver::RefreshPage() {
  profiles::CKeyboardProfiledata& data = keyboardProfile();
  StoreLightSettings(data.GetLightInfo());
  SetAudioLightSettings(data.GetAudioLightInfo());
  // Modes from the end of the keyboard's own list on are recorded effects.
  data.SetBuiltInLightModeCount(
      static_cast<int>(modeCodes_.empty() ? kHighestKeyboardModeIndex + 1 : modeCodes_.size()));
  data.LoadLightConfig(data.GetLightConfigPath());
  recordedEffect_.ReplaceSteps(data.GetCustomEffect());
  if (LightSettings().mode == kModeCustom) LoadCustomGroup();
  page().RefreshPage();
  LightSettingsChanged();
}

void KeyboardDriver::ShowDeviceState() {
  LoadNamedLists();
  page().ShowLightSettings(LightSettings());
  page().ShowAudioLight(AudioLightSettings());
  page().ShowKeyboardState(PageState());
}

void KeyboardDriver::SaveProfile() {
  profiles::CKeyboardProfiledata& data = keyboardProfile();
  if (data.GetProfilePath().empty()) return;
  data.SetLightInfo(LightSettings());
  data.SetAudioLightInfo(AudioLightSettings());
  data.SetKeyboardSystem(system_);
  data.SetKeyList(keys_);
  data.Save();
}

void KeyboardDriver::LoadNamedLists() {
  if (auto codes = ReadModeCodes(options_.defaultLightFile, GetPageVariant())) modeCodes_ = std::move(*codes);
}

void KeyboardDriver::SetLightSettings(const profiles::LightInfoRecord& settings) {
  const profiles::LightInfoRecord before = LightSettings();
  UsbDeviceDriver::SetLightSettings(settings);
  const profiles::LightInfoRecord now = LightSettings();
  if (now.mode == kModeCustom && (before.mode != kModeCustom || before.customGroup != now.customGroup))
    LoadCustomGroup();
  // A recorded effect chosen on the page plays from its first step.
  if (now.mode != before.mode) recordedEffect_.ReplaceSteps(keyboardProfile().GetCustomEffect(now.mode));
  LightSettingsChanged();
}

void KeyboardDriver::LightSettingsChanged() {
  preview_.Wake();
  FollowKeyPresses();
  if (WantsLightTick()) RequestTimer(kTimerLightTick, std::chrono::milliseconds(0));
}

void KeyboardDriver::FollowKeyPresses() {
  const std::shared_ptr<KeyboardLightEffects> effects = options_.lightEffects;
  const bool wanted = effects && connected() && effectiveFocus() && !hostDrivenLighting() &&
                      FollowsKeyPresses(LightSettings().mode);
  if (!wanted) return keyReader_.Stop();
  const KeyPressPositions positions = KeyPressPositionsOf(keyPositions());
  if (keyReader_.Running() && positions == followedPositions_) return;
  followedPositions_ = positions;
  const std::vector<std::string> nodes = options_.inputNodes ? options_.inputNodes() : InputNodes();
  // Nothing is taken from the desktop: the keys keep typing where they type.
  keyReader_.Start(nodes, input::InputReader::Grab::kNone, [effects, positions](const input::InputEvent& event) {
    if (event.type != EV_KEY || event.code >= positions.size() || event.value == input::kKeyRepeated) return;
    if (const uint8_t position = positions[event.code]; position != kNoPressPosition)
      effects->KeyPressed(position, event.value == input::kKeyPressed);
  });
}

KeyboardPageState KeyboardDriver::PageState() const {
  KeyboardPageState state;
  state.system = system_;
  state.keys = keys_;
  state.keyMap = keyMap_;
  state.keyLightMap = keyLightMapBytes_;
  state.customGroup = LightSettings().customGroup;
  state.activeProfile = activeProfile_;
  return state;
}

}  // namespace tavlin::devices
