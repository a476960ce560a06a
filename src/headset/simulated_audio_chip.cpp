/*
 * Simulates the headset's audio chip. It keeps three stores: the devices of each flow, the value
 * text for each pair of flow and property, and a set of failure rules. The constructor creates one
 * headphone output and one microphone input, gives each its full feature list and sets the input's
 * read-only volume range. LoadFactorySettings adds the microphone, monitoring and voice defaults
 * only when called. PropertyControl finds which flow the device belongs to, then checks the
 * failure rules. A get copies the stored text out. A set logs a SetRecord and stores the value as
 * text, so later gets and the Value readers see it.
 */
#include "headset/simulated_audio_chip.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "headset/audio_property_names.h"

namespace tavlin::headset {

namespace {

// PropertyControl returns this for every refused call; a successful call returns 0.
constexpr int kFailed = -1;
// FailProperty stores this in failing_ when it gets no operation, and Fails checks for it beside
// the specific operation.
constexpr int kBothOps = -1;
// Headphones among the outputs, the microphone among the inputs.
constexpr int32_t kHeadphonesKind = 1;
constexpr int32_t kMicrophoneKind = 2;
constexpr int32_t kActive = 1;

// Everything this chip can do: microphone, monitoring, noise cancelling and voice changer on the
// input; equaliser, surround and room effects on the output.
const std::string kFullInputFeatures = std::to_string(feature::kMicrophone | feature::kMonitoring |
                                                      feature::kNoiseCancel | feature::kVoiceChanger) +
                                       ",0,0,0,0,0,0";
// Each text is the decimal sum of its flag bits followed by six zero fields. For example, bits
// worth 1 and 4 would give "5,0,0,0,0,0,0".
const std::string kFullOutputFeatures =
    std::to_string(feature::kEqualiser | feature::kSurround | feature::kRoomEffects) + ",0,0,0,0,0,0";

// A set carries its value in the buffer's first four bytes; the chip keeps it as the text a get
// gives back.
std::string StoredText(std::string_view property, const PropertyBuffer& value) {
  // Volume properties are read as a float and written with six decimals, so 0.8f becomes
  // "0.800000", the same form LoadFactorySettings uses. Any other property is written as a decimal
  // int32. Either way the first four bytes are read, so the buffer is expected to hold at least
  // that many.
  if (IsVolumeProperty(property)) {
    float level = 0;
    std::memcpy(&level, value.data(), sizeof level);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6f", static_cast<double>(level));
    return text.data();
  }
  int32_t number = 0;
  std::memcpy(&number, value.data(), sizeof number);
  return std::to_string(number);
}

}  // namespace

SimulatedAudioChip::SimulatedAudioChip() {
  // Both kinds are non-zero, and FlowOf needs a non-zero kind to find a device.
  devices_[AudioFlow::Output] = {AudioDeviceRecord{kOutputId, kHeadphonesKind, 0, kActive, {}}};
  devices_[AudioFlow::Input] = {AudioDeviceRecord{kInputId, kMicrophoneKind, 0, kActive, {}}};
  SetFeatureText(AudioFlow::Input, kFullInputFeatures);
  SetFeatureText(AudioFlow::Output, kFullOutputFeatures);
  // The range the microphone and the loop-back report (read only).
  for (const char* limit : {kGetMaxVol, kGetAAMaxVol}) SetValue(AudioFlow::Input, limit, "0");
  for (const char* limit : {kGetMinVol, kGetAAMinVol}) SetValue(AudioFlow::Input, limit, "-4600");
  for (const char* limit : {kGetVolStep, kGetAAVolStep}) SetValue(AudioFlow::Input, limit, "100");
}

// These values are stored directly, so none of them appears in Sets(). Sets() lists only the sets
// that come through PropertyControl.
void SimulatedAudioChip::LoadFactorySettings() {
  SetValue(AudioFlow::Input, kMicLevel, "0.800000");
  SetValue(AudioFlow::Input, kMonitorLevel, "0.300000");
  for (const char* off : {kMicMute, kMonitorMute, kEnableVoiceChanger, kVoiceSelection, kEnableNoiseCancel})
    SetValue(AudioFlow::Input, off, "0");
}

// An unknown flow counts as zero devices, and so does a flow given an empty list through
// SetDevices.
int32_t SimulatedAudioChip::GetDeviceCount(AudioFlow flow) {
  const auto found = devices_.find(flow);
  return found == devices_.end() ? 0 : static_cast<int32_t>(found->second.size());
}

AudioDeviceRecord SimulatedAudioChip::GetDeviceById(AudioFlow flow, int32_t index) {
  const auto found = devices_.find(flow);
  // A flow with no list, or a negative or too-large index, returns a value-initialised record
  // instead of an error.
  if (found == devices_.end() || index < 0 || static_cast<std::size_t>(index) >= found->second.size()) return {};
  return found->second[static_cast<std::size_t>(index)];
}

void SimulatedAudioChip::SetDevices(AudioFlow flow, std::vector<AudioDeviceRecord> devices) {
  // This replaces the whole list. FlowOf reads these lists, so a device left out here makes every
  // later property call on it fail.
  devices_[flow] = std::move(devices);
}

void SimulatedAudioChip::SetFeatureText(AudioFlow flow, std::string text) {
  SetValue(flow, kGetSupportFeature, std::move(text));
}

void SimulatedAudioChip::SetValue(AudioFlow flow, const std::string& property, std::string text) {
  // This overwrites any earlier text and does not check for read-only properties, so tests can
  // change the volume limits.
  values_[{flow, property}] = std::move(text);
}

void SimulatedAudioChip::FailProperty(const std::string& property, std::optional<PropertyOp> op) {
  // Rules only accumulate. An empty op stores kBothOps, which makes both get and set fail for that
  // property.
  failing_.insert({property, op ? static_cast<int>(*op) : kBothOps});
}

std::optional<std::string> SimulatedAudioChip::Value(AudioFlow flow, const std::string& property) const {
  const auto found = values_.find({flow, property});
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

std::optional<int> SimulatedAudioChip::IntValue(AudioFlow flow, const std::string& property) const {
  const auto text = Value(flow, property);
  if (!text) return std::nullopt;
  // atoi gives 0 for text that is not a number and cuts "0.800000" down to 0, so volume properties
  // are read with FloatValue.
  return std::atoi(text->c_str());
}

std::optional<double> SimulatedAudioChip::FloatValue(AudioFlow flow, const std::string& property) const {
  const auto text = Value(flow, property);
  if (!text) return std::nullopt;
  // strtod reads the stored volume text, so "0.300000" gives 0.3.
  return std::strtod(text->c_str(), nullptr);
}

std::optional<AudioFlow> SimulatedAudioChip::FlowOf(const AudioDeviceRecord& device) const {
  for (const auto& [flow, records] : devices_) {
    // Lists are searched in map order, and the first flow with a record matching both id and kind
    // wins. A device whose kind is 0 never matches, so every property call on it fails.
    const bool listed = std::any_of(records.begin(), records.end(), [&device](const AudioDeviceRecord& record) {
      return record.id == device.id && record.kind == device.kind && device.kind != 0;
    });
    if (listed) return flow;
  }
  return std::nullopt;
}

bool SimulatedAudioChip::Fails(std::string_view property, PropertyOp op) const {
  // failAll_ overrides the rules. Otherwise a rule for either the exact operation or for both
  // operations fails the call.
  if (failAll_) return true;
  const std::string name(property);
  return failing_.contains({name, kBothOps}) || failing_.contains({name, static_cast<int>(op)});
}

int SimulatedAudioChip::PropertyControl(const AudioDeviceRecord& device, std::string_view property,
                                        PropertyBuffer& value, const PropertyParameter* parameter,
                                        PropertyOp op) {
  const std::optional<AudioFlow> flow = FlowOf(device);
  // The unknown-device check and the failure check come before anything is read or stored, so a
  // refused set leaves no SetRecord behind.
  if (!flow || Fails(property, op)) return kFailed;
  if (op == PropertyOp::Get) {
    const auto text = Value(*flow, std::string(property));
    if (!text) return kFailed;
    // At most size() - 1 characters are copied, then a terminator is added. With a 4-byte buffer,
    // "0.800000" comes out as "0.8". The buffer must not be empty, because size() - 1 would wrap
    // around.
    const std::size_t length = std::min(text->size(), value.size() - 1);
    std::copy_n(text->begin(), length, value.begin());
    value[length] = '\0';
    return 0;
  }
  // A set of a read-only property fails and is neither recorded nor stored.
  if (IsReadOnlyProperty(property)) return kFailed;
  SetRecord record{*flow, std::string(property), 0, 0.0F, {}};
  // The same four bytes are kept both ways, so a test can read whichever form fits the property.
  std::memcpy(&record.intValue, value.data(), sizeof record.intValue);
  std::memcpy(&record.floatValue, value.data(), sizeof record.floatValue);
  if (parameter)
    record.parameter.assign(parameter->values.begin(),
                            parameter->values.begin() + std::clamp(parameter->count, 0, 3));
  sets_.push_back(record);
  // Gets after this return StoredText's form of the value, not the raw bytes.
  values_[{*flow, std::string(property)}] = StoredText(property, value);
  return 0;
}

}  // namespace tavlin::headset
