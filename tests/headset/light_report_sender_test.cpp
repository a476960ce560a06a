// The headset's light report sender: the newest frame wins, a frame the headset holds is not sent again,
// a failed report ends its frame, and the thread stops when asked.
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <vector>

#include "products/headset/light_report_sender.h"

namespace tavlin::headset {
namespace {

// A frame whose reports all carry `mark` in their first value byte.
LightReports Frame(uint8_t mark) {
  LightReports frame{};
  for (LightReport& report : frame) report[4] = mark;
  return frame;
}

struct Recorder {
  std::mutex mutex;
  std::vector<uint8_t> marks;  // the first value byte of every report sent, in order
  void Add(const LightReport& report) {
    std::lock_guard lock(mutex);
    marks.push_back(report[4]);
  }
};

TEST(LightReportSender, AFrameWaitingIsReplacedByANewerOne) {
  Recorder sent;
  std::promise<void> entered;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  bool first = true;
  LightReportSender sender([&](const LightReport& report) {
    if (first) {
      first = false;  // only the sender thread reads and writes it
      entered.set_value();
      released.wait();
    }
    sent.Add(report);
    return true;
  });
  sender.Post(Frame(1));
  entered.get_future().wait();  // frame 1 is being sent
  sender.Post(Frame(2));
  sender.Post(Frame(3));  // replaces frame 2, which never went out
  release.set_value();
  sender.WaitUntilIdle();
  std::vector<uint8_t> expected(12, 1);
  expected.insert(expected.end(), 12, 3);
  EXPECT_EQ(sent.marks, expected);
  EXPECT_EQ(sender.FramesSent(), 2u);
}

TEST(LightReportSender, AFailedReportEndsItsFrameAndTheNextFrameGoesOutWhole) {
  Recorder sent;
  int calls = 0;
  LightReportSender sender([&](const LightReport& report) {
    sent.Add(report);
    return ++calls != 3;  // the third report of the first frame fails
  });
  sender.Post(Frame(7));
  sender.WaitUntilIdle();
  EXPECT_EQ(sent.marks, std::vector<uint8_t>(3, 7));
  EXPECT_EQ(sender.FramesSent(), 0u);
  sender.Post(Frame(8));
  sender.WaitUntilIdle();
  EXPECT_EQ(sent.marks.size(), 15u);
  EXPECT_EQ(sender.FramesSent(), 1u);
  sender.Stop();
  sender.Stop();  // a second stop does nothing
}

TEST(LightReportSender, AFrameTheHeadsetHoldsIsNotSentAgainUnlessItMayHaveLostIt) {
  Recorder sent;
  bool failNext = false;
  LightReportSender sender([&](const LightReport& report) {
    sent.Add(report);
    if (!failNext) return true;
    failNext = false;
    return false;
  });
  const auto post = [&](uint8_t mark) {
    sender.Post(Frame(mark));
    sender.WaitUntilIdle();
    std::lock_guard lock(sent.mutex);
    return sent.marks.size();
  };
  EXPECT_EQ(post(4), 12u);
  EXPECT_EQ(post(4), 12u);  // the same colours: nothing goes out
  EXPECT_EQ(post(5), 24u);
  EXPECT_EQ(post(4), 36u);  // colours back as before are a change too
  sender.ForgetSent();      // the headset came back and may have lost them
  EXPECT_EQ(post(4), 48u);
  failNext = true;          // the first report of the next frame fails: the headset holds nothing sure
  EXPECT_EQ(post(6), 49u);
  EXPECT_EQ(post(6), 61u);
  sender.Stop();            // a new start sends whatever it is given
  EXPECT_EQ(post(6), 73u);
  EXPECT_EQ(sender.FramesSent(), 6u);
}

}  // namespace
}  // namespace tavlin::headset
