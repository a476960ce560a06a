#include "products/headset/vi6533_device.h"

#include "devices/profile_files.h"
#include "headset/audio_library_choice.h"
#include "hid/device_status.h"

namespace tavlin::headset {

namespace {
// A light report that is not taken this soon is dropped with the rest of its frame; the next tick
// sends fresh values.
constexpr int kLightReportTimeoutMs = 20;
}  // namespace

CTessaroVI6533Device::CTessaroVI6533Device(std::unique_ptr<profiles::CVi6533Profiledata> profile,
                                           HeadsetOptions options)
    : MousePadDriver(profile ? std::move(profile) : std::make_unique<profiles::CVi6533Profiledata>(),
                     devices::PadDriverOptions{std::move(options.defaultLightFile)}),
      makeAudioLibrary_(options.makeAudioLibrary ? std::move(options.makeAudioLibrary) : MakeAudioLibrary),
      audio_(std::make_unique<AudioChipBridge>(nullptr)),
      sender_([this](const LightReport& report) {
        return connection().SendOutputReport(report, kLightReportTimeoutMs) == kStatusSuccess;
      }) {
  NamePreview("light-headset");
  // The light thread sends each frame it makes; the sender drops those the headset already shows.
  SetPreviewFrameHook([this] { StreamLights(); });
}

CTessaroVI6533Device::~CTessaroVI6533Device() {
  // The light thread posts to the sender and the sender writes on this device's connection: both end
  // before anything of the device goes, the light thread first.
  StopPreview();
  sender_.Stop();
}

void CTessaroVI6533Device::StopThreads() {
  MousePadDriver::StopThreads();
  sender_.Stop();
}

void CTessaroVI6533Device::SetSoundPages(SoundPageControls* sound, VoicePageControls* voice) {
  sound_ = sound ? sound : &nullSound_;
  voice_ = voice ? voice : &nullVoice_;
}

profiles::CVi6533Profiledata& CTessaroVI6533Device::headsetProfile() {
  // The constructor only ever gives the base a headset document.
  return static_cast<profiles::CVi6533Profiledata&>(*profile());
}

void CTessaroVI6533Device::InitialSync() {
  StartAudio();
  LoadProfile();
  // At start the chip's own microphone, monitoring and voice settings win over the profile's (they are
  // the system mixer's, which the desktop may have changed meanwhile); the profile file gets them with
  // the next save. A built-in equaliser type is ours alone: the chip plays what the page shows.
  ReadAudioState();
  PutBuiltInEqualiser();
  ShowDeviceState();
  // The headset may have come back without its colours.
  sender_.ForgetSent();
  StartPreview();
}

bool CTessaroVI6533Device::LoadProfile() {
  const bool loaded = MousePadDriver::LoadProfile();
  // Nothing goes to the chip: it keeps its settings until the user changes one.
  TakeAudioSettings();
  return loaded;
}

void CTessaroVI6533Device::TakeAudioSettings() {
  profiles::CVi6533Profiledata& data = headsetProfile();
  system_ = data.GetHeadsetSystem();
  bands_ = system_.eqType == profiles::CVi6533Profiledata::kUserPresetEqType
               ? data.GetUserPresetBands(system_.customEqSelectIndex)
               : data.GetPresetBands(system_.eqType);
  presetNames_ = data.GetUserPresetNames();
}

void CTessaroVI6533Device::ShowDeviceState() {
  MousePadDriver::ShowDeviceState();
  const AudioAvailability availability = Availability();
  voice().ShowAvailability(availability);
  voice().SetVoiceChangerOn(system_.magicEnable != 0);
  voice().SelectVoice(system_.magicType);
  sound().ShowAvailability(availability);
  sound().SetMicOn(system_.micInSelect != 0);
  sound().SetMicLevel(system_.micInValue);
  sound().SetMonitorOn(system_.micMonitorSelect != 0);
  sound().SetMonitorLevel(system_.micMonitorValue);
  sound().SelectEqType(system_.eqType);
  sound().ClearUserPresets();
  for (const std::string& name : presetNames_) sound().AddUserPresetName(name);
  sound().SelectUserPreset(system_.customEqSelectIndex);
  sound().ShowUserPresetArea(system_.eqType == profiles::CVi6533Profiledata::kUserPresetEqType);
  ShowBands(bands_);
}

void CTessaroVI6533Device::ResetToDefaults() {
  profiles::CVi6533Profiledata& data = headsetProfile();
  if (!devices::BindProfileFiles(data, setup(), currentUuid())) return;
  // A template that cannot be read leaves the profile as it is.
  if (data.Load(data.GetTemplatePath()).isNull()) return;
  RefreshPage();
  TakeAudioSettings();
  SaveProfile();
  ShowDeviceState();
}

}  // namespace tavlin::headset
