#pragma once

// The products the update server is asked about: the mouse, the keyboard, a second keyboard family and
// the program itself, with the pieces of their application keys.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlin::update {

struct UpdateDescriptor {
  int versionFormat = 0;  // 0: decimal versions; otherwise hexadecimal
  int productNumber = 0;
  uint32_t installedVersion = 0;  // filled in when the settings window opens
  std::string brand;
  std::string model;  // the program's row holds kProgramModel
  std::string productCode;
  std::string label;        // the row's name while the server has given none
  std::string versionText;  // shown before the check for decimal products
  // The device list position whose firmware version is installed here; nothing for the program's row
  // and for a family the device list does not hold.
  std::optional<std::size_t> deviceClass;

  bool Hexadecimal() const { return versionFormat != 0; }
  bool operator==(const UpdateDescriptor&) const = default;
};

inline constexpr std::string_view kProgramModel = "SOFTWARE";

inline constexpr std::size_t kUpdateDescriptorCount = 4;
// A fresh copy of the table, installed versions 0; the program's row carries `programVersionText`.
std::array<UpdateDescriptor, kUpdateDescriptorCount> UpdateDescriptorTable(
    std::string_view programVersionText);

// brand_format_model_productcode_number; "NULL" for a row whose installed version is 0.
std::string ApplicationKey(const UpdateDescriptor& row);

// "V%04x" (hexadecimal) or "V%d" (decimal) of a version.
std::string VersionLabel(uint32_t version, bool hexadecimal);

// The firmware version of a device information block (bytes 16 and 17: major, minor).
uint32_t FirmwareVersion(uint8_t major, uint8_t minor);

// The program's version as a number: the dots removed and the rest read as decimal ("1.0.3" is 103);
// 0 when that is not a number.
uint32_t ProgramVersionNumber(std::string_view version);

// The table with installed versions filled in from `firmwareByClass` (device list position -> version,
// 0 when not connected) and the program's version, keeping the rows with a version.
std::vector<UpdateDescriptor> RowsToCheck(std::array<UpdateDescriptor, kUpdateDescriptorCount> table,
                                          const std::vector<uint32_t>& firmwareByClass,
                                          uint32_t programVersion);

}  // namespace tavlin::update
