// The strip's notifications and the requests they make: the delayed profile switch, the
// dialogs, the reset with its confirmation, and the messages.
#include <QComboBox>
#include <QFile>
#include <QMetaObject>

#include "profiles/ui/device_profile_ui.h"
#include "profiles/ui/profile_sequences.h"
#include "profiles/ui/profile_tabs.h"
#include "ui/controls.h"
#include "ui/refused_file.h"
#include "ui/text_table.h"

namespace tavlin::profiles::ui {

namespace {
std::filesystem::path ToPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

bool Is(const tavlin::ui::Notification& n, const char* type, const char* name) {
  return n.type == QLatin1String(type) && n.name == QLatin1String(name);
}

// The text of "message_text_26" with the product folder put in its place.
QString StorageFailureText(const std::filesystem::path& folder) {
  QString text = tavlin::ui::Texts().Translate(QStringLiteral("message_text_26"));
  text.replace(QStringLiteral("%s"), QFile::decodeName(folder.c_str()));
  return text;
}
}  // namespace

bool CDeviceProfileUI::Notify(const tavlin::ui::Notification& n) {
  if (!n.sender || !isAncestorOf(n.sender)) return false;
  if (Is(n, "itemselect", "device_profile_combo")) {
    ChooseProfileLater();
  } else if (n.type != QLatin1String("click")) {
    return false;
  } else if (n.name == QLatin1String("device_add_btn")) {
    CreateAndFollow();
  } else if (n.name == QLatin1String("device_sub_btn")) {
    DeleteAndFollow();
  } else if (n.name == QLatin1String("device_copy_btn")) {
    CopyAndFollow();
  } else if (n.name == QLatin1String("device_import_btn")) {
    ImportFromDialog();
  } else if (n.name == QLatin1String("device_export_btn")) {
    ExportFromDialog();
  } else if (n.name == QLatin1String("device_reset_btn")) {
    ResetAfterConfirmation();
  } else if (n.name == QLatin1String("device_profile_edit_save_btn")) {
    RenameFromEdit();
  } else if (n.name == QLatin1String("profile_fun_spread_btn")) {
    ShowMenu(!IsMenuShown());
  } else if (n.name == QLatin1String("device_programs_btn")) {
    ShowProgramsRow(!IsProgramsRowShown());
  } else if (n.name == QLatin1String("program_add_btn")) {
    AddProgramFromRow();
  } else if (n.name == QLatin1String("program_remove_btn")) {
    RemoveProgramFromRow();
  } else if (const QByteArray name = n.name.toLatin1(); TabNumber(name.toStdString()) != 0) {
    ShowTab(TabNumber(name.toStdString()));
  } else {
    return false;
  }
  return true;
}

void CDeviceProfileUI::ChooseProfileLater() { timer_->Start(kSwitchDelayMs); }

void CDeviceProfileUI::SwitchToChosenProfile() {
  timer_->Stop();
  const int chosen = GetSelectedIndex();
  if (!HasList() || chosen < 0) return;
  SelectProfile(chosen, false);
  TellDevice(false);
}

// A choice still waiting for its timer is taken first, so the operations below act on the
// profile the combo shows, and the device uses it too.
void CDeviceProfileUI::SettlePendingSwitch() {
  if (timer_->IsActive()) SwitchToChosenProfile();
}

// The device follows the strip to the new profile, so what the user edits next lands in it.
void CDeviceProfileUI::CreateAndFollow() {
  SettlePendingSwitch();
  if (CreateProfile()) return TellDevice(false);
  if (!HasList()) return;
  if (list_->StorageFailed()) return TellStorageFailure();
  if (list_->AtCreateLimit()) Tell(QStringLiteral("message_text_profile_limit"), true);
}

void CDeviceProfileUI::CopyAndFollow() {
  SettlePendingSwitch();
  if (CopyProfile()) return TellDevice(false);
  TellIfStorageFailed(false);
}

// The device follows the strip to the neighbouring profile: left on the deleted one it would
// write the deleted file back at its next save. While the question is open the button is off and a
// click that still arrives (a double-click) finds the delete pending.
void CDeviceProfileUI::DeleteAndFollow() {
  if (deletePending_) return;
  SettlePendingSwitch();
  if (!HasList() || GetSelectedIndex() < 0 || list_->Names().size() < 2) return;
  deletePending_ = true;
  UpdateDeleteButton();
  const bool confirmed = prompts_->Confirm(this, QStringLiteral("message_text_profile_delete"));
  deletePending_ = false;
  UpdateDeleteButton();
  if (confirmed && DeleteProfile()) TellDevice(false);
}

void CDeviceProfileUI::ImportFromDialog() {
  SettlePendingSwitch();
  if (!HasList() || GetSelectedIndex() < 0) return;
  const std::optional<QString> path = prompts_->ChooseImportFile(this);
  if (!path || path->isEmpty() || ImportProfile(ToPath(*path))) return;
  if (list_->StorageFailed()) return TellStorageFailure();
  // Not JSON, cut short, or no profile inside: the user hears which file and why.
  Tell(tavlin::ui::RefusedFileText(QStringLiteral("profile_import_refused_text"), *path), false);
}

void CDeviceProfileUI::ExportFromDialog() {
  SettlePendingSwitch();
  if (!HasList() || GetSelectedIndex() < 0) return;
  const std::optional<QString> path = prompts_->ChooseExportFile(this);
  if (path && !path->isEmpty()) ExportProfile(ToPath(*path));
}

void CDeviceProfileUI::ResetAfterConfirmation() {
  SettlePendingSwitch();
  if (!HasList() || GetSelectedIndex() < 0) return;
  if (!prompts_->Confirm(this, QStringLiteral("message_text_22"))) return;
  if (ResetProfile()) TellDevice(true);
}

// An empty or blank name and a name another profile has are told.
void CDeviceProfileUI::RenameFromEdit() {
  SettlePendingSwitch();
  switch (RenameProfile(GetNameText())) {
    case RenameResult::kNameTaken:
      return Tell(QStringLiteral("message_text_5"), true);
    case RenameResult::kBlankName:
      return Tell(QStringLiteral("message_text_25"), true);
    case RenameResult::kRenamed:
      return TellDeviceRenamed();
  }
}

// A hand choice still waiting for its delay is taken first, as the user's own. The outcome is not told:
// a message box would take the focus from the program that just came to the front.
bool CDeviceProfileUI::FollowProgram(const std::string& identity) {
  SettlePendingSwitch();
  QComboBox* combo = Combo();
  const int index = HasList() ? list_->IndexOf(identity) : -1;
  if (index < 0 || index >= combo->count()) return false;
  tavlin::ui::SetCurSel(combo, index, false);
  SetNameText(combo->itemText(index));
  list_->ShowProfile(index);
  ShowBoundPrograms();
  if (device_) {
    const QSize screen = ScreenSize();
    device_->SwitchToProfile(GetCurrentUUID(), {screen.width(), screen.height()});
  }
  return true;
}

void CDeviceProfileUI::ShowTab(int tab) {
  if (device_) device_->ShowSubPage(tab);
  SelectTab(tab);
}

void CDeviceProfileUI::TellDevice(bool reset) {
  if (!device_) return;
  const TellUser tell = [this](const QString& text, bool isKey) { Tell(text, isKey); };
  const QSize screen = ScreenSize();
  const devices::ScreenSize size{screen.width(), screen.height()};
  TellSwitchOutcome(reset ? device_->ResetToProfile(GetCurrentUUID(), size)
                          : device_->SwitchToProfile(GetCurrentUUID(), size),
                    tell);
}

// The device's header and its own copy of the name follow at once, not at the next load.
void CDeviceProfileUI::TellDeviceRenamed() {
  if (!device_ || !HasList() || list_->SelectedIndex() < 0) return;
  device_->ProfileRenamed(GetCurrentUUID(), list_->Names()[static_cast<size_t>(list_->SelectedIndex())]);
}

void CDeviceProfileUI::Tell(const QString& text, bool textIsKey) { prompts_->Tell(this, text, textIsKey); }

void CDeviceProfileUI::TellIfStorageFailed(bool added) {
  if (!added && list_ && list_->StorageFailed()) TellStorageFailure();
}

void CDeviceProfileUI::TellStorageFailure() { Tell(StorageFailureText(folder_), false); }

// The strip is initialised while its page is built, inside the device's arrival: the message
// waits for the event loop instead of running a dialog's loop in the middle of that.
void CDeviceProfileUI::TellStorageFailureLater() {
  QMetaObject::invokeMethod(
      this, [this] { TellStorageFailure(); }, Qt::QueuedConnection);
}

}  // namespace tavlin::profiles::ui
