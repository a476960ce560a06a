// The program on the session bus: one instance, the methods other programs call and the
// signals they hear. Runs inside dbus-run-session, with real program instances.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>

#include "app/main_wnd.h"
#include "app/shell_service.h"
#include "shell_test_env.h"

namespace tavlin::app {
namespace {

// QString forms of the bus name, object path and interface, shared by every test below.
const QString kName = QString::fromLatin1(kServiceName);
const QString kPath = QString::fromLatin1(kServicePath);
const QString kInterface = QString::fromLatin1(kServiceInterface);

// Counts and keeps the arguments of one bus signal.
class SignalLog : public QObject {
  Q_OBJECT
 public:
  // An empty service string matches the signal from any sender on kPath and kInterface. A failed
  // connect fails the test, with the signal's name shown.
  SignalLog(QDBusConnection bus, const QString& signal, const char* slot) {
    EXPECT_TRUE(bus.connect(QString(), kPath, kInterface, signal, this, slot)) << qPrintable(signal);
  }
  int count = 0;
  std::vector<std::pair<int, int>> args;

 public slots:
  void Plain() { ++count; }
  void WithArgs(int first, int second) {
    ++count;
    args.emplace_back(first, second);
  }
};

// Asks the bus daemon whether any connection currently owns kName. Every program test waits on
// this to confirm its instance has left the bus.
bool NameOwned() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kName).value(); }

// Starts the built program under the given environment. By default that is the system environment
// with the offscreen Qt platform. The returned process belongs to parent.
QProcess* StartProgram(
    QObject* parent, const QStringList& arguments = {}, const QProcessEnvironment& env = [] {
      QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
      e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
      return e;
    }()) {
  // The program keeps its files and settings in a home of the test's, never in the user's.
  static const QTemporaryDir home;
  QProcessEnvironment private_ = env;
  for (const QString& place : {QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_CONFIG_HOME")})
    if (!private_.contains(place)) private_.insert(place, home.path());
  auto* process = new QProcess(parent);
  process->setProcessEnvironment(private_);
  process->start(QStringLiteral(TAVLIN_BINARY_DIR "/bin/tavlin"), arguments);
  return process;
}

TEST(Program, VersionAndHelpWorkWithoutADisplay) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // With every display variable removed, --version and --help must still run to completion and
  // exit with status 0.
  env.remove(QStringLiteral("QT_QPA_PLATFORM"));
  env.remove(QStringLiteral("DISPLAY"));
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  QObject owner;
  for (const QString& option : {QStringLiteral("--version"), QStringLiteral("--help")}) {
    QProcess* process = StartProgram(&owner, {option}, env);
    ASSERT_TRUE(process->waitForFinished(20000)) << qPrintable(option);
    EXPECT_EQ(process->exitCode(), 0) << qPrintable(option);
    EXPECT_TRUE(process->readAllStandardOutput().contains("tavlin")) << qPrintable(option);
  }
}

TEST(Program, StartsAndEndsWithoutSkinOrFonts) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  // The data folder points nowhere, so the program must start and quit without its skin or fonts.
  env.insert(QStringLiteral("TAVLIN_DATA_DIR"), QStringLiteral("/nonexistent/tavlin"));
  QObject owner;
  QProcess* process = StartProgram(&owner, {QStringLiteral("--quit-after"), QStringLiteral("300")}, env);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process->exitCode(), 0);
  // The program has ended only once the bus has also dropped its name; the next test asserts the
  // name is free.
  ASSERT_TRUE(QTest::qWaitFor([] { return !NameOwned(); }, 20000));
}

