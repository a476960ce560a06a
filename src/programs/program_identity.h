// Who is in front: the names one running program answers to. A window on X11 gives its class and
// instance (WM_CLASS) and its process's executable and command name; a Wayland compositor or a launcher
// gives an application id; GameMode gives the game's executable. A binding names any one of them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlin::programs {

struct ProgramIdentity {
  std::vector<std::string> names;  // as the source reported them; empty: no program in front

  bool empty() const { return names.empty(); }
  // The same names in their compared form (NormalisedProgramName), in the same order.
  bool operator==(const ProgramIdentity& other) const;
};

// The form names are compared in: white space trimmed, ASCII letters lowered, a trailing ".desktop"
// (application ids) or ".exe" (games run through a compatibility layer) dropped.
std::string NormalisedProgramName(std::string_view name);

// The names, each once by its normalised form, in their first order; blank names left out.
ProgramIdentity MakeProgramIdentity(const std::vector<std::string>& names);

// True when `program` (a bound name) is one of the identity's names.
bool Answers(const ProgramIdentity& identity, std::string_view program);

}  // namespace tavlin::programs
