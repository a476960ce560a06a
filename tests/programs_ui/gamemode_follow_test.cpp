// A game started through GameMode: Debian's daemon on the test's private session bus takes the game on
// and announces it; the products switch to the profiles bound to the game's executable while it is
// registered, and back to the hand-chosen ones when it leaves.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>

#include "devices/device_class_table.h"
#include "files/storage.h"
#include "products/mouse/mouse_settings_block.h"
#include "profiles/profile_list.h"
#include "program_run.h"
#include "programs/program_bindings.h"
#include "programs/ui/program_following.h"

namespace tavlin::programs {
namespace {

constexpr int kHandRed = 44, kGameRed = 55;

uint8_t MouseRed(journeys::ProgramRun& run) {
  return run.Device(sim::Product::Mouse)
      .ReadMemory(sim::Region::Config, *devices::MouseBlockOffset(0) + devices::mouse_byte::kRed, 1)[0];
}

// A "game": a copy of sleep under the game's name, so its process answers to that name.
pid_t StartGame(const std::filesystem::path& folder) {
  const std::filesystem::path game = folder / "xonotic";
  std::filesystem::copy_file("/bin/sleep", game);
  const pid_t pid = fork();
  if (pid == 0) {
    execl(game.c_str(), "xonotic", "600", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// GameMode's own client toggles the game's registration (the daemon starts on the bus on first use).
bool ToggleGameMode(pid_t pid) {
  return system(("gamemoded -r" + std::to_string(pid) + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(GameModeFollow, ARegisteredGameBringsItsProfileUntilItLeaves) {
  if (system("command -v gamemoded >/dev/null") != 0) GTEST_SKIP() << "GameMode is not installed";
  journeys::UserData data;
  const auto& row = devices::kDeviceClassTable[devices::kMouseClass];
  std::string hand, game;
  {
    profiles::ProfileList list = profiles::ProfileList::ForProduct(row.deviceType, row.folderName);
    ASSERT_TRUE(list.Initialise());
    hand = list.CurrentIdentity();
    Json::Value document = profiles::ReadJson(list.CurrentProfilePath());
    document["Device"][0]["LightInfo"]["Red"] = kHandRed;
    ASSERT_TRUE(profiles::WriteJson(list.CurrentProfilePath(), document));
    ASSERT_TRUE(list.CreateProfile());
    game = list.CurrentIdentity();
    document["Device"][0]["LightInfo"]["Red"] = kGameRed;
    document["profileUUID"] = game;
    ASSERT_TRUE(profiles::WriteJson(list.CurrentProfilePath(), document));
    ASSERT_TRUE(list.SelectProfile(0));
    ProgramBindings bindings(list.Folder());
    ASSERT_TRUE(bindings.Load());
    ASSERT_TRUE(bindings.Bind("xonotic", game));
  }
  journeys::ProgramRun run(data);
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(QTest::qWaitFor([&] { return MouseRed(run) == kHandRed; }, journeys::ProgramRun::kWaitMs));
  ui::ProgramFollowing following(run.Devices());
  ASSERT_TRUE(following.StartGameMode());

  QTemporaryDir folder;
  const pid_t pid = StartGame(folder.path().toStdString());
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(ToggleGameMode(pid));
  EXPECT_TRUE(QTest::qWaitFor([&] { return MouseRed(run) == kGameRed; }, journeys::ProgramRun::kWaitMs));
  ASSERT_TRUE(ToggleGameMode(pid));
  EXPECT_TRUE(QTest::qWaitFor([&] { return MouseRed(run) == kHandRed; }, journeys::ProgramRun::kWaitMs));
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  following.Stop();
}

}  // namespace
}  // namespace tavlin::programs
