/*
 * Packs the keyboard and mouse system records into three 32-bit words and unpacks them again. Each
 * word holds two 16-bit fields: the first of a pair in the low half, the second in the high half.
 * FromWords reverses ToWords exactly, so a record survives a round trip unchanged.
 */
#include "profiles/profile_records.h"

#include <cstddef>

namespace tavlin::profiles {
namespace {

// Shifting binds tighter than |, so high takes bits 16 to 31 and low bits 0 to 15. For example,
// low 0x0003 and high 0x00FA give 0x00FA0003.
constexpr uint32_t PackPair(uint16_t low, uint16_t high) { return static_cast<uint32_t>(high) << 16 | low; }
constexpr uint16_t Low16(uint32_t word) { return static_cast<uint16_t>(word & 0xFFFFu); }
constexpr uint16_t High16(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

}  // namespace

std::array<uint32_t, 3> KeyboardSystemRecord::ToWords() const {
  return {PackPair(repeat, repeatDelay), PackPair(key6Flag, pollingRate), PackPair(wFlag, winFlag)};
}

// The braces fill fields in declaration order, so the low half of w0 becomes repeat and its high
// half becomes repeatDelay.
KeyboardSystemRecord KeyboardSystemRecord::FromWords(uint32_t w0, uint32_t w1, uint32_t w2) {
  return {Low16(w0), High16(w0), Low16(w1), High16(w1), Low16(w2), High16(w2)};
}

std::array<uint32_t, 3> MouseSystemRecord::ToWords() const {
  return {PackPair(doubleClickTime, mouseSpeed), PackPair(pointerPrecision, scrollPage),
          PackPair(wheelScrollLines, reportStage)};
}

MouseSystemRecord MouseSystemRecord::FromWords(uint32_t w0, uint32_t w1, uint32_t w2) {
  return {Low16(w0), High16(w0), Low16(w1), High16(w1), Low16(w2), High16(w2)};
}

}  // namespace tavlin::profiles
