#pragma once

// A kernel hidraw node as a HidPort: non-blocking fd, poll() on it and a cancel eventfd until a deadline.
// Every read returns one whole report (hidraw keeps report boundaries, as a SOCK_SEQPACKET socket does).

#include <cstdint>
#include <memory>
#include <string>

#include "hid/hid_backend.h"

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
};

HidrawSystem& KernelHidraw();

class HidrawPort final : public HidPort {
 public:
  // Takes ownership of fd (made non-blocking here). nullptr when the cancel eventfd cannot be made;
  // fd is closed then.
  static std::unique_ptr<HidrawPort> Adopt(int fd, HidrawInfo info = {});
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
  HidrawPort(int fd, int cancelFd, bool isSocket, HidrawInfo info);
  enum class Wait { Ready, TimedOut, Cancelled, Gone, Failed };
  Wait WaitFor(short events, std::optional<std::chrono::steady_clock::time_point> deadline) const;
  static IoResult NotReady(Wait wait);

  int fd_;
  int cancelFd_;   // stays readable once Cancel() has written it: every later call returns Cancelled
  bool isSocket_;  // a socket stands in for the node (tests): written with send() so a closed peer is no
                   // SIGPIPE
  HidrawInfo info_;
};

}  // namespace tavlin::hid
