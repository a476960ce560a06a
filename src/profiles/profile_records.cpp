#include "profiles/profile_records.h"

#include <cstddef>

namespace tavlin::profiles {
namespace {

constexpr uint32_t PackPair(uint16_t low, uint16_t high) { return static_cast<uint32_t>(high) << 16 | low; }
constexpr uint16_t Low16(uint32_t word) { return static_cast<uint16_t>(word & 0xFFFFu); }
constexpr uint16_t High16(uint32_t word) { return static_cast<uint16_t>(word >> 16); }

constexpr uint32_t PackBytes(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return static_cast<uint32_t>(b3) << 24 | static_cast<uint32_t>(b2) << 16 | static_cast<uint32_t>(b1) << 8 |
         b0;
}
constexpr uint8_t ByteOf(uint32_t word, int index) { return static_cast<uint8_t>(word >> (8 * index)); }

}  // namespace

std::array<uint32_t, 3> KeyboardSystemRecord::ToWords() const {
  return {PackPair(repeat, repeatDelay), PackPair(key6Flag, pollingRate), PackPair(wFlag, winFlag)};
}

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

std::array<uint32_t, 4> PackLightInfo(const LightInfoRecord& r) {
  return {PackBytes(r.mode, r.brightness, r.speed, r.direction),
          PackBytes(r.multiColor, r.red, r.green, r.blue),
          PackBytes(r.spare[0], r.spare[1], r.spare[2], r.zzccLedMode),
          PackBytes(r.customGroup, r.oldLedMode, 0, 0)};
}

LightInfoRecord UnpackLightInfo(const std::array<uint32_t, 4>& w) {
  LightInfoRecord r;
  r.mode = ByteOf(w[0], 0);
  r.brightness = ByteOf(w[0], 1);
  r.speed = ByteOf(w[0], 2);
  r.direction = ByteOf(w[0], 3);
  r.multiColor = ByteOf(w[1], 0);
  r.red = ByteOf(w[1], 1);
  r.green = ByteOf(w[1], 2);
  r.blue = ByteOf(w[1], 3);
  r.spare = {ByteOf(w[2], 0), ByteOf(w[2], 1), ByteOf(w[2], 2)};
  r.zzccLedMode = ByteOf(w[2], 3);
  r.customGroup = ByteOf(w[3], 0);
  r.oldLedMode = ByteOf(w[3], 1);
  return r;
}

PackedAudioLight PackAudioLight(const AudioLightRecord& r) {
  return {PackBytes(r.audioMode, r.bkRed, r.bkGreen, r.bkBlue),
          PackBytes(r.fgRed, r.fgGreen, r.fgBlue, r.multiColor), r.colorType};
}

AudioLightRecord UnpackAudioLight(const PackedAudioLight& p) {
  return {ByteOf(p.word0, 0), ByteOf(p.word0, 1), ByteOf(p.word0, 2), ByteOf(p.word0, 3), ByteOf(p.word1, 0),
          ByteOf(p.word1, 1), ByteOf(p.word1, 2), ByteOf(p.word1, 3), p.lastByte};
}

}  // namespace tavlin::profiles
