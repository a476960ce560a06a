// The headset's audio side: start-up against the audio chip, reading its state, and the operations of
// the sound and voice pages. Level and mute sets count only when the chip takes them; equaliser and
// voice sets are not examined (the page and the profile follow the user either way). Without a
// library every operation still updates the page and the profile.
#include <algorithm>
#include <array>
#include <cctype>

#include "headset/audio_property_names.h"
#include "headset/equaliser_presets.h"
#include "products/headset/vi6533_device.h"

namespace tavlin::headset {

namespace {

using Profile = profiles::CVi6533Profiledata;
// Channel -1 is used for the microphone level and volume, channel 0 for the monitor volume and
// level.
constexpr int32_t kMasterChannel = -1;
constexpr int32_t kMonitorChannel = 0;
// The chip numbers voices 0..3; the record and the voice page use 1..4.
constexpr int kVoiceCount = 4;
// Scales the chip's float levels to the record's whole numbers: 0.5 becomes 50.
constexpr int kPercent = 100;

// A property start-up makes sure the chip has: read it, and write 0 (0.0 for a volume) when the read
// fails. In the order the chip expects them.
struct AudioDefault {
  AudioFlow flow;
  std::string property;
  // No channel means the property is read or written with no parameter.
  std::optional<int32_t> channel;
};

const std::vector<AudioDefault>& AudioDefaults() {
  // Built once, on the first call. The order is noise cancel, volume, equaliser enable,
  // kEqBandCount sliders, then the room, microphone, monitoring and voice entries.
  static const std::vector<AudioDefault> kDefaults = [] {
    std::vector<AudioDefault> defaults = {
        {AudioFlow::Input, kEnableNoiseCancel, std::nullopt},
        {AudioFlow::Input, kVolume, kMasterChannel},
        {AudioFlow::Output, kEnableEq, std::nullopt},
    };
    for (int band = 0; band < kEqBandCount; ++band) defaults.push_back({AudioFlow::Output, EqSliderName(band), std::nullopt});
    const std::vector<AudioDefault> rest = {
        {AudioFlow::Output, kEnableRoomEffects, std::nullopt}, {AudioFlow::Output, kRoomEnvironment, std::nullopt},
        {AudioFlow::Output, kRoomSize, std::nullopt},          {AudioFlow::Input, kMicMute, std::nullopt},
        {AudioFlow::Input, kMicLevel, kMasterChannel},         {AudioFlow::Input, kMonitorVolume, kMonitorChannel},
        {AudioFlow::Input, kMonitorMute, std::nullopt},        {AudioFlow::Input, kMonitorLevel, kMonitorChannel},
        {AudioFlow::Input, kEnableVoiceChanger, std::nullopt}, {AudioFlow::Input, kVoiceSelection, std::nullopt},
    };
    defaults.insert(defaults.end(), rest.begin(), rest.end());
    return defaults;
  }();
  return kDefaults;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // Sizes are compared first so std::equal never reads past b. The unsigned char cast keeps
  // std::tolower defined for negative chars. For example, "Bass" matches "BASS".
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// ---- start-up -------------------------------------------------------------------------------------

void CTessaroVI6533Device::StartAudio() {
  // The library is created only on the first call; later calls just look for the devices again.
  if (!audioStarted_) {
    audioStarted_ = true;
    audio_ = std::make_unique<AudioChipBridge>(makeAudioLibrary_());
    AudioChipLibrary* library = audio_->library();
    // Without a library the first call returns before FindAudioDevices, so audioReady_ stays false
    // and no message is recorded.
    if (!library) return;
    // A failed init is recorded for the page, but start-up continues.
    if (library->ConfLibInit() != 0) initMessages_.emplace_back(kInitFailedMessage);
    // What the devices offer may change later (the equaliser's sink or sound server comes or goes):
    // the pages are told on the UI thread.
    library->SetChangeHandler([this, alive = std::weak_ptr<int>(lifetime_)] {
      PostToUi([this, alive] {
        if (!alive.expired()) OnAudioChanged();
      });
    });
  }
  FindAudioDevices();
}

// On every arrival: the headset may be back on another sound card.
void CTessaroVI6533Device::FindAudioDevices() {
  // Starts each arrival from the start-up messages alone; ChooseDevices then appends this
  // arrival's messages.
  audioReady_ = false;
  audioMessages_ = initMessages_;
  AudioChipLibrary* library = audio_->library();
  if (!library) return;
  library->CreateDeviceList();
  // With no output device the audio side stays not ready: no defaults are written and the record
  // keeps the profile's values.
  if (library->GetDeviceCount(AudioFlow::Output) <= 0) return;
  audio_->ChooseDevices(audioMessages_);
  audioReady_ = true;
  WriteAudioDefaults();
  ReadAudioState();
}

void CTessaroVI6533Device::OnAudioChanged() {
  // Before any arrival found devices, changes are ignored. The new messages are discarded.
  if (!audioReady_) return;
  std::vector<std::string> messages;  // the feature lists were read (and reported) at the arrival
  audio_->ChooseDevices(messages);
  const AudioAvailability availability = Availability();
  sound().ShowAvailability(availability);
  voice().ShowAvailability(availability);
}

void CTessaroVI6533Device::WriteAudioDefaults() {
  const PropertyParameter surround = AudioChipBridge::SurroundRecord();
  // Surround is set to 0 only when it cannot be read, so a value the chip already holds is kept.
  if (!audio_->GetInt(AudioFlow::Output, kVirtualSurround, &surround))
    audio_->SetInt(AudioFlow::Output, kVirtualSurround, 0, &surround);
  for (const AudioDefault& entry : AudioDefaults()) {
    // The optional outlives the pointer taken to it below for the whole iteration.
    const std::optional<PropertyParameter> channel =
        entry.channel ? std::optional(AudioChipBridge::Channel(*entry.channel)) : std::nullopt;
    const PropertyParameter* parameter = channel ? &*channel : nullptr;
    // Volume properties are floats and the rest are ints; each is written with 0 only when its
    // read fails.
    if (IsVolumeProperty(entry.property)) {
      if (!audio_->GetFloat(entry.flow, entry.property, parameter))
        audio_->SetFloat(entry.flow, entry.property, 0.0F, parameter);
    } else if (!audio_->GetInt(entry.flow, entry.property, parameter)) {
      audio_->SetInt(entry.flow, entry.property, 0, parameter);
    }
  }
}

void CTessaroVI6533Device::ReadAudioState() {
  // When not ready, the record keeps the profile's values.
  if (!audioReady_) return;
  const PropertyParameter master = AudioChipBridge::Channel(kMasterChannel);
  const PropertyParameter monitor = AudioChipBridge::Channel(kMonitorChannel);
  if (const auto mute = audio_->GetInt(AudioFlow::Input, kMicMute)) {
    micMute_ = *mute;
    // A mute of 0 means the microphone is on, so micInSelect becomes 1.
    system_.micInSelect = micMute_ == 0 ? 1 : 0;
  }
  if (const auto level = audio_->GetFloat(AudioFlow::Input, kMicLevel, &master))
    system_.micInValue = static_cast<int32_t>(*level * kPercent);
  // The test is on the read succeeding, not its value, so monitoring is read whenever that
  // property is readable, even when it is 0.
  if (audio_->GetInt(AudioFlow::Input, kGetAAMaxVol)) {
    if (const auto mute = audio_->GetInt(AudioFlow::Input, kMonitorMute)) {
      monitorMute_ = *mute;
      system_.micMonitorSelect = monitorMute_ == 0 ? 1 : 0;
    }
    if (const auto level = audio_->GetFloat(AudioFlow::Input, kMonitorLevel, &monitor))
      system_.micMonitorValue = static_cast<int32_t>(*level * kPercent);
  }
  // The voice changer's state is read only when the chip reports the feature.
  if (audio_->Supports(AudioFlow::Input, feature::kVoiceChanger)) {
    if (const auto on = audio_->GetInt(AudioFlow::Input, kEnableVoiceChanger)) system_.magicEnable = *on;
  }
  // Chip voice 0..3 becomes magicType 1..4; any other value leaves the record alone.
  if (const auto voice = audio_->GetInt(AudioFlow::Input, kVoiceSelection); voice && *voice >= 0 && *voice < kVoiceCount)
    system_.magicType = *voice + 1;
  ReadUserCurve();
}

// Under the user type the curve shown is the one the chip plays: bands moved since the preset was
// chosen (or away from a built-in type) are what the user heard last, and hears now.
void CTessaroVI6533Device::ReadUserCurve() {
  // Only the user type reads the chip's curve; built-in types keep the profile's bands.
  if (system_.eqType != Profile::kUserPresetEqType) return;
  std::vector<int> bands;
  for (int band = 0; band < kEqBandCount; ++band) {
    const auto value = audio_->GetInt(AudioFlow::Output, EqSliderName(band));
    // One failed band read keeps the whole previous curve rather than a partial one.
    if (!value) return;
    bands.push_back(*value);
  }
  bands_ = std::move(bands);
}

// A headset back at its factory state (a re-plug, another sound card) plays no equaliser until told.
void CTessaroVI6533Device::PutBuiltInEqualiser() {
  // Only built-in types 1..12 are sent, and only when a device was found; at most bands_.size()
  // sliders are written.
  if (!audioReady_ || system_.eqType < 1 || system_.eqType >= Profile::kUserPresetEqType) return;
  audio_->SetInt(AudioFlow::Output, kEnableEq, 1);
  for (int band = 0; band < kEqBandCount && band < static_cast<int>(bands_.size()); ++band)
    audio_->SetInt(AudioFlow::Output, EqSliderName(band), bands_[static_cast<std::size_t>(band)]);
}

AudioAvailability CTessaroVI6533Device::Availability() const {
  AudioAvailability availability;
  if (!audioReady_) {
    // One note for no library at all, another for a library with no output device.
    availability.note = audio_->HasLibrary() ? "headset_audio_no_device" : "headset_audio_unavailable";
    return availability;
  }
  availability.microphone = audio_->Supports(AudioFlow::Input, feature::kMicrophone);
  availability.monitoring = audio_->Supports(AudioFlow::Input, feature::kMonitoring);
  availability.voiceChanger = audio_->Supports(AudioFlow::Input, feature::kVoiceChanger);
  availability.equaliser = audio_->Supports(AudioFlow::Output, feature::kEqualiser);
  const bool all = availability.microphone && availability.monitoring && availability.voiceChanger &&
                   availability.equaliser;
  // The order matters: a start-up failure note replaces the partial-support note.
  if (!all) availability.note = "headset_audio_partial";
  if (!audioMessages_.empty()) availability.note = "headset_audio_start_failed";
  return availability;
}

// ---- microphone and monitoring -----------------------------------------------------------------------

void CTessaroVI6533Device::StoreSystem() {
  // The record is written into the document before the document is saved.
  headsetProfile().SetHeadsetSystem(system_);
  SaveProfile();
}

int CTessaroVI6533Device::SetLevel(const char* property, int level, int32_t channel) {
  const PropertyParameter parameter = AudioChipBridge::Channel(channel);
  // The level is sent as a fraction, 42 as 0.42f. Callers treat a nonzero result as failure.
  return audio_->SetFloat(AudioFlow::Input, property, static_cast<float>(level / 100.0), &parameter);
}

void CTessaroVI6533Device::ApplyMicLevel() {
  const int level = sound().GetMicLevel();
  // A negative level from the page means there is none to apply.
  if (level < 0) return;
  // If the chip refuses, the record and the profile keep the old level.
  if (SetLevel(kMicLevel, level, kMasterChannel) != 0) return;
  system_.micInValue = level;
  StoreSystem();
}

void CTessaroVI6533Device::ApplyMonitorLevel() {
  const int level = sound().GetMonitorLevel();
  if (level < 0) return;
  if (SetLevel(kMonitorLevel, level, kMonitorChannel) != 0) return;
  system_.micMonitorValue = level;
  StoreSystem();
}

void CTessaroVI6533Device::ToggleMicrophone() {
  // The flag and the page flip before the set. If the chip refuses, the record and the profile are
  // left as they were.
  micMute_ = micMute_ == 0 ? 1 : 0;
  sound().SetMicOn(micMute_ == 0);
  if (audio_->SetInt(AudioFlow::Input, kMicMute, micMute_) != 0) return;
  system_.micInSelect = micMute_ == 0 ? 1 : 0;
  StoreSystem();
}

void CTessaroVI6533Device::ToggleMonitor() {
  monitorMute_ = monitorMute_ == 0 ? 1 : 0;
  sound().SetMonitorOn(monitorMute_ == 0);
  if (audio_->SetInt(AudioFlow::Input, kMonitorMute, monitorMute_) != 0) return;
  system_.micMonitorSelect = monitorMute_ == 0 ? 1 : 0;
  StoreSystem();
}

// ---- equaliser ------------------------------------------------------------------------------------

void CTessaroVI6533Device::ShowBands(const std::vector<int>& bands) {
  for (std::size_t band = 0; band < bands.size() && band < static_cast<std::size_t>(kEqBandCount); ++band)
    sound().SetBandValue(static_cast<int>(band), bands[band]);
}

void CTessaroVI6533Device::ChooseEqType(int type) {
  // Only types 1..13 are accepted.
  if (type <= 0 || type > Profile::kUserPresetEqType) return;
  if (type == Profile::kUserPresetEqType) {
    system_.eqType = type;
    sound().SelectEqType(type);
    sound().ShowUserPresetArea(true);
    // When a user preset is selected, ApplyUserPreset also stores the record.
    ApplyUserPreset();
    SaveProfile();
    return;
  }
  // Type 1..12 picks the table element type − 1, so type 3 uses element 2.
  const EqBands& preset = kBuiltInEqPresets[static_cast<std::size_t>(type - 1)];
  audio_->SetInt(AudioFlow::Output, kEnableEq, 1);
  bands_.assign(preset.begin(), preset.end());
  for (int band = 0; band < kEqBandCount; ++band) {
    sound().SetBandValue(band, bands_[static_cast<std::size_t>(band)]);
    audio_->SetInt(AudioFlow::Output, EqSliderName(band), bands_[static_cast<std::size_t>(band)]);
  }
  system_.eqType = type;
  sound().SelectEqType(type);
  sound().ShowUserPresetArea(false);
  Profile& data = headsetProfile();
  data.SetHeadsetSystem(system_);
  // The preset's bands go into the profile's element for this type, which the next start reads.
  data.SetPresetBands(type, bands_);
  SaveProfile();
}

void CTessaroVI6533Device::MoveBand(int band) {
  if (band < 0 || band >= kEqBandCount) return;
  // Only the first move away from a built-in type switches to the user type with no preset (-1)
  // and stores it; later moves skip this.
  if (system_.eqType != Profile::kUserPresetEqType) {
    // The page shows the user type with no preset chosen, and so does the profile: the next start
    // shows the curve the chip plays (ReadAudioState), not the built-in type's.
    system_.eqType = Profile::kUserPresetEqType;
    system_.customEqSelectIndex = -1;
    sound().SelectEqType(Profile::kUserPresetEqType);
    sound().SelectUserPreset(-1);
    sound().ShowUserPresetArea(true);
    StoreSystem();
  }
  // The value comes from the page's slider; it is not kept in bands_ or in the profile.
  audio_->SetInt(AudioFlow::Output, EqSliderName(band), sound().GetBandValue(band));
}

void CTessaroVI6533Device::ApplyUserPreset() {
  const int index = sound().GetUserPresetSelection();
  if (index < 0) return;
  // Positions beyond kMaxUserPresets read as ten zeros.
  bands_ = headsetProfile().GetUserPresetBands(index);
  audio_->SetInt(AudioFlow::Output, kEnableEq, 1);
  ShowBands(bands_);
  for (int band = 0; band < kEqBandCount && band < static_cast<int>(bands_.size()); ++band)
    audio_->SetInt(AudioFlow::Output, EqSliderName(band), bands_[static_cast<std::size_t>(band)]);
  system_.customEqSelectIndex = index;
  StoreSystem();
}

int CTessaroVI6533Device::SaveUserPreset() {
  std::vector<int> sliders(kEqBandCount);
  for (int band = 0; band < kEqBandCount; ++band) sliders[static_cast<std::size_t>(band)] = sound().GetBandValue(band);
  Profile& data = headsetProfile();
  const std::string name = sound().GetNewPresetName();
  // An empty name overwrites the selected preset, and with no selection there is nothing to save.
  if (name.empty()) {
    const int selected = sound().GetUserPresetSelection();
    if (selected < 0) return -1;
    bands_ = sliders;
    system_.customEqSelectIndex = selected;
    data.SetHeadsetSystem(system_);
    data.SetUserPresetBands(selected, bands_);
    SaveProfile();
    return 1;
  }
  const int count = sound().GetUserPresetCount();
  // With 20 presets there is no room, so -1.
  if (count >= Profile::kMaxUserPresets) return -1;
  // A name matching an existing one in any letter case returns 0 and changes nothing.
  for (int i = 0; i < count; ++i)
    if (SameNameIgnoringCase(sound().GetUserPresetName(i), name)) return 0;
  sound().AddUserPresetName(name);
  presetNames_.push_back(name);
  bands_ = sliders;
  // The new preset is the last one: with 3 presets it lands at position 3.
  const int position = sound().GetUserPresetCount() - 1;
  system_.customEqSelectIndex = position;
  sound().SelectUserPreset(position);
  data.SetHeadsetSystem(system_);
  data.SetUserPresetBands(position, bands_);
  data.SetUserPresetNames(presetNames_);
  SaveProfile();
  return 1;
}

void CTessaroVI6533Device::DeleteUserPreset() {
  const int index = sound().GetUserPresetSelection();
  if (index < 0) return;
  // The page is updated first, and its count then decides what follows.
  sound().RemoveUserPreset(index);
  Profile& data = headsetProfile();
  // Name and bands go together, so every later preset keeps its own bands. The chip keeps the bands
  // last sent.
  data.RemoveUserPreset(index);
  // Deleting the last preset falls back to built-in type 1 with the profile's bands for it, not
  // the chip's.
  if (sound().GetUserPresetCount() == 0) {
    presetNames_.clear();
    system_.eqType = 1;
    sound().SelectEqType(1);
    bands_ = data.GetPresetBands(1);
    ShowBands(bands_);
    sound().ShowUserPresetArea(false);
    StoreSystem();
    return;
  }
  presetNames_.clear();
  for (int i = 0; i < sound().GetUserPresetCount(); ++i) presetNames_.push_back(sound().GetUserPresetName(i));
  // Otherwise the selection moves to the first preset and its stored bands are shown.
  system_.customEqSelectIndex = 0;
  sound().SelectUserPreset(0);
  bands_ = data.GetUserPresetBands(0);
  ShowBands(bands_);
  data.SetUserPresetNames(presetNames_);
  StoreSystem();
}

// ---- voice changer ---------------------------------------------------------------------------------

void CTessaroVI6533Device::ToggleVoiceChanger() {
  const bool on = voice().IsVoiceChangerOn();
  voice().EnableVoiceChoices(on);
  // The chip's result is not examined; the record follows the page's switch.
  audio_->SetInt(AudioFlow::Input, kEnableVoiceChanger, on ? 1 : 0);
  // The changed voice and the microphone echo do not go together.
  if (on) audio_->SetInt(AudioFlow::Input, kEnableMicEcho, 0);
  system_.magicEnable = on ? 1 : 0;
  StoreSystem();
}

void CTessaroVI6533Device::ChooseVoice(int voiceNumber) {
  // Voices 1..4 are accepted; the chip gets the 0-based number.
  if (voiceNumber <= 0 || voiceNumber > kVoiceCount) return;
  audio_->SetInt(AudioFlow::Input, kVoiceSelection, voiceNumber - 1);
  system_.magicType = voiceNumber;
  voice().SelectVoice(voiceNumber);
  StoreSystem();
}

}  // namespace tavlin::headset
