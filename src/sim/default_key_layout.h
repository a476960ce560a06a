#pragma once

// The factory key layout of the keyboard and the mouse: which key sits at which key position.

#include <cstddef>
#include <cstdint>
#include <span>

#include "sim/sim_types.h"

namespace tavlin::sim {

struct KeyAssignment {
  uint8_t type = 0;
  uint8_t code = 0;
  uint8_t parameter = 0;
};

inline constexpr uint8_t kNoLight = 0xFF;

// The assignment each key carries from the factory, by key index; empty for products without keys.
std::span<const KeyAssignment> DefaultKeys(Product product);

// The key position where key `key` sits: never the key's own index when there are more than one position.
size_t PositionOfKey(size_t key, size_t keyPositions);

// Writes every key's factory assignment at its position (3 bytes per position) and, in the light
// position table, the light index of each placed key (key j has light j; kNoLight elsewhere).
void FillFactoryKeyLayout(Product product, size_t keyPositions, std::span<uint8_t> keyTable,
                          std::span<uint8_t> lightPositions);

}  // namespace tavlin::sim
