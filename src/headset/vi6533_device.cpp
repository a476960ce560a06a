/*
 * Drives the headset: its profile document, the lighting block read from and written to the
 * device, a light thread, the audio chip bridge and the two sound pages. InitialSync sets the
 * order: audio starts, the profile loads, the chip's state is read and the pages are shown, and
 * only then does the light thread start. system_, bands_ and presetNames_ hold the profile's
 * headset settings from LoadProfile or ResetToDefaults until ShowDeviceState pushes them to the
 * pages. block_ carries the lighting settings between ReadSettings, SetLightSettings and
 * WriteSettings. Every lighting change wakes the light thread through LightSettingsChanged.
 */
#include "headset/vi6533_device.h"

#include "devices/light_mode_codes.h"
#include "devices/profile_files.h"
#include "headset/audio_library_choice.h"
#include "hid/debug_log.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::headset {

CTessaroVI6533Device::CTessaroVI6533Device(std::unique_ptr<profiles::CVi6533Profiledata> profile,
                                           HeadsetOptions options)
    : UsbDeviceDriver(profile ? std::move(profile) : std::make_unique<profiles::CVi6533Profiledata>()),
      options_(std::move(options)),
      lightThread_([this] { return LightPass(); }, "MS灯光线程设定退出") {
  // Options left empty get defaults: the default light file and MakeAudioLibrary.
  if (options_.defaultLightFile.empty()) options_.defaultLightFile = lighting::DefaultLightFile();
  if (!options_.makeAudioLibrary) options_.makeAudioLibrary = MakeAudioLibrary;
  audio_ = std::make_unique<AudioChipBridge>(nullptr);
}

CTessaroVI6533Device::~CTessaroVI6533Device() {
  // The light thread calls into this object: it ends before anything of it goes.
  lightThread_.Stop();
}

void CTessaroVI6533Device::StopThreads() {
  // The light thread is stopped before the base class's threads.
  lightThread_.Stop();
  UsbDeviceDriver::StopThreads();
}

void CTessaroVI6533Device::Configure(const devices::DriverSetup& setup) {
  UsbDeviceDriver::Configure(setup);
  // The mode codes are reloaded once the base class has the new setup.
  LoadNamedLists();
}

void CTessaroVI6533Device::SetSoundPages(SoundPageControls* sound, VoicePageControls* voice) {
  // A null page is replaced with a built-in null page, so the page calls below need no null
  // checks.
  sound_ = sound ? sound : &nullSound_;
  voice_ = voice ? voice : &nullVoice_;
}

profiles::CVi6533Profiledata& CTessaroVI6533Device::headsetProfile() {
  // The constructor only ever gives the base a headset document.
  return static_cast<profiles::CVi6533Profiledata&>(*profile());
}

// ---- schedule and events ------------------------------------------------------------------------

void CTessaroVI6533Device::InitialSync() {
  StartAudio();
  LoadProfile();
  // At start the chip's own microphone, monitoring and voice settings win over the profile's; the
  // profile file gets them with the next save.
  ReadAudioState();
  ShowDeviceState();
  lightThread_.Start();
}

void CTessaroVI6533Device::OnDeviceEvent(uint16_t code, devices::EventLink link) {
  // Only the resync code arriving over the cable starts a sync, through the sync timer after
  // kResyncDelay. Any other event or link is ignored.
  if (link != devices::EventLink::Cable || code != kResyncEvent) return;
  DebugLog("接收到自动添加设备的同步信息要求");
  RequestTimer(devices::kTimerSyncFromDevice, kResyncDelay);
}

void CTessaroVI6533Device::PollPower() {
  if (!connected()) return;
  devices::PowerStatus status{};
  // A failed read leaves the page showing the power it showed before.
  if (hid::ReadBlock(connection(), status, 0) != kStatusSuccess) return;
  constexpr std::size_t kLinkByte = 3;
  status[kLinkByte] = 0;  // the headset is only ever on its cable
  page().ShowPower(status);
}

// ---- settings block -------------------------------------------------------------------------------

int CTessaroVI6533Device::ReadSettings() {
  // A headset event ends its part in the lighting synchronisation.
  SetSyncedLighting(false);
  // The thread is woken even when the device is not connected.
  lightThread_.Wake();
  if (!connected()) return kStatusNotExchanged;
  uint8_t active = 0;
  // First one byte is read, the active page index, and then the block at that page's offset is
  // read. Either failure returns its status and leaves block_ as it was.
  int status = hid::ReadConfig(connection(), std::span<uint8_t>(&active, 1), 0);
  if (status != kStatusSuccess) return status;
  devices::PadBlock read{};
  status = hid::ReadConfig(connection(), read, devices::PadBlockOffset(active));
  if (status != kStatusSuccess) return status;
  // Decoding uses modeCodes_, which Configure and ShowDeviceState load through LoadNamedLists.
  block_ = devices::DecodePadBlock(read, active, modeCodes_);
  TakeSettingsFromBlock();
  page().ShowLightSettings(LightSettings());
  return kStatusSuccess;
}

int CTessaroVI6533Device::WriteSettings(int page, int /*value*/, int /*flag*/, int /*screenWidth*/,
                                        int /*screenHeight*/) {
  // With no connection the write counts as a success. A negative page is refused before anything
  // is sent.
  if (!connected()) return kStatusSuccess;
  if (page < 0) return kStatusNotExchanged;
  const devices::PadWrittenBytes bytes = devices::EncodePadBlock(block_, modeCodes_);
  // BeginConfig and EndConfig surround the write even when it fails, and the write's own status is
  // returned.
  hid::BeginConfig(connection());
  const int status = hid::WriteConfig(connection(), bytes, devices::PadBlockOffset(page));
  hid::EndConfig(connection());
  return status;
}

