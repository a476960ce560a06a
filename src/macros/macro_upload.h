// Writing the macros a profile's keys use into a keyboard's or mouse's macro memory.
#pragma once

#include <filesystem>
#include <span>

#include "hid/device_connection.h"
#include "hid/device_status.h"

namespace tavlin::macros {

class MacroList;

enum class MacroUploadOutcome {
  kWritten,         // the image is in the device's macro memory
  kNothingToWrite,  // no macro is used, or the list file could not be read: nothing sent
  kTooLarge,        // the image exceeds the device's macro memory: nothing sent; the user is told
                    // `excess` ("message_text_16") and the key table is not written either
  kNoMemory,        // the image could not be built: nothing sent; the user is told ("message_text_7")
  kNotSent,         // the device could not be reached, or failed or refused a step: `status` is its code
};

struct MacroUploadResult {
  MacroUploadOutcome outcome = MacroUploadOutcome::kNothingToWrite;
  int excess = 0;               // kTooLarge: 4-byte events too many, plus one
  int status = kStatusSuccess;  // kNotSent: the failing step's status code

  bool operator==(const MacroUploadResult&) const = default;
};

// `used` are list indices in image order (CollectUsedMacros); the keys' codes on the device are
// places in it, so an index the list does not have, or a damaged entry, still takes its place as
// a macro without events. Reads the device information for the capacity, builds the image from
// the event files and writes it: BeginConfig, WriteMacros (0x15), EndConfig. Through the receiver
// every step is taken only while the wireless product answers.
MacroUploadResult UploadMacros(hid::DeviceConnection& connection, const MacroList& list,
                               std::span<const int> used);
// The same with the list read afresh from the product folder.
MacroUploadResult UploadMacros(hid::DeviceConnection& connection, const std::filesystem::path& folder,
                               std::span<const int> used);

// The result in the device objects' number convention: 0 written or nothing to write, the excess
// when too large, -1 when the image could not be built, and for a device failure its status code.
// That convention has no room for a failure whose code is 0 or -1 (-1 would read as the missing
// memory): those read as 0, as nothing exchanged. Use the result itself to tell them apart.
int MacroUploadCode(const MacroUploadResult& result);

}  // namespace tavlin::macros
