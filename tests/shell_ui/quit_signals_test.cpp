// The signals that end the program reach the event loop, not the handler's stack.
#include "app/quit_signals.h"

#include <gtest/gtest.h>

#include <QTest>
#include <csignal>
#include <vector>

namespace tavlin::app {
namespace {

struct sigaction ActionOf(int signalNumber) {
  struct sigaction action {};
  sigaction(signalNumber, nullptr, &action);
  return action;
}

TEST(QuitSignals, EachSignalAsksToQuitFromTheEventLoopAndTheDefaultComesBackAfterwards) {
  for (const int signalNumber : QuitSignals::kSignals) {
    std::vector<int> asked;
    {
      QuitSignals watcher([&asked](int number) { asked.push_back(number); });
      ASSERT_TRUE(watcher.IsWatching());
      ASSERT_EQ(raise(signalNumber), 0);
      raise(signalNumber);  // a second one before the loop runs asks once
      EXPECT_TRUE(asked.empty()) << strsignal(signalNumber) << ": handled inside the signal handler";
      ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 20000)) << strsignal(signalNumber);
      EXPECT_EQ(asked, std::vector<int>{signalNumber});
    }
    EXPECT_EQ(ActionOf(signalNumber).sa_handler, SIG_DFL) << strsignal(signalNumber);
  }
}

}  // namespace
}  // namespace tavlin::app
