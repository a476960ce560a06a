/*
 * Lists each command code the simulated firmware knows, with its kind, its memory region and the
 * products that answer it. FindCommand looks a code up, and Answers tests a product's bit in that
 * entry's mask.
 */
#include "sim/command_table.h"

#include <array>

namespace tavlin::sim {

namespace {

// Each product owns bit Index(product) of a one-byte mask; index 2, for example, gives 0b100. The
// masks below combine these bits.
constexpr uint8_t Bit(Product product) { return static_cast<uint8_t>(1u << Index(product)); }
constexpr uint8_t kKb = Bit(Product::Keyboard);
constexpr uint8_t kMs = Bit(Product::Mouse);
constexpr uint8_t kPad = Bit(Product::MousePad);
constexpr uint8_t kHs = Bit(Product::Headset);
constexpr uint8_t kAll = kKb | kMs | kPad | kHs;

// The headset answers only begin/end configuration, the settings read and write, and the
// status-block read. A code not listed gets nullopt from FindCommand.
constexpr std::array<CommandInfo, 15> kCommands = {{
    {kCodeBeginConfig, CommandKind::Control, Region::Info, kAll},
    {kCodeEndConfig, CommandKind::Control, Region::Info, kAll},
    {kCodeReadInfo, CommandKind::Read, Region::Info, kKb | kMs | kPad},
    {kCodeReadConfig, CommandKind::Read, Region::Config, kAll},
    {kCodeWriteConfig, CommandKind::Write, Region::Config, kAll},
    {kCodeReadKeyTable, CommandKind::Read, Region::KeyTable, kKb | kMs},
    {kCodeWriteKeyTable, CommandKind::Write, Region::KeyTable, kKb | kMs},
    {kCodeWriteLightTable, CommandKind::Write, Region::LightTables, kKb},
    {kCodeStreamLights, CommandKind::Write, Region::LightFrame, kKb | kMs | kPad},
    {kCodeWriteMacros, CommandKind::Write, Region::Macros, kKb | kMs},
    {kCodeWriteShootData, CommandKind::Write, Region::ShootData, kMs},
    // Every product reports its power status through the status block.
    {kCodeReadBlock, CommandKind::Read, Region::Status, kAll},
    {kCodeReadLightPositions, CommandKind::Read, Region::LightPositions, kKb},
    {kCodeHostLightControl, CommandKind::Control, Region::HostLightControl, kKb},
    {kCodeWirelessOnline, CommandKind::WirelessQuery, Region::Info, kKb | kMs},
}};

}  // namespace

std::optional<CommandInfo> FindCommand(uint8_t code) {
  // A linear scan over 15 entries. The codes are distinct, so the first match is the only one.
  for (const CommandInfo& command : kCommands)
    if (command.code == code) return command;
  return std::nullopt;
}

bool Answers(const CommandInfo& command, Product product) { return (command.products & Bit(product)) != 0; }

}  // namespace tavlin::sim
