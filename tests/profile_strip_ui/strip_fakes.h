// What the strip's tests put in place of the device, the user and the clock.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/storage.h"
#include "profiles/ui/profile_strip_device.h"
#include "profiles/ui/profile_strip_prompts.h"
#include "ui/one_shot_timer.h"

namespace tavlin::testing {

// Records the calls in order; a switch or reset notes the name in the profile file the identity names
// and answers `result`.
class RecordingDevice : public profiles::ui::ProfileStripDevice {
 public:
  explicit RecordingDevice(std::filesystem::path folder) : folder_(std::move(folder)) {}

  std::vector<std::string> calls;
  std::string identity;
  std::string loadedName;  // "profilename" of the file the last switch or reset read
  std::vector<std::pair<std::string, std::string>> renamed;  // identity, new name
  devices::ProfileSwitchResult result;

  devices::ProfileSwitchResult SwitchToProfile(const std::string& id, devices::ScreenSize screen) override {
    return Run("SwitchToProfile", id, screen);
  }
  devices::ProfileSwitchResult ResetToProfile(const std::string& id, devices::ScreenSize screen) override {
    return Run("ResetToProfile", id, screen);
  }
  void ProfileRenamed(const std::string& id, const std::string& name) override {
    renamed.emplace_back(id, name);
  }
  void ShowSubPage(int tab) override { calls.push_back("ShowSubPage(" + std::to_string(tab) + ")"); }

 private:
  devices::ProfileSwitchResult Run(const std::string& what, const std::string& id,
                                   devices::ScreenSize screen) {
    identity = id;
    loadedName = profiles::ReadJson(folder_ / (id + ".Json"))["profilename"].asString();
    calls.push_back(what + "(" + id + "," + std::to_string(screen.width) + "x" +
                    std::to_string(screen.height) + ")");
    return result;
  }

  std::filesystem::path folder_;
};

// Answers the dialogs as the test says and keeps what the user was told.
class FakePrompts : public profiles::ui::ProfileStripPrompts {
 public:
  struct State {
    std::optional<QString> importAnswer;
    std::optional<QString> exportAnswer;
    bool confirmAnswer = false;
    std::function<void()> whileAsking;  // runs while a question is open, before it is answered
    int dialogsOpened = 0;
    std::vector<QString> confirmations;
    std::vector<std::pair<QString, bool>> told;  // text, is a language key
  };
  explicit FakePrompts(State& state) : state_(state) {}

  std::optional<QString> ChooseImportFile(QWidget*) override {
    ++state_.dialogsOpened;
    return state_.importAnswer;
  }
  std::optional<QString> ChooseExportFile(QWidget*) override {
    ++state_.dialogsOpened;
    return state_.exportAnswer;
  }
  bool Confirm(QWidget*, const QString& key) override {
    state_.confirmations.push_back(key);
    if (state_.whileAsking) state_.whileAsking();
    return state_.confirmAnswer;
  }
  void Tell(QWidget*, const QString& text, bool isKey) override { state_.told.emplace_back(text, isKey); }

 private:
  State& state_;
};

// A one-shot timer on a clock the test moves by hand.
class ManualTimer : public app::OneShotTimer {
 public:
  explicit ManualTimer(long long& now) : now_(now) {}
  void Start(int milliseconds) override {
    deadline_ = now_ + milliseconds;
    active_ = true;
  }
  void Stop() override { active_ = false; }
  bool IsActive() const override { return active_; }
  // Moves the clock on, firing when the deadline is reached.
  void Advance(long long ms) {
    const long long end = now_ + ms;
    while (now_ < end) {
      ++now_;
      if (active_ && now_ >= deadline_) {
        active_ = false;
        Fire();
      }
    }
  }

 private:
  long long& now_;
  long long deadline_ = 0;
  bool active_ = false;
};

}  // namespace tavlin::testing
