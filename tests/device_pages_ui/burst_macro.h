// A product folder's macro list with one macro, "burst", pressing and releasing A (key code 4) with
// 25 ms after each event: for tests whose keys run a macro.
#pragma once

#include <gtest/gtest.h>
#include <json/value.h>

#include <cstdint>
#include <filesystem>

#include "files/storage.h"

namespace tavlin::devices {

inline constexpr uint8_t kBurstEventType = 10;  // a keyboard key

inline void WriteBurstMacro(const std::filesystem::path& folder) {
  Json::Value list;
  list["MacroInfo"][0]["MacroName"] = "burst";
  list["MacroInfo"][0]["Guid"] = "m0";
  ASSERT_TRUE(profiles::WriteJson(folder / "macro.config", list));
  Json::Value events;
  events["MacroName"] = "burst";
  events["Guid"] = "m0";
  events["Version"] = 64;
  for (const char* action : {"down", "up"}) {
    Json::Value event;
    event["Type"] = kBurstEventType;
    event["Button"] = 4;
    event["Action"] = action;
    event["Delay"] = "25";
    events["Events"].append(event);
  }
  ASSERT_TRUE(profiles::WriteJson(folder / "m0.mac", events));
}

}  // namespace tavlin::devices
