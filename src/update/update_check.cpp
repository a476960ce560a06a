/*
 * Turns a product descriptor into an update request and the server's reply into an UpdateInfo.
 * CheckProduct posts the body from UpdateRequestBody, and ReadUpdateAnswer starts from
 * UncheckedRow. It then records a transport, HTTP or JSON failure, or fills in the server's name,
 * version and download details. The row's state then comes from comparing versions in the
 * product's base.
 */
#include "update/update_check.h"

#include <charconv>
#include <filesystem>
#include <system_error>

#include "files/json_access.h"
#include "files/storage.h"

namespace tavlin::update {
namespace {

namespace json = profiles::json;

// Every transport outcome without its own failure kind, including kNotPrepared and kFailed, is
// shown as "no connection".
CheckFailure FailureOf(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::kAnswered:
      return CheckFailure::kNone;
    case HttpOutcome::kCertificate:
      return CheckFailure::kCertificate;
    case HttpOutcome::kTimedOut:
      return CheckFailure::kTimedOut;
    case HttpOutcome::kInsecureRedirect:
      return CheckFailure::kInsecureRedirect;
    case HttpOutcome::kTooLarge:
      return CheckFailure::kTooLarge;
    case HttpOutcome::kCancelled:
      return CheckFailure::kCancelled;
    case HttpOutcome::kNotPrepared:
    case HttpOutcome::kNoConnection:
    case HttpOutcome::kFailed:
      break;
  }
  return CheckFailure::kNoConnection;
}

// The server's "version": a text holding a number, read in the product's base; a plain JSON number
// is taken as its decimal text. Anything else reads as 0.
std::string VersionText(const Json::Value& value) {
  if (value.isUInt64()) return std::to_string(value.asUInt64());
  return json::Text(value);
}

// Only a number that fills the whole text counts; anything else, and any value beyond 32 bits,
// gives 0. For example "1a" gives 26 in base 16 but 0 in base 10, and "" gives 0.
uint32_t VersionNumber(const std::string& text, bool hexadecimal) {
  uint32_t number = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), number, hexadecimal ? 16 : 10);
  return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Where a download of the product would be kept: UpdateData in the temporary folder.
std::string LocalFile(const std::string& name) {
  if (!profiles::IsPlainFileName(name)) return {};
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  if (error) return {};
  return (temporary / "UpdateData" / (name + ".exe")).string();
}

}  // namespace

// The version is written in the product's base, so 26 becomes "1a" for hexadecimal products and
// "26" otherwise. The pushed zero byte makes the terminator part of the posted body.
std::string UpdateRequestBody(const UpdateDescriptor& row) {
  char version[16];
  std::snprintf(version, sizeof version, row.Hexadecimal() ? "%x" : "%u", row.installedVersion);
  std::string body = "app_key=" + ApplicationKey(row) + "&version=" + version;
  body.push_back('\0');
  return body;
}

// Hexadecimal products show a label built from the installed number, and the others show the
// descriptor's versionText. Failure and state keep their defaults.
UpdateInfo UncheckedRow(const UpdateDescriptor& row) {
  UpdateInfo info;
  info.name = row.label;
  info.installedLabel = row.Hexadecimal() ? VersionLabel(row.installedVersion, true) : row.versionText;
  return info;
}

// Checks run in order: transport outcome, HTTP status 400 or above, then a JSON object. A reply
// without a name keeps the unchecked labels and reports no failure.
UpdateInfo ReadUpdateAnswer(const UpdateDescriptor& row, const HttpResponse& response) {
  UpdateInfo info = UncheckedRow(row);
  info.failure = FailureOf(response.outcome);
  if (info.failure != CheckFailure::kNone) return info;
  if (response.status >= 400) {
    info.failure = CheckFailure::kServerError;
    return info;
  }
  const Json::Value answer = profiles::ParseJson(response.body);
  if (!answer.isObject()) {
    info.failure = CheckFailure::kBadAnswer;
    return info;
  }
  const std::string name = json::Text(json::Member(answer, "name"));
  if (name.empty()) return info;  // the server knows no newer version of this product
  const std::string version = VersionText(json::Member(answer, "version"));
  info.name = name;
  info.deviceId = json::Int(json::Member(answer, "device_id"));
  info.downloadAddress = json::Text(json::Member(answer, "path"));
  info.versionName = json::Text(json::Member(answer, "version_name"));
  // Hexadecimal products show "V" and the server's version text, and the others show version_name.
  info.availableLabel = row.Hexadecimal() ? "V" + version : info.versionName;
  info.localFile = LocalFile(name);
  // Example: a hexadecimal product with installed 0x1f and server version "20" compares 32 > 31
  // and needs an update. An equal, lower or unreadable version (read as 0) gives kUpToDate.
  info.status = VersionNumber(version, row.Hexadecimal()) > row.installedVersion ? RowState::kNeedUpdate
                                                                                 : RowState::kUpToDate;
  return info;
}

UpdateInfo CheckProduct(HttpClient& client, const std::string& url, const UpdateDescriptor& row,
                        int cancelFd) {
  const std::string body = UpdateRequestBody(row);
  return ReadUpdateAnswer(row, client.Request("POST", url, body, false, cancelFd));
}

}  // namespace tavlin::update
