/*
 * Builds the image a mouse replays its gun sequences from. Each gun's document is read from the
 * product folder, and that gun alone falls back to the template when its document is unusable. The
 * events are converted to the device form, and the four lists go to BuildMacroImage, which decides
 * whether an image results.
 */
#include "macros/shoot_image.h"

#include <array>
#include <string>

#include "macros/macro_events_file.h"
#include "macros/macro_image.h"

namespace tavlin::macros {
namespace {

bool UsableDocument(EventsStatus status) {
  // A document read as kDamaged still counts, so its events are used rather than the template's.
  return status == EventsStatus::kOk || status == EventsStatus::kDamaged;
}

std::vector<DeviceMacroEvent> DeviceEvents(const MacroEvents& read) {
  std::vector<DeviceMacroEvent> events;
  events.reserve(read.events.size());
  for (const MacroEvent& event : read.events) events.push_back(ToDeviceEvent(event));
  return events;
}

}  // namespace

std::filesystem::path ShootDocumentPath(const std::filesystem::path& folder, int gun) {
  // Gun 2 in folder F gives F/"ShootData_2.Shoot".
  return folder / ("ShootData_" + std::to_string(gun) + ".Shoot");
}

std::vector<DeviceMacroEvent> ReadShootEvents(const std::filesystem::path& folder,
                                              const std::filesystem::path& templateFolder, int gun) {
  MacroEvents read = ReadMacroEvents(ShootDocumentPath(folder, gun));
  // The template's result is used whatever its status.
  if (!UsableDocument(read.status)) read = ReadMacroEvents(ShootDocumentPath(templateFolder, gun));
  return DeviceEvents(read);
}

std::optional<std::vector<uint8_t>> BuildShootImage(const std::filesystem::path& folder,
                                                    const std::filesystem::path& templateFolder) {
  std::array<std::vector<DeviceMacroEvent>, kGunCount> guns;
  for (int gun = 0; gun < kGunCount; ++gun) guns[static_cast<std::size_t>(gun)] = ReadShootEvents(folder, templateFolder, gun);
  return BuildMacroImage(guns);
}

}  // namespace tavlin::macros
