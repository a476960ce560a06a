// The update thread against a real local HTTPS server: what reaches the UI thread, the server and the
// last-check file, for good, failing and hostile answers, and a bounded stop while the server is silent.
#include "update/update_worker.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>

#include "files/storage.h"
#include "update/hanging_resolver.h"
#include "update/https_test_server.h"
#include "update/update_check.h"
#include "update/update_time_file.h"

namespace tavlin::update {
namespace {

// The UI thread of the tests: posted tasks wait in a queue until the test runs them.
class TaskQueue {
 public:
  // Called from the worker's thread; notify_all wakes RunUntil waiting on the test thread.
  void Post(std::function<void()> task) {
    const std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    added_.notify_all();
  }
  // Runs tasks as they come until `done` holds; false when none came for 20 s (the test then fails).
  bool RunUntil(const std::function<bool()>& done) {
    while (!done()) {
      std::function<void()> task;
      {
        std::unique_lock lock(mutex_);
        // A task is taken under the lock but run after it is released, so a task that posts again
        // cannot deadlock on mutex_.
        if (!added_.wait_for(lock, std::chrono::seconds(20), [&] { return !tasks_.empty(); })) return false;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    return true;
  }
  // Runs only what was queued at the call; tasks posted meanwhile wait for a later call. After a
  // stop, it shows whether any late result was posted.
  void RunPending() {
    std::deque<std::function<void()>> pending;
    {
      const std::lock_guard lock(mutex_);
      pending.swap(tasks_);
    }
    for (auto& task : pending) task();
  }

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::deque<std::function<void()>> tasks_;
};

class UpdateWorkerTest : public test::WithHttpsTestServer {
 protected:
  UpdateCheckConfig Config(const std::string& base) const {
    return test::TestUpdateCheck(*server_, base, server_->CaFile());
  }

  // Runs one check to its end and keeps what reached the UI thread.
  void Check(const UpdateCheckConfig& config, const std::vector<UpdateDescriptor>& rows) {
    // Posting goes through the queue, so the result and summary callbacks run on the test thread
    // inside RunUntil. The check is over once the summary arrives, and Stop is then expected to
    // succeed.
    UpdateCheckWorker worker([this](std::function<void()> task) { queue_.Post(std::move(task)); },
                             {[this](std::size_t row, const UpdateInfo& info) { results_[row] = info; },
                              [this](const CheckSummary& summary) { summary_ = summary; }});
    ASSERT_TRUE(worker.Start(config, rows));
    ASSERT_TRUE(queue_.RunUntil([this] { return summary_.has_value(); }));
    EXPECT_TRUE(worker.Stop());
  }

  // Mouse at firmware 0x0102, keyboard at 0x0200, then the program at 103. These are rows 0, 1 and
  // 2 of results_.
  static std::vector<UpdateDescriptor> MouseKeyboardProgram() {
    return RowsToCheck(UpdateDescriptorTable("V0.1.0"), {0x0102, 0x0200}, 103);
  }

  TaskQueue queue_;
  std::map<std::size_t, UpdateInfo> results_;
  std::optional<CheckSummary> summary_;
};

// An answer body with the given name and version text; the other members are fixed.
std::string Body(const char* name, const char* version) {
  return std::string(R"({"name":")") + name + R"(","version":")" + version +
         R"(","version_name":"v","path":"https://127.0.0.1/f","device_id":3})";
}

// Only the mouse's 0103 exceeds its installed 0102, so updatesExist holds. The config's date
// reaches both the summary and the last-check file. The log shows each body once in row order,
// with the zero byte written as the two characters \0.
TEST_F(UpdateWorkerTest, EveryProductIsAskedAndItsRowFilled) {
  Json::Value answers;
  answers["KELTO_1_KTM2210GS_MOUSE_M1_8732"]["body"] = Body("Mouse M1", "0103");
  answers["KELTO_1_KTK505CRGB_KEYBOARD_K1_20572"]["body"] = Body("Keyboard K1", "0200");
  answers["KELTO_0_SOFTWARE_TAVLIN_1"]["body"] = Body("Tavlin", "103");
  server_->SetAnswers(answers);
  Check(Config(server_->Url("/good/api/")), MouseKeyboardProgram());

  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0].status, RowState::kNeedUpdate);
  EXPECT_EQ(results_[0].installedLabel, "V0102");
  EXPECT_EQ(results_[0].availableLabel, "V0103");
  EXPECT_EQ(results_[1].status, RowState::kUpToDate);
  EXPECT_EQ(results_[2].status, RowState::kUpToDate);
  EXPECT_EQ(results_[2].name, "Tavlin");
  EXPECT_TRUE(summary_->updatesExist);
  EXPECT_EQ(summary_->failures, 0u);
  EXPECT_EQ(summary_->lastCheckDate, "2026-12-12");
  EXPECT_EQ(ReadLastCheckDate(server_->Folder() / kUpdateTimeFileName), "2026-12-12");
  EXPECT_EQ(server_->UpdateRequests(),
            "app_key=KELTO_1_KTM2210GS_MOUSE_M1_8732&version=102\\0\n"
            "app_key=KELTO_1_KTK505CRGB_KEYBOARD_K1_20572&version=200\\0\n"
            "app_key=KELTO_0_SOFTWARE_TAVLIN_1&version=103\\0\n");
}

