/*
 * Reads and writes a macro's event document. ReadMacroEvents reads the file under the event size
 * bound and hands the JSON to ParseEventDocument. That function keeps each element ParseMacroEvent
 * accepts and turns the counts into an EventsStatus. WriteMacroEvents builds the document with
 * EventDocument and overwrites only a file that is missing or already an event document, keeping
 * any other file's bytes first.
 */
#include "macros/macro_events_file.h"

#include "files/storage.h"
#include "macros/macro_document_keys.h"
#include "macros/macro_files.h"
#include "macros/macro_limits.h"

namespace tavlin::macros {

bool IsEventDocument(const Json::Value& document) {
  return document.isObject() && document[keys::kEvents].isArray();
}

MacroEvents ParseEventDocument(const Json::Value& document) {
  MacroEvents read;
  if (!document.isObject()) {
    read.status = EventsStatus::kUnreadable;
    return read;
  }
  const Json::Value& events = document[keys::kEvents];
  // A document without Events is a macro with no events, not a damaged one.
  if (events.isNull()) {
    read.status = EventsStatus::kOk;
    return read;
  }
  if (!events.isArray()) {
    read.status = EventsStatus::kUnreadable;
    return read;
  }
  bool delayUnreadable = false;
  read.events.reserve(events.size());
  for (const Json::Value& element : events) {
    const ParsedEvent parsed = ParseMacroEvent(element);
    if (!parsed.event) {
      ++read.leftOut;
      continue;
    }
    read.events.push_back(*parsed.event);
    delayUnreadable = delayUnreadable || parsed.delayUnreadable;
    // Cut delays are counted but do not by themselves make the status kDamaged.
    if (parsed.delayCut) ++read.delaysCut;
  }
  // Example: three elements, one of them with Type 7, give two events, leftOut 1 and kDamaged.
  read.status = read.leftOut > 0 || delayUnreadable ? EventsStatus::kDamaged : EventsStatus::kOk;
  return read;
}

MacroEvents ReadMacroEvents(const std::filesystem::path& path) {
  const JsonFile file = ReadBoundedJson(path, kMaxEventFileBytes);
  switch (file.reading) {
    case FileReading::kRead:
      return ParseEventDocument(file.document);
    case FileReading::kMissing:
      // A missing or empty file gives the defaults: kMissing with no events.
      return {};
    case FileReading::kTooLarge:
      return {EventsStatus::kTooLarge, {}, 0, 0};
    case FileReading::kNotJson:
      break;
  }
  return {EventsStatus::kUnreadable, {}, 0, 0};
}

Json::Value EventDocument(const std::string& name, const std::string& macroId,
                          std::span<const MacroEvent> events) {
  Json::Value document(Json::objectValue);
  document[keys::kMacroName] = name;
  document[keys::kGuid] = macroId;
  Json::Value& list = document[keys::kEvents] = Json::Value(Json::arrayValue);
  for (const MacroEvent& event : events) list.append(MacroEventToJson(event));
  document[keys::kVersion] = kMacroDocumentVersion;
  return document;
}

bool WriteMacroEvents(const std::filesystem::path& path, const std::string& name, const std::string& macroId,
                      std::span<const MacroEvent> events) {
  if (path.empty()) return false;
  const JsonFile old = ReadBoundedJson(path, kMaxEventFileBytes);
  // A file too large to read counts as not replaceable, so its bytes are kept beside it before it
  // is overwritten.
  const bool replaceable = old.reading == FileReading::kMissing ||
                           (old.reading == FileReading::kRead && IsEventDocument(old.document));
  if (!replaceable && !profiles::KeepUnreadableFile(path)) return false;
  return profiles::WriteJson(path, EventDocument(name, macroId, events));
}

}  // namespace tavlin::macros
