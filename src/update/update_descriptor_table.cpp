#include "update/update_descriptor_table.h"

#include <charconv>
#include <cstdio>

#include "devices/device_class_table.h"

namespace tavlin::update {

std::array<UpdateDescriptor, kUpdateDescriptorCount> UpdateDescriptorTable(
    std::string_view programVersionText) {
  return {{
      {1, 8732, 0, "KELTO", "KTM2210GS", "MOUSE_M1", "Gaming mouse", "", devices::kMouseClass},
      {1, 20572, 0, "KELTO", "KTK505CRGB", "KEYBOARD_K1", "Gaming keyboard", "", devices::kKeyboardClass},
      {1, 20481, 0, "KELTO", "KTK5001W", "KEYBOARD_K2", "Wireless keyboard", "", std::nullopt},
      {0, 1, 0, "KELTO", std::string(kProgramModel), "TAVLIN", "AP", std::string(programVersionText),
       std::nullopt},
  }};
}

std::string ApplicationKey(const UpdateDescriptor& row) {
  if (row.installedVersion == 0) return "NULL";
  return row.brand + "_" + std::to_string(row.versionFormat) + "_" + row.model + "_" + row.productCode + "_" +
         std::to_string(row.productNumber);
}

std::string VersionLabel(uint32_t version, bool hexadecimal) {
  char text[16];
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
  return error == std::errc() && end == digits.data() + digits.size() ? number : 0;
}

std::vector<UpdateDescriptor> RowsToCheck(std::array<UpdateDescriptor, kUpdateDescriptorCount> table,
                                          const std::vector<uint32_t>& firmwareByClass,
                                          uint32_t programVersion) {
  std::vector<UpdateDescriptor> rows;
  for (UpdateDescriptor& row : table) {
    if (row.model == kProgramModel)
      row.installedVersion = programVersion;
    else if (row.deviceClass && *row.deviceClass < firmwareByClass.size())
      row.installedVersion = firmwareByClass[*row.deviceClass];
    if (row.installedVersion != 0) rows.push_back(row);
  }
  return rows;
}

}  // namespace tavlin::update
