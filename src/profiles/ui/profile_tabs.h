// The tab buttons of the profile strip and which of them each device type hides or shows.
#pragma once

#include <array>
#include <string_view>

namespace tavlin::profiles::ui {

// Tab n (1-based) is kTabButtons[n - 1]; the number is what the device page is told.
inline constexpr std::array<std::string_view, 8> kTabButtons{
    "deng_Op_tab",   "key_Op_tab",        "macro_Op_tab", "system_Op_tab",
    "cursor_Op_tab", "6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab",
};
inline constexpr int kFirstTab = 1;
inline constexpr int kTabCount = static_cast<int>(kTabButtons.size());

// Tabs a device type hides and shows at start; tabs it does not name keep the layout's
// visibility. Types not listed (mouse 2, mouse through its receiver 6, keyboard through its
// receiver 9 ...) change nothing.
struct TabVisibilityRow {
  int deviceType;
  std::array<std::string_view, 4> hidden;  // empty names are unused places
  std::array<std::string_view, 3> shown;
};

inline constexpr std::array<TabVisibilityRow, 5> kTabVisibility{{
    {1, {"cursor_Op_tab"}, {}},
    {3, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}},
    {4, {"cursor_Op_tab", "macro_Op_tab", "key_Op_tab"}, {}},
    {5, {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"}, {}},
    {7,
     {"cursor_Op_tab", "macro_Op_tab", "system_Op_tab", "key_Op_tab"},
     {"6533_voice_Op_tab", "magic_Op_tab", "Virtual7.1_Op_tab"}},
}};

// The row of `deviceType`, or null when the type changes no tab.
constexpr const TabVisibilityRow* FindTabVisibility(int deviceType) {
  for (const TabVisibilityRow& row : kTabVisibility)
    if (row.deviceType == deviceType) return &row;
  return nullptr;
}

// 1..8 for a tab button's name, 0 for any other name.
constexpr int TabNumber(std::string_view name) {
  for (int i = 0; i < kTabCount; ++i)
    if (kTabButtons[static_cast<size_t>(i)] == name) return i + 1;
  return 0;
}

}  // namespace tavlin::profiles::ui
