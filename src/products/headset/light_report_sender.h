// Sends the headset's light frames on a thread of its own: the twelve reports of a frame take a USB
// frame each, too long to wait for on a light thread or the UI thread. Only the newest frame matters:
// one posted while another waits replaces it, and one equal to the newest (the colours the headset holds
// or is about to) is dropped. A failed report ends its frame and the next frame goes out whatever it
// holds. Stopping is bounded by one report's write time-out.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "products/headset/headset_light_reports.h"

namespace tavlin::headset {

class LightReportSender {
 public:
  // Sends one report; false when it was not sent.
  using SendReport = std::function<bool(const LightReport&)>;

  explicit LightReportSender(SendReport send);
  ~LightReportSender();
  LightReportSender(const LightReportSender&) = delete;
  LightReportSender& operator=(const LightReportSender&) = delete;

  // The frame to send next (the thread starts with the first one); nothing when it equals the newest.
  void Post(const LightReports& frame);
  // The next frame goes out even if it equals the last: the headset may have lost its colours.
  void ForgetSent();
  // Waits until every frame posted so far has been sent or given up.
  void WaitUntilIdle();
  // Ends the thread; a frame waiting is dropped. Post starts it again.
  void Stop();
  uint64_t FramesSent() const;

 private:
  void Run();

  SendReport send_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::optional<LightReports> pending_;  // guarded by mutex_
  std::optional<LightReports> newest_;   // guarded by mutex_: posted last, sent or waiting
  bool sending_ = false;                 // guarded by mutex_
  bool stopping_ = false;                // guarded by mutex_
  uint64_t framesSent_ = 0;              // guarded by mutex_
  std::thread thread_;                   // started under mutex_, joined by Stop once nothing posts
};

}  // namespace tavlin::headset
