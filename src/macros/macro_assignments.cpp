/*
 * Keeps macro-running key assignments pointing at the right macro index as the macro list changes.
 * ForgetMacro handles a deletion: keys on the deleted index get their defaults back and keys on
 * later indices shift down by one. ForgetMacroInOtherProfile applies this to another profile
 * loaded into the data object's other document. RepairMacroAssignments restores defaults on keys
 * whose index lies past the list's size.
 */
#include "macros/macro_assignments.h"

#include <algorithm>

#include "macros/macro_list.h"

namespace tavlin::macros {

bool IsMacroAssignment(const profiles::KeyListEntry& key) {
  return key.type == kMacroRunType || key.type == kMacroRepeatType;
}

void RestoreDefault(profiles::KeyListEntry& key) {
  key.type = key.defaultType;
  key.code = key.defaultCode;
  key.param = key.defaultParam;
}

bool UsesMacro(std::span<const profiles::KeyListEntry> keys, int macro) {
  return std::any_of(keys.begin(), keys.end(), [&](const profiles::KeyListEntry& key) {
    return IsMacroAssignment(key) && key.code == macro;
  });
}

bool ForgetMacro(std::vector<profiles::KeyListEntry>& keys, int deleted) {
  // A negative index matches no key, so nothing changes.
  if (deleted < 0) return false;
  bool changed = false;
  for (profiles::KeyListEntry& key : keys) {
    // Keys on an earlier macro keep their index; deleting 2 resets keys on 2 and moves 3 to 2 and
    // 5 to 4.
    if (!IsMacroAssignment(key) || key.code < deleted) continue;
    if (key.code == deleted) {
      RestoreDefault(key);
    } else {
      --key.code;
    }
    changed = true;
  }
  return changed;
}

bool ForgetMacroInOtherProfile(profiles::CBasicProfiledata& data, const std::filesystem::path& profilePath,
                               int deleted) {
  if (data.LoadOther(profilePath).isNull()) return false;
  std::vector<profiles::KeyListEntry> keys = data.GetOtherKeyList();
  // When no key changed, the other document is not written back.
  if (!ForgetMacro(keys, deleted)) return false;
  data.SetOtherKeyList(keys);
  return data.SaveOtherDocument(profilePath);
}

bool RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys, std::size_t macroCount) {
  bool changed = false;
  for (profiles::KeyListEntry& key : keys) {
    // Any index at or past macroCount, such as code 3 with three macros, restores the default.
    if (!IsMacroAssignment(key) || static_cast<std::size_t>(key.code) < macroCount) continue;
    RestoreDefault(key);
    changed = true;
  }
  return changed;
}

bool RepairMacroAssignments(std::vector<profiles::KeyListEntry>& keys, const MacroList& list) {
  return list.readable() && RepairMacroAssignments(keys, list.size());
}

bool RepairProfileMacroAssignments(profiles::CBasicProfiledata& data, const MacroList& list) {
  std::vector<profiles::KeyListEntry> keys = data.GetKeyList();
  // The data's key list is replaced only when something changed.
  if (!RepairMacroAssignments(keys, list)) return false;
  data.SetKeyList(keys);
  return true;
}

}  // namespace tavlin::macros
