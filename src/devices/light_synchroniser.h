// The host clock of synchronised lighting: its own thread computes one colour per step and gives it
// to every light of every product that follows, so they all show the same colour at the same step
// (each product's light tick then streams it). A product stops following when its synchronised-
// lighting flag is cleared (its own light page, a game event, its own settings read); one that is
// out of reach or unplugged is skipped and the others go on.
//
// The thread sleeps until the next step; with nobody following it waits to be told, and while the
// only followers are out of reach it looks again once a second.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "lighting/light_clock.h"
#include "lighting/sync_effect.h"

namespace tavlin::devices {

class UsbDeviceDriver;

class LightSynchroniser {
 public:
  explicit LightSynchroniser(std::function<lighting::TickMs()> clock = lighting::SteadyTickMs);
  ~LightSynchroniser();
  LightSynchroniser(const LightSynchroniser&) = delete;
  LightSynchroniser& operator=(const LightSynchroniser&) = delete;

  void Start();
  // Ends the thread; it is waiting or between two steps, so this returns at once.
  void Stop();
  bool Running() const { return thread_.joinable(); }

  // UI thread: the synchronised settings and the products that follow, in the order they are given
  // each colour. The drivers must outlive the synchroniser or be dropped with Clear first.
  void Follow(const lighting::SyncLightSettings& settings, std::vector<UsbDeviceDriver*> followers);
  void Clear();
  lighting::SyncLightSettings Settings() const;

  // One step of the effect at `now`, given to every product that follows and is connected; false
  // when none does. The thread calls it on its deadlines; tests call it without starting the thread.
  bool StepOnce(lighting::TickMs now);

 private:
  void Run();
  std::vector<UsbDeviceDriver*> ActiveFollowers() const;
  bool AnyFlagged() const;

  std::function<lighting::TickMs()> clock_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  bool changed_ = false;
  lighting::SyncLightSettings settings_;
  std::vector<UsbDeviceDriver*> followers_;
  lighting::SyncEffectStepper stepper_;  // the stepping thread's own (or a test's)
  std::thread thread_;
};

}  // namespace tavlin::devices
