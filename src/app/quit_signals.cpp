#include "app/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace tavlin::app {
namespace {

// The write end, for the handler; -1 while no instance watches.
std::atomic<int> gWriteFd{-1};

extern "C" void OnQuitSignal(int signalNumber) {
  const int savedErrno = errno;
  const int fd = gWriteFd.load(std::memory_order_relaxed);
  if (fd >= 0) {
    const char number = static_cast<char>(signalNumber);
    // A full pipe already holds a request to quit: dropping this one loses nothing.
    [[maybe_unused]] const ssize_t written = write(fd, &number, 1);
  }
  errno = savedErrno;
}

void SetAction(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // blocking calls elsewhere go on rather than fail with EINTR
  sigaction(signalNumber, &action, nullptr);
}

}  // namespace

QuitSignals::QuitSignals(std::function<void(int)> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
  readFd_ = fds[0];
  gWriteFd.store(fds[1]);
  notifier_ = std::make_unique<QSocketNotifier>(readFd_, QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Drain(); });
  for (const int signalNumber : kSignals) SetAction(signalNumber, &OnQuitSignal);
}

QuitSignals::~QuitSignals() {
  for (const int signalNumber : kSignals) SetAction(signalNumber, SIG_DFL);
  notifier_.reset();
  const int writeFd = gWriteFd.exchange(-1);
  if (writeFd >= 0) close(writeFd);
  if (readFd_ >= 0) close(readFd_);
}

void QuitSignals::Drain() {
  char numbers[16];
  ssize_t count = 0;
  int last = 0;
  while ((count = read(readFd_, numbers, sizeof numbers)) > 0) last = numbers[count - 1];
  // Several signals in a row ask for the same thing once.
  if (last != 0 && quit_) quit_(last);
}

}  // namespace tavlin::app
