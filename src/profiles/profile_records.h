// The typed records a device document is read into and written from. Every byte field holds the
// low 8 bits of the file's integer; 16-bit fields the low 16 bits.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavlin::profiles {

// "LightInfo": the device's current lighting.
struct LightInfoRecord {
  uint8_t mode = 0;                // "SelectItem": index in the device's light-mode list
  uint8_t brightness = 0;          // "Light"
  uint8_t speed = 0;               // "Speed"
  uint8_t direction = 0;           // "Fx"
  uint8_t multiColor = 0;          // "MultiColor", 0 or 1
  uint8_t red = 0;                 // "Red"
  uint8_t green = 0;               // "Green"
  uint8_t blue = 0;                // "Blue"
  std::array<uint8_t, 3> spare{};  // held in memory only, never in the file
  uint8_t zzccLedMode = 0;         // "ZZCCLedMode"
  uint8_t customGroup = 0;         // "CustomGroup"
  uint8_t oldLedMode = 0;          // "OldLedmode"

  bool operator==(const LightInfoRecord&) const = default;
};

// "AudioLightInfo" (keyboard): colours of the audio-reactive light modes.
struct AudioLightRecord {
  uint8_t audioMode = 0;   // "AudioMode"
  uint8_t bkRed = 0;       // "BkColorR"
  uint8_t bkGreen = 0;     // "BkColorG"
  uint8_t bkBlue = 0;      // "BkColorB"
  uint8_t fgRed = 0;       // "FgColorR"
  uint8_t fgGreen = 0;     // "FgColorG"
  uint8_t fgBlue = 0;      // "FgColorB"
  uint8_t multiColor = 0;  // "7ColorFlags", 0 or 1
  uint8_t colorType = 0;   // "ColorTypeFlags", 0 or 1: 1 edits the foreground

  bool operator==(const AudioLightRecord&) const = default;
};

// One "LightList" element: a single light's own small effect.
struct LightModeEntry {
  uint8_t mode = 0;        // "LEDREGMode"
  uint8_t brightness = 0;  // "LEDBrightness"
  uint8_t speed = 0;       // "LEDSpeed"
  uint8_t direction = 0;   // "LEDDirection", 0 or 1
  uint8_t multiColor = 0;  // "LEDMultiColor", 0 or 1
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  std::array<uint8_t, 2> spare{};
  uint8_t present = 0;  // 1 when the element is an object, 0 when it is null

  bool operator==(const LightModeEntry&) const = default;
};

// One "KeyList" element: the key's current assignment and its default, each a triple
// (type, code, parameter) stored in a profile as type << 16 | code << 8 | parameter.
struct KeyListEntry {
  uint16_t keyIndex = 0;  // position in "KeyList"
  uint8_t type = 0;
  uint8_t code = 0;
  uint8_t param = 0;
  uint16_t defaultKeyIndex = 0;  // the same position again
  uint8_t defaultType = 0;
  uint8_t defaultCode = 0;
  uint8_t defaultParam = 0;

  bool operator==(const KeyListEntry&) const = default;
};

constexpr uint32_t PackAssignment(uint8_t type, uint8_t code, uint8_t param) {
  return static_cast<uint32_t>(type) << 16 | static_cast<uint32_t>(code) << 8 | param;
}

// One "LightColorInfo" element of a custom per-key lighting group.
struct KeyColour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;

  bool operator==(const KeyColour&) const = default;
};

// One "StageDPIs" element. The DPI fields hold slider steps, converted by the mouse.
struct DpiStageRecord {
  uint8_t enabled = 0;     // "StageActive" of the stage: 1 = the stage is in the cycle
  uint8_t separateXY = 0;  // "StageXY"
  uint16_t dpiX = 0;       // "StageDPIX"
  uint16_t dpiY = 0;       // "StageDPIY"
  uint8_t red = 0;         // "StageColorR"
  uint8_t green = 0;       // "StageColorG"
  uint8_t blue = 0;        // "StageColorB"

  bool operator==(const DpiStageRecord&) const = default;
};

// Keyboard "SystemStages". The words form packs each pair as first | second << 16.
struct KeyboardSystemRecord {
  uint16_t repeat = 0;       // "Repeat"
  uint16_t repeatDelay = 0;  // "RepeatDelay"
  uint16_t key6Flag = 0;     // "Key6Flag"
  uint16_t pollingRate = 0;  // "PollingRate"
  uint16_t wFlag = 0;        // "WFlag"
  uint16_t winFlag = 0;      // "WinFlag"

  bool operator==(const KeyboardSystemRecord&) const = default;

  std::array<uint32_t, 3> ToWords() const;
  static KeyboardSystemRecord FromWords(uint32_t w0, uint32_t w1, uint32_t w2);
};

// Mouse "SystemStages" plus the report-rate stage of "ReportStages".
struct MouseSystemRecord {
  uint16_t doubleClickTime = 0;   // "DoubleClickTime"
  uint16_t mouseSpeed = 0;        // "MouseSpeed"
  uint16_t pointerPrecision = 0;  // "PointerPrecision"
  uint16_t scrollPage = 0;        // "ScorllPage"
  uint16_t wheelScrollLines = 0;  // "WheelScorlllinse"
  uint16_t reportStage = 0;       // "ReportStages"."StageActive"

  bool operator==(const MouseSystemRecord&) const = default;

  std::array<uint32_t, 3> ToWords() const;
  static MouseSystemRecord FromWords(uint32_t w0, uint32_t w1, uint32_t w2);
};

// Headset "SystemSetStages".
struct HeadsetSystemRecord {
  int32_t magicEnable = 0;          // "MagicEnable": voice changer on
  int32_t magicType = 0;            // "MagicType": voice 1..4
  int32_t eqType = 0;               // "EqType": 1..12 built-in preset, 13 user preset
  int32_t customEqSelectIndex = 0;  // "CustomEqSeletIndex"
  int32_t micInSelect = 0;          // "MicInSelect": microphone on
  int32_t micInValue = 0;           // "MicInValue": 0..100
  int32_t micMonitorSelect = 0;     // "MicMoniterSelect": monitoring on
  int32_t micMonitorValue = 0;      // "MicMoniterValue": 0..100

  bool operator==(const HeadsetSystemRecord&) const = default;
};

// One "CorrectInfo" element (mouse movement correction).
struct CorrectionEntry {
  uint8_t pixThreshold = 0;  // "CorrectPixThresh"
  uint8_t minSquare = 0;     // "CorrectMinSq"
  uint8_t select = 0;        // "CorrectSelect"
  std::string name;          // "CorrectName", UTF-8

  bool operator==(const CorrectionEntry&) const = default;
};

// One step of a recorded light effect ("LEDEffectList" of a ".light" file).
struct EffectStep {
  uint8_t mode = 0;        // "LEDREGMode"
  uint8_t brightness = 0;  // "LEDBrightness"
  uint8_t speed = 0;       // "LEDSpeed"
  uint8_t direction = 0;   // "LEDDirection"
  uint8_t multiColor = 0;  // "LEDMultiColor"
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  std::array<uint8_t, 3> spare{};  // the file does not fill these
  int32_t time = 0;                // "Time", milliseconds
  int32_t cycle = 0;               // "Cyle"

  bool operator==(const EffectStep&) const = default;
};


}  // namespace tavlin::profiles
