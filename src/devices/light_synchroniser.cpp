/*
 * A background thread computes one colour per step from the shared settings and writes it into
 * every light of each follower that has synchronised lighting on and is connected. Follow and
 * Clear swap the settings and followers under the mutex and wake the thread; Stop, also run by the
 * destructor, joins it.
 */
#include "devices/light_synchroniser.h"

#include <algorithm>
#include <chrono>

#include "devices/device_driver.h"
#include "hid/thread_name.h"

namespace tavlin::devices {
namespace {

// While the only followers are out of reach the thread looks again this often.
constexpr std::chrono::milliseconds kAwayRecheck{1000};

}  // namespace

LightSynchroniser::LightSynchroniser(std::function<lighting::TickMs()> clock) : clock_(std::move(clock)) {}

LightSynchroniser::~LightSynchroniser() { Stop(); }

void LightSynchroniser::Start() {
  if (thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    // Reset under the lock so that a Start after Stop does not see the old stop request.
    stop_ = false;
  }
  thread_ = std::thread([this] {
    hid::NameThisThread("light-sync");
    Run();
  });
}

void LightSynchroniser::Stop() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void LightSynchroniser::Follow(const lighting::SyncLightSettings& settings,
                               std::vector<UsbDeviceDriver*> followers) {
  {
    std::lock_guard lock(mutex_);
    settings_ = settings;
    followers_ = std::move(followers);
    changed_ = true;
  }
  wake_.notify_all();
}

void LightSynchroniser::Clear() { Follow(Settings(), {}); }

lighting::SyncLightSettings LightSynchroniser::Settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

// Reads followers_ without locking, so every caller must already hold mutex_.
std::vector<UsbDeviceDriver*> LightSynchroniser::ActiveFollowers() const {
  std::vector<UsbDeviceDriver*> active;
  for (UsbDeviceDriver* driver : followers_)
    if (driver->syncedLighting() && driver->connected()) active.push_back(driver);
  return active;
}

bool LightSynchroniser::AnyFlagged() const {
  for (const UsbDeviceDriver* driver : followers_)
    if (driver->syncedLighting()) return true;
  return false;
}

bool LightSynchroniser::StepOnce(lighting::TickMs now) {
  std::vector<UsbDeviceDriver*> active;
  lighting::SyncLightSettings settings;
  {
    std::lock_guard lock(mutex_);
    active = ActiveFollowers();
    settings = settings_;
  }
  if (active.empty()) return false;
  const uint32_t packed = stepper_.Step(settings, now).Packed();
  for (UsbDeviceDriver* driver : active)
    for (size_t zone = 0; zone < driver->lightCount(); ++zone) driver->SetLightEntry(zone, packed);
  return true;
}

void LightSynchroniser::Run() {
  std::unique_lock lock(mutex_);
  auto nextStep = std::chrono::steady_clock::now();
  while (!stop_) {
    // Cleared on each pass; the checks below reread the followers, so a change made during a step
    // needs no flag.
    changed_ = false;
    if (!AnyFlagged()) {
      wake_.wait(lock, [this] { return stop_ || changed_; });
      nextStep = std::chrono::steady_clock::now();
      continue;
    }
    if (ActiveFollowers().empty()) {
      wake_.wait_for(lock, kAwayRecheck, [this] { return stop_ || changed_; });
      nextStep = std::chrono::steady_clock::now();
      continue;
    }
    // True means a stop or a change woke the thread before the deadline, so the loop checks again
    // instead of stepping.
    if (wake_.wait_until(lock, nextStep, [this] { return stop_ || changed_; })) continue;
    // Read while still locked. Example: with 50 ms steps, a step due at T that ends at T+120 ms
    // sets the next one to T+120, not T+50.
    const auto interval = std::chrono::milliseconds(lighting::SyncStepIntervalMs(settings_.speed));
    lock.unlock();
    StepOnce(clock_());
    lock.lock();
    // Steps keep their rhythm; after a stall the next one comes at once, without a burst to catch up.
    nextStep = std::max(nextStep + interval, std::chrono::steady_clock::now());
  }
}

}  // namespace tavlin::devices
