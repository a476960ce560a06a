#pragma once

// The settings window's update thread: asks the update server about each product in turn and hands
// every result to the UI thread through `post`. Stopping is bounded: the thread blocks only in poll() on
// its sockets and its stop eventfd, so it ends at once; one that still overstays is abandoned (it keeps
// its own state alive and delivers nothing more).

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "update/http_client.h"
#include "update/update_descriptor_table.h"
#include "update/update_info.h"

namespace tavlin::update {

struct UpdateCheckConfig {
  std::string updatesUrl;  // the server's ".../api/updates"
  HttpSettings http;       // its systemProxy is filled in from `systemProxy`
  // The proxy the system asks for (may run helper programs); the default reads the environment and
  // the desktop.
  std::function<ProxySetting(int cancelFd)> systemProxy;
  std::filesystem::path timeFile;      // updatetime.config
  std::function<std::string()> today;  // the date text written there; TodayText by default
};

struct CheckSummary {
  bool updatesExist = false;
  std::size_t failures = 0;  // products that could not be checked
  std::size_t products = 0;
  std::string lastCheckDate;  // the date written after the last answered product; empty when none
};

// Called on the UI thread, in order: one rowChecked per product, then finished.
struct UpdateCheckEvents {
  std::function<void(std::size_t row, const UpdateInfo& info)> rowChecked;
  std::function<void(const CheckSummary& summary)> finished;
};

class UpdateCheckWorker {
 public:
  using PostFunction = std::function<void(std::function<void()>)>;
  static constexpr std::chrono::milliseconds kStopBound{500};

  UpdateCheckWorker(PostFunction post, UpdateCheckEvents events);
  ~UpdateCheckWorker();
  UpdateCheckWorker(const UpdateCheckWorker&) = delete;
  UpdateCheckWorker& operator=(const UpdateCheckWorker&) = delete;

  // Starts one check of `rows`; false when one is running or the thread cannot be made.
  bool Start(UpdateCheckConfig config, std::vector<UpdateDescriptor> rows);
  // Signals the thread and waits for it up to `bound`; results not yet delivered are dropped. False when
  // the thread had to be abandoned. Call it on the UI thread.
  bool Stop(std::chrono::milliseconds bound = kStopBound);
  bool Running() const;

 private:
  struct Shared;
  PostFunction post_;
  UpdateCheckEvents events_;
  std::shared_ptr<Shared> shared_;
};

// Runs the check of `rows` on the calling thread; `deliver` gets every event, `cancelFd` ends it early.
void RunUpdateCheck(const UpdateCheckConfig& config, const std::vector<UpdateDescriptor>& rows, int cancelFd,
                    const std::function<void(std::size_t, const UpdateInfo&)>& rowChecked,
                    const std::function<void(const CheckSummary&)>& finished);

}  // namespace tavlin::update
