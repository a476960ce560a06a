// The activated toplevel of a real wlroots compositor (a headless sway), as the focus moves between two
// native Wayland programs of different application ids: each change is reported with the application
// id, nothing while no toplevel is activated, and nothing once the compositor is gone.
#include <gtest/gtest.h>

#include <memory>

#include "program_reports.h"
#include "programs/wayland_active_toplevel.h"
#include "support/sway_desktop.h"

namespace tavlin::programs {
namespace {

TEST(WaylandActiveToplevel, FocusMovingBetweenTwoProgramsIsReportedWithTheirApplicationIds) {
  auto desktop = std::make_unique<testing::SwayDesktop>();
  std::string error;
  if (!desktop->Start(error)) GTEST_SKIP() << "sway cannot start here: " << error;
  ASSERT_TRUE(desktop->OpenClient("org.example.Alpha"));
  ASSERT_TRUE(desktop->OpenClient("beta-viewer"));

  Reports reports;
  WaylandActiveToplevel source([&reports](ProgramIdentity program) { reports.Add(std::move(program)); });
  ASSERT_TRUE(source.Start(desktop->Display().c_str()));
  // Sway gave the focus to the window it showed last; Start tells it at once.
  ASSERT_EQ(reports.Count(), 1u);
  EXPECT_EQ(reports.Last().names, std::vector<std::string>{"beta-viewer"});
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(desktop->Focus("org.example.Alpha"));
    ASSERT_TRUE(reports.WaitFor("org.example.alpha")) << ::testing::PrintToString(reports.Last().names);
    EXPECT_EQ(reports.Last().names, std::vector<std::string>{"org.example.Alpha"});
    ASSERT_TRUE(desktop->Focus("beta-viewer"));
    ASSERT_TRUE(reports.WaitFor("beta-viewer")) << ::testing::PrintToString(reports.Last().names);
  }
  // An empty workspace: no toplevel is activated, so no program is in front.
  ASSERT_TRUE(desktop->Command("workspace 2"));
  ASSERT_TRUE(reports.WaitFor(""));
  ASSERT_TRUE(desktop->Command("workspace 1"));
  ASSERT_TRUE(reports.WaitFor("beta-viewer"));
  // The compositor ends (the session is over): what it showed is in front no more.
  desktop.reset();
  EXPECT_TRUE(reports.WaitFor(""));
  source.Stop();
}

TEST(WaylandActiveToplevel, NoCompositorNoSource) {
  WaylandActiveToplevel source([](ProgramIdentity) {});
  EXPECT_FALSE(source.Start("/nonexistent/wayland-99"));
}

}  // namespace
}  // namespace tavlin::programs
