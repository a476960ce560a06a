// Where and how often the main window opens the settings window: one at a time, at the settings
// button's corner or centred, with the products the device list reports.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QAbstractButton>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <functional>
#include <optional>

#include "app/main_wnd.h"
#include "shell_test_env.h"
#include "ui/controls.h"
#include "update/ui/set_wnd.h"
#include "update/ui/update_info_list_item.h"

namespace tavlin::app {
namespace {

// Adds to the fake device list a settable firmware-version list and a log of every
// lighting-control server request, so a test can feed the settings window and check what it asked
// for.
class VersionedDeviceList : public testing::FakeDeviceList {
 public:
  std::vector<std::uint32_t> versions;
  std::vector<std::uint32_t> FirmwareVersions() const override { return versions; }
  // What the lighting-control server was last asked to listen on (nothing: stopped).
  std::vector<std::optional<sdk::ServerOptions>> sdkServer;
  bool SetSdkServer(std::optional<sdk::ServerOptions> options) override {
    // Every call is appended, repeats included, so back() is the latest request; the call always
    // reports success.
    sdkServer.push_back(options);
    return true;
  }
};

class SettingsOpening : public ::testing::Test {
 protected:
  // Builds a main window over the fake devices with a tray and an update check that is never
  // answered, sends windowinit to its root, then ends the devices' first pass.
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
    // This is the callback the window handed to FakeDeviceList::Start; it must have been stored by
    // now, or calling the empty std::function would throw.
    devices.firstPassDone();
  }

  // Counts visible CSetWnd top-level widgets directly, not through SettingsWindow(), so a second
  // window opened beside the first would be counted.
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
      // SettingsWindow() is null when `open` opened nothing; `inside` is then skipped and the
      // EXPECT on `ran` fails.
      if (update::CSetWnd* settings = window->SettingsWindow()) {
        ran = true;
        inside(*settings);
        // done(0) closes the window; afterwards the main window is expected to report no settings
        // window.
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
        // The window sits 30 pixels in from the main window's right edge and 60 below its top, at
        // 96, scaled by Scale()/96 with integer division: at 144 that is 45 and 90.
        EXPECT_EQ(settings.x(), window->frameGeometry().right() - settings.width() - 30 * scale / 96);
        EXPECT_EQ(settings.y(), window->frameGeometry().top() + 60 * scale / 96);
        ASSERT_EQ(settings.RowCount(), 2);  // the mouse and the program
        // The firmware word is shown as V and four hex digits: 0x0102 becomes V0102.
        EXPECT_EQ(ui::Text(settings.RowAt(0)->Find("OldRev")), "V0102");
        window->OnMenuChoice(QStringLiteral("setwnd_menu"));  // returns at once: one is open
        EXPECT_EQ(OpenSettingsWindows(), 1);
      });
  // Once closed, the main window no longer holds a settings window.
  EXPECT_EQ(window->SettingsWindow(), nullptr);
}

TEST_F(SettingsOpening, MenuAndMessageOpenItCentred) {
  // Both openers must give the same centred placement, unlike the button's corner placement above.
  const std::vector<std::function<void()>> openers = {
      [&] { window->OnMenuChoice(QStringLiteral("setwnd_menu")); },
      [&] {
        window->PostMessage(app::CMainWnd::Message::kOpenSettings);
        // The posted message is only handled once events are processed.
        QApplication::processEvents();
      },
  };
  for (const auto& open : openers) {
    WhileOpen(open, [&](update::CSetWnd& settings) {
      const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
      // A tolerance of one pixel allows for the integer halving of odd sizes when centring.
      EXPECT_LE(std::abs(settings.geometry().center().x() - screen.center().x()), 1);
      EXPECT_LE(std::abs(settings.geometry().center().y() - screen.center().y()), 1);
    });
  }
}

TEST_F(SettingsOpening, TheLightingControlServerIsSwitchedOnWithItsPortAndAWarnedAddressAndKept) {
  QTemporaryDir config;
  // Points user-scope native settings at a temporary folder, so what the window keeps starts empty
  // and stays out of the real user's settings.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  WhileOpen([&] { window->OnMenuChoice(QStringLiteral("setwnd_menu")); },
            [&](update::CSetWnd& settings) {
              auto* toggle = qobject_cast<QAbstractButton*>(settings.Find("sdk_server_switch"));
              auto* port = qobject_cast<QLineEdit*>(settings.Find("sdk_server_port"));
              auto* address = qobject_cast<QLineEdit*>(settings.Find("sdk_server_address"));
              QWidget* warning = settings.Find("sdk_server_warning");
              ASSERT_TRUE(toggle && port && address && warning);
              EXPECT_FALSE(toggle->isChecked());  // off by default
              EXPECT_EQ(port->text(), QStringLiteral("6742"));
              // The warning starts hidden while the address is the loopback default checked below.
              EXPECT_FALSE(warning->isVisibleTo(&settings));
              // The test relies on setChecked reaching the window's handler at once, so the
              // request is already recorded on the next line.
              toggle->setChecked(true);
              ASSERT_FALSE(devices.sdkServer.empty());
              ASSERT_TRUE(devices.sdkServer.back());
              EXPECT_EQ(devices.sdkServer.back()->address, "127.0.0.1");
              EXPECT_EQ(devices.sdkServer.back()->port, 6742);
              port->setText(QStringLiteral("7000"));
              // Setting text from code emits neither editingFinished nor textEdited, so the test
              // emits them itself in place of a user's edit.
              emit port->editingFinished();
              EXPECT_EQ(devices.sdkServer.back()->port, 7000);
              address->setText(QStringLiteral("0.0.0.0"));
              // The warning follows textEdited at once, while the server address is checked only
              // after editingFinished.
              emit address->textEdited(address->text());
              EXPECT_TRUE(warning->isVisibleTo(&settings));
              emit address->editingFinished();
              EXPECT_EQ(devices.sdkServer.back()->address, "0.0.0.0");
            });
  // A default QSettings reads the user scope redirected above, where the window stored its
  // choices.
  QSettings kept;
  EXPECT_TRUE(kept.value(QStringLiteral("sdk/enabled")).toBool());
  EXPECT_EQ(kept.value(QStringLiteral("sdk/port")).toInt(), 7000);
  EXPECT_EQ(kept.value(QStringLiteral("sdk/address")).toString(), QStringLiteral("0.0.0.0"));
  // Opened again, the window shows what was kept.
  WhileOpen([&] { window->OnMenuChoice(QStringLiteral("setwnd_menu")); },
            [&](update::CSetWnd& settings) {
              auto* toggle = qobject_cast<QAbstractButton*>(settings.Find("sdk_server_switch"));
              ASSERT_TRUE(toggle);
              EXPECT_TRUE(toggle->isChecked());
              toggle->setChecked(false);
              // Switching off records a std::nullopt request, which the test reads as a stopped
              // server.
              EXPECT_FALSE(devices.sdkServer.back());
            });
  // The switch-off is written back too, replacing the kept enabled flag.
  EXPECT_FALSE(QSettings().value(QStringLiteral("sdk/enabled")).toBool());
}

}  // namespace
}  // namespace tavlin::app
