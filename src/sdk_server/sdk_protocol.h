// The lighting-control network protocol other lighting programs speak (the OpenRGB SDK protocol): a
// 16-byte header ("ORGB", device index, packet id, data size, little-endian) and the packet's data. The
// numbers below are the protocol's; the limits are ours.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlin::sdk {

inline constexpr uint16_t kDefaultPort = 6742;
// The newest protocol version this server speaks; a client gets min(its own, this).
inline constexpr uint32_t kServerProtocolVersion = 4;

inline constexpr std::size_t kHeaderSize = 16;
inline constexpr char kMagic[4] = {'O', 'R', 'G', 'B'};
// No packet a client sends us needs more: a colour update of every LED of our largest product is well
// under 1 KiB and names are short. A bigger size is a broken or hostile client.
inline constexpr uint32_t kMaxPacketData = 64 * 1024;
inline constexpr std::size_t kMaxClients = 16;
// A client that does not read its answers is dropped once this much waits for it.
inline constexpr std::size_t kMaxPendingOutput = 1024 * 1024;

enum PacketId : uint32_t {
  kRequestControllerCount = 0,
  kRequestControllerData = 1,
  kRequestProtocolVersion = 40,
  kSetClientName = 50,
  kDeviceListUpdated = 100,
  kRequestRescanDevices = 140,
  kProfileList = 150,
  kSaveProfile = 151,
  kLoadProfile = 152,
  kDeleteProfile = 153,
  kResizeZone = 1000,
  kUpdateLeds = 1050,
  kUpdateZoneLeds = 1051,
  kUpdateSingleLed = 1052,
  kSetCustomMode = 1100,
  kUpdateMode = 1101,
  kSaveMode = 1102,
};

// Controller types.
enum class DeviceKind : int32_t { Keyboard = 5, Mouse = 6, MouseMat = 7, Headset = 8 };

// Zone types.
enum class ZoneKind : int32_t { Single = 0, Linear = 1, Matrix = 2 };

// Mode flags.
inline constexpr uint32_t kModeHasSpeed = 1u << 0;
inline constexpr uint32_t kModeHasDirectionLR = 1u << 1;
inline constexpr uint32_t kModeHasBrightness = 1u << 4;
inline constexpr uint32_t kModeHasPerLedColour = 1u << 5;
inline constexpr uint32_t kModeHasModeSpecificColour = 1u << 6;
inline constexpr uint32_t kModeHasRandomColour = 1u << 7;
inline constexpr uint32_t kModeManualSave = 1u << 8;

// Colour modes.
inline constexpr uint32_t kColourModeNone = 0;
inline constexpr uint32_t kColourModePerLed = 1;
inline constexpr uint32_t kColourModeSpecific = 2;
inline constexpr uint32_t kColourModeRandom = 3;

// Directions.
inline constexpr uint32_t kDirectionLeft = 0;
inline constexpr uint32_t kDirectionRight = 1;

// A matrix cell without an LED.
inline constexpr uint32_t kNoLed = 0xFFFFFFFFu;

struct Header {
  uint32_t device = 0;
  uint32_t id = 0;
  uint32_t size = 0;
};

}  // namespace tavlin::sdk
