#pragma once

// What `apply` reads before it touches a device: the profile document and, beside it, the macros its keys
// run ("macro.config" and one "<macroId>.mac" each). Anything missing, unreadable or malformed is bad
// input, found before a single report is sent; a key running a macro the list no longer holds is repaired
// as the window repairs it (the key gets its default assignment back). Nothing here writes a file.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "profiles/default_key_assignments.h"

namespace tavlin::ctl {

struct ApplyInput {
  std::filesystem::path profileFile;  // absolute
  std::filesystem::path folder;       // the folder holding it, where its macros are
  std::size_t macroKeys = 0;          // keys that run a macro
  // Keys whose macro "macro.config" does not list: the driver gives them their default assignment back.
  std::vector<std::string> repaired;  // "key 3 runs macro 5, which "…/macro.config" does not list"
  std::vector<unsigned> repairedKeys;
};

// `keys`: the product's keys by their default assignments (empty: a product without keys). The profile's
// keys must be these (a profile of another product would put its assignments on the wrong keys), and the
// macros they run are read too. nullopt, with a one-line reason in *error, when the profile or one of its
// macros cannot be applied as written.
std::optional<ApplyInput> ReadApplyInput(const std::string& profileFile,
                                         std::span<const profiles::DefaultAssignment> keys,
                                         std::string* error);

}  // namespace tavlin::ctl
