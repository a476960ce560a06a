#include <algorithm>

#include "device_session.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "sim/device_memory.h"

namespace tavlin::ctl {

namespace {

constexpr size_t kMaxOffset = 0xFFFF;
constexpr size_t kMaxLength = 4096;

sim::Product SimProductOf(ProductKind product) {
  switch (product) {
    case ProductKind::Keyboard:
      return sim::Product::Keyboard;
    case ProductKind::Mouse:
      return sim::Product::Mouse;
    case ProductKind::Pad:
      return sim::Product::MousePad;
    case ProductKind::Headset:
      return sim::Product::Headset;
  }
  return sim::Product::Keyboard;
}

}  // namespace

Outcome RunReadConfig(Addressed& device, const CommandLine& line) {
  if (line.arguments.size() != 3) return Failure("read-config needs PRODUCT OFFSET LENGTH");
  const auto offset = ParseNumber(line.arguments[1], kMaxOffset);
  const auto length = ParseNumber(line.arguments[2], kMaxLength);
  if (!offset || !length || *length == 0) return Failure("bad OFFSET or LENGTH (at most 65535 and 4096)");
  std::vector<uint8_t> data(*length);
  const int status = hid::ReadConfig(*device.connection, data, static_cast<uint32_t>(*offset));
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the settings area", status);
  Outcome outcome;
  outcome.json["product"] = ProductName(device.product);
  outcome.json["offset"] = static_cast<Json::UInt>(*offset);
  outcome.json["data"] = Hex(data);
  outcome.text = HexDump(data, *offset) + "\n";
  return outcome;
}

Outcome RunWriteConfig(Addressed& device, const CommandLine& line) {
  if (line.arguments.size() < 3) return Failure("write-config needs PRODUCT OFFSET HEXBYTES");
  const auto offset = ParseNumber(line.arguments[1], kMaxOffset);
  const auto bytes = ParseHexBytes(line.arguments, 2);
  if (!offset) return Failure("bad OFFSET \"" + line.arguments[1] + "\"");
  if (!bytes || bytes->size() > kMaxLength)
    return Failure("HEXBYTES must be whole hexadecimal bytes, e.g. 01 02 ff");
  hid::DeviceConnection& connection = *device.connection;
  int status = hid::BeginConfig(connection);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "opening the configuration", status);
  status = hid::WriteConfig(connection, *bytes, static_cast<uint32_t>(*offset));
  if (status != kStatusSuccess) return DeviceFailure(device.product, "writing the settings area", status);
  status = hid::EndConfig(connection);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "closing the configuration", status);
  Outcome outcome;
  outcome.json["product"] = ProductName(device.product);
  outcome.json["offset"] = static_cast<Json::UInt>(*offset);
  outcome.json["written"] = static_cast<Json::UInt>(bytes->size());
  outcome.text =
      "wrote " + std::to_string(bytes->size()) + " bytes at offset " + std::to_string(*offset) + "\n";
  return outcome;
}

Outcome RunKeyTable(Addressed& device) {
  hid::DeviceConnection& connection = *device.connection;
  hid::DeviceInfoBlock info{};
  int status = hid::ReadDeviceInfo(connection, info);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the information block", status);
  const size_t positions = info[5];
  if (positions == 0) return Failure(std::string(ProductName(device.product)) + " has no key table");
  if (!connection.SetDataSize(positions * 3)) return Failure("the key table is larger than 512 bytes");
  std::vector<uint8_t> table(positions * 3);
  status = hid::ReadKeyTable(connection, table);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the key table", status);
  Outcome outcome;
  Json::Value keys(Json::arrayValue);
  outcome.text = "position  type code parameter\n";
  char row[48];
  for (size_t p = 0; p < positions; ++p) {
    Json::Value key;
    key["position"] = static_cast<Json::UInt>(p);
    key["type"] = table[3 * p];
    key["code"] = table[3 * p + 1];
    key["parameter"] = table[3 * p + 2];
    keys.append(key);
    std::snprintf(row, sizeof row, "%8zu  %02x   %02x   %02x\n", p, table[3 * p], table[3 * p + 1],
                  table[3 * p + 2]);
    outcome.text += row;
  }
  outcome.json["product"] = ProductName(device.product);
  outcome.json["keyPositions"] = static_cast<Json::UInt>(positions);
  outcome.json["keys"] = keys;
  return outcome;
}

bool AddDump(Session& session, ProductKind product, const std::string& spec, Outcome& outcome) {
  if (!session.simulator) return false;
  // REGION, or REGION:OFFSET:LENGTH for a part of it.
  const size_t colon = spec.find(':');
  const auto region = sim::RegionFromName(spec.substr(0, colon));
  if (!region) return false;
  const sim::SimDevice& device = session.simulator->Device(SimProductOf(product));
  std::vector<uint8_t> bytes = device.ReadMemory(*region);
  size_t offset = 0;
  if (colon != std::string::npos) {
    const size_t second = spec.find(':', colon + 1);
    if (second == std::string::npos) return false;
    const auto from = ParseNumber(spec.substr(colon + 1, second - colon - 1), bytes.size());
    const auto length = ParseNumber(spec.substr(second + 1), bytes.size());
    if (!from || !length) return false;
    offset = *from;
    bytes = device.ReadMemory(*region, offset, *length);
  }
  Json::Value dump;
  dump["region"] = std::string(sim::RegionName(*region));
  dump["offset"] = static_cast<Json::UInt>(offset);
  dump["data"] = Hex(bytes);
  outcome.json["dump"] = dump;
  outcome.dumpText = std::string(sim::RegionName(*region)) + " of the simulated " + ProductName(product) +
                     ":\n" + HexDump(bytes, offset, true) + "\n";
  return true;
}

}  // namespace tavlin::ctl
