// The audio light styles the music window edits: four named colours (each channel a level 0-9), one of
// them selected, kept for every device in "AudioFile.json" of the data root under "Device" →
// "AudioLightInfo". The capture companion tints its spectrum with the selected style's colour.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include <json/value.h>

namespace tavlin::lighting {

inline constexpr char kAudioFileName[] = "AudioFile.json";
inline constexpr int kAudioStyleCount = 4;
inline constexpr int kAudioStyleMaxLevel = 9;

struct AudioStyle {
  std::string name;  // UTF-8; empty when the user left it so
  uint8_t red = 0;   // levels 0-9
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const AudioStyle&) const = default;
};

struct AudioStyles {
  int selected = 0;  // 0-3
  std::array<AudioStyle, kAudioStyleCount> styles{};

  bool operator==(const AudioStyles&) const = default;
};

// The name a style takes when the user leaves its name empty: "第一组" … "第四组".
std::string DefaultAudioStyleName(int style);

// "AudioLightInfo" of an audio document; missing or wrong members read as style 0, empty names and
// level 0, levels beyond 9 as 9.
AudioStyles ReadAudioStyles(const Json::Value& device);
void WriteAudioStyles(Json::Value& device, const AudioStyles& styles);

// What the capture companion is told of the selected style: its red, green and blue levels and seven
// zeros. Green 0 is sent as 1.
std::array<int32_t, 10> StyleColourMessage(const AudioStyles& styles);

class AudioStylesDocument {
 public:
  AudioStylesDocument(std::filesystem::path file, std::filesystem::path templateFile);
  // The program's file in the data root and its shipped template.
  static AudioStylesDocument Default();

  // Start-up: the user's "Device"; when the file has none (missing, empty, not JSON), the template is
  // written as the user's file (an unreadable file's bytes kept beside it first) and its "Device" used.
  void Load();
  // The music window's OK: the file's "Device" is replaced, its other members stay. False when the file
  // could not be written.
  bool Save();
  // After a confirmed profile reset: the template over the user's file, and its styles taken.
  bool Reset();

  AudioStyles Styles() const { return ReadAudioStyles(device_); }
  void SetStyles(const AudioStyles& styles) { WriteAudioStyles(device_, styles); }
  const std::filesystem::path& File() const { return file_; }

 private:
  // The template's "Device"; an empty object when it has none.
  static Json::Value DeviceOf(const Json::Value& seed);

  std::filesystem::path file_;
  std::filesystem::path templateFile_;
  Json::Value device_{Json::objectValue};
};

}  // namespace tavlin::lighting
