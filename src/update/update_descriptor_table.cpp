/*
 * Builds the products' update rows and the text the update server sees for them.
 * UpdateDescriptorTable returns rows with installed version 0. RowsToCheck fills in versions made
 * by FirmwareVersion and ProgramVersionNumber and keeps the rows that got one. ApplicationKey and
 * VersionLabel format a row for the request and the list.
 */
#include "update/update_descriptor_table.h"

#include <charconv>
#include <cstdio>

#include "devices/device_class_table.h"

namespace tavlin::update {

namespace {

constexpr std::string_view kBrand = "KELTO";
constexpr int kHexadecimalVersions = 1;

// A product's row, as the update server knows its firmware: by its product number (the USB product id),
// its model and its product code. `deviceClass`: where the device list holds its firmware version, or
// nothing when the product reached this way is not in the device list.
UpdateDescriptor ProductRow(const catalogue::UpdateIdentity& update, uint16_t productId,
                            std::optional<std::size_t> deviceClass) {
  // Device rows use hexadecimal versions and an empty version text, and start at installed version
  // 0 until RowsToCheck sets it.
  return {kHexadecimalVersions,
          productId,
          0,
          std::string(kBrand),
          std::string(update.model),
          std::string(update.productCode),
          std::string(update.description),
          "",
          deviceClass};
}

}  // namespace

std::array<UpdateDescriptor, kUpdateDescriptorCount> UpdateDescriptorTable(
    std::string_view programVersionText) {
  // The mouse's update identity and the keyboard's receiver and receiver update identity are
  // dereferenced below, so those catalogue rows must have them.
  const catalogue::ProductRow& mouse = catalogue::kProducts[devices::kMouseClass];
  const catalogue::ProductRow& keyboard = catalogue::kProducts[devices::kKeyboardClass];
  return {{
      ProductRow(*mouse.update, mouse.cable.productId, devices::kMouseClass),
      ProductRow(*keyboard.update, keyboard.cable.productId, devices::kKeyboardClass),
      ProductRow(*keyboard.receiverUpdate, keyboard.receiver->productId, std::nullopt),
      {0, 1, 0, std::string(kBrand), std::string(kProgramModel), "TAVLIN", "AP",
       std::string(programVersionText), std::nullopt},
  }};
}

std::string ApplicationKey(const UpdateDescriptor& row) {
  if (row.installedVersion == 0) return "NULL";
  // For the program's row (format 0, number 1) this gives "KELTO_0_SOFTWARE_TAVLIN_1".
  return row.brand + "_" + std::to_string(row.versionFormat) + "_" + row.model + "_" + row.productCode + "_" +
         std::to_string(row.productNumber);
}

std::string VersionLabel(uint32_t version, bool hexadecimal) {
  char text[16];
  // Firmware 1.2 from FirmwareVersion is 258, giving "V0102" in hexadecimal and "V258" in decimal;
  // 16 bytes hold the longest of either with its zero byte.
  std::snprintf(text, sizeof text, hexadecimal ? "V%04x" : "V%u", version);
  return text;
}

uint32_t FirmwareVersion(uint8_t major, uint8_t minor) { return static_cast<uint32_t>(major) << 8 | minor; }

uint32_t ProgramVersionNumber(std::string_view version) {
  std::string digits;
  for (char c : version)
    if (c != '.') digits += c;
  uint32_t number = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // A parse error (empty text, overflow) and trailing non-digits both give 0; "1.0-b" stops at
  // '-'.
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

std::vector<UpdateDescriptor> RowsToCheck(std::array<UpdateDescriptor, kUpdateDescriptorCount> table,
                                          const std::vector<uint32_t>& firmwareByClass,
                                          uint32_t programVersion) {
  std::vector<UpdateDescriptor> rows;
  for (UpdateDescriptor& row : table) {
    // The table is taken by value, so the caller's rows keep version 0; the receiver row of
    // UpdateDescriptorTable has no device class and is never filled.
    if (row.model == kProgramModel)
      row.installedVersion = programVersion;
    else if (row.deviceClass && *row.deviceClass < firmwareByClass.size())
      row.installedVersion = firmwareByClass[*row.deviceClass];
    // A row left at 0 would send the key "NULL", so it is dropped; kept rows stay in table order,
    // so their positions can differ from the table's indexes.
    if (row.installedVersion != 0) rows.push_back(row);
  }
  return rows;
}

}  // namespace tavlin::update
