// Where and how often the main window opens the settings window: one at a time, at the settings
// button's corner or centred, with the products the device list reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "app/main_wnd.h"
#include "shell_test_env.h"
#include "ui/controls.h"
#include "update/ui/set_wnd.h"
#include "update/ui/update_info_list_item.h"

namespace tavlin::app {
namespace {

class VersionedDeviceList : public testing::FakeDeviceList {
 public:
  std::vector<std::uint32_t> versions;
  std::vector<std::uint32_t> FirmwareVersions() const override { return versions; }
};

class SettingsOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    CMainWnd::Services services;
    services.devices = &devices;
    services.trayAvailable = [] { return true; };
    // Nothing is asked: the window is looked at before any answer could matter.
    services.updateCheck = [] {
      update::UpdateCheckConfig config;
      config.updatesUrl = "https://127.0.0.1:1/api/updates";
      config.systemProxy = [](int) { return update::ProxySetting{}; };
      return config;
    };
    window = std::make_unique<CMainWnd>(std::move(services));
    window->Notifier().Send(QStringLiteral("windowinit"), window->Root());
    devices.firstPassDone();
  }

  static int OpenSettingsWindows() {
    int open = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<update::CSetWnd*>(top) && top->isVisible()) ++open;
    return open;
  }

  // Opens the window with `open` and runs `inside` while it is shown; closes it afterwards.
  void WhileOpen(const std::function<void()>& open, const std::function<void(update::CSetWnd&)>& inside) {
    bool ran = false;
    const auto look = [&] {
      if (update::CSetWnd* settings = window->SettingsWindow()) {
        ran = true;
        inside(*settings);
        settings->done(0);
      }
    };
    // Twice deferred: a message posted by `open` runs (and opens the window) before the look.
    QTimer::singleShot(0, window.get(), [&] { QTimer::singleShot(0, window.get(), look); });
    open();
    EXPECT_TRUE(ran);
  }

  VersionedDeviceList devices;
  std::unique_ptr<CMainWnd> window;
};

TEST_F(SettingsOpening, ButtonOpensItAtTheTopRightWithTheAttachedProducts) {
  devices.versions = {0x0102, 0, 0x0300, 0x0101};  // mouse, keyboard absent, pad, headset
  WhileOpen(
      [&] {
        window->Notify(
            {QStringLiteral("click"), window->Find(QStringLiteral("setbtn")), QStringLiteral("setbtn")});
      },
      [&](update::CSetWnd& settings) {
        const int scale = settings.Scale();
        EXPECT_EQ(settings.x(), window->frameGeometry().right() - settings.width() - 30 * scale / 96);
        EXPECT_EQ(settings.y(), window->frameGeometry().top() + 60 * scale / 96);
        ASSERT_EQ(settings.RowCount(), 2);  // the mouse and the program
        EXPECT_EQ(ui::Text(settings.RowAt(0)->Find("OldRev")), "V0102");
        window->OnMenuChoice(QStringLiteral("setwnd_menu"));  // returns at once: one is open
        EXPECT_EQ(OpenSettingsWindows(), 1);
      });
  EXPECT_EQ(window->SettingsWindow(), nullptr);
}

TEST_F(SettingsOpening, MenuAndMessageOpenItCentred) {
  const std::vector<std::function<void()>> openers = {
      [&] { window->OnMenuChoice(QStringLiteral("setwnd_menu")); },
      [&] {
        window->PostMessage(app::CMainWnd::Message::kOpenSettings);
        QApplication::processEvents();
      },
  };
  for (const auto& open : openers) {
    WhileOpen(open, [&](update::CSetWnd& settings) {
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      EXPECT_LE(std::abs(settings.geometry().center().x() - screen.center().x()), 1);
      EXPECT_LE(std::abs(settings.geometry().center().y() - screen.center().y()), 1);
    });
  }
}

}  // namespace
}  // namespace tavlin::app
