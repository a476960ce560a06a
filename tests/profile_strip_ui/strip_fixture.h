// A product folder with a template and a profile strip bound to it, driven through its
// controls as the user drives them; the device, the dialogs and the clock are the test's.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>

#include "../profiles/temp_folder.h"
#include "profiles/ui/device_profile_ui.h"
#include "strip_fakes.h"
#include "ui/notifier.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tavlin::testing {

void LoadShippedSkinAndStyle();

class StripTest : public ::testing::Test {
 protected:
  static constexpr int kKeyboard = 1;
  static constexpr int kMousePad = 3;

  void SetUp() override;
  void TearDown() override;

  // Builds the strip for a device of `type` over the folder as it is now.
  void Open(int type = kMousePad);
  // Writes a list file and a profile file per name; identities are "id0", "id1" ...
  void Seed(const std::vector<std::string>& names, int selected = 0);

  // The user's actions.
  void Click(const QString& name);
  void Choose(int index);  // picks an item of the combo
  void TypeName(const QString& text);

  // What the user sees.
  QStringList ComboTexts() const;
  int ComboSelection() const;
  QString NameText() const;
  QWidget* Find(const QString& name) const;

  // What is on disk.
  std::filesystem::path ListPath() const { return folder_ / "ProfileList.ini"; }
  std::filesystem::path ProfilePath(const std::string& identity) const {
    return folder_ / (identity + ".Json");
  }
  std::vector<std::string> StoredNames() const;
  int StoredSelection() const;
  std::string StoredIdentity(int index) const;
  Json::Value StoredProfile(int index) const;
  size_t ProfileFileCount() const;

  profiles::testing::TempFolder temp_;
  std::filesystem::path folder_;
  std::filesystem::path templatePath_;
  long long now_ = 0;
  ManualTimer* timer_ = nullptr;  // owned by the strip
  FakePrompts::State prompts_;
  std::unique_ptr<RecordingDevice> device_;
  std::unique_ptr<profiles::ui::CDeviceProfileUI> strip_;
  std::unique_ptr<ui::Notifier> notifier_;
  int seconds_ = 0;
};

}  // namespace tavlin::testing
