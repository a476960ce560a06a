#pragma once

// "updatetime.config": the date of the last completed update check, {"updatelasttime": {"value": "Y-M-D"}}.

#include <filesystem>
#include <optional>
#include <string>

namespace tavlin::update {

inline constexpr char kUpdateTimeFileName[] = "updatetime.config";

// DataRoot()/updatetime.config.
std::filesystem::path UpdateTimePath();

// "%d-%d-%d" of year, month and day (no leading zeros).
std::string DateText(int year, int month, int day);
// Today's local date as DateText.
std::string TodayText();

// The stored date; nothing when the file, the member or its text is missing or the file is unreadable.
std::optional<std::string> ReadLastCheckDate(const std::filesystem::path& path);
// Stores `date`, keeping the file's other members; false when it cannot be written.
bool WriteLastCheckDate(const std::filesystem::path& path, const std::string& date);

}  // namespace tavlin::update
