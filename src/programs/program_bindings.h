// The programs each profile of one product is bound to: when one of them is in front, the product
// switches to that profile. Kept as "ProgramBindings.json" in the product's folder beside
// "ProfileList.ini":
//   { "bindings": [ { "program": "xonotic", "profileUUID": "2026_12_13_21_40_02_114" }, ... ] }
// A program is bound to at most one profile of a product. A file that cannot be read as such a
// document is kept aside (never overwritten) and the bindings start empty.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "programs/program_identity.h"

namespace tavlin::programs {

inline constexpr std::string_view kBindingsFileName = "ProgramBindings.json";

struct ProgramBinding {
  std::string program;  // an executable name, application id or window class, as the user gave it
  std::string profile;  // the profile's identity
  bool operator==(const ProgramBinding&) const = default;
};

class ProgramBindings {
 public:
  explicit ProgramBindings(std::filesystem::path folder);

  // Reads the file; a missing file is no binding. False when the file was damaged (it is then kept
  // as "ProgramBindings.json.broken" beside, and the bindings are empty).
  bool Load();

  const std::vector<ProgramBinding>& All() const { return bindings_; }
  std::vector<std::string> ProgramsOf(std::string_view profile) const;
  // The profile bound to a name of `identity`; the first binding in file order wins.
  std::optional<std::string> ProfileFor(const ProgramIdentity& identity) const;

  // Each writes the file at once; false (and nothing changed) for a blank program name, or when the
  // file cannot be written.
  // Binds `program` to `profile`, replacing its binding to another profile of this product.
  bool Bind(std::string_view program, std::string_view profile);
  bool Unbind(std::string_view program);
  // A deleted profile takes its bindings with it.
  bool ForgetProfile(std::string_view profile);

 private:
  bool Write(std::vector<ProgramBinding> bindings);
  std::filesystem::path Path() const { return folder_ / kBindingsFileName; }

  std::filesystem::path folder_;
  std::vector<ProgramBinding> bindings_;
  // A damaged file that could not be kept aside is never replaced.
  bool writable_ = true;
};

}  // namespace tavlin::programs
