// The per-light levels and the column marks the level-driven effects (flows, ripples, audio bars)
// work with: a light is lit by raising its level to 255 and fades as DecayLevel lowers it; marked
// columns are re-lit and rotated to make a bright column travel. Used by the preview thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tavlin::lighting {

inline constexpr std::size_t kMaxLights = 170;
inline constexpr std::size_t kColumnPlaces = 23;
// The base re-lighting of marked columns covers lights 0-8.
inline constexpr std::size_t kBaseMarkedLights = 9;

class LightLevels {
 public:
  // Out-of-range indexes are ignored and read as 0.
  uint8_t Level(std::size_t light) const { return light < kMaxLights ? levels_[light] : 0; }
  void SetLevel(std::size_t light, uint8_t level);
  uint8_t ColumnMark(std::size_t place) const { return place < kColumnPlaces ? marks_[place] : 0; }
  void SetColumnMark(std::size_t place, uint8_t mark);

  // Lowers one light's level by the step its level and the light mode call for.
  void DecayLevel(std::size_t light, uint8_t mode);
  // Gives level 255 to every light below `lightLimit` whose column place is marked.
  void ClearMarkedLevels(std::size_t lightLimit = kBaseMarkedLights);
  // Rotates the first `places` column marks by one place: towards the end when direction is
  // nonzero (the last mark comes round to the front), towards the start otherwise.
  void RotateColumns(uint8_t direction, std::size_t places = kColumnPlaces);
  // All levels and column marks 0.
  void ClearLevels();

 private:
  std::array<uint8_t, kMaxLights> levels_{};
  std::array<uint8_t, kColumnPlaces> marks_{};
};

}  // namespace tavlin::lighting
