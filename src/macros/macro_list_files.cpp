// The list's operations on event files: export, import, reading and saving events.
#include <algorithm>

#include "files/storage.h"
#include "macros/macro_document_keys.h"
#include "macros/macro_files.h"
#include "macros/macro_limits.h"
#include "macros/macro_list.h"
#include "macros/macro_names.h"

namespace tavlin::macros {

MacroResult MacroList::Export(int index, const std::filesystem::path& target) const {
  if (!Valid(index)) return Refused(MacroOutcome::kNoSuchMacro);
  const std::filesystem::path source = EventFilePath(index);
  if (source.empty()) return Refused(MacroOutcome::kUnusableMacro, index);
  if (target.empty()) return Refused(MacroOutcome::kNotWritten, index);
  const std::string bytes = NothingAt(source) ? std::string() : profiles::ReadTextFile(source);
  if (bytes.empty()) return Refused(MacroOutcome::kNoEvents, index);
  if (!profiles::WriteFileAtomically(target, bytes)) return Refused(MacroOutcome::kNotWritten, index);
  return {MacroOutcome::kDone, index, entries_[static_cast<size_t>(index)].name};
}

// The name the file carries, when it is one a rename would accept; otherwise the next default name.
std::string MacroList::ImportedName(const Json::Value& document) const {
  const Json::Value& carried = document[keys::kMacroName];
  const std::string written = carried.isString() ? carried.asString() : std::string();
  const std::string_view name = TrimBlanks(written);
  const bool taken = std::any_of(entries_.begin(), entries_.end(),
                                 [&](const MacroEntry& e) { return SameName(e.name, name); });
  return name.empty() || taken ? FirstFreeDefaultName(Names()) : std::string(name);
}

// The event file is written before the list names it, and removed again when the list cannot be
// written, so no entry ever names a file that is not there yet.
MacroResult MacroList::Import(const std::filesystem::path& source) {
  if (status_ == MacroListStatus::kNoFolder) return Refused(MacroOutcome::kNoStorage);
  if (entries_.size() >= kMaxMacros) return Refused(MacroOutcome::kListFull);
  const JsonFile file = ReadBoundedJson(source, kMaxEventFileBytes);
  if (file.reading != FileReading::kRead || !IsEventDocument(file.document))
    return Refused(MacroOutcome::kNotAMacroFile);
  std::string name = ImportedName(file.document);
  const std::optional<std::string> id = NewIdentity();
  if (!id) return Refused(MacroOutcome::kNoStorage);
  const std::filesystem::path eventFile = folder_ / (*id + kEventFileExtension);
  // The bytes that were checked are the ones copied, whatever happens to the source meanwhile.
  if (!profiles::WriteFileAtomically(eventFile, file.bytes)) return Refused(MacroOutcome::kNotWritten);
  const MacroOutcome outcome = Commit(WithEntry(name, *id));
  if (outcome != MacroOutcome::kDone) {
    std::error_code ignored;
    std::filesystem::remove(eventFile, ignored);
    return Refused(outcome);
  }
  return {outcome, static_cast<int>(entries_.size()) - 1, std::move(name)};
}

MacroEvents MacroList::ReadEvents(int index) const {
  const std::filesystem::path path = EventFilePath(index);
  if (path.empty()) return {EventsStatus::kNoEventFile, {}, 0, 0};
  return ReadMacroEvents(path);
}

MacroOutcome MacroList::SaveEvents(int index, std::span<const MacroEvent> events) const {
  if (!Valid(index)) return MacroOutcome::kNoSuchMacro;
  const std::filesystem::path path = EventFilePath(index);
  if (path.empty()) return MacroOutcome::kUnusableMacro;
  const MacroEntry& entry = entries_[static_cast<size_t>(index)];
  return WriteMacroEvents(path, entry.name, entry.id, events) ? MacroOutcome::kDone
                                                              : MacroOutcome::kNotWritten;
}

}  // namespace tavlin::macros
