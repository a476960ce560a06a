// A macro's event document, "<macroId>.mac": {"MacroName", "Guid", "Events", "Version": 64}.
#pragma once

#include <json/value.h>

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "macros/macro_event.h"

namespace tavlin::macros {

enum class EventsStatus {
  kOk,
  kMissing,      // no file yet (a new macro), or an empty one: no events
  kTooLarge,     // above kMaxEventFileBytes: not read, no events
  kUnreadable,   // not JSON, or "Events" is there but no array: no events
  kDamaged,      // some elements could not be replayed and are left out, or a delay was no number
  kNoEventFile,  // the list entry names no usable event file
};

struct MacroEvents {
  EventsStatus status = EventsStatus::kMissing;
  std::vector<MacroEvent> events;
  std::size_t leftOut = 0;    // elements of "Events" that are not in `events`
  std::size_t delaysCut = 0;  // delays above kMaxDelay, read as kMaxDelay
};

// A document an import may take: an object whose "Events" is an array.
bool IsEventDocument(const Json::Value& document);

MacroEvents ParseEventDocument(const Json::Value& document);
MacroEvents ReadMacroEvents(const std::filesystem::path& path);

Json::Value EventDocument(const std::string& name, const std::string& macroId,
                          std::span<const MacroEvent> events);

// Writes the document atomically. A file at path that does not read as an event document keeps its
// bytes beside it first ("<file>.unreadable"); when they cannot be kept nothing is written.
bool WriteMacroEvents(const std::filesystem::path& path, const std::string& name, const std::string& macroId,
                      std::span<const MacroEvent> events);

}  // namespace tavlin::macros
