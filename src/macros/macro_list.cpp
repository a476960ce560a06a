// Reading the list file and the changes that rewrite it: add, rename, delete.
#include "macros/macro_list.h"

#include <algorithm>

#include "files/storage.h"
#include "macros/macro_document_keys.h"
#include "macros/macro_files.h"
#include "macros/macro_limits.h"
#include "macros/macro_names.h"

namespace tavlin::macros {
namespace {

// "MacroInfo" when it is an array or missing; nullptr when the document is no macro list.
const Json::Value* Elements(const Json::Value& document) {
  // A document that is not an object is unreadable as a list.
  if (!document.isObject()) return nullptr;
  const Json::Value& elements = document[keys::kMacroInfo];
  // A missing MacroInfo is an empty list; the null singleton iterates as no elements.
  if (elements.isNull()) return &Json::Value::nullSingleton();
  // A MacroInfo that is no array, or one with more than kMaxListEntries elements, makes the file
  // unreadable.
  if (!elements.isArray() || elements.size() > kMaxListEntries) return nullptr;
  return &elements;
}

std::string StringMember(const Json::Value& element, const char* key) {
  // A missing member, or one of another type, reads as an empty string.
  if (!element.isObject() || !element[key].isString()) return {};
  return element[key].asString();
}

// Whether any element, usable or not, names the event file `id`.
bool IdNamedElsewhere(const Json::Value& elements, const std::string& id) {
  if (!elements.isArray()) return false;
  return std::any_of(elements.begin(), elements.end(),
                     [&](const Json::Value& element) { return StringMember(element, keys::kGuid) == id; });
}

}  // namespace

// The clock is system time; NewIdentity reads it.
MacroList::MacroList(std::filesystem::path folder)
    : folder_(std::move(folder)),
      document_(Json::objectValue),
      clock_([] { return std::chrono::system_clock::now(); }) {}

MacroList MacroList::Load(std::filesystem::path folder) {
  MacroList list(std::move(folder));
  if (list.folder_.empty()) {
    list.status_ = MacroListStatus::kNoFolder;
    return list;
  }
  JsonFile file = ReadBoundedJson(list.ListPath(), kMaxListFileBytes);
  if (file.reading == FileReading::kMissing) {
    list.status_ = MacroListStatus::kMissing;
    return list;
  }
  // A file that is not JSON, is too large or is no macro list is not loaded. keepBeforeWriting_
  // makes the first Commit keep its bytes before they are replaced, and document_ stays an empty
  // object, so an Add starts a fresh list.
  if (file.reading != FileReading::kRead || Elements(file.document) == nullptr) {
    list.status_ = MacroListStatus::kUnreadable;
    list.keepBeforeWriting_ = true;
    return list;
  }
  list.document_ = std::move(file.document);
  list.Derive();
  return list;
}

std::filesystem::path MacroList::ListPath() const { return folder_ / kMacroListFileName; }

void MacroList::Derive() {
  entries_.clear();
  const Json::Value* elements = Elements(document_);
  // When Elements gives nullptr, the entries are derived from the null singleton and so come out
  // empty.
  if (elements == nullptr) elements = &Json::Value::nullSingleton();
  std::vector<std::string> usedIds;
  for (const Json::Value& element : *elements) {
    MacroEntry entry;
    entry.name = StringMember(element, keys::kMacroName);
    const std::string id = StringMember(element, keys::kGuid);
    // An element is usable only as an object with a string name and an id that is a plain file
    // name not used by an earlier element; a later duplicate of an id is unusable, and the first
    // keeps the id.
    entry.usable = element.isObject() && element[keys::kMacroName].isString() &&
                   profiles::IsPlainFileName(id) &&
                   std::find(usedIds.begin(), usedIds.end(), id) == usedIds.end();
    if (entry.usable) {
      entry.id = id;
      usedIds.push_back(id);
    }
    entries_.push_back(std::move(entry));
  }
  // Any unusable entry makes the list kDamaged, ahead of the macro limit; only with all entries
  // usable does a count above kMaxMacros give kOverLimit.
  const bool allUsable =
      std::all_of(entries_.begin(), entries_.end(), [](const MacroEntry& e) { return e.usable; });
  if (!allUsable) {
    status_ = MacroListStatus::kDamaged;
  } else {
    status_ = entries_.size() > kMaxMacros ? MacroListStatus::kOverLimit : MacroListStatus::kOk;
  }
}

bool MacroList::readable() const {
  return status_ != MacroListStatus::kUnreadable && status_ != MacroListStatus::kNoFolder;
}

std::vector<std::string> MacroList::Names() const {
  std::vector<std::string> names;
  names.reserve(entries_.size());
  for (const MacroEntry& entry : entries_) names.push_back(entry.name);
  return names;
}

std::filesystem::path MacroList::EventFilePath(int index) const {
  // An unusable entry has no event file and gives an empty path.
  if (!Valid(index) || !entries_[static_cast<size_t>(index)].usable) return {};
  return folder_ / (entries_[static_cast<size_t>(index)].id + kEventFileExtension);
}

MacroOutcome MacroList::Commit(Json::Value document) {
  if (status_ == MacroListStatus::kNoFolder) return MacroOutcome::kNoStorage;
  // keepBeforeWriting_ is cleared only after a successful write, so the next Commit after a failed
  // write tries to keep the old bytes again.
  if (keepBeforeWriting_ && !profiles::KeepUnreadableFile(ListPath())) return MacroOutcome::kNoStorage;
  if (!profiles::WriteJson(ListPath(), document)) return MacroOutcome::kNotWritten;
  keepBeforeWriting_ = false;
  // document_ and entries_ change only after the write has succeeded, so a failed Commit leaves
  // the list as it was.
  document_ = std::move(document);
  Derive();
  return MacroOutcome::kDone;
}

Json::Value MacroList::WithEntry(const std::string& name, const std::string& id) const {
  Json::Value document = document_;
  Json::Value element(Json::objectValue);
  element[keys::kMacroName] = name;
  element[keys::kGuid] = id;
  // A list with no MacroInfo array, whether loaded or new, gets an empty array before the entry is
  // appended.
  if (!document[keys::kMacroInfo].isArray()) document[keys::kMacroInfo] = Json::Value(Json::arrayValue);
  document[keys::kMacroInfo].append(std::move(element));
  return document;
}

// Identities are creation times to the millisecond; two macros made within one would share an event
// file, so a taken time moves on by a millisecond. A folder that cannot tell makes every time look
// taken: the search is bounded.
std::optional<std::string> MacroList::NewIdentity() const {
  auto when = clock_();
  // Tries kIdentityTries times, a millisecond apart, starting at the clock's time.
  for (int tried = 0; tried < kIdentityTries; ++tried, when += std::chrono::milliseconds(1)) {
    std::string id = profiles::MakeIdentity(when);
    if (IdentityFree(id)) return id;
  }
  return std::nullopt;
}

bool MacroList::IdentityFree(const std::string& id) const {
  // An id is taken when any element names it or when anything is at its event file path, a
  // dangling link included, because symlink_status does not follow links.
  if (IdNamedElsewhere(document_[keys::kMacroInfo], id)) return false;
  std::error_code error;
  const auto status = std::filesystem::symlink_status(folder_ / (id + kEventFileExtension), error);
  return status.type() == std::filesystem::file_type::not_found;
}

MacroResult MacroList::Add() {
  if (status_ == MacroListStatus::kNoFolder) return Refused(MacroOutcome::kNoStorage);
  if (entries_.size() >= kMaxMacros) return Refused(MacroOutcome::kListFull);
  // FirstFreeDefaultName sees all current names, those of unusable entries included.
  std::string name = FirstFreeDefaultName(Names());
  const std::optional<std::string> id = NewIdentity();
  if (!id) return Refused(MacroOutcome::kNoStorage);
  const MacroOutcome outcome = Commit(WithEntry(name, *id));
  if (outcome != MacroOutcome::kDone) return Refused(outcome);
  // The new entry was appended, so it is the last one after Derive.
  return {outcome, static_cast<int>(entries_.size()) - 1, std::move(name)};
}

MacroResult MacroList::Rename(int index, std::string_view name) {
  if (!Valid(index)) return Refused(MacroOutcome::kNoSuchMacro);
  // The name is checked and stored trimmed.
  const std::string_view trimmed = TrimBlanks(name);
  if (trimmed.empty()) return Refused(MacroOutcome::kBlankName);
  // The macro's own name counts too: renaming to it in other letter case is refused.
  if (std::any_of(entries_.begin(), entries_.end(),
                  [&](const MacroEntry& e) { return SameName(e.name, trimmed); }))
    return Refused(MacroOutcome::kNameTaken);
  Json::Value document = document_;
  // The index counts elements of MacroInfo, the same order entries_ was derived in.
  Json::Value& element = document[keys::kMacroInfo][static_cast<Json::ArrayIndex>(index)];
  // An element that is no object cannot take a name.
  if (!element.isObject()) return Refused(MacroOutcome::kUnusableMacro);
  element[keys::kMacroName] = std::string(trimmed);
  const MacroOutcome outcome = Commit(std::move(document));
  if (outcome != MacroOutcome::kDone) return Refused(outcome);
  return {outcome, index, std::string(trimmed)};
}

// The list is written first: when that fails the macro is still there, events included.
MacroResult MacroList::Delete(int index) {
  if (!Valid(index)) return Refused(MacroOutcome::kNoSuchMacro);
  const MacroEntry removed = entries_[static_cast<size_t>(index)];
  // Taken before Commit, because Commit derives entries_ again and shifts the indexes.
  const std::filesystem::path eventFile = EventFilePath(index);
  Json::Value document = document_;
  document[keys::kMacroInfo].removeIndex(static_cast<Json::ArrayIndex>(index), nullptr);
  const MacroOutcome outcome = Commit(std::move(document));
  if (outcome != MacroOutcome::kDone) return Refused(outcome);
  // If another element still names the id, its event file is kept; a failed removal is ignored,
  // since the list has already been written.
  if (removed.usable && !IdNamedElsewhere(document_[keys::kMacroInfo], removed.id)) {
    std::error_code ignored;
    std::filesystem::remove(eventFile, ignored);
  }
  return {outcome, index, removed.name};
}

}  // namespace tavlin::macros
