#pragma once

// The result of asking the update server about one product, and the row states of the update list.

#include <string>

namespace tavlin::update {

// Row states of the update list; 3 to 8 are reported by an external updater.
enum class RowState : int {
  kNoUpdate = 0,
  kNeedUpdate = 1,
  kNeedUpdateToo = 2,
  kDownloadWaiting = 3,
  kDownloading = 4,
  kDownloaded = 5,
  kUpdating = 6,
  kUpToDate = 7,
  kUpdateFailed = 8,
};

// Why a product could not be checked; the page words each one.
enum class CheckFailure {
  kNone,
  kNoConnection,
  kCertificate,
  kTimedOut,
  kInsecureRedirect,
  kTooLarge,
  kServerError,  // the server answered with an error status
  kBadAnswer,    // not the JSON object the server should send
  kCancelled,
};

struct UpdateInfo {
  RowState status = RowState::kUpToDate;
  long long deviceId = 0;
  std::string name;             // "name" from the server; the row's label without an answer
  std::string installedLabel;   // "V%04x" or "V%d"
  std::string versionName;      // "version_name"
  std::string availableLabel;   // "V" + "version"; the version name for decimal products
  std::string downloadAddress;  // "path"
  std::string localFile;        // where a download would go; empty when the name is not a plain file name
  CheckFailure failure = CheckFailure::kNone;

  bool OffersUpdate() const { return status != RowState::kUpToDate && status != RowState::kNoUpdate; }
  bool operator==(const UpdateInfo&) const = default;
};

}  // namespace tavlin::update
