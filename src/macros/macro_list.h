// The macros of one product: the list file "macro.config" of its product folder and one event
// document per macro beside it. Entry i of "MacroInfo" is macro i, the index key assignments
// use, so entries keep their places even when they are damaged.
//
// The list in memory is the authority: it is read once by Load and written after every change.
// A list file that is not a macro list is read as empty, and its bytes are kept beside it
// ("macro.config.unreadable") before the first change replaces it; when they cannot be kept,
// nothing is changed.
#pragma once

#include <json/value.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "macros/macro_event.h"
#include "macros/macro_events_file.h"

namespace tavlin::macros {

enum class MacroListStatus {
  kOk,
  kMissing,     // no list file yet, or an empty one: no macros
  kUnreadable,  // not JSON, too large, not an object, "MacroInfo" no array or above kMaxListEntries
                // entries: read as no macros
  kDamaged,     // some entries are unusable (see MacroEntry::usable); the others are as written
  kOverLimit,   // more than kMaxMacros entries, all usable: nothing can be added
  kNoFolder,    // no product folder: nothing can be read or written
};

struct MacroEntry {
  std::string name;  // "MacroName"; empty when it is no string
  std::string id;    // "Guid", the event file's base name; empty unless usable
  // An object whose "MacroName" is a string and whose "Guid" is a plain file name that no
  // earlier entry uses. The events of an unusable entry are never read, written or sent, so a
  // hostile id can never lead outside the folder or onto another macro's file.
  bool usable = false;
};

enum class MacroOutcome {
  kDone,
  kNoSuchMacro,    // no macro at that index (none selected)
  kUnusableMacro,  // the entry is damaged: its name or events cannot be changed
  kListFull,       // kMaxMacros macros exist already
  kBlankName,      // empty or only blanks
  kNameTaken,      // a macro, this one included, has that name in any letter case
  kNotAMacroFile,  // import: the file is no event document (or too large)
  kNoEvents,       // export: the macro has no event file yet
  kNoStorage,      // no folder, no free identity, or a damaged list file whose bytes cannot be kept
  kNotWritten,     // a file could not be written; nothing changed
};

struct MacroResult {
  MacroOutcome outcome = MacroOutcome::kNoSuchMacro;
  int index = -1;    // the macro added, renamed or removed
  std::string name;  // its name (added, imported, renamed)

  bool done() const { return outcome == MacroOutcome::kDone; }
};

inline MacroResult Refused(MacroOutcome outcome, int index = -1) { return {outcome, index, {}}; }

class MacroList {
 public:
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  // Reads folder/"macro.config". An empty folder path gives kNoFolder.
  static MacroList Load(std::filesystem::path folder);

  MacroListStatus status() const { return status_; }
  // False when the list file could not be read as a list: the entry count then says nothing about
  // the macros keys refer to, and nothing should be repaired from it.
  bool readable() const;
  std::size_t size() const { return entries_.size(); }
  const std::vector<MacroEntry>& entries() const { return entries_; }
  std::vector<std::string> Names() const;
  const std::filesystem::path& folder() const { return folder_; }
  // folder/<id>.mac of a usable entry; empty for any other index.
  std::filesystem::path EventFilePath(int index) const;

  // Source of creation times that become identities (tests fix it).
  void SetClock(Clock clock) { clock_ = std::move(clock); }

  // Appends "macro_<n>" with a new identity; no event file is made yet.
  MacroResult Add();
  // The name is kept without blanks at its ends.
  MacroResult Rename(int index, std::string_view name);
  // Removes entry `index` from the list and then its event file, unless another entry names the
  // same file. Key assignments are the caller's: see ForgetMacro.
  MacroResult Delete(int index);
  // Copies the macro's event file byte for byte to target.
  MacroResult Export(int index, const std::filesystem::path& target) const;
  // Adds a macro whose event file is a byte-for-byte copy of source, named by the name written
  // inside it (the next default name when that is blank or taken). The copy keeps its identity
  // until the events are next saved.
  MacroResult Import(const std::filesystem::path& source);

  MacroEvents ReadEvents(int index) const;
  // Writes {"MacroName": the list's name, "Guid": its id, "Events", "Version": 64}.
  MacroOutcome SaveEvents(int index, std::span<const MacroEvent> events) const;

 private:
  explicit MacroList(std::filesystem::path folder);
  std::filesystem::path ListPath() const;
  void Derive();
  bool Valid(int index) const { return index >= 0 && static_cast<std::size_t>(index) < entries_.size(); }
  // Writes `document` as the list file; on success it becomes the list.
  MacroOutcome Commit(Json::Value document);
  Json::Value WithEntry(const std::string& name, const std::string& id) const;
  std::string ImportedName(const Json::Value& document) const;
  std::optional<std::string> NewIdentity() const;
  bool IdentityFree(const std::string& id) const;

  std::filesystem::path folder_;
  Json::Value document_;  // the whole list file as read and changed, unknown members included
  std::vector<MacroEntry> entries_;
  MacroListStatus status_ = MacroListStatus::kMissing;
  bool keepBeforeWriting_ = false;  // the file on disk is no list: keep its bytes before replacing it
  Clock clock_;
};

}  // namespace tavlin::macros
