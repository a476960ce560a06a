/*
 * Implements AudioChipLibrary over a headset sound card looked up on each CreateDeviceList: one
 * output and one input device, present only while a card was found. Property calls are routed by
 * device id. The input side reads and writes named mixer properties through the card's mixer; the
 * output side serves the equaliser switch and "EQ_Slider" bands from equaliserSettings_, which
 * outlive rebuilds and are loaded from and saved to the state file. Each side answers
 * "GetSupportFeature" with a seven-item list whose first item holds feature bits computed on that
 * get.
 */
#include "headset/linux_audio_library.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/alsa_mixer.h"
#include "audio/equaliser_state_file.h"
#include "audio/headset_card.h"
#include "audio/mixer_properties.h"
#include "audio/pipewire_equaliser.h"

namespace tavlin::headset {

namespace {

constexpr std::string_view kSupportFeature = "GetSupportFeature";
constexpr std::string_view kEqualiserSwitch = "Enable_EQ_GFX";
constexpr std::string_view kBandPrefix = "EQ_Slider";

void WriteText(PropertyBuffer& value, std::string_view text) {
  // The whole buffer is zeroed and at most 1023 bytes copied, so the text always ends in a NUL.
  value.fill(0);
  std::memcpy(value.data(), text.data(), std::min(text.size(), value.size() - 1));
}

int32_t ReadInt32(const PropertyBuffer& value) {
  int32_t number = 0;
  std::memcpy(&number, value.data(), sizeof number);
  return number;
}

// "EQ_Slider3" -> band 2; empty for anything else.
std::optional<int> BandOf(std::string_view property) {
  if (property.substr(0, kBandPrefix.size()) != kBandPrefix) return std::nullopt;
  const std::string_view digits = property.substr(kBandPrefix.size());
  int number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // The digits must fill the rest of the name and give a band from 1 to kBandCount: "EQ_Slider3"
  // gives 2, "EQ_Slider0" and "EQ_Slider3x" give nothing.
  if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > audio::kBandCount)
    return std::nullopt;
  return number - 1;
}

// Feature value 1 is item 0 of the list; items 4 and 6 (features 2 and 3) are not used here.
std::string FeatureList(int32_t features) { return std::to_string(features) + ",0,0,0,0,0,0"; }

}  // namespace

LinuxAudioLibrary::LinuxAudioLibrary(LinuxAudioParts parts) : parts_(std::move(parts)) {
  if (parts_.equaliserStateFile.empty()) return;
  // Loaded before any card is found, so the first chain starts from the values of the last run.
  equaliserSettings_ = audio::ReadEqualiserSettings(parts_.equaliserStateFile);
  saver_ = std::make_unique<audio::EqualiserStateSaver>(parts_.equaliserStateFile);
}

LinuxAudioLibrary::~LinuxAudioLibrary() = default;

int LinuxAudioLibrary::ConfLibInit() { return 0; }

void LinuxAudioLibrary::CreateDeviceList() {
  // The old equaliser and mixer are dropped before the lookup, so a card that has gone leaves
  // nothing open.
  equaliser_.reset();
  mixer_.reset();
  const std::optional<int> card = parts_.findCard ? parts_.findCard() : std::nullopt;
  present_ = card.has_value();
  if (!present_) return;
  if (parts_.openMixer) mixer_ = parts_.openMixer(*card);
  if (parts_.makeEqualiser) equaliser_ = parts_.makeEqualiser(*card);
  // The handler is only passed on here, so SetChangeHandler must come before CreateDeviceList for
  // this chain to report.
  if (equaliser_ && changed_) equaliser_->SetRunningHandler(changed_);
  // A chain whose sink is not there yet comes up when it appears (EqualiserRunning says when).
  if (equaliser_) equaliser_->Start(equaliserSettings_);
}

int32_t LinuxAudioLibrary::GetDeviceCount(AudioFlow /*flow*/) { return present_ ? 1 : 0; }

AudioDeviceRecord LinuxAudioLibrary::GetDeviceById(AudioFlow flow, int32_t index) {
  AudioDeviceRecord record;
  // Only index 0 exists; any other index, or no card, gives an all-zero record, which the bridge
  // takes as no device.
  if (!present_ || index != 0) return record;
  const bool output = flow == AudioFlow::Output;
  record.id = output ? kOutputId : kInputId;
  record.kind = output ? 1 : 2;  // headphones, microphone
  record.state = 1;
  return record;
}

