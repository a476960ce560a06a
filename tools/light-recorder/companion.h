#pragma once

// The companion's life: the program's channel and the capture on one PipeWire main loop. Commands from
// the program (0-8, style colour) are carried out and acknowledged; every analysed frame goes back as a
// spectrum frame and band values. It ends on command 5, SIGTERM, SIGINT, or when the program's end of the
// channel closes (the program is gone).

#include <pipewire/pipewire.h>

#include <cstdint>
#include <memory>

#include "capture_stream.h"
#include "recorder/recorder_wire.h"
#include "spectrum_analyser.h"

namespace tavlin::recorder {

class Companion {
 public:
  explicit Companion(int channelFd);
  ~Companion();
  Companion(const Companion&) = delete;
  Companion& operator=(const Companion&) = delete;

  // Runs the loop until the companion ends; the exit status.
  int Run();

 private:
  static void OnChannel(void* self, int fd, uint32_t mask);
  static void OnSignal(void* self, int signalNumber);
  void HandleMessage(const Message& message);
  void HandleCommand(int32_t command, int32_t value);
  void SendFrame(const SpectrumResult& result);

  int channelFd_;
  pw_main_loop* mainLoop_ = nullptr;
  spa_source* channelSource_ = nullptr;
  SpectrumAnalyser analyser_;
  std::unique_ptr<CaptureStream> capture_;
  int exitStatus_ = 0;
};

}  // namespace tavlin::recorder
