/*
 * Checks and runs the device subcommands that work on a product's memory (read-config,
 * write-config and key-table), and the --dump of simulated memory shown after a command. The Check
 * functions turn the arguments after PRODUCT into a Request before any device is opened, with the
 * reason in *error when they fail. The Run functions then act on the Addressed connection and fill
 * an Outcome with both a text and a JSON form. Any device status other than kStatusSuccess ends a
 * run at once as a DeviceFailure naming the step. CheckDump bounds a dump by the size of a region
 * read from the session's simulator, and AddDump attaches the bytes once the command has run.
 */
#include <algorithm>

#include "device_session.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"
#include "sim/device_memory.h"

namespace tavlin::ctl {

namespace {

// Inclusive bounds for OFFSET and for LENGTH or the count of bytes written; they are the numbers
// quoted in CheckReadConfig's message.
constexpr size_t kMaxOffset = 0xFFFF;
constexpr size_t kMaxLength = 4096;

// A value outside the four named cases falls back to the simulated keyboard.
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

// The command table lets read-config through only with exactly three arguments (PRODUCT OFFSET
// LENGTH), so arguments 1 and 2 exist here. A zero LENGTH is refused. "0x10 32" gives offset 16
// and length 32.
bool CheckReadConfig(const CommandLine& line, Request& request, std::string* error) {
  const auto offset = ParseNumber(line.arguments[1], kMaxOffset);
  const auto length = ParseNumber(line.arguments[2], kMaxLength);
  if (!offset || !length || *length == 0) {
    *error = "bad OFFSET or LENGTH (at most 65535 and 4096)";
    return false;
  }
  request.offset = *offset;
  request.length = *length;
  return true;
}

// The hex bytes are every argument from the third on, joined, so "01 02ff" is three bytes. More
// than 4096 bytes is refused with the same message as malformed hex.
bool CheckWriteConfig(const CommandLine& line, Request& request, std::string* error) {
  const auto offset = ParseNumber(line.arguments[1], kMaxOffset);
  const auto bytes = ParseHexBytes(line.arguments, 2);
  if (!offset) {
    *error = "bad OFFSET \"" + line.arguments[1] + "\"";
    return false;
  }
  if (!bytes || bytes->size() > kMaxLength) {
    *error = "HEXBYTES must be whole hexadecimal bytes, e.g. 01 02 ff";
    return false;
  }
  request.offset = *offset;
  request.bytes = *bytes;
  return true;
}

// The buffer is sized to request.length before the read, so exactly that many bytes are asked for.
// The text dump numbers its lines from the read offset, and the JSON carries the bytes as one hex
// string.
Outcome RunReadConfig(Addressed& device, const Request& request) {
  std::vector<uint8_t> data(request.length);
  const int status = hid::ReadConfig(*device.connection, data, static_cast<uint32_t>(request.offset));
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the settings area", status);
  Outcome outcome;
  outcome.json["product"] = ProductName(device.product);
  outcome.json["offset"] = static_cast<Json::UInt>(request.offset);
  outcome.json["data"] = Hex(data);
  outcome.text = HexDump(data, request.offset) + "\n";
  return outcome;
}

// The write is bracketed by BeginConfig and EndConfig. Each step returns at its first failure, so
// EndConfig is not sent after a failed write.
Outcome RunWriteConfig(Addressed& device, const Request& request) {
  hid::DeviceConnection& connection = *device.connection;
  int status = hid::BeginConfig(connection);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "opening the configuration", status);
  status = hid::WriteConfig(connection, request.bytes, static_cast<uint32_t>(request.offset));
  if (status != kStatusSuccess) return DeviceFailure(device.product, "writing the settings area", status);
  status = hid::EndConfig(connection);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "closing the configuration", status);
  Outcome outcome;
  outcome.json["product"] = ProductName(device.product);
  outcome.json["offset"] = static_cast<Json::UInt>(request.offset);
  outcome.json["written"] = static_cast<Json::UInt>(request.bytes.size());
  outcome.text = "wrote " + std::to_string(request.bytes.size()) + " bytes at offset " +
                 std::to_string(request.offset) + "\n";
  return outcome;
}

