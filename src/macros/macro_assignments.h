// Key assignments that run macros (type 0x70 `MacroRun`, 0x71 `MacroRepeat`; the code byte is the
// macro's index in the list), and how they follow the macro list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "profiles/basic_profile_data.h"
#include "profiles/profile_records.h"

namespace tavlin::macros {

class MacroList;

inline constexpr uint8_t kMacroRunType = 0x70;     // parameter: run mode 0-3
inline constexpr uint8_t kMacroRepeatType = 0x71;  // parameter: repeat count

bool IsMacroAssignment(const profiles::KeyListEntry& key);
// The key's default record becomes its current record.
void RestoreDefault(profiles::KeyListEntry& key);

// Whether a key runs macro `macro` (asked before deleting it).
bool UsesMacro(std::span<const profiles::KeyListEntry> keys, int macro);

// After macro `deleted` left the list: keys that ran it get their default back, keys that ran a
// later macro follow it down by one. True when a key changed.
bool ForgetMacro(std::vector<profiles::KeyListEntry>& keys, int deleted);

// The same for a profile that is not the current one: its device document is loaded into the
// other document of `data`, fixed, and written back only when a key changed. True when written.
bool ForgetMacroInOtherProfile(profiles::CBasicProfiledata& data, const std::filesystem::path& profilePath,
                               int deleted);

// When a profile is applied: keys that run a macro the list does not have get their default back.
// Nothing is repaired from a list that could not be read, where every macro would look missing
// and every macro key would lose its assignment. True when a key changed.
bool RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys, const MacroList& list);
bool RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys, std::size_t macroCount);

// The repair over the current profile's key list, which is stored in its document when a key
// changed (the file is written by the next Save). True when a key changed.
bool RepairProfileMacroAssignments(profiles::CBasicProfiledata& data, const MacroList& list);

}  // namespace tavlin::macros