TEST(Program, ClearsWhatKilledSavesLeftAtStart) {
  QTemporaryDir data;
  const std::filesystem::path mouse = std::filesystem::path(data.path().toStdString()) / "Corvanta" / "mouse";
  std::filesystem::create_directories(mouse);
  // A save of a process long gone (pid 2^22 + 1 is above Linux's highest) and the profile it was for.
  const std::filesystem::path leftover = mouse / ".p.Json.tmp4194305_0";
  const std::filesystem::path profile = mouse / "p.Json";
  // Both files get the same content, so only the leftover's name decides which one is removed.
  for (const auto& file : {leftover, profile}) std::ofstream(file) << "{}";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  QObject owner;
  QProcess* process = StartProgram(&owner, {QStringLiteral("--simulate"), QStringLiteral("--quit-after"), QStringLiteral("300")}, env);
  ASSERT_TRUE(process->waitForFinished(20000));
  EXPECT_EQ(process->exitCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(leftover));
  EXPECT_TRUE(std::filesystem::exists(profile));
  ASSERT_TRUE(QTest::qWaitFor([] { return !NameOwned(); }, 20000));
}

TEST(SessionBus, SecondStartExitsAtOnceAndBringsTheFirstToTheFront) {
  ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
  ASSERT_FALSE(NameOwned());
  QObject owner;
  // Each Activated signal counts one time the running instance was brought to the front.
  SignalLog activations(QDBusConnection::sessionBus(), QStringLiteral("Activated"), SLOT(Plain()));

  QProcess* first = StartProgram(&owner);
  ASSERT_TRUE(first->waitForStarted());
  // Shown after its first discovery pass.
  ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count >= 1; }, 20000));
  ASSERT_TRUE(NameOwned());

  QProcess* second = StartProgram(&owner);
  // The second start must exit on its own, with status 0, after making the first emit Activated
  // again.
  ASSERT_TRUE(second->waitForFinished(20000));
  EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second->exitCode(), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return activations.count >= 2; }, 20000));
  EXPECT_EQ(first->state(), QProcess::Running);

  // The device-table query answers with the product families.
  QDBusInterface program(kName, kPath, kInterface);
  const QDBusReply<QByteArray> reply = program.call(QStringLiteral("QueryDeviceTable"));
  ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
  const QByteArray block = reply.value();
  // The device table is a fixed block of 1024 bytes. Only its head and two entries are compared.
  ASSERT_EQ(block.size(), 1024);
  EXPECT_EQ(block.left(20), QByteArray::fromHex("0200000003000000000000000200000004000000"));
  EXPECT_EQ(block.mid(20, 12), QByteArray::fromHex("0f3200001c22000002000000"));  // mouse 320F:221C, type 2
  EXPECT_EQ(block.mid(56, 12), QByteArray::fromHex("760c000030160000"
                                                   "07000000"));  // headset 0C76:1630

  first->terminate();
  // Before ending, the test waits for the first instance to finish and give up the name, leaving
  // the bus free for the next test.
  ASSERT_TRUE(first->waitForFinished(20000));
  ASSERT_TRUE(QTest::qWaitFor([] { return !NameOwned(); }, 20000));
}

// A running instance from before the token was passed on: it knows Activate only.
class OlderInstance : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.tavlin.Corvanta")
 public:
  // Atomic because the slot runs on the instance's own thread while the test reads the counter
  // here.
  std::atomic<int> activations = 0;
 public slots:
  void Activate() { ++activations; }
};

