/*
 * Checks a profile file and the macros its keys run before anything reaches a device.
 * ReadApplyInput makes the path absolute, and ReadDocument loads it as strict JSON of at most 4
 * MiB. DeviceDocument picks the settings element, and CheckKeys walks the key list. Each key must
 * carry an unsigned assignment and match the product's key at that place. Each macro assignment is
 * looked up in the macro list of the profile's folder, which is loaded once, on the first macro
 * key. A macro the list does not hold is recorded for repair; any other fault ends the check with
 * a one-line reason in *error and no result.
 */
#include "apply_input.h"

#include <json/json.h>

#include <fstream>
#include <sstream>
#include <system_error>

#include "macros/macro_events_file.h"
#include "macros/macro_list.h"
#include "profiles/profile_keys.h"
#include "profiles/profile_records.h"

namespace tavlin::ctl {

namespace {

namespace fs = std::filesystem;

// Assignment types that run a macro; CheckKeys compares them with bits 16-23 of each key's packed
// assignment.
constexpr uint8_t kMacroRunType = 0x70;
constexpr uint8_t kMacroRepeatType = 0x71;
constexpr std::uintmax_t kMaxProfileBytes = 4 * 1024 * 1024;

std::optional<Json::Value> ReadDocument(const fs::path& path, std::string* error) {
  std::error_code failed;
  // A failed status query counts as no file, as does a path naming a folder.
  if (!fs::is_regular_file(path, failed)) {
    *error = "no profile file \"" + path.string() + "\"";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  // With an error code, file_size returns the largest uintmax_t on failure, so an unknown size
  // also fails the size test.
  if (!in || fs::file_size(path, failed) > kMaxProfileBytes || failed) {
    *error = "cannot read the profile file \"" + path.string() + "\"";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  Json::CharReaderBuilder builder;
  // Strict mode makes the parse fail on comments, duplicate keys, text after the document, or a
  // root that is neither an object nor an array.
  Json::CharReaderBuilder::strictMode(&builder.settings_);
  Json::Value document;
  std::string why;
  std::istringstream stream(text.str());
  if (!Json::parseFromStream(builder, stream, &document, &why)) {
    *error = "the profile file \"" + path.string() + "\" is not JSON";
    return std::nullopt;
  }
  return document;
}

// "Device"[0], the element every product's profile keeps its settings in.
const Json::Value* DeviceDocument(const Json::Value& file) {
  if (!file.isObject()) return nullptr;
  const Json::Value& devices = file[profiles::keys::kDevice];
  // A missing "Device", an empty list, or a first element that is not an object all give null.
  // Elements after the first are not looked at.
  if (!devices.isArray() || devices.empty() || !devices[0].isObject()) return nullptr;
  return &devices[0];
}

std::string KeyText(Json::ArrayIndex key, int macro) {
  return "key " + std::to_string(key) + " runs macro " + std::to_string(macro);
}

bool CheckMacroEvents(const macros::MacroList& list, int index, const std::string& who, std::string* error) {
  const fs::path path = list.EventFilePath(index);
  // Only kOk passes. kMissing gets its own wording, and every other status is reported as an
  // unreadable macro.
  switch (macros::ReadMacroEvents(path).status) {
    case macros::EventsStatus::kOk:
      return true;
    case macros::EventsStatus::kMissing:
      *error = who + ", whose event document \"" + path.string() + "\" is missing or empty";
      return false;
    default:
      *error = who + ", whose event document \"" + path.string() + "\" is not a readable macro";
      return false;
  }
}

enum class MacroCheck { kUsable, kUnlisted, kRefused };

MacroCheck CheckMacro(const macros::MacroList& list, Json::ArrayIndex key, int index, std::string* error) {
  const std::string who = KeyText(key, index);
  const fs::path listFile = list.folder() / "macro.config";
  // A missing or unreadable list refuses every macro key; only the other statuses go on to the
  // per-entry tests.
  switch (list.status()) {
    case macros::MacroListStatus::kMissing:
      *error = who + ", but there is no \"" + listFile.string() + "\"";
      return MacroCheck::kRefused;
    case macros::MacroListStatus::kUnreadable:
    case macros::MacroListStatus::kNoFolder:
      *error = who + ", but \"" + listFile.string() + "\" is not a macro list";
      return MacroCheck::kRefused;
    default:
      break;
  }
  // An index past the end of the list is the one repairable case: the driver resets the key
  // instead of the profile being refused.
  if (static_cast<std::size_t>(index) >= list.size()) {
    *error = who + ", which \"" + listFile.string() + "\" does not list";
    return MacroCheck::kUnlisted;
  }
  // A listed but damaged entry is refused, not repaired.
  if (!list.entries()[static_cast<std::size_t>(index)].usable) {
    *error = who + ", whose entry in \"" + listFile.string() + "\" is damaged";
    return MacroCheck::kRefused;
  }
  return CheckMacroEvents(list, index, who, error) ? MacroCheck::kUsable : MacroCheck::kRefused;
}

// A key whose default is another than the product's key of that place belongs to another product's profile.
bool IsProductKey(const Json::Value& entry, Json::ArrayIndex key,
                  std::span<const profiles::DefaultAssignment> product) {
  // A profile with more keys than the product has is another product's.
  if (key >= product.size()) return false;
  const Json::Value& stored = entry[profiles::keys::kDefaultAssignment];
  // A key with no stored default is taken as the product's.
  if (stored.isNull()) return true;
  const profiles::DefaultAssignment& own = product[key];
  // The stored default must equal the product's own default packed the same way. A negative or
  // non-integer value fails.
  return stored.isUInt() && stored.asUInt() == profiles::PackAssignment(own.type, own.code, own.param);
}

// Every key is the product's, and every key that runs a macro names one the folder holds, with events that
// can be replayed, or one the list no longer holds (noted in `input`, repaired by the driver).
bool CheckKeys(const Json::Value& device, std::span<const profiles::DefaultAssignment> product,
               ApplyInput& input, std::string* error) {
  const Json::Value& keys = device[profiles::keys::kKeyList];
  // A profile without a key list has nothing to check and passes.
  if (keys.isNull()) return true;
  if (!keys.isArray()) {
    *error = "the profile's \"KeyList\" is not a list";
    return false;
  }
  std::optional<macros::MacroList> list;
  for (Json::ArrayIndex key = 0; key < keys.size(); ++key) {
    const Json::Value& assignment = keys[key][profiles::keys::kAssignment];
    // Every entry needs an unsigned assignment, whether it runs a macro or not.
    if (!keys[key].isObject() || !assignment.isUInt()) {
      *error = "key " + std::to_string(key) + " of the profile has no assignment";
      return false;
    }
    if (!IsProductKey(keys[key], key, product)) {
      *error = "key " + std::to_string(key) + " of the profile is not one of this product's keys";
      return false;
    }
    const uint32_t packed = assignment.asUInt();
    // Example: packed 0x700500 has type 0x70 and, from bits 8-15, macro 5.
    const auto type = static_cast<uint8_t>(packed >> 16);
    if (type != kMacroRunType && type != kMacroRepeatType) continue;
    // The list is loaded when the first macro key turns up and serves all later ones. A profile
    // without macro keys never reads macro.config.
    if (!list) list = macros::MacroList::Load(input.folder);
    std::string why;
    switch (CheckMacro(*list, key, static_cast<int>((packed >> 8) & 0xFF), &why)) {
      case MacroCheck::kUsable:
        ++input.macroKeys;
        break;
      case MacroCheck::kUnlisted:
        // repaired and repairedKeys grow together, one entry per repaired key.
        input.repaired.push_back(why);
        input.repairedKeys.push_back(key);
        break;
      case MacroCheck::kRefused:
        *error = why;
        return false;
    }
  }
  return true;
}

}  // namespace

std::optional<ApplyInput> ReadApplyInput(const std::string& profileFile,
                                         std::span<const profiles::DefaultAssignment> keys,
                                         std::string* error) {
  std::error_code failed;
  // A path that cannot be made absolute is reported as no file.
  const fs::path path = fs::absolute(profileFile, failed);
  if (failed) {
    *error = "no profile file \"" + profileFile + "\"";
    return std::nullopt;
  }
  const std::optional<Json::Value> file = ReadDocument(path, error);
  if (!file) return std::nullopt;
  const Json::Value* device = DeviceDocument(*file);
  if (!device) {
    *error = "the profile file \"" + path.string() + "\" holds no device settings (\"Device\")";
    return std::nullopt;
  }
  ApplyInput input;
  input.profileFile = path;
  // Macros are looked up beside the profile file.
  input.folder = path.parent_path();
  // An empty key span skips the key and macro checks altogether, so macroKeys stays 0 and nothing
  // is repaired.
  if (!keys.empty() && !CheckKeys(*device, keys, input, error)) return std::nullopt;
  return input;
}

}  // namespace tavlin::ctl
