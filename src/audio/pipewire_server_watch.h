// Tells a PipeWire loop when the server's socket appears in the runtime folder, so that a client
// whose server went away (restarted with the session, or not up yet) connects again as soon as it
// is back, without asking it on a timer. Loop thread only (or with the thread loop's lock held).
#pragma once

#include <pipewire/loop.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tavlin::audio {

class PipewireServerWatch {
 public:
  // `appeared` runs on the loop when the socket is created (or moved) into place.
  PipewireServerWatch(pw_loop* loop, std::function<void()> appeared);
  ~PipewireServerWatch();
  PipewireServerWatch(const PipewireServerWatch&) = delete;
  PipewireServerWatch& operator=(const PipewireServerWatch&) = delete;

  // The socket a client of this process connects to, as libpipewire finds it.
  static std::filesystem::path SocketPath();

 private:
  static void OnEvents(void* data, int fd, uint32_t mask);

  pw_loop* loop_;
  std::function<void()> appeared_;
  std::string socketName_;
  int fd_ = -1;
  spa_source* source_ = nullptr;
};

}  // namespace tavlin::audio
