/*
 * Carries out the program's half of the audio property convention on top of an AudioChipLibrary.
 * ChooseDevices must run first: it resets both device records, picks an output and an input from
 * the library's lists, then fills each record's feature values from the "GetSupportFeature" text.
 * Later gets and sets go to whichever record device() returns for the flow. Gets read
 * NUL-terminated text from a PropertyBuffer and parse it as a number; sets copy a 32-bit value
 * into the buffer's first four bytes. With no library, gets give nullopt, sets give -1 and both
 * records stay all zero.
 */
#include "headset/audio_chip_bridge.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "headset/audio_property_names.h"

namespace tavlin::headset {

namespace {

constexpr int kFailed = -1;
constexpr int32_t kActive = 1;
constexpr int32_t kMicrophoneKind = 2;
// Output kinds in order of preference: headphones first, then the chip's other headset outputs.
constexpr std::array<int32_t, 4> kOutputKinds = {1, 12, 7, 4};
// Item indexes in the comma list for features 1, 2 and 3; the largest, 6, is why kFeatureItems is
// 7.
constexpr std::array<std::size_t, 3> kFeatureItemPositions = {0, 4, 6};
constexpr int32_t kMasterChannel = -1;

// True when only white space follows end, so "12 \n" parses but "12x" does not.
bool OnlySpaceFrom(const char* end) {
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  return *end == '\0';
}

// A decimal integer; nullopt for empty text, trailing garbage or a value beyond 32 bits.
std::optional<int32_t> ParseInt(const std::string& text) {
  // errno is cleared so an ERANGE from strtol is not confused with a value left by an earlier
  // call.
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || errno != 0 || !OnlySpaceFrom(end)) return std::nullopt;
  // long may be wider than 32 bits, so values that fit a long but not an int32 are refused here:
  // "3000000000" gives nullopt.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

std::optional<double> ParseDouble(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || !OnlySpaceFrom(end)) return std::nullopt;
  return value;
}

}  // namespace

AudioChipBridge::AudioChipBridge(std::unique_ptr<AudioChipLibrary> library) : library_(std::move(library)) {}

void AudioChipBridge::ChooseDevices(std::vector<std::string>& messages) {
  // Both records are reset first, so a failed pick or a missing library leaves zeros rather than
  // the previous devices.
  output_ = {};
  input_ = {};
  if (!library_) return;
  output_ = PickOutput();
  input_ = PickInput();
  ReadFeatures(AudioFlow::Input, messages);
  ReadFeatures(AudioFlow::Output, messages);
}

AudioDeviceRecord AudioChipBridge::PickOutput() {
  const int32_t count = library_->GetDeviceCount(AudioFlow::Output);
  std::vector<AudioDeviceRecord> devices;
  // All outputs are fetched once so each preferred kind can be searched in turn; the first kind in
  // kOutputKinds with an active device wins, not the first device in the list.
  for (int32_t i = 0; i < count; ++i) devices.push_back(library_->GetDeviceById(AudioFlow::Output, i));
  for (const int32_t kind : kOutputKinds) {
    const auto found = std::find_if(devices.begin(), devices.end(), [kind](const AudioDeviceRecord& device) {
      return device.kind == kind && device.state == kActive;
    });
    if (found != devices.end()) return *found;
  }
  return {};
}

AudioDeviceRecord AudioChipBridge::PickInput() {
  const int32_t count = library_->GetDeviceCount(AudioFlow::Input);
  for (int32_t i = 0; i < count; ++i) {
    const AudioDeviceRecord device = library_->GetDeviceById(AudioFlow::Input, i);
    // Unlike outputs, the input's state is not checked; the first microphone-kind device is taken.
    if (device.kind == kMicrophoneKind) return device;
  }
  return {};
}

std::optional<std::array<int32_t, 3>> AudioChipBridge::ParseFeatures(std::string_view text) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // Empty items are kept: "5,,,,,," yields seven items, the empty ones reading as 0 below.
    items.emplace_back(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  // Seven items such as "3,0,0,0,9,0,7" give features {3, 9, 7}.
  if (items.size() < kFeatureItems) return std::nullopt;
  std::array<int32_t, 3> features{};
  for (std::size_t i = 0; i < features.size(); ++i)
    features[i] = ParseInt(items[kFeatureItemPositions[i]]).value_or(0);
  return features;
}

void AudioChipBridge::ReadFeatures(AudioFlow flow, std::vector<std::string>& messages) {
  AudioDeviceRecord& record = flow == AudioFlow::Output ? output_ : input_;
  // A kind below 1 means no device was picked, so no library call is made for that flow.
  if (record.kind < 1) return;
  const auto text = GetText(flow, kGetSupportFeature, nullptr);
  if (!text) return;
  const auto features = ParseFeatures(*text);
  if (!features) {
    messages.emplace_back(kFeatureListMessage);
    return;
  }
  record.features = *features;
}

bool AudioChipBridge::Supports(AudioFlow flow, int32_t featureBit) const {
  return (device(flow).features[0] & featureBit) != 0;
}

std::optional<std::string> AudioChipBridge::GetText(AudioFlow flow, std::string_view property,
                                                    const PropertyParameter* parameter) {
  if (!library_) return std::nullopt;
  PropertyBuffer value{};
  if (library_->PropertyControl(device(flow), property, value, parameter, PropertyOp::Get) != 0) return std::nullopt;
  // strnlen bounds the read to the buffer, so text the library left without a NUL is cut at 1024
  // characters.
  return std::string(value.data(), strnlen(value.data(), value.size()));
}

std::optional<int> AudioChipBridge::GetInt(AudioFlow flow, std::string_view property,
                                           const PropertyParameter* parameter) {
  const auto text = GetText(flow, property, parameter);
  return text ? ParseInt(*text) : std::nullopt;
}

std::optional<double> AudioChipBridge::GetFloat(AudioFlow flow, std::string_view property,
                                                const PropertyParameter* parameter) {
  const auto text = GetText(flow, property, parameter);
  return text ? ParseDouble(*text) : std::nullopt;
}

int AudioChipBridge::SetBytes(AudioFlow flow, std::string_view property, const void* bytes,
                              const PropertyParameter* parameter) {
  if (!library_) return kFailed;
  PropertyBuffer value{};
  // Only four bytes are copied; the rest of the buffer stays zero.
  std::memcpy(value.data(), bytes, sizeof(int32_t));
  return library_->PropertyControl(device(flow), property, value, parameter, PropertyOp::Set);
}

int AudioChipBridge::SetInt(AudioFlow flow, std::string_view property, int32_t value,
                            const PropertyParameter* parameter) {
  return SetBytes(flow, property, &value, parameter);
}

int AudioChipBridge::SetFloat(AudioFlow flow, std::string_view property, float value,
                              const PropertyParameter* parameter) {
  static_assert(sizeof(float) == sizeof(int32_t));
  return SetBytes(flow, property, &value, parameter);
}

PropertyParameter AudioChipBridge::Channel(int32_t channel) { return PropertyParameter{{channel, 0, 0}, 1}; }

// Three values, the middle -1 being the master channel, with count 3.
PropertyParameter AudioChipBridge::SurroundRecord() { return PropertyParameter{{4, kMasterChannel, 0}, 3}; }

}  // namespace tavlin::headset
