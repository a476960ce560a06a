// Every way out of the real program ends it in order: a kill (SIGTERM), Ctrl+C (SIGINT), a hang-up
// (SIGHUP) and, on a desktop without a tray, closing the window. Each time the program exits with 0, has
// stopped its capture companion, given up its bus name and left its documents whole. Runs inside
// dbus-run-session; the window test starts an X server of its own (Xvfb, which has no tray).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/shell_service.h"
#include "files/storage.h"
#include "private_session.h"
#include "x_window_close.h"

namespace tavlin::app {
namespace {

const QString kName = QString::fromLatin1(kServiceName);

bool NameOwned() { return QDBusConnection::sessionBus().interface()->isServiceRegistered(kName).value(); }

// The program's children named like the capture companion ("comm" holds the first 15 characters).
std::vector<pid_t> Companions(qint64 program) {
  std::vector<pid_t> found;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(program));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile children(tasks.filePath(task + QStringLiteral("/children")));
    if (!children.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& child : children.readAll().split(' ')) {
      if (child.trimmed().isEmpty()) continue;
      QFile comm(QStringLiteral("/proc/%1/comm").arg(QString::fromLatin1(child.trimmed())));
      if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("tavlin-light-re"))
        found.push_back(child.trimmed().toInt());
    }
  }
  return found;
}

// A descriptor that becomes readable once the process has ended (whoever its parent is).
class ProcessWatch {
 public:
  explicit ProcessWatch(pid_t pid) : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
  ~ProcessWatch() {
    if (fd_ >= 0) close(fd_);
  }
  bool Valid() const { return fd_ >= 0; }
  bool Ended() const {
    pollfd watched{fd_, POLLIN, 0};
    return poll(&watched, 1, 0) == 1;
  }

 private:
  int fd_;
};

class ProgramEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
    ASSERT_TRUE(data_.isValid() && config_.isValid());
  }

  QProcessEnvironment Environment(const QString& platform) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    env.insert(QStringLiteral("XDG_DATA_HOME"), data_.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    return env;
  }

  // Starts `tavlin --simulate` and waits until it answers on the bus and runs its companion.
  void Start(const QProcessEnvironment& env) {
    program_.setProcessEnvironment(env);
    program_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program_.start(QStringLiteral(TAVLIN_BINARY_DIR "/bin/tavlin"), {QStringLiteral("--simulate")});
    ASSERT_TRUE(program_.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([] { return NameOwned(); }, 20000));
    // An answer comes from the running event loop, the window made.
    QDBusInterface service(kName, QString::fromLatin1(kServicePath), QString::fromLatin1(kServiceInterface));
    const QDBusReply<QByteArray> reply = service.call(QStringLiteral("QueryDeviceTable"));
    ASSERT_TRUE(reply.isValid()) << qPrintable(reply.error().message());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Companions(program_.processId()).size() == 1; }, 20000))
        << "the capture companion did not start";
    companion_ = std::make_unique<ProcessWatch>(Companions(program_.processId()).front());
    ASSERT_TRUE(companion_->Valid());
  }

  // The program has ended in order: exit code 0, companion collected, name given up, documents whole.
  void ExpectOrderlyEnd(const std::string& way) {
    ASSERT_TRUE(program_.waitForFinished(20000)) << way;
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit) << way;
    EXPECT_EQ(program_.exitCode(), 0) << way;
    EXPECT_TRUE(companion_->Ended()) << way << ": the capture companion outlived the program";
    EXPECT_TRUE(QTest::qWaitFor([] { return !NameOwned(); }, 20000)) << way;
    size_t documents = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data_.path().toStdString())) {
      if (!entry.is_regular_file()) continue;
      EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
          << way << ": " << entry.path();
      if (entry.path().extension() == ".Json") {
        ++documents;
        EXPECT_TRUE(profiles::ReadJson(entry.path()).isObject()) << way << ": " << entry.path();
      }
    }
    EXPECT_GT(documents, 0u) << way << ": the products' profiles were not written";
  }

  QTemporaryDir data_, config_;
  QProcess program_;
  std::unique_ptr<ProcessWatch> companion_;
};

class SignalEnd : public ProgramEnd, public ::testing::WithParamInterface<int> {};

TEST_P(SignalEnd, RunsTheSameShutdownAsTheTraysExit) {
  Start(Environment(QStringLiteral("offscreen")));
  if (HasFatalFailure()) return;
  ASSERT_EQ(kill(static_cast<pid_t>(program_.processId()), GetParam()), 0);
  ExpectOrderlyEnd(strsignal(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalEnd, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& param) {
                           return std::string(sigabbrev_np(param.param));
                         });

// Puts the named environment variables back as they were when it goes.
class EnvironmentKept {
 public:
  explicit EnvironmentKept(std::initializer_list<const char*> names) {
    for (const char* name : names) saved_.emplace_back(name, qgetenv(name));
  }
  ~EnvironmentKept() {
    for (const auto& [name, value] : saved_)
      if (value.isNull())
        qunsetenv(name);
      else
        qputenv(name, value);
  }

 private:
  std::vector<std::pair<const char*, QByteArray>> saved_;
};

// Xvfb has no tray: there the window's close is the way out, and it quits the program.
TEST_F(ProgramEnd, WithoutATrayClosingTheWindowQuits) {
  // The session points this process's environment at its servers; the next tests get theirs back.
  const EnvironmentKept kept{"DISPLAY", "QT_QPA_PLATFORM", "DBUS_SYSTEM_BUS_ADDRESS"};
  testing::PrivateSession session;
  std::string error;
  ASSERT_TRUE(session.Start(error)) << error;
  const testing::XDesktop desktop;
  ASSERT_TRUE(desktop.Connected());
  Start(Environment(QStringLiteral("xcb")));
  if (HasFatalFailure()) return;
  const auto pid = static_cast<pid_t>(program_.processId());
  unsigned long window = 0;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (window = desktop.ShownWindow(pid, "Corvanta")) != 0; }, 20000))
      << "the window was not shown";
  desktop.AskToClose(window);
  ExpectOrderlyEnd("window closed");
}

}  // namespace
}  // namespace tavlin::app
