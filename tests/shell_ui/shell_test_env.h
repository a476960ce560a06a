/*
 * Shared test doubles for the shell: a device and a device list that record each call the shell
 * makes, and a one-shot timer driven by a clock the test moves by hand, plus skin and test-data
 * helpers. Tests set the public fields to script answers and read the recorded counters and
 * vectors afterwards. A ManualTimer registers itself with its ManualClock when constructed, and
 * Advance walks time forward one millisecond at a time, firing every timer whose deadline is
 * reached.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "ui/device_list.h"
#include "ui/one_shot_timer.h"

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tavlin::testing {

// The shipped skin and English texts, as the program loads them.
void LoadShippedSkin();
QString ShellTestData(const QString& relative);

// A device the routes can reach; records what the shell asked of it.
class RecordingDevice : public app::ShellDevice {
 public:
  int type = 2;
  int resets = 0;
  int profileToggles = 0;
  int profileChoices = 0;
  std::vector<int> gameModes;
  int restores = 0;
  std::vector<std::pair<int, std::uint32_t>> dpiColours;
  int Type() const override { return type; }
  void ResetToDefaults() override { ++resets; }
  void ToggleProfileExpanded() override { ++profileToggles; }
  void ApplyChosenProfile() override { ++profileChoices; }
  void ShowGameLightEffect(int mode) override { gameModes.push_back(mode); }
  void RestoreLightMode() override { ++restores; }
  void SetDpiStageColour(int stage, std::uint32_t argb) override { dpiColours.emplace_back(stage, argb); }
};

class FakeDeviceList : public app::DeviceList {
 public:
  // Null until a test assigns a device; Current() then returns null.
  RecordingDevice* current = nullptr;
  int present = 0;
  std::vector<int> selectSteps;
  std::vector<bool> hiddenFlags;
  std::vector<bool> lightControl;
  int resumes = 0;
  bool started = false;
  // Holds the callback passed to Start; a test calls it to end the first device pass, and it stays
  // empty until Start runs.
  std::function<void()> firstPassDone;

  void Start(std::function<void()> done) override {
    started = true;
    firstPassDone = std::move(done);
  }
  int PresentCount() const override { return present; }
  app::ShellDevice* Current() override { return current; }
  void SelectRelative(int step) override { selectSteps.push_back(step); }
  void SetWindowHidden(bool hidden) override { hiddenFlags.push_back(hidden); }
  void SetFocusFlag(bool) override {}
  void SetLightControl(bool on) override { lightControl.push_back(on); }
  void SystemResumed() override { ++resumes; }
  std::vector<app::DeviceClassRow> ClassRows() const override { return {}; }
  void Release() override {}
};

// A one-shot timer on a clock the test moves by hand.
class ManualClock;
class ManualTimer : public app::OneShotTimer {
 public:
  explicit ManualTimer(ManualClock& clock);
  void Start(int milliseconds) override;
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  // Fires at most once per Start; active_ is cleared before Fire, so a Start made from inside the
  // callback stays armed.
  void FireIfDue(long long now) {
    if (active_ && now >= deadline_) {
      active_ = false;
      Fire();
    }
  }

 private:
  ManualClock& clock_;
  long long deadline_ = 0;
  bool active_ = false;
};

class ManualClock {
 public:
  long long now = 0;
  std::vector<ManualTimer*> timers;
  // Stepping one millisecond at a time fires each timer exactly at its deadline, including one
  // restarted from a callback during the same Advance: from now 0, Advance(10) with a timer
  // started for 5 fires it when now reaches 5.
  void Advance(long long ms) {
    const long long end = now + ms;
    while (now < end) {
      ++now;
      for (ManualTimer* t : timers) t->FireIfDue(now);
    }
  }
};

inline ManualTimer::ManualTimer(ManualClock& clock) : clock_(clock) { clock_.timers.push_back(this); }

inline void ManualTimer::Start(int milliseconds) {
  // A zero delay fires on the next Advance step rather than at once, since FireIfDue is only
  // called after now has been incremented.
  deadline_ = clock_.now + milliseconds;
  active_ = true;
}

}  // namespace tavlin::testing
