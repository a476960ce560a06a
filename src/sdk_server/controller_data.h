// A controller as clients see it (one of our products), the data block that describes it in each
// protocol version, and the client packets that act on one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sdk_server/sdk_protocol.h"

namespace tavlin::sdk {

struct Colour {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;

  bool operator==(const Colour&) const = default;
};

struct Mode {
  std::string name;
  int32_t value = 0;  // ours: which of the product's light modes, or kDirectModeValue
  uint32_t flags = 0;
  uint32_t speedMin = 0;
  uint32_t speedMax = 0;
  uint32_t brightnessMin = 0;
  uint32_t brightnessMax = 0;
  uint32_t coloursMin = 0;
  uint32_t coloursMax = 0;
  uint32_t speed = 0;
  uint32_t brightness = 0;
  uint32_t direction = 0;
  uint32_t colourMode = kColourModeNone;
  std::vector<Colour> colours;

  bool operator==(const Mode&) const = default;
};

// The value of the "Direct" mode: the client's colours, streamed by the host.
inline constexpr int32_t kDirectModeValue = -1;

struct Matrix {
  uint32_t height = 0;
  uint32_t width = 0;
  std::vector<uint32_t> cells;  // row by row; an LED index or kNoLed
};

struct Zone {
  std::string name;
  ZoneKind kind = ZoneKind::Single;
  uint32_t ledCount = 0;
  std::optional<Matrix> matrix;
};

struct Led {
  std::string name;
  uint32_t value = 0;  // ours: the product's light index
};

struct Controller {
  DeviceKind kind = DeviceKind::Keyboard;
  std::string name;
  std::string vendor;
  std::string description;
  std::string version;
  std::string serial;
  std::string location;
  std::vector<Mode> modes;
  int32_t activeMode = 0;
  std::vector<Zone> zones;  // their LEDs follow each other in `leds`, zone by zone
  std::vector<Led> leds;
  std::vector<Colour> colours;  // one per LED
};

// The data of a REQUEST_CONTROLLER_DATA answer in `version` (0 to kServerProtocolVersion), its size first.
std::vector<uint8_t> EncodeController(const Controller& controller, uint32_t version);

// ---- what clients send --------------------------------------------------------------------------

struct LedUpdate {
  uint32_t zone = 0;  // for a zone update
  std::vector<Colour> colours;
};
struct SingleLed {
  uint32_t led = 0;
  Colour colour;
};
struct ModeUpdate {
  uint32_t index = 0;
  Mode mode;
};

// nullopt when the data is short, or its sizes or counts do not agree with the data.
std::optional<LedUpdate> DecodeLedUpdate(std::span<const uint8_t> data);
std::optional<LedUpdate> DecodeZoneLedUpdate(std::span<const uint8_t> data);
std::optional<SingleLed> DecodeSingleLed(std::span<const uint8_t> data);
std::optional<ModeUpdate> DecodeModeUpdate(std::span<const uint8_t> data, uint32_t version);
// A name packet: zero-terminated text; nullopt when empty.
std::optional<std::string> DecodeName(std::span<const uint8_t> data);

}  // namespace tavlin::sdk
