/*
 * Sends the macros a profile uses to a device. It checks that the device is reachable, reads the
 * info block for the macro capacity, converts each used macro's events into device events, and
 * sizes the image before building it. It then writes the image inside a config session. Each
 * device step follows its own reachability check. The outcome is a MacroUploadResult, which
 * MacroUploadCode turns into one integer.
 */
#include "macros/macro_upload.h"

#include <new>
#include <optional>
#include <vector>

#include "hid/generic_commands.h"
#include "macros/macro_image.h"
#include "macros/macro_list.h"

namespace tavlin::macros {
namespace {

// Over the cable a connected device is reachable; through the receiver only while it answers.
int Reachable(hid::DeviceConnection& connection) {
  if (!connection.connected()) return kStatusNotExchanged;
  // The result comes only from whether the query reports online, not from any error code it may
  // have.
  return hid::QueryWirelessOnline(connection) ? kStatusSuccess : kStatusWirelessUnreachable;
}

MacroUploadResult NotSent(int status) { return {MacroUploadOutcome::kNotSent, 0, status}; }

// There is one vector per entry of used, in the same order. ReadEvents gives no events for an
// index that is not valid or not usable, so that place becomes an empty macro and later places
// keep their positions.
std::vector<std::vector<DeviceMacroEvent>> DeviceMacros(const MacroList& list, std::span<const int> used) {
  std::vector<std::vector<DeviceMacroEvent>> macros;
  macros.reserve(used.size());
  for (int index : used) {
    std::vector<DeviceMacroEvent>& events = macros.emplace_back();
    for (const MacroEvent& event : list.ReadEvents(index).events) events.push_back(ToDeviceEvent(event));
  }
  return macros;
}

std::optional<std::vector<uint8_t>> Image(const MacroList& list, std::span<const int> used,
                                          std::size_t capacity, int& excess) {
  const std::vector<std::vector<DeviceMacroEvent>> macros = DeviceMacros(list, used);
  std::vector<std::size_t> counts;
  for (const auto& events : macros) counts.push_back(events.size());
  // The size comes from the event counts alone, so an image that is too large is refused before
  // any bytes are built.
  excess = MacroImageExcess(MacroImageSize(counts), capacity);
  if (excess > 0) return std::nullopt;
  return BuildMacroImage(macros);
}

// The first failure is returned. A failed BeginConfig stops before EndConfig; after a successful
// one, EndConfig is always tried, and its failure counts only when the write succeeded.
int WriteImage(hid::DeviceConnection& connection, std::span<const uint8_t> image) {
  int status = Reachable(connection);
  if (status == kStatusSuccess) status = hid::BeginConfig(connection);
  if (status != kStatusSuccess) return status;
  status = Reachable(connection);
  if (status == kStatusSuccess) status = hid::WriteMacros(connection, image);
  // The session that was opened is closed even after a failed write.
  int ended = Reachable(connection);
  if (ended == kStatusSuccess) ended = hid::EndConfig(connection);
  return status != kStatusSuccess ? status : ended;
}

}  // namespace

MacroUploadResult UploadMacros(hid::DeviceConnection& connection, const MacroList& list,
                               std::span<const int> used) {
  // Nothing used, or a list that cannot be read, returns the default result, kNothingToWrite.
  if (used.empty() || !list.readable()) return {};
  int status = Reachable(connection);
  hid::DeviceInfoBlock info{};
  if (status == kStatusSuccess) status = hid::ReadDeviceInfo(connection, info);
  // Without the information block the capacity is unknown: never tell the user "too large" then.
  if (status != kStatusSuccess) return NotSent(status);

  int excess = 0;
  std::optional<std::vector<uint8_t>> image;
  // An allocation failure while reading events or building the image becomes kNoMemory instead of
  // propagating.
  try {
    image = Image(list, used, MacroCapacity(info[kMacroUnitsByte]), excess);
  } catch (const std::bad_alloc&) {
    return {MacroUploadOutcome::kNoMemory, 0, kStatusSuccess};
  }
  if (excess > 0) return {MacroUploadOutcome::kTooLarge, excess, kStatusSuccess};
  // An empty result with no excess comes from BuildMacroImage and is reported as kNoMemory.
  if (!image) return {MacroUploadOutcome::kNoMemory, 0, kStatusSuccess};

  status = WriteImage(connection, *image);
  if (status != kStatusSuccess) return NotSent(status);
  return {MacroUploadOutcome::kWritten, 0, kStatusSuccess};
}

MacroUploadResult UploadMacros(hid::DeviceConnection& connection, const std::filesystem::path& folder,
                               std::span<const int> used) {
  if (used.empty()) return {};
  // The list is loaded on each call; an empty used skips reading the folder.
  return UploadMacros(connection, MacroList::Load(folder), used);
}

int MacroUploadCode(const MacroUploadResult& result) {
  constexpr int kNoMemoryCode = -1;
  switch (result.outcome) {
    case MacroUploadOutcome::kWritten:
    case MacroUploadOutcome::kNothingToWrite:
      return 0;
    case MacroUploadOutcome::kTooLarge:
      return result.excess;
    case MacroUploadOutcome::kNoMemory:
      return kNoMemoryCode;
    case MacroUploadOutcome::kNotSent:
      // Only statuses below -1 pass through: -3 gives -3, while 0, -1 or any positive status gives
      // kStatusNotExchanged.
      return result.status < kNoMemoryCode ? result.status : kStatusNotExchanged;
  }
  // Reached only for a value outside the listed outcomes.
  return 0;
}

}  // namespace tavlin::macros
