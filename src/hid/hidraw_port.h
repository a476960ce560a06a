#pragma once

// A kernel hidraw node as a HidPort: non-blocking fd, poll() on it and a cancel eventfd until a deadline.
// Every read returns one whole report (hidraw keeps report boundaries, as a SOCK_SEQPACKET socket does).
// Writes go through a HidrawWriter, as write() on a hidraw node ignores O_NONBLOCK.

#include <cstdint>
#include <memory>
#include <string>

#include <sys/types.h>

#include <span>

#include "hid/hid_backend.h"
#include "hid/hidraw_writer.h"

namespace tavlin::hid {

// What HIDIOCGRAWINFO tells about a node.
struct HidrawInfo {
  uint32_t busType = 0;
  uint16_t vendorId = 0;
  uint16_t productId = 0;
};

// The system calls that need a real hidraw node, behind a seam so tests can stand in for them.
class HidrawSystem {
 public:
  virtual ~HidrawSystem() = default;
  // open(2) semantics: an fd, or -1 with errno set.
  virtual int OpenNode(const std::string& node, int flags) = 0;
  // HIDIOCGRAWINFO; false when the ioctl fails.
  virtual bool RawInfo(int fd, HidrawInfo& info) = 0;
  // write(2) of one report (send(2) without SIGPIPE when a socket stands in for the node); may block.
  virtual ssize_t WriteReport(int fd, std::span<const uint8_t> report, bool socket);
};

HidrawSystem& KernelHidraw();

class HidrawPort final : public HidPort {
 public:
  // Takes ownership of fd (made non-blocking here). nullptr when the cancel eventfd cannot be made;
  // fd is closed then.
  static std::unique_ptr<HidrawPort> Adopt(int fd, HidrawInfo info = {}, HidrawSystem& system = KernelHidraw());
  // Opens a node through `system` for reading (and writing) and checks that it answers HIDIOCGRAWINFO.
  // nullptr on failure, with errno of the failing call preserved.
  static std::unique_ptr<HidrawPort> OpenNode(HidrawSystem& system, const std::string& node, bool write);

  ~HidrawPort() override;
  HidrawPort(const HidrawPort&) = delete;
  HidrawPort& operator=(const HidrawPort&) = delete;

  IoResult Read(std::span<uint8_t> buffer, std::optional<std::chrono::milliseconds> timeout) override;
  IoResult Write(std::span<const uint8_t> report, std::chrono::milliseconds timeout) override;
  void Cancel() override;

  const HidrawInfo& Info() const { return info_; }

 private:
  // The node's fd and the cancel eventfd, closed when the port and a write left in the kernel are done.
  struct Fds {
    int fd;
    int cancelFd;  // stays readable once Cancel() has written it: every later call returns Cancelled
    ~Fds();
  };

  HidrawPort(std::shared_ptr<Fds> fds, bool isSocket, HidrawInfo info, HidrawSystem& system);
  // On the writer's thread: waits until the node takes a report (or the deadline), then writes it.
  static IoResult WriteOnce(const Fds& fds, bool isSocket, HidrawSystem& system, std::span<const uint8_t> report,
                            std::chrono::steady_clock::time_point deadline);

  std::shared_ptr<Fds> fds_;
  HidrawInfo info_;
  std::unique_ptr<HidrawWriter> writer_;
};

}  // namespace tavlin::hid
