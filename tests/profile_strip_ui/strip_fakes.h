// What the strip's tests put in place of the device, the user and the clock.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/one_shot_timer.h"
#include "profiles/storage.h"
#include "profiles/ui/profile_strip_device.h"
#include "profiles/ui/profile_strip_prompts.h"

namespace tavlin::testing {

// Records the calls in order; loading notes the name in the profile file the identity names.
class RecordingDevice : public profiles::ui::ProfileStripDevice {
 public:
  explicit RecordingDevice(std::filesystem::path folder, int type = 3)
      : folder_(std::move(folder)), type_(type) {}

  std::vector<std::string> calls;
  std::string identity;
  std::string loadedName;  // "profilename" of the file read at LoadProfile
  std::vector<std::pair<std::string, std::string>> renamed;  // identity, new name
  int uploadResult = 0;

  int DeviceType() const override { return type_; }
  void SetProfileIdentity(const std::string& id) override {
    identity = id;
    calls.push_back("SetProfileIdentity");
  }
  bool LoadProfile() override {
    const Json::Value document = profiles::ReadJson(folder_ / (identity + ".Json"));
    loadedName = document["profilename"].asString();
    calls.push_back("LoadProfile");
    return document.isObject();
  }
  void ApplyProfileExtras() override { calls.push_back("ApplyProfileExtras"); }
  void ShowDeviceState() override { calls.push_back("ShowDeviceState"); }
  int WriteSettings(int page, int value, int flag, int width, int height) override {
    calls.push_back("WriteSettings(" + std::to_string(page) + "," + std::to_string(value) + "," +
                    std::to_string(flag) + "," + std::to_string(width) + "," + std::to_string(height) + ")");
    return 1;
  }
  std::vector<int> CollectUsedMacros() override {
    calls.push_back("CollectUsedMacros");
    return {4, 7};
  }
  int UploadMacros(const std::vector<int>& macros) override {
    calls.push_back("UploadMacros(" + std::to_string(macros.size()) + ")");
    return uploadResult;
  }
  int WriteProfileKeyAssignments(int page) override {
    calls.push_back("WriteProfileKeyAssignments(" + std::to_string(page) + ")");
    return 1;
  }
  void SaveProfile() override { calls.push_back("SaveProfile"); }
  void ProfileRenamed(const std::string& id, const std::string& name) override {
    renamed.emplace_back(id, name);
  }
  void ShowSubPage(int tab) override { calls.push_back("ShowSubPage(" + std::to_string(tab) + ")"); }
  void ResetAudioLighting() override { calls.push_back("ResetAudioLighting"); }
  void DisableKeyWriteButtons() override { calls.push_back("DisableKeyWriteButtons"); }

 private:
  std::filesystem::path folder_;
  int type_;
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
