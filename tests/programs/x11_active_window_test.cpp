// The active window of a real X desktop (Xvfb with openbox), as a user's focus moves between two
// programs of different classes: each change is reported with the window's class and process names.
#include <gtest/gtest.h>

#include "program_reports.h"
#include "programs/x11_active_window.h"
#include "support/x_desktop.h"

namespace tavlin::programs {
namespace {

TEST(X11ActiveWindow, FocusMovingBetweenTwoProgramsIsReportedWithTheirNames) {
  testing::XDesktop desktop;
  std::string error;
  ASSERT_TRUE(desktop.Start(error)) << error;
  const std::string logo = desktop.OpenClient({"xlogo"}, "XLogo");
  const std::string clock = desktop.OpenClient({"xclock"}, "XClock");
  ASSERT_FALSE(logo.empty());
  ASSERT_FALSE(clock.empty());
  ASSERT_TRUE(desktop.StartWindowManager(2));

  Reports reports;
  X11ActiveWindow source([&reports](ProgramIdentity program) { reports.Add(std::move(program)); });
  ASSERT_TRUE(source.Start(desktop.Display().c_str()));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(desktop.Activate(logo));
    ASSERT_TRUE(reports.WaitFor("XLogo"));
    EXPECT_TRUE(Answers(reports.Last(), "xlogo"));
    ASSERT_TRUE(desktop.Activate(clock));
    ASSERT_TRUE(reports.WaitFor("XClock")) << ::testing::PrintToString(reports.Last().names) << " for " << clock;
  }
  source.Stop();
}

TEST(X11ActiveWindow, NoServerNoSource) {
  X11ActiveWindow source([](ProgramIdentity) {});
  EXPECT_FALSE(source.Start(":99999"));
}

}  // namespace
}  // namespace tavlin::programs
