#include "sim/firmware.h"

#include <algorithm>
#include <array>
#include <span>

#include "sim/command_table.h"
#include "sim/default_key_layout.h"

namespace tavlin::sim {

namespace {

constexpr uint8_t kOnlineAnswer = 0xFF;

void PutU16(std::span<uint8_t> bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void WriteInfoBlock(const FirmwareConfig& config, std::span<uint8_t> info) {
  std::fill(info.begin(), info.end(), uint8_t{0});
  info[5] = config.keyPositions;
  info[6] = config.macroUnits;
  PutU16(info, 9, config.sensorCode);
  info[11] = config.dpiStep;
  PutU16(info, 12, config.highestStep);
  PutU16(info, 14, config.lowestDpi);
  info[16] = config.firmwareMajor;
  info[17] = config.firmwareMinor;
}

// Where 0x11YX's Y lives in profile X's block: the keyboard keeps it in byte 26, the mouse makes it the
// current DPI stage (byte 12).
constexpr size_t kKeyboardEventValueByte = 26;
constexpr size_t kMouseStageByte = 12;

// A keyboard leaves the factory showing a colourful wave at full brightness in its first profile: mode
// code 1, brightness 4, speed 2 (kept as 4 - speed), colourful.
void FillFactoryLighting(std::span<uint8_t> config) {
  constexpr std::array<uint8_t, 6> kWave = {1, 4, 2, 0, 1, 0};
  if (config.size() > kWave.size()) std::copy(kWave.begin(), kWave.end(), config.begin() + 1);
}

}  // namespace

Firmware::Firmware(Product product, const FirmwareConfig& config)
    : product_(product), config_(config), memory_(config) {
  config_.keyPositions = std::min(config_.keyPositions, kMaxKeyPositions);
  FillFactoryMemory();
}

void Firmware::ResetMemory() {
  const auto status = memory_.Read(Region::Status, 0, memory_.Bytes(Region::Status).size());
  memory_ = DeviceMemory(config_);
  FillFactoryMemory();
  memory_.Write(Region::Status, 0, status);  // the battery does not forget its charge
}

void Firmware::FillFactoryMemory() {
  WriteInfoBlock(config_, memory_.Bytes(Region::Info));
  FillFactoryKeyLayout(product_, config_.keyPositions, memory_.Bytes(Region::KeyTable),
                       memory_.Bytes(Region::LightPositions));
  auto status = memory_.Bytes(Region::Status);
  status[5] = config_.phoneType;
  SetPower(config_.batteryLevel, config_.chargeState);
  if (product_ == Product::Keyboard) FillFactoryLighting(memory_.Bytes(Region::Config));
}

void Firmware::SetPower(uint8_t level, uint8_t chargeState) {
  auto status = memory_.Bytes(Region::Status);
  status[0] = std::min<uint8_t>(level, 100);
  status[1] = chargeState;
}

size_t Firmware::ProfileBlockSize() const { return product_ == Product::Mouse ? 128 : 64; }

void Firmware::SwitchProfile(uint8_t profile) { memory_.Bytes(Region::Config)[0] = profile; }

void Firmware::SwitchProfile(uint8_t profile, uint8_t value) {
  SwitchProfile(profile);
  size_t byte = 0;
  if (product_ == Product::Keyboard) byte = kKeyboardEventValueByte;
  if (product_ == Product::Mouse) byte = kMouseStageByte;
  if (byte == 0) return;
  auto config = memory_.Bytes(Region::Config);
  const size_t at = ProfileBlockSize() * profile + byte;
  if (at < config.size()) config[at] = value;
}

Packet Firmware::Answer(const Packet& request, Connection via) {
  Packet answer{};
  answer[0] = request[0];
  answer[3] = request[3];
  answer[4] = request[4];
  answer[5] = request[5];
  answer[6] = request[6];
  ++commandCounts_[request[3]];
  const uint16_t sent = static_cast<uint16_t>(request[1] | (request[2] << 8));
  if (sent != PacketChecksum(request)) {
    ++badChecksums_;
    answer[7] = kStatusError;
  } else {
    answer[7] = Execute(request, answer, via);
  }
  SealPacket(answer);
  return answer;
}

uint8_t Firmware::Execute(const Packet& request, Packet& answer, Connection via) {
  const auto command = FindCommand(request[3]);
  if (!command || !Answers(*command, product_)) return kStatusError;
  switch (command->kind) {
    case CommandKind::Control:
      if (command->code == kCodeHostLightControl) memory_.Bytes(Region::HostLightControl)[0] = 1;
      return kStatusOk;
    case CommandKind::WirelessQuery:
      // Reached at all means reachable; the receiver answers for a product that is out of reach.
      answer[kPayloadOffset] = kOnlineAnswer;
      return kStatusOk;
    case CommandKind::Read:
      return ReadPaged(command->region, request, answer, via);
    case CommandKind::Write:
      return WritePaged(command->region, request);
  }
  return kStatusError;
}

uint8_t Firmware::ReadPaged(Region region, const Packet& request, Packet& answer, Connection via) {
  const size_t length = request[4];
  const size_t offset = PacketOffset(request);
  const auto bytes = memory_.Bytes(region);
  if (length > kMaxPayload || offset > bytes.size() || length > bytes.size() - offset) return kStatusError;
  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset), length, answer.begin() + kPayloadOffset);
  // The power record's wireless flag (byte 3) says how the request arrived.
  constexpr size_t kWirelessFlag = 3;
  if (region == Region::Status && offset <= kWirelessFlag && kWirelessFlag < offset + length)
    answer[kPayloadOffset + kWirelessFlag - offset] = via == Connection::Receiver ? 1 : 0;
  return kStatusOk;
}

uint8_t Firmware::WritePaged(Region region, const Packet& request) {
  const size_t length = request[4];
  const size_t offset = PacketOffset(request);
  if (length > kMaxPayload) return kStatusError;
  const auto payload = std::span<const uint8_t>(request).subspan(kPayloadOffset, length);
  if (region == Region::Macros) {
    // The image announces its total size in its header (bytes 2-3); one that cannot fit is refused
    // before any of it is stored, as is any page beyond the capacity.
    const size_t capacity = memory_.Bytes(Region::Macros).size();
    if (offset == 0 && length >= 4 && static_cast<size_t>(payload[2] | (payload[3] << 8)) > capacity)
      return kStatusRejected;
    if (offset + length > capacity) return kStatusRejected;
  }
  return memory_.Write(region, offset, payload) ? kStatusOk : kStatusError;
}

}  // namespace tavlin::sim
