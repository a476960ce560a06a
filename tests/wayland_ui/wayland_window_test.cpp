// The program as a native Wayland client on a desktop without X: `tavlin --simulate` runs on a private
// headless weston with no DISPLAY and no platform chosen for it, so Qt's own choice must be Wayland. What
// the compositor shows is read from its protocol log; what the program shows on its page from its start
// report; the tray is a StatusNotifierItem on the session bus, hosted by a stand-in panel.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <string>

#include "app/shell_service.h"
#include "status_notifier_watcher.h"
#include "support/compositor_log.h"
#include "support/wayland_desktop.h"
#include "tray_icon.h"

namespace tavlin::testing {
namespace {

constexpr int kWaitMs = 30000;
const std::string kTitle = "Corvanta";

bool NameOwned() {
  return QDBusConnection::sessionBus()
      .interface()
      ->isServiceRegistered(QLatin1String(app::kServiceName))
      .value();
}

// Counts the program's Activated signal: the window was brought to the front.
class Activations : public QObject {
  Q_OBJECT
 public:
  Activations() {
    EXPECT_TRUE(QDBusConnection::sessionBus().connect(QString(), QLatin1String(app::kServicePath),
                                                      QLatin1String(app::kServiceInterface),
                                                      QStringLiteral("Activated"), this, SLOT(Count())));
  }
  int count = 0;

 public slots:
  void Count() { ++count; }
};

class WaylandWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    desktop_ = new WaylandDesktop;
    if (!desktop_->Start(skipReason_)) skipReason_ = "no headless Wayland compositor: " + skipReason_;
  }
  static void TearDownTestSuite() {
    delete desktop_;
    desktop_ = nullptr;
  }

  void SetUp() override {
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
    ASSERT_FALSE(NameOwned());
    ASSERT_TRUE(data_.isValid() && config_.isValid());
    // The log of earlier tests' windows is read on, so counts of this test's windows start from here.
    logReader_ = std::make_unique<QSocketNotifier>(desktop_->LogFd(), QSocketNotifier::Read);
    QObject::connect(logReader_.get(), &QSocketNotifier::activated, [this] { ReadLog(); });
    ReadLog();
    shownBefore_ = log_.TimesShown(kTitle);
  }

  void TearDown() override {
    for (QProcess* program : {&first_, &second_})
      if (program->state() != QProcess::NotRunning) {
        program->terminate();
        program->waitForFinished(kWaitMs);
      }
    logReader_.reset();
  }

  void ReadLog() {
    char buffer[65536];
    for (ssize_t size; (size = read(desktop_->LogFd(), buffer, sizeof buffer)) > 0;)
      log_.Feed(std::string_view(buffer, static_cast<size_t>(size)));
  }

  // The environment of a Wayland session without X: the program picks its platform itself.
  QProcessEnvironment Session() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* gone : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_ACTIVATION_TOKEN", "XDG_SESSION_TYPE"})
      env.remove(QLatin1String(gone));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(desktop_->RuntimeDir()));
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QLatin1String(WaylandDesktop::kSocket));
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));  // English texts
    // Under the address sanitizer the program's leaks are checked by the tests that run it elsewhere: Qt's
    // Wayland client keeps the compositor's objects to the end of the process, and its plugins are
    // unloaded before the check, which then cannot tell whose memory it finds.
    const QString sanitizer = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    return env;
  }

  void Start(QProcess& program, const QProcessEnvironment& env, const QStringList& arguments) {
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(TAVLIN_BINARY_DIR "/bin/tavlin"), arguments);
    ASSERT_TRUE(program.waitForStarted());
  }

  // Every later wait also reads the compositor's log and the program's output through the event loop.
  static bool WaitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

  int ShownSinceStart() const { return log_.TimesShown(kTitle) - shownBefore_; }

  static WaylandDesktop* desktop_;
  static std::string skipReason_;
  QTemporaryDir data_, config_;
  QProcess first_, second_;
  std::unique_ptr<QSocketNotifier> logReader_;
  CompositorLog log_;
  int shownBefore_ = 0;
};

WaylandDesktop* WaylandWindow::desktop_ = nullptr;
std::string WaylandWindow::skipReason_;