TEST(SessionBus, ASecondStartBringsAnOlderRunningInstanceToTheFrontToo) {
  // The older instance answers on a thread of its own: the second start's calls block this one.
  QThread thread;
  OlderInstance running;
  running.moveToThread(&thread);
  thread.start();
  // The older instance gets a separate named connection. It owns kName from outside the default
  // connection that ClaimSingleInstance is handed.
  QDBusConnection older =
      QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tavlin-older-instance"));
  ASSERT_TRUE(older.registerObject(kPath, &running, QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(older.registerService(kName));
  ShellService second;
  // With a token, the second instance still asks the older one to come to the front, and Activate
  // runs exactly once.
  EXPECT_EQ(ClaimSingleInstance(second, QDBusConnection::sessionBus(), QStringLiteral("launcher-token")),
            InstanceRole::kSecond);
  EXPECT_EQ(running.activations, 1);
  // Name and object are dropped before the connection closes. The thread stops last, after nothing
  // on the bus can reach the object any more.
  older.unregisterService(kName);
  older.unregisterObject(kPath);
  QDBusConnection::disconnectFromBus(QStringLiteral("tavlin-older-instance"));
  thread.quit();
  thread.wait();
}

// One process plays the program (its own bus connection) and the other programs (the
// default connection), so the test can look at what the calls did.
class ServiceCalls : public ::testing::Test {
 protected:
  // The window sees a fake device list whose current device records what it is told. The service
  // is bound to that window before it claims the name on its own connection.
  void SetUp() override {
    devices.current = &device;
    CMainWnd::Services services;
    services.devices = &devices;
    window = std::make_unique<CMainWnd>(std::move(services));
    service.SetWindow(window.get());
    server = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tavlin-test-server")));
    ASSERT_EQ(ClaimSingleInstance(service, *server), InstanceRole::kFirst);
  }
  void TearDown() override {
    // Giving back the name lets the next test's SetUp claim the first role again.
    server->unregisterService(kName);
    server->unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(QStringLiteral("tavlin-test-server"));
  }
  // The call is made asynchronously and waited for with qWaitFor, which keeps this thread's event
  // loop running. The service lives in this same process, so a blocking call could hold up the
  // very dispatch it waits for.
  void Call(const QString& method, int first, int second) {
    QDBusInterface program(kName, kPath, kInterface);
    QDBusPendingCall call = program.asyncCall(method, first, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return call.isFinished(); }, 20000)) << qPrintable(method);
    ASSERT_FALSE(call.isError()) << qPrintable(call.error().message());
  }

  testing::FakeDeviceList devices;
  testing::RecordingDevice device;
  std::unique_ptr<CMainWnd> window;
  ShellService service;
  std::unique_ptr<QDBusConnection> server;
};

TEST_F(ServiceCalls, GameEventsReachTheLightEffect) {
  Call(QStringLiteral("Game_Start"), 0, 7);
  Call(QStringLiteral("Game_Death"), 2, 3);
  // Only the second argument of each game event reaches the device, so the device records 7 and
  // then 3.
  EXPECT_EQ(device.gameModes, (std::vector<int>{7, 3}));
}

TEST_F(ServiceCalls, LightControlCommandChangesTheFlagAndItsStateIsBroadcast) {
  SignalLog states(QDBusConnection::sessionBus(), QStringLiteral("LightControlState"),
                   SLOT(WithArgs(int, int)));
  // Command 0 sets the light-control flag and command 1 clears it.
  Call(QStringLiteral("LightControlCommand"), 0, 0);
  EXPECT_TRUE(window->LightControl());
  Call(QStringLiteral("LightControlCommand"), 1, 0);
  EXPECT_FALSE(window->LightControl());
  // A click on the status control broadcasts LightControlState, which is heard on the default
  // connection with the arguments (1, 1).
  window->Notify({QStringLiteral("click"), window->Find(QStringLiteral("control_light_status")),
                  QStringLiteral("control_light_status")});
  ASSERT_TRUE(QTest::qWaitFor([&] { return states.count >= 1; }, 20000));
  EXPECT_EQ(states.args.back(), (std::pair<int, int>{1, 1}));
}

TEST_F(ServiceCalls, UpdateStatusIsRelayed) {
  QSignalSpy relayed(window.get(), &CMainWnd::updateStatusRelayed);
  // Both integers reach the window's relay signal unchanged, once per call.
  Call(QStringLiteral("UpdateStatus"), 4, 9);
  ASSERT_EQ(relayed.count(), 1);
  EXPECT_EQ(relayed.at(0).at(0).toLongLong(), 4);
  EXPECT_EQ(relayed.at(0).at(1).toLongLong(), 9);
}

}  // namespace
}  // namespace tavlin::app

#include "dbus_instance_test.moc"
