// The main window's life: hidden until the first discovery pass, the tray, close, sleep,
// the About window and game events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <functional>
#include <vector>

#include "app/about_wnd.h"
#include "app/game_light_effect.h"
#include "app/main_wnd.h"
#include "shell_test_env.h"
#include "ui/controls.h"

namespace tavlin::app {
namespace {

using testing::FakeDeviceList;
using testing::ManualClock;
using testing::ManualTimer;
using testing::RecordingDevice;

class MainWndLife : public ::testing::Test {
 protected:
  // Make can run again to replace the window. WithoutATrayClosingQuits does this for each way of
  // closing, and the old window is destroyed when the unique_ptr is reassigned.
  void SetUp() override { Make(); }
  void Make() {
    CMainWnd::Services services;
    services.devices = &devices;
    // The lambda reads trayAvailable at each call, so setting the field after Make still takes
    // effect.
    services.trayAvailable = [this] { return trayAvailable; };
    window = std::make_unique<CMainWnd>(std::move(services));
  }
  void Initialise() {
    // Sending windowinit through the notifier is what starts the device list, and the assertion
    // checks that it did.
    window->Notifier().Send(QStringLiteral("windowinit"), window->Root());
    ASSERT_TRUE(devices.started);
  }
  QWidget* NoDeviceLink() const { return window->Find(QStringLiteral("No_device_Link")); }

  FakeDeviceList devices;
  bool trayAvailable = true;
  std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWndLife, StaysHiddenUntilTheFirstPassThenShowsNoDeviceLink) {
  Initialise();
  EXPECT_FALSE(window->isVisible());
  ASSERT_NE(NoDeviceLink(), nullptr);
  // The window stays hidden until the device list reports its first pass. The last hidden flag,
  // false, is what the device list was told once the window showed.
  devices.firstPassDone();
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(ui::IsVisible(NoDeviceLink()));
  EXPECT_EQ(devices.hiddenFlags.back(), false);
}

TEST_F(MainWndLife, ActivationHidesNoDeviceLinkWhenADeviceIsPresent) {
  Initialise();
  // With one device present, activation hides the no-device link that the first pass showed.
  devices.present = 1;
  window->Activate();
  EXPECT_FALSE(ui::IsVisible(NoDeviceLink()));
}

TEST_F(MainWndLife, CaptionCloseHidesToTray) {
  Initialise();
  devices.firstPassDone();
  bool exitSeen = false;
  QObject::connect(window.get(), &CMainWnd::exitRequested, [&] { exitSeen = true; });
  window->Notify(
      {QStringLiteral("click"), window->Find(QStringLiteral("closebtn")), QStringLiteral("closebtn")});
  // With a tray, the caption's close only hides the window and tells the device list it is hidden,
  // without asking to exit.
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(devices.hiddenFlags.back(), true);
  window->Activate();
  window->close();  // the window manager's close does the same as the caption's
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(exitSeen);
}

// Without a tray nothing could bring a hidden window back: either way of closing it quits.
TEST_F(MainWndLife, WithoutATrayClosingQuits) {
  const std::vector<std::pair<const char*, std::function<void(CMainWnd&)>>> ways = {
      {"caption's close",
       [](CMainWnd& w) {
         w.Notify({QStringLiteral("click"), w.Find(QStringLiteral("closebtn")), QStringLiteral("closebtn")});
       }},
      {"window manager's close", [](CMainWnd& w) { w.close(); }},
  };
  for (const auto& [way, close] : ways) {
    Make();
    // Set after Make but read only when the window asks, so this window sees no tray.
    trayAvailable = false;
    Initialise();
    devices.firstPassDone();
    // A secondary window that is still shown, so the test can check that quitting hides it too.
    QWidget settings;
    settings.show();
    window->AddSecondaryWindow(&settings);
    int exits = 0;
    QObject::connect(window.get(), &CMainWnd::exitRequested, [&] { ++exits; });
    close(*window);
    // exitRequested may come after the close call returns, so the test waits for it, then checks
    // it came exactly once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits > 0; }, 20000)) << way;
    EXPECT_EQ(exits, 1) << way;
    EXPECT_FALSE(window->isVisible()) << way;
    EXPECT_FALSE(settings.isVisible()) << way;
  }
}

TEST_F(MainWndLife, TrayClickTogglesTheWindowButNotWhileAsleep) {
  Initialise();
  devices.firstPassDone();
  window->ToggleFromTray();
  EXPECT_FALSE(window->isVisible());
  // While asleep, a tray click does nothing and devices stop following the light control. Waking
  // turns it back on and resumes the devices once.
  window->OnPrepareForSleep(true);
  window->ToggleFromTray();
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(devices.lightControl.back(), false);  // devices stop following while asleep
  EXPECT_EQ(devices.resumes, 0);
  window->OnPrepareForSleep(false);
  EXPECT_EQ(devices.lightControl.back(), true);
  EXPECT_EQ(devices.resumes, 1);  // the devices get their profiles back
  window->ToggleFromTray();
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWndLife, ExitClosesSecondaryWindowsFirst) {
  QWidget settings;
  settings.show();
  window->AddSecondaryWindow(&settings);
  bool exitSeen = false;
  // Records whether the settings window was already hidden when exitRequested fired, which proves
  // the order.
  QObject::connect(window.get(), &CMainWnd::exitRequested, [&] { exitSeen = !settings.isVisible(); });
  window->OnMenuChoice(QStringLiteral("exit"));
  EXPECT_TRUE(exitSeen);
}

TEST_F(MainWndLife, AboutMenuOpensOneWindowAtATime) {
  int aboutWindows = -1;
  // The About choice below runs modally and blocks. This timer runs inside that loop, makes a
  // second choice that must return at once, counts visible About windows, then closes them all so
  // the outer call returns.
  QTimer::singleShot(0, [&] {
    window->OnMenuChoice(QStringLiteral("about_menu"));  // returns at once: one is open
    aboutWindows = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<CAboutWnd*>(top) && top->isVisible()) ++aboutWindows;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* about = qobject_cast<CAboutWnd*>(top)) about->done(0);
  });
  window->OnMenuChoice(QStringLiteral("about_menu"));
  EXPECT_EQ(aboutWindows, 1);
}