// A start shows the window on the compositor with a page painted in it; the tray's click hides it; a
// second start exits at once and brings the first one's window back on the screen; the tray's menu ends it.
TEST_F(WaylandWindow, ShowsAPageHidesToTheTrayComesBackOnASecondStartAndQuitsFromTheTray) {
  StatusNotifierWatcher tray;
  ASSERT_TRUE(tray.Published());
  QSignalSpy trayItems(&tray, &StatusNotifierWatcher::StatusNotifierItemRegistered);
  Activations activations;

  QProcessEnvironment env = Session();
  env.insert(QStringLiteral("TAVLIN_REPORT_START"), QStringLiteral("1"));
  QByteArray report;
  QObject::connect(&first_, &QProcess::readyReadStandardOutput,
                   [&] { report += first_.readAllStandardOutput(); });
  Start(first_, env, {QStringLiteral("--simulate")});
  ASSERT_TRUE(WaitFor([&] { return log_.ShownNow(kTitle) == 1; }))
      << "the window never came on the compositor's screen; program said: "
      << first_.readAllStandardError().toStdString();
  EXPECT_EQ(log_.AppIdOfShown(kTitle), "tavlin")
      << "the desktop would not match the window to its menu entry";
  ASSERT_TRUE(WaitFor([&] { return report.contains("painted "); }))
      << "no page was painted in the window: " << report.toStdString();
  ASSERT_TRUE(WaitFor([&] { return activations.count == 1; }));

  // The tray icon is a StatusNotifierItem: the panel's click on it hides the window.
  ASSERT_TRUE(WaitFor([&] { return trayItems.count() == 1; })) << "no tray icon was registered";
  const TrayIcon icon(trayItems.at(0).at(0).toString());
  ASSERT_TRUE(icon.Click());
  ASSERT_TRUE(WaitFor([&] { return log_.ShownNow(kTitle) == 0; }))
      << "the tray's click did not hide the window";

  // A second start, launched as a desktop's launcher does (with an activation token, which this
  // compositor cannot use): it exits with 0 and the first window is back.
  env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QStringLiteral("launcher-token"));
  env.remove(QStringLiteral("TAVLIN_REPORT_START"));
  Start(second_, env, {QStringLiteral("--simulate")});
  ASSERT_TRUE(WaitFor([&] { return second_.state() == QProcess::NotRunning; }))
      << "the second start did not end";
  EXPECT_EQ(second_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second_.exitCode(), 0);
  ASSERT_TRUE(WaitFor([&] { return log_.ShownNow(kTitle) == 1 && activations.count == 2; }))
      << "the first window did not come back";
  EXPECT_EQ(ShownSinceStart(), 2) << "one window, shown at the start and once more for the second start";
  EXPECT_EQ(first_.state(), QProcess::Running);

  // The tray's menu, as the panel shows it, ends the program.
  const QMap<QString, int> entries = icon.MenuItems();
  for (const char* label : {"Settings", "About Corvanta", "Exit"})
    EXPECT_TRUE(entries.contains(QLatin1String(label))) << "the tray's menu has no " << label;
  ASSERT_TRUE(icon.ClickMenuItem(entries.value(QStringLiteral("Exit"), -1)));
  ASSERT_TRUE(WaitFor([&] { return first_.state() == QProcess::NotRunning; }))
      << "Exit did not end the program";
  EXPECT_EQ(first_.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(first_.exitCode(), 0);
  EXPECT_EQ(log_.ShownNow(kTitle), 0);
}

// Without a tray a start meant for the tray (at login) still maps the window (minimized, where the desktop
// minimizes): nothing else could bring it back.
TEST_F(WaylandWindow, WithoutATrayAStartInTheTrayShowsTheWindow) {
  Start(first_, Session(), {QStringLiteral("--simulate"), QStringLiteral("--tray")});
  ASSERT_TRUE(WaitFor([&] { return log_.ShownNow(kTitle) == 1; }))
      << "the window never came on the compositor's screen; program said: "
      << first_.readAllStandardError().toStdString();
  ASSERT_EQ(kill(static_cast<pid_t>(first_.processId()), SIGTERM), 0);
  ASSERT_TRUE(WaitFor([&] { return first_.state() == QProcess::NotRunning; }));
  EXPECT_EQ(first_.exitCode(), 0);
}

}  // namespace
}  // namespace tavlin::testing

#include "wayland_window_test.moc"