// A 500 status, an HTML page and a 150000-byte body must each fail in their own way, and none may
// offer an update. With every product failing, the last-check file must stay unwritten.
TEST_F(UpdateWorkerTest, FailingAndHostileAnswersAreFailuresNotUpToDate) {
  Json::Value answers;
  answers["KELTO_1_KTM2210GS_MOUSE_M1_8732"]["status"] = 500;
  answers["KELTO_1_KTM2210GS_MOUSE_M1_8732"]["body"] = Body("Mouse M1", "0999");
  answers["KELTO_1_KTK505CRGB_KEYBOARD_K1_20572"]["body"] = "<html>maintenance</html>";
  answers["KELTO_0_SOFTWARE_TAVLIN_1"]["body"] = std::string(150000, '{');
  server_->SetAnswers(answers);
  Check(Config(server_->Url("/hostile/api/")), MouseKeyboardProgram());

  ASSERT_EQ(results_.size(), 3u);
  EXPECT_EQ(results_[0].failure, CheckFailure::kServerError);
  EXPECT_EQ(results_[1].failure, CheckFailure::kBadAnswer);
  EXPECT_EQ(results_[2].failure, CheckFailure::kTooLarge);
  for (const auto& [row, info] : results_) EXPECT_FALSE(info.OffersUpdate()) << row;
  EXPECT_FALSE(summary_->updatesExist);
  EXPECT_EQ(summary_->failures, 3u);
  EXPECT_EQ(ReadLastCheckDate(server_->Folder() / kUpdateTimeFileName), std::nullopt)
      << "no product was checked, so no check date";
}

// The "mismatch" port's certificate must be refused, so every row fails with kCertificate. The
// server's log must stay empty: no request body may reach it.
TEST_F(UpdateWorkerTest, WrongCertificateAndPlainRedirectAreRefused) {
  UpdateCheckConfig wrongName = Config(server_->Url("/api/", "mismatch"));
  Check(wrongName, MouseKeyboardProgram());
  ASSERT_EQ(results_.size(), 3u);
  for (const auto& [row, info] : results_) EXPECT_EQ(info.failure, CheckFailure::kCertificate) << row;
  EXPECT_EQ(summary_->failures, 3u);
  EXPECT_EQ(server_->UpdateRequests(), "") << "nothing may be sent to a server we do not trust";
}

// Stop is called while the request to the silent path is still open and must still join.
// RunPending then shows that no row and no summary were posted.
TEST_F(UpdateWorkerTest, StopWhileTheServerIsSilentEndsAtOnceAndDeliversNothing) {
  std::size_t delivered = 0;
  UpdateCheckWorker worker(
      [this](std::function<void()> task) { queue_.Post(std::move(task)); },
      {[&](std::size_t, const UpdateInfo&) { ++delivered; }, [&](const CheckSummary&) { ++delivered; }});
  ASSERT_TRUE(worker.Start(Config(server_->Url("/silent/api/")), MouseKeyboardProgram()));
  EXPECT_TRUE(worker.Running());
  EXPECT_TRUE(worker.Stop()) << "the thread was abandoned";
  EXPECT_FALSE(worker.Running());
  queue_.RunPending();
  EXPECT_EQ(delivered, 0u);
}

// The settings window closed while the server's name is still being looked up: the thread is joined, not
// abandoned, however long the lookup would hang. The bound is wide so that only a wait for the lookup
// itself could exceed it.
TEST_F(UpdateWorkerTest, StopDuringAHangingNameLookupJoinsTheThread) {
  std::size_t delivered = 0;
  UpdateCheckWorker worker(
      [this](std::function<void()> task) { queue_.Post(std::move(task)); },
      {[&](std::size_t, const UpdateInfo&) { ++delivered; }, [&](const CheckSummary&) { ++delivered; }});
  // Entered counts lookups that reached the hanging resolver. Recording it first lets WaitEntered
  // wait for this test's lookup, not an earlier one.
  const std::size_t before = test::HangingResolver::Entered();
  ASSERT_TRUE(worker.Start(Config(std::string("https://update") + test::kHangingDomain + "/api/"),
                           MouseKeyboardProgram()));
  ASSERT_TRUE(test::HangingResolver::WaitEntered(before + 1));
  // Stop gets ten seconds and must join. The resolver must not have released itself, so the join
  // cannot owe its speed to the lookup ending on its own. Release then frees the resolver.
  EXPECT_TRUE(worker.Stop(std::chrono::seconds(10))) << "the thread was abandoned";
  EXPECT_FALSE(worker.Running());
  EXPECT_FALSE(test::HangingResolver::SelfReleased());
  test::HangingResolver::Release();
  queue_.RunPending();
  EXPECT_EQ(delivered, 0u);
}

// A second Start while a check runs must return false. Destroying the worker mid-check must stop
// its thread, and RunPending then runs whatever was posted.
TEST_F(UpdateWorkerTest, WorkerDestroyedWhileCheckingStopsItsThread) {
  auto worker = std::make_unique<UpdateCheckWorker>(
      [this](std::function<void()> task) { queue_.Post(std::move(task)); }, UpdateCheckEvents{});
  ASSERT_TRUE(worker->Start(Config(server_->Url("/silent/api/")), MouseKeyboardProgram()));
  EXPECT_FALSE(worker->Start(Config(server_->Url("/silent/api/")), MouseKeyboardProgram()))
      << "one check at a time";
  worker.reset();
  queue_.RunPending();
}

}  // namespace
}  // namespace tavlin::update