void CTessaroVI6533Device::SetLightSettings(uint32_t word0, uint32_t word1, uint32_t word2, uint32_t word3) {
  UsbDeviceDriver::SetLightSettings(word0, word1, word2, word3);
  // The block takes the new settings, so the next WriteSettings sends them.
  devices::TakeLightSettings(block_, LightSettings());
  LightSettingsChanged();
}

void CTessaroVI6533Device::TakeSettingsFromBlock() {
  StoreLightSettings(devices::LightSettingsOf(block_, LightSettings()));
  LightSettingsChanged();
}

void CTessaroVI6533Device::LightSettingsChanged() { lightThread_.Wake(); }

// ---- profile -------------------------------------------------------------------------------------

void CTessaroVI6533Device::ReadProfileFile() { devices::BindProfileFiles(*profile(), setup(), currentUuid()); }

bool CTessaroVI6533Device::LoadProfile() {
  // An empty result returns false before the page or any headset state is touched.
  const auto loaded = devices::LoadProfileFile(*profile(), setup(), currentUuid());
  if (!loaded) return false;
  SetProfileName(loaded->name);
  RefreshPage();
  // Nothing goes to the chip: it keeps its settings until the user changes one.
  profiles::CVi6533Profiledata& data = headsetProfile();
  system_ = data.GetHeadsetSystem();
  // The user-preset type takes its bands from the selected user preset; any other type takes them
  // from that type's preset table.
  bands_ = system_.eqType == profiles::CVi6533Profiledata::kUserPresetEqType
               ? data.GetUserPresetBands(system_.customEqSelectIndex)
               : data.GetPresetBands(system_.eqType);
  presetNames_ = data.GetUserPresetNames();
  return loaded->loaded;
}

void CTessaroVI6533Device::RefreshPage() {
  profiles::CBasicProfiledata& data = *profile();
  const profiles::LightInfoRecord settings = data.GetLightInfo();
  StoreLightSettings(settings);
  devices::TakeLightSettings(block_, settings);
  // Modes from the end of the headset's own list on are recorded effects.
  data.SetBuiltInLightModeCount(static_cast<int>(modeCodes_.empty() ? kModeOff + 1 : modeCodes_.size()));
  data.LoadLightConfig(data.GetLightConfigPath());
  recordedEffect_.ReplaceSteps(data.GetCustomEffect());
  std::vector<profiles::LightModeEntry> list = data.GetLightList();
  // Animates has to read the list before it is moved into the player on the next line.
  lightListAnimates_.store(lighting::LightListPlayer::Animates(list));
  lightList_.ReplaceList(std::move(list), lightState().entries, lighting::SteadyTickMs());
  page().RefreshPage();
  LightSettingsChanged();
}

void CTessaroVI6533Device::ShowDeviceState() {
  // The mode codes are loaded before the light settings are shown.
  LoadNamedLists();
  page().ShowLightSettings(LightSettings());
  const AudioAvailability availability = Availability();
  // Availability is shown before the switch states. SetVoiceChangerOn enables voices only as far
  // as available_ allows, and ShowUserPresetArea reads equaliserAvailable_.
  voice().ShowAvailability(availability);
  voice().SetVoiceChangerOn(system_.magicEnable != 0);
  voice().SelectVoice(system_.magicType);
  sound().ShowAvailability(availability);
  sound().SetMicOn(system_.micInSelect != 0);
  sound().SetMicLevel(system_.micInValue);
  sound().SetMonitorOn(system_.micMonitorSelect != 0);
  sound().SetMonitorLevel(system_.micMonitorValue);
  sound().SelectEqType(system_.eqType);
  // The list is cleared and refilled before the selection is made, so customEqSelectIndex refers
  // to the current names.
  sound().ClearUserPresets();
  for (const std::string& name : presetNames_) sound().AddUserPresetName(name);
  sound().SelectUserPreset(system_.customEqSelectIndex);
  sound().ShowUserPresetArea(system_.eqType == profiles::CVi6533Profiledata::kUserPresetEqType);
  ShowBands(bands_);
}

void CTessaroVI6533Device::ResetToDefaults() {
  profiles::CVi6533Profiledata& data = headsetProfile();
  // If the files cannot be bound, nothing changes.
  if (!devices::BindProfileFiles(data, setup(), currentUuid())) return;
  // A template that cannot be read leaves the profile as it is.
  if (data.Load(data.GetTemplatePath()).isNull()) return;
  RefreshPage();
  system_ = data.GetHeadsetSystem();
  // The bands come from GetPresetBands for the template's equaliser type.
  bands_ = data.GetPresetBands(system_.eqType);
  presetNames_ = data.GetUserPresetNames();
  // The reset is saved first, then shown on the pages.
  SaveProfile();
  ShowDeviceState();
}

void CTessaroVI6533Device::LoadNamedLists() {
  // A failed read keeps the earlier codes.
  if (auto codes = devices::ReadModeCodes(options_.defaultLightFile, GetPageVariant())) modeCodes_ = std::move(*codes);
}

void CTessaroVI6533Device::SaveProfile() {
  // The current light settings are copied into the profile before it is written.
  profile()->SetLightInfo(LightSettings());
  profile()->Save();
}

}  // namespace tavlin::headset
