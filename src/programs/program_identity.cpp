/*
 * Defines the form in which program names are compared and the identity built from them. Equality,
 * removal of duplicate names and matching a bound name all go through NormalisedProgramName, so a
 * binding matches whatever spelling or case a source reports.
 */
#include "programs/program_identity.h"

#include <algorithm>

namespace tavlin::programs {

namespace {
constexpr std::string_view kDroppedSuffixes[] = {".desktop", ".exe"};

// A plain character test, so the result does not depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

std::string NormalisedProgramName(std::string_view name) {
  while (!name.empty() && IsSpace(name.front())) name.remove_prefix(1);
  while (!name.empty() && IsSpace(name.back())) name.remove_suffix(1);
  std::string lowered(name);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  for (std::string_view suffix : kDroppedSuffixes)
    if (lowered.size() > suffix.size() && lowered.ends_with(suffix)) {
      lowered.resize(lowered.size() - suffix.size());
      break;
    }
  return lowered;
}

bool ProgramIdentity::operator==(const ProgramIdentity& other) const {
  // Compared pairwise in order, so the same names in another order are unequal.
  return std::equal(names.begin(), names.end(), other.names.begin(), other.names.end(),
                    [](const std::string& a, const std::string& b) {
                      return NormalisedProgramName(a) == NormalisedProgramName(b);
                    });
}

ProgramIdentity MakeProgramIdentity(const std::vector<std::string>& names) {
  ProgramIdentity identity;
  std::vector<std::string> seen;
  for (const std::string& name : names) {
    std::string normal = NormalisedProgramName(name);
    // seen holds the normalised forms while the identity keeps the originals: {"Xonotic",
    // "xonotic", " "} gives {"Xonotic"}.
    if (normal.empty() || std::find(seen.begin(), seen.end(), normal) != seen.end()) continue;
    seen.push_back(std::move(normal));
    identity.names.push_back(name);
  }
  return identity;
}

bool Answers(const ProgramIdentity& identity, std::string_view program) {
  const std::string wanted = NormalisedProgramName(program);
  // A blank bound name never matches, not even an empty identity.
  if (wanted.empty()) return false;
  return std::any_of(identity.names.begin(), identity.names.end(),
                     [&wanted](const std::string& name) { return NormalisedProgramName(name) == wanted; });
}

}  // namespace tavlin::programs
