/*
 * Converts the audio styles between the AudioStyles struct and the "AudioLightInfo" member of a
 * device JSON object. AudioStylesDocument keeps that device object in device_, which Styles and
 * SetStyles go through. Load, Save and Reset move device_ between memory, the user's file and the
 * template. device_ starts as an empty object.
 */
#include "lighting/audio_styles_document.h"

#include <algorithm>
#include <utility>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::lighting {
namespace {

namespace json = profiles::json;

constexpr char kDevice[] = "Device";
constexpr char kInfo[] = "AudioLightInfo";
constexpr char kSelected[] = "nAudioStyle";
constexpr std::array<const char*, kAudioStyleCount> kDefaultNames = {"第一组", "第二组", "第三组", "第四组"};

std::string Key(const char* stem, int number) { return stem + std::to_string(number); }

uint8_t Level(const Json::Value& value) {
  // Out-of-range levels are clamped rather than rejected: 12 reads as 9 and -3 reads as 0.
  return static_cast<uint8_t>(std::clamp<int64_t>(json::Int(value), 0, kAudioStyleMaxLevel));
}

}  // namespace

std::string DefaultAudioStyleName(int style) {
  return kDefaultNames[static_cast<std::size_t>(std::clamp(style, 0, kAudioStyleCount - 1))];
}

AudioStyles ReadAudioStyles(const Json::Value& device) {
  const Json::Value& info = json::Member(device, kInfo);
  AudioStyles styles;
  const int64_t selected = json::Int(json::Member(info, kSelected));
  // A selection outside 0-3 falls back to style 0 instead of being clamped, so 4 reads as 0, not
  // 3.
  styles.selected = selected >= 0 && selected < kAudioStyleCount ? static_cast<int>(selected) : 0;
  for (int i = 0; i < kAudioStyleCount; ++i) {
    AudioStyle& style = styles.styles[static_cast<std::size_t>(i)];
    // Names are numbered from 1 and levels from 0, so style 0 reads "nStyleName1" with "nStyleR0",
    // "nStyleG0" and "nStyleB0"; WriteAudioStyles writes the same keys.
    style.name = json::Text(json::Member(info, Key("nStyleName", i + 1).c_str()));
    style.red = Level(json::Member(info, Key("nStyleR", i).c_str()));
    style.green = Level(json::Member(info, Key("nStyleG", i).c_str()));
    style.blue = Level(json::Member(info, Key("nStyleB", i).c_str()));
  }
  return styles;
}

void WriteAudioStyles(Json::Value& device, const AudioStyles& styles) {
  Json::Value& info = json::ObjectMember(device, kInfo);
  info[kSelected] = styles.selected;
  for (int i = 0; i < kAudioStyleCount; ++i) {
    const AudioStyle& style = styles.styles[static_cast<std::size_t>(i)];
    info[Key("nStyleName", i + 1)] = style.name;
    info[Key("nStyleR", i)] = style.red;
    info[Key("nStyleG", i)] = style.green;
    info[Key("nStyleB", i)] = style.blue;
  }
}

std::array<int32_t, 10> StyleColourMessage(const AudioStyles& styles) {
  // Here an out-of-range selection is clamped, so 5 sends style 3.
  const AudioStyle& style = styles.styles[static_cast<std::size_t>(std::clamp(styles.selected, 0, 3))];
  // The companion takes a green of 0 for "no colour given".
  return {style.red, std::max<int32_t>(style.green, 1), style.blue, 0, 0, 0, 0, 0, 0, 0};
}

AudioStylesDocument::AudioStylesDocument(std::filesystem::path file, std::filesystem::path templateFile)
    : file_(std::move(file)), templateFile_(std::move(templateFile)) {}

AudioStylesDocument AudioStylesDocument::Default() {
  return AudioStylesDocument(profiles::DataRoot() / kAudioFileName, profiles::DefaultDataFolder() / kAudioFileName);
}

Json::Value AudioStylesDocument::DeviceOf(const Json::Value& seed) {
  const Json::Value& device = json::Member(seed, kDevice);
  return device.isObject() ? device : Json::Value(Json::objectValue);
}

void AudioStylesDocument::Load() {
  const Json::Value document = profiles::ReadJson(file_);
  // A file whose "Device" is an object is used as it stands, and nothing is written.
  if (const Json::Value& device = json::Member(document, kDevice); device.isObject()) {
    device_ = device;
    return;
  }
  const Json::Value seed = profiles::ReadJson(templateFile_);
  // device_ takes the template's "Device", or an empty object, whether or not the writes below
  // succeed.
  device_ = DeviceOf(seed);
  if (document.isObject()) {
    // A readable file without styles keeps its other members and gains the template's.
    Json::Value completed = document;
    completed[kDevice] = device_;
    profiles::WriteJson(file_, completed);
    return;
  }
  // An unreadable file is kept beside it before the template takes its place.
  if (seed.isObject() && profiles::KeepUnreadableFile(file_)) profiles::WriteJson(file_, seed);
}

bool AudioStylesDocument::Save() {
  // The file is read again rather than reused from Load, so members written to it since then
  // survive the save.
  Json::Value document = profiles::ReadJson(file_);
  if (!document.isObject()) {
    if (!profiles::KeepUnreadableFile(file_)) return false;
    document = Json::Value(Json::objectValue);
  }
  document[kDevice] = device_;
  return profiles::WriteJson(file_, document);
}

bool AudioStylesDocument::Reset() {
  const Json::Value seed = profiles::ReadJson(templateFile_);
  device_ = DeviceOf(seed);
  // device_ is replaced even when the template cannot be read; the result is false then, or when
  // the write fails.
  return seed.isObject() && profiles::WriteJson(file_, seed);
}

}  // namespace tavlin::lighting