int32_t LinuxAudioLibrary::InputFeatures() {
  if (!mixer_) return 0;
  int32_t features = 0;
  if (audio::HasRole(*mixer_, audio::MixerRole::Microphone)) features |= feature::kMicrophone;
  if (audio::HasRole(*mixer_, audio::MixerRole::Monitoring)) features |= feature::kMonitoring;
  return features;
}

// Only the equaliser bit, and only while the chain runs, so a get before the sink appears reports
// no equaliser.
int32_t LinuxAudioLibrary::OutputFeatures() const { return EqualiserRunning() ? feature::kEqualiser : 0; }

int LinuxAudioLibrary::PropertyControl(const AudioDeviceRecord& device, std::string_view property,
                                       PropertyBuffer& value, const PropertyParameter* /*parameter*/,
                                       PropertyOp op) {
  // The channel parameter changes nothing: headset controls are mono or set on all channels.
  if (!present_) return kFailed;
  // Routing looks only at the id; the record's kind and state are not checked.
  if (device.id == kOutputId) return OutputProperty(property, value, op);
  if (device.id == kInputId) return InputProperty(property, value, op);
  return kFailed;
}

int LinuxAudioLibrary::OutputProperty(std::string_view property, PropertyBuffer& value, PropertyOp op) {
  if (property == kSupportFeature) {
    if (op != PropertyOp::Get) return kFailed;
    WriteText(value, FeatureList(OutputFeatures()));
    return 0;
  }
  // The values are the headset's own: they are there (and kept) while the chain waits for its sink or
  // its server, and a chain built then starts from them.
  const std::optional<int> band = BandOf(property);
  // Unknown output properties fail, and so does every equaliser property while there is no
  // equaliser object.
  if (!equaliser_ || (!band && property != kEqualiserSwitch)) return kFailed;
  if (op == PropertyOp::Get) {
    const int32_t current = band ? equaliserSettings_.values[static_cast<size_t>(*band)]
                                 : (equaliserSettings_.enabled ? 1 : 0);
    WriteText(value, std::to_string(current));
    return 0;
  }
  // A set takes a 32-bit integer from the first four bytes: a band stores it as is, the switch
  // turns on for any nonzero value.
  const int32_t number = ReadInt32(value);
  if (band)
    equaliserSettings_.values[static_cast<size_t>(*band)] = number;
  else
    equaliserSettings_.enabled = number != 0;
  // The value is kept and handed to the saver even when Apply fails, so it carries into the next
  // chain or run.
  if (saver_) saver_->Changed(equaliserSettings_);
  return equaliser_->Apply(equaliserSettings_) ? 0 : kFailed;
}

int LinuxAudioLibrary::InputProperty(std::string_view property, PropertyBuffer& value, PropertyOp op) {
  if (property == kSupportFeature) {
    if (op != PropertyOp::Get) return kFailed;
    WriteText(value, FeatureList(InputFeatures()));
    return 0;
  }
  if (!mixer_ || !audio::IsMixerProperty(property)) return kFailed;
  if (op == PropertyOp::Get) {
    const auto text = audio::GetMixerProperty(*mixer_, property);
    if (!text) return kFailed;
    WriteText(value, *text);
    return 0;
  }
  // The four raw bytes are passed on unread, since a volume property carries a float there and the
  // others an integer.
  char first[4];
  std::memcpy(first, value.data(), sizeof first);
  return audio::SetMixerProperty(*mixer_, property, first) ? 0 : kFailed;
}

std::unique_ptr<AudioChipLibrary> MakeLinuxAudioLibrary() {
  LinuxAudioParts parts;
  // Each factory runs per CreateDeviceList, so card lookup, mixer opening and chain creation
  // happen again for every device list.
  parts.findCard = [] { return audio::FindHeadsetSoundCard(); };
  parts.openMixer = [](int card) { return audio::OpenAlsaMixer(card); };
  parts.makeEqualiser = [](int card) -> std::unique_ptr<audio::Equaliser> {
    return std::make_unique<audio::PipewireEqualiser>(audio::HeadsetSinkSelector{std::to_string(card)});
  };
  parts.equaliserStateFile = audio::EqualiserStatePath();
  return std::make_unique<LinuxAudioLibrary>(std::move(parts));
}

}  // namespace tavlin::headset