TEST_F(MainWndLife, NumberedMessagesRunLaterInOrderAndNotWhileAsleep) {
  std::vector<std::pair<qint64, qint64>> arrivals;
  window->SetMessageHandler(CMainWnd::Message::kDeviceArrived,
                            [&](qint64 w, qint64 l) { arrivals.emplace_back(w, l); });
  // Messages run in the order posted, so once kUpdateProgress has made the progress control
  // visible, the arrival posted before it has already run.
  window->PostMessage(CMainWnd::Message::kDeviceArrived, 6, 0);
  window->PostMessage(CMainWnd::Message::kUpdateProgress);
  EXPECT_TRUE(arrivals.empty());  // queued, not run inside the caller
  QWidget* progress = window->Find(QStringLiteral("setting_progress"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui::IsVisible(progress); }, 5000));
  EXPECT_EQ(arrivals, (std::vector<std::pair<qint64, qint64>>{{6, 0}}));
  // While asleep, the arrival posted next must not run. After the queue is processed, arrivals
  // still holds only the first.
  window->OnPrepareForSleep(true);
  window->PostMessage(CMainWnd::Message::kDeviceArrived, 7, 0);
  window->PostMessage(
      CMainWnd::Message::kUpdateProgress);  // posted after: when it ran, the one before had its turn
  ui::SetVisible(progress, false);
  QCoreApplication::processEvents();
  EXPECT_EQ(arrivals.size(), 1u);
}

TEST_F(MainWndLife, DeviceTableBlockComesFromTheDeviceList) {
  const QByteArray block = window->DeviceTableBlock();
  // The block is a fixed 1024 bytes, and only its first 16 are compared with what FakeDeviceList
  // supplies.
  ASSERT_EQ(block.size(), 1024);
  EXPECT_EQ(block.left(16), QByteArray::fromHex("02000000030000000000000002000000"));
}

TEST(GameLightEffect, SecondEventWithinFiveSecondsRestartsTheRestore) {
  FakeDeviceList devices;
  RecordingDevice device;
  devices.current = &device;
  ManualClock clock;
  ManualTimer timer(clock);
  GameLightEffect effect(devices, timer);

  // Events come at 0 ms and 3000 ms. The restore is due 5000 ms after the last one, at 8000: none
  // at 7999, one at 8000. Both modes, 5 and 9, were applied. Twenty more seconds bring no second
  // restore.
  effect.OnGameEvent(0, 5);
  clock.Advance(3000);
  effect.OnGameEvent(1, 9);
  clock.Advance(4999);  // 7.999 s after the first event, 4.999 s after the second
  EXPECT_EQ(device.restores, 0);
  clock.Advance(1);
  EXPECT_EQ(device.restores, 1);
  EXPECT_EQ(device.gameModes, (std::vector<int>{5, 9}));
  clock.Advance(20000);
  EXPECT_EQ(device.restores, 1);
}

TEST(GameLightEffect, OtherKindsAndModesOnlyStartTheRestoreTimer) {
  FakeDeviceList devices;
  RecordingDevice device;
  devices.current = &device;
  ManualClock clock;
  ManualTimer timer(clock);
  GameLightEffect effect(devices, timer);

  // Kinds 3 and -1, and mode 0x1FF, apply no mode to the device, yet each still starts the 5000 ms
  // restore timer.
  effect.OnGameEvent(3, 5);
  effect.OnGameEvent(-1, 5);
  effect.OnGameEvent(2, 0x1FF);  // not a light mode
  EXPECT_TRUE(device.gameModes.empty());
  EXPECT_TRUE(timer.IsActive());
  clock.Advance(5000);
  EXPECT_EQ(device.restores, 1);
}

TEST(GameLightEffect, RestoreGoesToTheDeviceCurrentWhenTheTimerFires) {
  FakeDeviceList devices;
  ManualClock clock;
  ManualTimer timer(clock);
  GameLightEffect effect(devices, timer);
  // The device is looked up when the timer fires, not when the event arrived.
  effect.OnGameEvent(0, 3);  // no device: only the timer starts
  RecordingDevice selectedLater;
  devices.current = &selectedLater;
  clock.Advance(5000);
  EXPECT_TRUE(selectedLater.gameModes.empty());
  EXPECT_EQ(selectedLater.restores, 1);
}

}  // namespace
}  // namespace tavlin::app
