#pragma once

// The commands the firmware answers: what each one does and which memory region it works on.

#include <cstdint>
#include <optional>

#include "sim/device_memory.h"
#include "sim/sim_types.h"

namespace tavlin::sim {

enum class CommandKind : uint8_t {
  Control,        // no data; status only (begin/end configuration, host light control)
  Read,           // paged read: byte 4 length, bytes 5-6 offset, data from byte 8 of the answer
  Write,          // paged write: byte 4 length, bytes 5-6 offset, data from byte 8 of the request
  WirelessQuery,  // answers 0xFF in byte 8 while the wireless product is reachable
};

struct CommandInfo {
  uint8_t code = 0;
  CommandKind kind = CommandKind::Control;
  Region region = Region::Info;  // for reads and writes
  uint8_t products = 0;          // bit Index(product) set when the product answers it
};

inline constexpr uint8_t kCodeBeginConfig = 0x01;
inline constexpr uint8_t kCodeEndConfig = 0x02;
inline constexpr uint8_t kCodeReadInfo = 0x03;
inline constexpr uint8_t kCodeReadConfig = 0x05;
inline constexpr uint8_t kCodeWriteConfig = 0x06;
inline constexpr uint8_t kCodeReadKeyTable = 0x07;
inline constexpr uint8_t kCodeWriteKeyTable = 0x09;
inline constexpr uint8_t kCodeWriteLightTable = 0x0B;
inline constexpr uint8_t kCodeStreamLights = 0x12;
inline constexpr uint8_t kCodeWriteMacros = 0x15;
inline constexpr uint8_t kCodeWriteShootData = 0x17;
inline constexpr uint8_t kCodeReadBlock = 0x1A;
inline constexpr uint8_t kCodeReadLightPositions = 0x1B;
inline constexpr uint8_t kCodeHostLightControl = 0x1C;
inline constexpr uint8_t kCodeWirelessOnline = 0xAA;

// nullopt for a code no product knows.
std::optional<CommandInfo> FindCommand(uint8_t code);
bool Answers(const CommandInfo& command, Product product);

}  // namespace tavlin::sim
