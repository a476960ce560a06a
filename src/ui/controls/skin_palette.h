#pragma once
// Colours of the dark skin used where a control paints itself by code.

#include <QRgb>

namespace tavlin::ui::palette {

inline constexpr QRgb kSurface = 0xFF1B1E24;     // panels behind the controls
inline constexpr QRgb kKeyCap = 0xFF2A2E37;      // a key at rest
inline constexpr QRgb kKeyCapHot = 0xFF343945;   // a key under the mouse
inline constexpr QRgb kKeyCapDown = 0xFF22252C;  // a key held down
inline constexpr QRgb kKeyBorder = 0xFF404654;
inline constexpr QRgb kText = 0xFFD8DCE3;
inline constexpr QRgb kTextDim = 0xFF8C94A3;
inline constexpr QRgb kAccent = 0xFFE5533D;      // brand accent: selection, markers
inline constexpr QRgb kAccentSoft = 0x40E5533D;  // rubber band fill
inline constexpr QRgb kTrack = 0xFF2F343E;       // ring and chart tracks
inline constexpr QRgb kBatteryGood = 0xFF4CCB7A;
inline constexpr QRgb kBatteryLow = 0xFFF0B03C;
inline constexpr QRgb kBatteryCritical = 0xFFE5484D;
inline constexpr QRgb kRowHot = 0xFF2C313B;
inline constexpr QRgb kRowSelected = 0xFF3A2A2A;

}  // namespace tavlin::ui::palette
