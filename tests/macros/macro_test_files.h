// Writing macro lists and event documents for tests, and reading back what the code wrote.
#pragma once

#include <json/value.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "files/storage.h"
#include "profiles/temp_folder.h"

namespace tavlin::macros::testing {

using profiles::testing::ReadBytes;
using profiles::testing::TempFolder;
using profiles::testing::WriteBytes;

// Both files sit directly in the folder; the id is joined as given with no check, so the event
// path is always the id followed by ".mac".
inline std::filesystem::path ListPath(const std::filesystem::path& folder) { return folder / "macro.config"; }
inline std::filesystem::path EventPath(const std::filesystem::path& folder, const std::string& id) {
  return folder / (id + ".mac");
}

// "macro.config" with these (name, id) entries.
inline void WriteList(const std::filesystem::path& folder,
                      const std::vector<std::pair<std::string, std::string>>& entries) {
  // Entries keep their given order. An empty vector still writes an empty MacroInfo array, so the
  // list file exists but names no macro.
  Json::Value document(Json::objectValue);
  document["MacroInfo"] = Json::Value(Json::arrayValue);
  for (const auto& [name, id] : entries) {
    Json::Value element(Json::objectValue);
    element["MacroName"] = name;
    element["Guid"] = id;
    document["MacroInfo"].append(element);
  }
  profiles::WriteJson(ListPath(folder), document);
}

// One macro event for EventsJson: `down` becomes the Action text "down" or "up", and the other
// three fields are copied as they are.
struct EventSpec {
  int type;
  int button;
  bool down;
  int delay;
};

inline Json::Value EventsJson(const std::vector<EventSpec>& events) {
  Json::Value list(Json::arrayValue);
  for (const EventSpec& e : events) {
    Json::Value element(Json::objectValue);
    element["Type"] = e.type;
    element["Button"] = e.button;
    element["Action"] = e.down ? "down" : "up";
    // Delay is written as text, so 70000 becomes "70000". This matches the string delays the
    // upload tests also write by hand.
    element["Delay"] = std::to_string(e.delay);
    list.append(element);
  }
  return list;
}

inline void WriteEvents(const std::filesystem::path& folder, const std::string& id,
                        const std::vector<EventSpec>& events, const std::string& name = "recorded") {
  Json::Value document(Json::objectValue);
  document["MacroName"] = name;
  document["Guid"] = id;
  document["Events"] = EventsJson(events);
  document["Version"] = 64;
  profiles::WriteJson(EventPath(folder, id), document);
}

// n key presses and releases of usage 4 + i, 10 ms apart: 2n events.
inline std::vector<EventSpec> Keystrokes(int n) {
  std::vector<EventSpec> events;
  for (int i = 0; i < n; ++i) {
    // The usage wraps every 20 presses and stays in 4..23. With Keystrokes(12) the last press is i
    // = 11, usage 15, which the upload test expects as its final event.
    events.push_back({10, 4 + i % 20, true, 10});
    events.push_back({10, 4 + i % 20, false, 10});
  }
  return events;
}

// The list file as the program reads it back: (name, id) per entry.
inline std::vector<std::pair<std::string, std::string>> ListOnDisk(const std::filesystem::path& folder) {
  // A member missing from an entry reads back as an empty string through asString, so a damaged
  // entry still yields a pair.
  const Json::Value document = profiles::ReadJson(ListPath(folder));
  std::vector<std::pair<std::string, std::string>> entries;
  for (const Json::Value& element : document["MacroInfo"])
    entries.emplace_back(element["MacroName"].asString(), element["Guid"].asString());
  return entries;
}

}  // namespace tavlin::macros::testing
