/*
 * Wraps a hidraw node's fd, made non-blocking, together with a cancel eventfd. A read waits in
 * ppoll on both fds until a deadline, then reads one report. A write is handed to a HidrawWriter,
 * whose function runs WriteOnce on the writer's thread with the same wait-then-write pattern. The
 * port and that function share the fds through a shared_ptr, so they are closed only when both are
 * gone. OpenNode opens a node and checks HIDIOCGRAWINFO, then Adopt sets it non-blocking and
 * creates the eventfd. Kernel backs HidrawSystem with the real open and ioctl calls.
 */
#include "hid/hidraw_port.h"

#include <fcntl.h>
#include <linux/hidraw.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace tavlin::hid {

namespace {

using Clock = std::chrono::steady_clock;

class Kernel final : public HidrawSystem {
 public:
  int OpenNode(const std::string& node, int flags) override { return ::open(node.c_str(), flags); }
  bool RawInfo(int fd, HidrawInfo& info) override {
    hidraw_devinfo raw{};
    if (::ioctl(fd, HIDIOCGRAWINFO, &raw) < 0) return false;
    info.busType = raw.bustype;
    // The kernel's vendor and product fields are narrowed to 16 bits, which is the width
    // HidrawInfo keeps.
    info.vendorId = static_cast<uint16_t>(raw.vendor);
    info.productId = static_cast<uint16_t>(raw.product);
    return true;
  }
};

// Errors that mean the node is no longer there.
bool IsGone(int error) { return error == ENODEV || error == EIO || error == EPIPE || error == ECONNRESET; }

// No time-out gives no deadline, which makes ppoll wait forever. A negative time-out is raised to
// zero, so the deadline is now and the wait polls once.
std::optional<Clock::time_point> DeadlineAfter(std::optional<std::chrono::milliseconds> timeout) {
  if (!timeout) return std::nullopt;
  return Clock::now() + std::max(*timeout, std::chrono::milliseconds(0));
}

enum class Wait { Ready, TimedOut, Cancelled, Gone, Failed };

// Cancellation is checked before the time-out and before readiness, so a cancelled port stops even
// when data is waiting. After EINTR the remaining time is recomputed from the deadline. For
// example, 1.5 s left gives tv_sec 1 and tv_nsec 500000000.
Wait WaitFor(int fd, int cancelFd, short events, std::optional<Clock::time_point> deadline) {
  for (;;) {
    pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    timespec left{};
    if (deadline) {
      // A deadline already past is clamped to zero time left, so ppoll returns at once instead of
      // receiving a negative time.
      const auto ns = std::max<int64_t>(
          0, std::chrono::duration_cast<std::chrono::nanoseconds>(*deadline - Clock::now()).count());
      left.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      left.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    }
    const int n = ::ppoll(fds, 2, deadline ? &left : nullptr, nullptr);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Wait::Failed;
    }
    if (fds[1].revents) return Wait::Cancelled;
    if (n == 0) return Wait::TimedOut;
    if (fds[0].revents & events) return Wait::Ready;  // data first: a closing peer may have left reports
    // When revents holds neither the wanted event nor an error, the loop simply polls again.
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) return Wait::Gone;
  }
}

// What a transfer returns when its wait ended without the node being ready.
IoResult NotReady(Wait wait) {
  // Ready is listed only to complete the switch; callers pass only non-Ready waits, and it maps to
  // Failed along with Failed.
  switch (wait) {
    case Wait::TimedOut:
      return {IoStatus::TimedOut, 0};
    case Wait::Cancelled:
      return {IoStatus::Cancelled, 0};
    case Wait::Gone:
      return {IoStatus::Gone, 0};
    case Wait::Ready:
    case Wait::Failed:
      break;
  }
  return {IoStatus::Failed, 0};
}

}  // namespace

ssize_t HidrawSystem::WriteReport(int fd, std::span<const uint8_t> report, bool socket) {
  // MSG_NOSIGNAL makes a closed peer give EPIPE, which IsGone treats as Gone, instead of raising
  // SIGPIPE.
  return socket ? ::send(fd, report.data(), report.size(), MSG_NOSIGNAL)
                : ::write(fd, report.data(), report.size());
}

HidrawSystem& KernelHidraw() {
  static Kernel kernel;
  return kernel;
}

