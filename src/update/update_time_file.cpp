/*
 * Reads and writes the date of the last update check in a JSON file under the data root, and
 * formats today's local date for it.
 */
#include "update/update_time_file.h"

#include <ctime>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::update {

std::filesystem::path UpdateTimePath() { return profiles::DataRoot() / kUpdateTimeFileName; }

std::string DateText(int year, int month, int day) {
  return std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

std::string TodayText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // The reentrant form is used, since TodayText runs on the update thread.
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return DateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::optional<std::string> ReadLastCheckDate(const std::filesystem::path& path) {
  const Json::Value document = profiles::ReadJson(path);
  const std::string date = profiles::json::Text(
      profiles::json::Member(profiles::json::Member(document, "updatelasttime"), "value"));
  if (date.empty()) return std::nullopt;
  return date;
}

bool WriteLastCheckDate(const std::filesystem::path& path, const std::string& date) {
  Json::Value document = profiles::ReadJson(path);
  // A document that is not an object is replaced by an empty one, so other members survive only
  // when the file held an object.
  if (!document.isObject()) document = Json::Value(Json::objectValue);
  profiles::json::MemberSlot(profiles::json::ObjectMember(document, "updatelasttime"), "value") = date;
  return profiles::WriteJson(path, document);
}

}  // namespace tavlin::update