Outcome RunKeyTable(Addressed& device, const Request&) {
  hid::DeviceConnection& connection = *device.connection;
  hid::DeviceInfoBlock info{};
  int status = hid::ReadDeviceInfo(connection, info);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the information block", status);
  // Byte 5 of the information block is taken as the count of key positions. Each position holds
  // three bytes (type, code, parameter), so 100 positions read a 300-byte table.
  const size_t positions = info[5];
  // What the device reports, not what was asked: the operation failed on this device.
  if (positions == 0) return Failed(std::string(ProductName(device.product)) + " has no key table");
  // The connection's data size has to cover the whole table before it is read. When SetDataSize
  // returns false, the command fails without reading.
  if (!connection.SetDataSize(positions * 3)) return Failed("the key table is larger than 512 bytes");
  std::vector<uint8_t> table(positions * 3);
  status = hid::ReadKeyTable(connection, table);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the key table", status);
  Outcome outcome;
  Json::Value keys(Json::arrayValue);
  outcome.text = "position  type code parameter\n";
  char row[48];
  // Each position's three bytes become one JSON object and one text row, in the same order as the
  // header line.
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

std::optional<DumpRequest> CheckDump(Session& session, ProductKind product, const std::string& spec,
                                     std::string* error) {
  // Without the simulator there is no memory to dump. This is checked here as well as in Run,
  // because CheckDump needs session.simulator.
  if (!session.simulator) {
    *error = "--dump needs --simulate";
    return std::nullopt;
  }
  // REGION, or REGION:OFFSET:LENGTH for a part of it.
  const size_t colon = spec.find(':');
  // With no colon, substr(0, npos) is the whole spec, so a bare REGION is looked up as given.
  const auto region = sim::RegionFromName(spec.substr(0, colon));
  if (!region) {
    *error = "no memory region \"" + spec.substr(0, colon) + "\"";
    return std::nullopt;
  }
  DumpRequest dump{*region, 0, std::nullopt};
  if (colon == std::string::npos) return dump;
  *error = "bad --dump \"" + spec + "\" (REGION or REGION:OFFSET:LENGTH)";
  const size_t second = spec.find(':', colon + 1);
  if (second == std::string::npos) return std::nullopt;
  // The offset and the length are each bounded by the size of the whole region in the simulated
  // product. For a 256-byte region, REGION:16:32 gives offset 16 and length 32.
  const size_t size = session.simulator->Device(SimProductOf(product)).ReadMemory(*region).size();
  const auto from = ParseNumber(spec.substr(colon + 1, second - colon - 1), size);
  const auto length = ParseNumber(spec.substr(second + 1), size);
  if (!from || !length) return std::nullopt;
  dump.offset = *from;
  dump.length = *length;
  return dump;
}

// RunOnProduct calls this after the command, whether it succeeded or failed, so the dump shows
// memory as the command left it. With no length the whole region is read, and the text dump
// collapses repeated lines.
void AddDump(Session& session, ProductKind product, const DumpRequest& dump, Outcome& outcome) {
  const sim::SimDevice& device = session.simulator->Device(SimProductOf(product));
  const std::vector<uint8_t> bytes = dump.length ? device.ReadMemory(dump.region, dump.offset, *dump.length)
                                                 : device.ReadMemory(dump.region);
  Json::Value json;
  json["region"] = std::string(sim::RegionName(dump.region));
  json["offset"] = static_cast<Json::UInt>(dump.offset);
  json["data"] = Hex(bytes);
  outcome.json["dump"] = json;
  outcome.dumpText = std::string(sim::RegionName(dump.region)) + " of the simulated " + ProductName(product) +
                     ":\n" + HexDump(bytes, dump.offset, true) + "\n";
}

}  // namespace tavlin::ctl