HidrawPort::Fds::~Fds() {
  ::close(fd);
  ::close(cancelFd);
}

std::unique_ptr<HidrawPort> HidrawPort::Adopt(int fd, HidrawInfo info, HidrawSystem& system) {
  if (fd < 0) return nullptr;
  const int flags = ::fcntl(fd, F_GETFL);
  const int cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0 || cancelFd < 0) {
    // errno is saved before the closes, so the caller sees the error of the fcntl or eventfd call
    // that failed.
    const int error = errno;
    ::close(fd);
    if (cancelFd >= 0) ::close(cancelFd);
    errno = error;
    return nullptr;
  }
  struct stat status {};
  // Whether the fd is a socket decides between send and write in WriteReport.
  const bool isSocket = ::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
  auto fds = std::shared_ptr<Fds>(new Fds{fd, cancelFd});
  return std::unique_ptr<HidrawPort>(new HidrawPort(std::move(fds), isSocket, info, system));
}

std::unique_ptr<HidrawPort> HidrawPort::OpenNode(HidrawSystem& system, const std::string& node, bool write) {
  const int fd = system.OpenNode(node, (write ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  HidrawInfo info;
  // A node that does not answer HIDIOCGRAWINFO is refused. It is closed here with errno kept,
  // because Adopt never receives it.
  if (!system.RawInfo(fd, info)) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return nullptr;
  }
  return Adopt(fd, info, system);
}

HidrawPort::HidrawPort(std::shared_ptr<Fds> fds, bool isSocket, HidrawInfo info, HidrawSystem& system)
    : fds_(std::move(fds)), info_(info) {
  // The writer's thread holds the fds: a write left inside the kernel still has a valid fd.
  writer_ = std::make_unique<HidrawWriter>(
      [fds = fds_, isSocket, &system](std::span<const uint8_t> report, HidrawWriter::Deadline deadline) {
        // The lambda owns its own copy of the shared Fds, so the fds stay open while a write
        // started on the writer's thread is still running.
        return WriteOnce(*fds, isSocket, system, report, deadline);
      });
}

HidrawPort::~HidrawPort() = default;

// The same deadline spans every retry. EAGAIN or EINTR after a ready wait goes back to waiting
// instead of returning early.
IoResult HidrawPort::Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) {
  const auto deadline = DeadlineAfter(timeout);
  for (;;) {
    const Wait wait = WaitFor(fds_->fd, fds_->cancelFd, POLLIN, deadline);
    if (wait != Wait::Ready) return NotReady(wait);
    const ssize_t n = ::read(fds_->fd, buffer.data(), buffer.size());
    if (n > 0) return {IoStatus::Ok, static_cast<size_t>(n)};
    if (n == 0) return {IoStatus::Gone, 0};  // end of file: the other end is closed
    if (errno == EAGAIN || errno == EINTR) continue;
    return {IsGone(errno) ? IoStatus::Gone : IoStatus::Failed, 0};
  }
}

IoResult HidrawPort::WriteOnce(const Fds& fds, bool isSocket, HidrawSystem& system,
                               std::span<const uint8_t> report, Clock::time_point deadline) {
  for (;;) {
    const Wait wait = WaitFor(fds.fd, fds.cancelFd, POLLOUT, deadline);
    if (wait != Wait::Ready) return NotReady(wait);
    const ssize_t n = system.WriteReport(fds.fd, report, isSocket);
    if (n >= 0) {
      // hidraw sends a report whole or not at all; a short count means the node refused part of it.
      if (static_cast<size_t>(n) == report.size()) return {IoStatus::Ok, report.size()};
      return {IoStatus::Failed, 0};
    }
    if (errno == EAGAIN || errno == EINTR) continue;
    return {IsGone(errno) ? IoStatus::Gone : IoStatus::Failed, 0};
  }
}

IoResult HidrawPort::Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) {
  return writer_->Write(report, timeout);
}

void HidrawPort::Cancel() {
  // The writer is cancelled first so a Write waiting on its condition variable returns at once.
  // The eventfd then wakes any ppoll inside Read or WriteOnce.
  writer_->Cancel();
  const uint64_t one = 1;
  // Never drained: the fd stays readable, so every later wait sees the cancellation too.
  [[maybe_unused]] const ssize_t n = ::write(fds_->cancelFd, &one, sizeof one);
}

}  // namespace tavlin::hid
