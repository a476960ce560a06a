// A PipeWire server of the test's own: a fresh runtime folder, a minimal configuration and a null
// sink standing in for the headset's output (ALSA card kHeadsetCard). No session manager: whoever
// wants sound to flow links the ports. The server is stopped by its process id when this goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace tavlin::audio::testing {

class PrivatePipewire {
 public:
  static constexpr int kHeadsetCard = 97;
  static constexpr const char* kHeadsetSink = "tavlin-test-headset";

  // Starts the server and points this process's PipeWire clients at it (XDG_RUNTIME_DIR).
  PrivatePipewire();
  ~PrivatePipewire();
  PrivatePipewire(const PrivatePipewire&) = delete;
  PrivatePipewire& operator=(const PrivatePipewire&) = delete;

  // Empty when the server runs; otherwise why it could not start.
  const std::string& failure() const { return failure_; }

  // The server goes away (as when the session restarts it) and comes back in the same place, with
  // the same headset sink; clients must connect again.
  void Stop();
  void Start();
  // Another sink for ALSA card `card`, made by a client of its own (as a session manager would when
  // a sound card shows up). Empty on success, else why not.
  std::string AddSink(int card, const std::string& name);
  // The server drops the connection of the client that owns node `nodeName` (as it does to a client
  // that misbehaves). Empty on success, else why not.
  std::string DropClientOf(const std::string& nodeName);

 private:
  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int pidFd_ = -1;
  std::string failure_;
};

// A runtime folder with no server in it: clients find nothing to connect to.
class NoPipewire {
 public:
  NoPipewire();
  ~NoPipewire();
  NoPipewire(const NoPipewire&) = delete;
  NoPipewire& operator=(const NoPipewire&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace tavlin::audio::testing
