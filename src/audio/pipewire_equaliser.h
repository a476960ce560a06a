// The headset equaliser as a PipeWire filter chain hosted by this program: ten builtin peaking
// filters per channel behind a virtual sink, whose output goes to the headset's own sink. The chain
// runs on a PipeWire thread loop of its own and follows the server: it is built when the headset's
// sink appears, and built again from the last values when the sink or the server comes back after
// going away. The calls here wait at most `timeout` for the server.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "audio/equaliser.h"

namespace tavlin::audio {

// Picks the headset's sink among the server's nodes: an "Audio/Sink" node whose ALSA card
// number (under any of the usual property names) is `card`.
struct HeadsetSinkSelector {
  std::string card;
};

class PipewireEqualiser final : public Equaliser {
 public:
  // The node names of the chain's input (a virtual sink programs play to) and output.
  static constexpr const char* kInputNodeName = "tavlin-equaliser";
  static constexpr const char* kOutputNodeName = "tavlin-equaliser-output";

  explicit PipewireEqualiser(HeadsetSinkSelector sink,
                             std::chrono::milliseconds timeout = std::chrono::milliseconds(1000));
  ~PipewireEqualiser() override;
  PipewireEqualiser(const PipewireEqualiser&) = delete;
  PipewireEqualiser& operator=(const PipewireEqualiser&) = delete;

  // Connects and waits until the chain runs, the server has no such sink (the chain then waits for
  // it) or there is no server (it waits for one).
  bool Start(const EqualiserSettings& settings) override;
  bool Apply(const EqualiserSettings& settings) override;
  bool Running() const override;
  void SetRunningHandler(std::function<void()> changed) override { runningChanged_ = std::move(changed); }

  // Blocks until the chain runs with the gains sent last; false on time-out.
  bool WaitApplied();
  // The node name of the headset's sink the chain feeds; empty when not running.
  std::string TargetSinkName() const;

 private:
  struct Session;
  void Stop();

  HeadsetSinkSelector sink_;
  std::chrono::milliseconds timeout_;
  std::function<void()> runningChanged_;
  std::unique_ptr<Session> session_;
};

}  // namespace tavlin::audio
