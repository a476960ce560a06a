// tavlinctl devices, info PRODUCT, power PRODUCT: what is plugged and what it says about itself.

#include <cstdio>

#include "device_session.h"
#include "hid/device_status.h"
#include "hid/generic_commands.h"

namespace tavlin::ctl {

namespace {

constexpr uint16_t kExtendedScaleSensor = 13093;  // DPI grows by 200 per step above step 48

uint16_t U16(const hid::DeviceInfoBlock& info, size_t at) {
  // Little-endian: the byte at `at` is the low one, so 0x40 then 0x1F reads 0x1F40, which is 8000.
  return static_cast<uint16_t>(info[at] | (info[at + 1] << 8));
}

unsigned StepToDpi(unsigned step, unsigned dpiStep, unsigned lowestDpi, unsigned sensor) {
  // 9600 is 200 x 48, so above step 48 each step adds 200. Step 60 with dpiStep 50 and lowest 100
  // gives 2400 + 12000 + 100 - 9600 = 4900, the 2500 of step 48 plus 12 x 200. Requiring step > 48
  // keeps the unsigned sum from going below zero.
  if (sensor == kExtendedScaleSensor && step > 48) return 48 * dpiStep + 200 * step + lowestDpi - 9600;
  return step * dpiStep + lowestDpi;
}

const char* ChargeText(uint8_t state) {
  switch (state) {
    case 0:
      return "powered";
    case 1:
      return "charging";
    case 2:
      return "on battery";
    // Any other state code reads "unknown".
    default:
      return "unknown";
  }
}

const char* PhoneText(uint8_t phone) {
  switch (phone) {
    case 1:
      return "iphone";
    case 2:
      return "samsung";
    case 3:
      return "other";
    // 0 and any code above 3 mean no phone.
    default:
      return "none";
  }
}

void Line(std::string& text, const char* label, const std::string& value) {
  char head[32];
  // The label is padded to 16 columns after a two-space indent. The 32 bytes leave room for labels
  // of up to 29 characters before snprintf cuts them.
  std::snprintf(head, sizeof head, "  %-16s", label);
  text += head + value + "\n";
}

bool Online(Session& session, const FoundLink& link) {
  // A cable link counts as online without asking. A receiver link opens a connection of its own to
  // ask, and a failed connect counts as offline.
  if (link.link == LinkKind::Cable) return true;
  auto connection = ConnectProduct(*session.backend, link);
  return connection && hid::QueryWirelessOnline(*connection);
}

}  // namespace

Outcome RunDevices(Session& session) {
  Outcome outcome;
  Json::Value list(Json::arrayValue);
  std::optional<ProductKind> shown;
  for (const FoundLink& link : FindProducts(*session.backend)) {
    const bool online = Online(session, link);
    Json::Value entry;
    entry["product"] = ProductName(link.product);
    entry["connection"] = LinkName(link.link);
    entry["online"] = online;
    entry["deviceType"] = link.deviceType;
    entry["commandInterface"] = link.commandPath;
    entry["eventInterface"] = link.eventPath;
    list.append(entry);
    char row[96];
    // A text row leaves the product column blank when its link belongs to the same product as the
    // row just above, grouping that product's links under one name.
    std::snprintf(row, sizeof row, "%-9s %-9s %s\n", shown == link.product ? "" : ProductName(link.product),
                  LinkName(link.link), online ? "online" : "offline");
    outcome.text += row;
    shown = link.product;
  }
  // With no product found, the text becomes a notice, while the JSON still carries an empty
  // devices list.
  if (list.empty()) outcome.text = "no supported products found\n";
  outcome.json["devices"] = list;
  return outcome;
}

Outcome RunInfo(Addressed& device, const Request&) {
  hid::DeviceInfoBlock info{};
  const int status = hid::ReadDeviceInfo(*device.connection, info);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the information block", status);
  Outcome outcome;
  Json::Value& json = outcome.json;
  json["product"] = ProductName(device.product);
  json["connection"] = LinkName(device.link.link);
  // Information block as read here: byte 5 holds key positions and byte 6 macro memory in 128-byte
  // units (32 means 4096 bytes). Bytes 16 and 17 hold the firmware major and minor numbers.
  json["keyPositions"] = info[5];
  json["macroCapacityBytes"] = info[6] * 128;
  json["firmware"] = std::to_string(info[16]) + "." + std::to_string(info[17]);
  json["block"] = Hex({info.begin(), info.end()});
  std::string& text = outcome.text;
  text = std::string(ProductName(device.product)) + " (" + LinkName(device.link.link) + ")\n";
  Line(text, "key positions", std::to_string(info[5]));
  Line(text, "macro capacity",
       std::to_string(info[6] * 128) + " bytes (" + std::to_string(info[6]) + " x 128)");
  if (device.product == ProductKind::Mouse) {
    // Mouse-only fields: bytes 9-10 the sensor code, 11 the DPI step, 12-13 the highest step and
    // 14-15 the lowest DPI, the 16-bit ones little-endian.
    const unsigned sensor = U16(info, 9), step = info[11], highest = U16(info, 12), lowest = U16(info, 14);
    const unsigned highestDpi = StepToDpi(highest, step, lowest, sensor);
    json["sensorCode"] = sensor;
    json["dpiStep"] = step;
    json["highestStep"] = highest;
    json["lowestDpi"] = lowest;
    json["highestDpi"] = highestDpi;
    Line(text, "sensor code", std::to_string(sensor));
    Line(text, "DPI step", std::to_string(step));
    Line(text, "highest step", std::to_string(highest));
    Line(text, "lowest DPI", std::to_string(lowest));
    Line(text, "highest DPI", std::to_string(highestDpi));
  }
  // The text reuses the firmware string already put in the JSON.
  Line(text, "firmware", json["firmware"].asString());
  text += "  block\n" + HexDump({info.begin(), info.end()}, 0) + "\n";
  return outcome;
}

Outcome RunPower(Addressed& device, const Request&) {
  std::vector<uint8_t> record(6);
  // Six bytes are read with ReadBlock at 0. Byte 0 is battery, byte 1 the charge state, and byte 5
  // the phone on a pad; bytes 2 and 4 are not shown.
  const int status = hid::ReadBlock(*device.connection, record, 0);
  if (status != kStatusSuccess) return DeviceFailure(device.product, "reading the power status", status);
  // The wireless flag says how the host reaches the product, whatever the product reports.
  record[3] = device.link.link == LinkKind::Receiver ? 1 : 0;
  Outcome outcome;
  outcome.json["product"] = ProductName(device.product);
  outcome.json["battery"] = record[0];
  outcome.json["chargeState"] = record[1];
  outcome.json["charge"] = ChargeText(record[1]);
  outcome.json["wireless"] = record[3] != 0;
  // The hex record shows byte 3 as overwritten above, not as the product sent it.
  outcome.json["record"] = Hex(record);
  outcome.text = std::string(ProductName(device.product)) + ": battery " + std::to_string(record[0]) +
                 " %, " + ChargeText(record[1]) + (record[3] ? ", through the receiver" : ", on its cable");
  if (device.product == ProductKind::Pad) {
    // Only a pad's record has its byte 5 shown; for other products it is left out.
    outcome.json["phone"] = PhoneText(record[5]);
    outcome.text += std::string(", phone on the pad: ") + PhoneText(record[5]);
  }
  outcome.text += "\n";
  return outcome;
}

}  // namespace tavlin::ctl
