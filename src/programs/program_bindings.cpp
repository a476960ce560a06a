/*
 * Keeps one product's program-to-profile bindings in memory and mirrors them to a JSON file in its
 * folder. Load fills the list from the file through Parse; when the file cannot be parsed, Load
 * sets it aside and decides whether later writes may replace it. Bind, Unbind and ForgetProfile
 * each edit a copy of the list and hand it to Write, which serialises it through ToJson. The
 * in-memory list changes only after the file was written, so memory and file never disagree after
 * a failed write. Program names are compared in their normalised form, profile identities exactly.
 */
#include "programs/program_bindings.h"

#include <json/value.h>

#include <algorithm>
#include <system_error>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::programs {

namespace {
constexpr char kBindingsKey[] = "bindings";
constexpr char kProgramKey[] = "program";
constexpr char kProfileKey[] = "profileUUID";
constexpr std::string_view kBrokenSuffix = ".broken";

// The bindings of a document; none when it is not an object with a "bindings" array of objects
// with string members. Unusable elements are left out, so one bad element loses only itself.
std::optional<std::vector<ProgramBinding>> Parse(const Json::Value& document) {
  // A document without the array gives nullopt, which Load treats as damage; an empty array gives
  // an empty list and counts as read.
  if (!document.isObject() || !document[kBindingsKey].isArray()) return std::nullopt;
  std::vector<ProgramBinding> bindings;
  for (const Json::Value& element : document[kBindingsKey]) {
    const Json::Value& program = profiles::json::Member(element, kProgramKey);
    const Json::Value& profile = profiles::json::Member(element, kProfileKey);
    if (!program.isString() || !profile.isString()) continue;
    // A program of only spaces normalises to empty and is dropped, as is a profile that fails
    // IsPlainFileName.
    if (NormalisedProgramName(program.asString()).empty() || !profiles::IsPlainFileName(profile.asString()))
      continue;
    // The program is kept as written, not normalised, so the file round-trips the user's spelling.
    bindings.push_back({program.asString(), profile.asString()});
  }
  return bindings;
}

// The array is written even when empty, giving {"bindings": []}, which Parse reads back as no
// bindings.
Json::Value ToJson(const std::vector<ProgramBinding>& bindings) {
  Json::Value document(Json::objectValue);
  Json::Value& list = document[kBindingsKey] = Json::Value(Json::arrayValue);
  for (const ProgramBinding& binding : bindings) {
    Json::Value element(Json::objectValue);
    element[kProgramKey] = binding.program;
    element[kProfileKey] = binding.profile;
    list.append(element);
  }
  return document;
}

// For example "  xonotic\n" gives "xonotic"; text of only white space gives an empty string.
std::string Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// "Xonotic.exe" and "xonotic" count as the same program here.
bool SameProgram(const ProgramBinding& binding, std::string_view program) {
  return NormalisedProgramName(binding.program) == NormalisedProgramName(program);
}
}  // namespace

ProgramBindings::ProgramBindings(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool ProgramBindings::Load() {
  // State is reset first, so a second Load neither keeps old bindings nor a writable_ left false
  // by an earlier damaged file.
  bindings_.clear();
  writable_ = true;
  std::error_code error;
  // A missing file, or one whose existence cannot be checked, means no bindings and counts as
  // success.
  if (!std::filesystem::exists(Path(), error)) return true;
  if (std::optional<std::vector<ProgramBinding>> parsed = Parse(profiles::ReadJson(Path()))) {
    bindings_ = std::move(*parsed);
    return true;
  }
  // What the user had stays readable beside the file that replaces it at the next change.
  writable_ = profiles::KeepUnreadableFile(Path(), kBrokenSuffix);
  // writable_ stays true only when the damaged file could be kept aside.
  return false;
}

std::vector<std::string> ProgramBindings::ProgramsOf(std::string_view profile) const {
  std::vector<std::string> programs;
  for (const ProgramBinding& binding : bindings_)
    if (binding.profile == profile) programs.push_back(binding.program);
  return programs;
}

// The first matching binding in list order wins; Bind appends, so a newly bound program goes last.
std::optional<std::string> ProgramBindings::ProfileFor(const ProgramIdentity& identity) const {
  for (const ProgramBinding& binding : bindings_)
    if (Answers(identity, binding.program)) return binding.profile;
  return std::nullopt;
}

bool ProgramBindings::Bind(std::string_view program, std::string_view profile) {
  const std::string name = Trimmed(program);
  if (NormalisedProgramName(name).empty() || !profiles::IsPlainFileName(profile)) return false;
  std::vector<ProgramBinding> bindings = bindings_;
  // Any binding of the same program is removed whatever its profile, so each program appears once:
  // [Xonotic→A] followed by Bind(" xonotic ", B) gives [xonotic→B].
  std::erase_if(bindings, [&name](const ProgramBinding& b) { return SameProgram(b, name); });
  bindings.push_back({name, std::string(profile)});
  return Write(std::move(bindings));
}

bool ProgramBindings::Unbind(std::string_view program) {
  std::vector<ProgramBinding> bindings = bindings_;
  // Nothing matched: success without touching the file.
  if (std::erase_if(bindings, [program](const ProgramBinding& b) { return SameProgram(b, program); }) == 0)
    return true;
  return Write(std::move(bindings));
}

bool ProgramBindings::ForgetProfile(std::string_view profile) {
  std::vector<ProgramBinding> bindings = bindings_;
  if (std::erase_if(bindings, [profile](const ProgramBinding& b) { return b.profile == profile; }) == 0)
    return true;
  return Write(std::move(bindings));
}

bool ProgramBindings::Write(std::vector<ProgramBinding> bindings) {
  // Fails without changing bindings_ when a damaged file could not be kept aside, the folder is
  // empty, or the write fails.
  if (!writable_ || folder_.empty() || !profiles::WriteJson(Path(), ToJson(bindings))) return false;
  bindings_ = std::move(bindings);
  return true;
}

}  // namespace tavlin::programs
