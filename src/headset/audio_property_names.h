// The names of the audio chip's properties the program uses, and which of them carry a volume (a
// float on a set) or are read only.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tavlin::headset {

inline constexpr const char* kGetSupportFeature = "GetSupportFeature";
inline constexpr const char* kVirtualSurround = "VirtualSurroundEffectControl";
inline constexpr const char* kEnableEq = "Enable_EQ_GFX";
inline constexpr const char* kEnableRoomEffects = "Enable_RFX_GFX";
inline constexpr const char* kRoomEnvironment = "RFX_ENVIRONMENT";
inline constexpr const char* kRoomSize = "RFX_ROOMSIZE";
inline constexpr const char* kEnableNoiseCancel = "Enable_ENC_LFX";
inline constexpr const char* kVolume = "VolumeControl";
inline constexpr const char* kMicLevel = "VolumeScalarControl";
inline constexpr const char* kMicMute = "MuteControl";
inline constexpr const char* kMonitorVolume = "AAVolumeControl";
inline constexpr const char* kMonitorLevel = "AAVolumeScalarControl";
inline constexpr const char* kMonitorMute = "AAMuteControl";
inline constexpr const char* kGetMaxVol = "GetMaxVol";
inline constexpr const char* kGetMinVol = "GetMinVol";
inline constexpr const char* kGetVolStep = "GetVolStep";
inline constexpr const char* kGetAAMaxVol = "GetAAMaxVol";
inline constexpr const char* kGetAAMinVol = "GetAAMinVol";
inline constexpr const char* kGetAAVolStep = "GetAAVolStep";
inline constexpr const char* kEnableVoiceChanger = "Enable_MAGICVOICE";
inline constexpr const char* kEnableMicEcho = "Enable_MICECHO";
inline constexpr const char* kVoiceSelection = "MagicVoice_Selection";

inline constexpr int kEqBandCount = 10;

// "EQ_Slider1" … "EQ_Slider10" for bands 0..9.
inline std::string EqSliderName(int band) { return "EQ_Slider" + std::to_string(band + 1); }

// Volumes are floats on a set (the scalar levels 0.0-1.0, and the raw volumes start-up writes 0.0 to).
constexpr bool IsVolumeProperty(std::string_view name) {
  return name == kVolume || name == kMicLevel || name == kMonitorVolume || name == kMonitorLevel;
}

// The limits and the feature list are only ever read.
constexpr bool IsReadOnlyProperty(std::string_view name) {
  constexpr std::array<std::string_view, 7> kReadOnly = {kGetSupportFeature, kGetMaxVol,   kGetMinVol,   kGetVolStep,
                                                         kGetAAMaxVol,       kGetAAMinVol, kGetAAVolStep};
  for (const std::string_view readOnly : kReadOnly)
    if (name == readOnly) return true;
  return false;
}

}  // namespace tavlin::headset
