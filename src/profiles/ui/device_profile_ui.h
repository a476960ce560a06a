// The profile strip at the top of every device page: the combo of the device's profiles, the
// name edit, the buttons that create, delete, copy, rename, reset, import and export profiles,
// and the row of tab buttons that switch the page's sub-pages. It binds the controls of its
// layout to the device's ProfileList and tells the device which profile to use.
#pragma once

#include <QSize>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "profiles/profile_list.h"
#include "profiles/ui/profile_strip_device.h"
#include "profiles/ui/profile_strip_prompts.h"
#include "programs/program_bindings.h"
#include "ui/notification.h"
#include "ui/one_shot_timer.h"

class QComboBox;

namespace tavlin::profiles::ui {

class CDeviceProfileUI : public QWidget {
  Q_OBJECT
 public:
  static constexpr char kClassName[] = "CDeviceProfileUI";
  static constexpr char kLayoutName[] = "XML_DEVICE_PROFILE";
  static constexpr int kSwitchTimerId = 1055;
  static constexpr int kSwitchDelayMs = 400;

  explicit CDeviceProfileUI(QWidget* parent = nullptr);
  ~CDeviceProfileUI() override;

  // Layouts create the strip under this class name (tag "DeviceProfile").
  static void RegisterClass();

  // Collaborators. Without a device the strip manages files only; the prompts default to the
  // shell's dialogs, the switch timer to a Qt timer and the screen to the window's monitor.
  void SetDevice(ProfileStripDevice* device) { device_ = device; }
  void SetPrompts(std::unique_ptr<ProfileStripPrompts> prompts);
  void SetSwitchTimer(std::unique_ptr<app::OneShotTimer> timer);
  void SetScreenSize(std::function<QSize()> screenSize) { screenSize_ = std::move(screenSize); }
  void SetIdentityClock(ProfileList::Clock clock) { clock_ = std::move(clock); }

  // Called by the device while it builds its page, in this order.
  void SetDeviceType(int deviceType) { deviceType_ = deviceType; }
  void SetPaths(std::filesystem::path folder, std::filesystem::path templatePath);
  void Initialise();  // reads or creates the list, fills the combo, shows this type's tabs
  void SelectTab(int tab);

  // Queries.
  const std::string& GetCurrentUUID() const;
  int GetSelectedIndex() const;  // the combo's selection; -1 without one or without a combo
  QString GetNameText() const;
  void SetNameText(const QString& text);
  int CountProfiles();                             // fresh from the list file
  std::filesystem::path ProfilePathAt(int index);  // fresh from the list file; empty when none
  void ShowMenu(bool shown);
  bool IsMenuShown() const;
  const ProfileList* List() const { return list_.get(); }

  // Profile operations (files and combo; the device is not told). New and copied profiles become
  // the shown one.
  void SelectProfile(int index, bool notify);
  // A program in front brought the profile `identity`: the strip shows it and the device switches to
  // it as after a hand choice, but the hand choice stays the one the next start uses. False when the
  // profile is not listed.
  bool FollowProgram(const std::string& identity);
  // The profile chosen by hand; empty without a list.
  std::string HandChosenIdentity() const { return list_ ? list_->HandChosenIdentity() : std::string(); }
  bool CreateProfile();
  bool DeleteProfile();
  bool CopyProfile();
  bool ImportProfile(const std::filesystem::path& source);
  bool ExportProfile(const std::filesystem::path& target);
  RenameResult RenameProfile(const QString& name);
  bool ResetProfile();

  // The strip's own notifications; true when `n` came from one of its controls and was handled.
  bool Notify(const tavlin::ui::Notification& n);
  // The user's requests, as the strip's controls make them.
  void ChooseProfileLater();     // (re)starts timer 1055
  void SwitchToChosenProfile();  // the combo's selection becomes the device's profile now
  void CreateAndFollow();
  void CopyAndFollow();
  // Asks first; a further delete request while the question is open does nothing.
  void DeleteAndFollow();
  void ImportFromDialog();
  void ExportFromDialog();
  void ResetAfterConfirmation();
  void RenameFromEdit();
  void ShowTab(int tab);
  bool IsSwitchPending() const { return timer_->IsActive(); }

  // The "Programs" row: the programs the shown profile is bound to (profile_programs.cpp).
  void ShowProgramsRow(bool shown);
  bool IsProgramsRowShown() const;
  // Binds `program` to the shown profile (moving it from another profile of this product), or unbinds
  // it; false when the name is blank or the bindings cannot be written.
  bool BindProgram(const QString& program);
  bool UnbindProgram(const QString& program);
  void AddProgramFromRow();
  void RemoveProgramFromRow();
  // The product's bindings; null before Initialise.
  const programs::ProgramBindings* Bindings() const { return bindings_.get(); }

 private:
  QWidget* Control(const char* name) const;
  QComboBox* Combo() const;
  void BuildCombo();
  void SyncComboTexts();
  void UpdateDeleteButton();
  void ApplyTabVisibility();
  void SettlePendingSwitch();
  void TellDevice(bool reset);
  void TellDeviceRenamed();
  void Tell(const QString& text, bool textIsKey);
  // Adding a profile needs a new file in the product folder; `added` false for that reason is told.
  void TellIfStorageFailed(bool added);
  void TellStorageFailure();
  void TellStorageFailureLater();
  QSize ScreenSize() const;
  void LoadBindings();
  void ShowBoundPrograms();
  bool HasList() const { return list_ != nullptr && Combo() != nullptr; }

  int deviceType_ = 0;
  std::filesystem::path folder_;
  std::filesystem::path templatePath_;
  std::unique_ptr<ProfileList> list_;
  ProfileList::Clock clock_;
  ProfileStripDevice* device_ = nullptr;
  std::unique_ptr<ProfileStripPrompts> prompts_;
  std::unique_ptr<app::OneShotTimer> timer_;
  std::function<QSize()> screenSize_;
  bool deletePending_ = false;
  std::unique_ptr<programs::ProgramBindings> bindings_;
};

}  // namespace tavlin::profiles::ui
