// The strip's controls and the profile operations on files and combo.
#include "profiles/ui/device_profile_ui.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListView>
#include <QScreen>

#include "profiles/ui/profile_tabs.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/window_metrics.h"

namespace tavlin::profiles::ui {

namespace tui = tavlin::ui;

namespace {
constexpr char kCombo[] = "device_profile_combo";
constexpr char kNameEdit[] = "device_profile_name_edit";
constexpr char kMenuLayout[] = "profile_menu_layout";
constexpr char kDeleteButton[] = "device_sub_btn";

// The length is passed explicitly, so the view needs no terminating null and any embedded nulls
// are kept.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

// The prompts start as DialogPrompts with the profile file filter and the timer starts as a Qt
// one-shot timer; both can be replaced later through the setters.
CDeviceProfileUI::CDeviceProfileUI(QWidget* parent)
    : QWidget(parent),
      prompts_(std::make_unique<DialogPrompts>()),
      timer_(std::make_unique<app::QtOneShotTimer>()) {
  setObjectName(QStringLiteral("device_profile"));
  setAttribute(Qt::WA_StyledBackground);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // BuildLayout may return null; the strip then has no child controls, every Control lookup yields
  // null, and HasList stays false.
  if (QWidget* content = tui::BuildLayout(QString::fromLatin1(kLayoutName), this, false)) {
    layout->addWidget(content);
  }
  // Styled item views let the sheet give the list its row height.
  if (QComboBox* combo = Combo()) combo->setView(new QListView(combo));
  // The timer is owned through timer_, so it is destroyed with the widget and cannot call this
  // callback after the widget is gone.
  timer_->SetTimeout([this] { SwitchToChosenProfile(); });
}

CDeviceProfileUI::~CDeviceProfileUI() = default;

void CDeviceProfileUI::RegisterClass() {
  tui::RegisterControlClass(QString::fromLatin1(kClassName),
                            [](QWidget* parent) { return new CDeviceProfileUI(parent); });
}

void CDeviceProfileUI::SetPrompts(std::unique_ptr<ProfileStripPrompts> prompts) {
  // A null argument keeps the current prompts, so prompts_ is never null.
  if (prompts) prompts_ = std::move(prompts);
}

void CDeviceProfileUI::SetSwitchTimer(std::unique_ptr<app::OneShotTimer> timer) {
  if (!timer) return;
  timer_ = std::move(timer);
  // The callback was registered on the old timer, so the replacement needs it again.
  timer_->SetTimeout([this] { SwitchToChosenProfile(); });
}

void CDeviceProfileUI::SetPaths(std::filesystem::path folder, std::filesystem::path templatePath) {
  folder_ = std::move(folder);
  templatePath_ = std::move(templatePath);
}

void CDeviceProfileUI::Initialise() {
  // The list is built from deviceType_, folder_ and templatePath_, so SetDeviceType and SetPaths
  // must come before this call.
  list_ = std::make_unique<ProfileList>(deviceType_, folder_, templatePath_);
  // The clock is handed over before list_->Initialise, so any identities made while reading or
  // creating the list use it.
  if (clock_) list_->SetClock(clock_);
  // A failed Initialise is only reported when StorageFailed says storage was the cause.
  if (!list_->Initialise() && list_->StorageFailed()) TellStorageFailureLater();
  BuildCombo();
  LoadBindings();
  // LoadBindings runs first so that SelectProfile's ShowBoundPrograms finds bindings_ for the
  // selected identity.
  if (list_->SelectedIndex() >= 0) SelectProfile(list_->SelectedIndex(), false);
  ApplyTabVisibility();
}

QWidget* CDeviceProfileUI::Control(const char* name) const {
  // FindControl takes a non-const widget, and the lookup does not change the strip.
  return tui::FindControl(const_cast<CDeviceProfileUI*>(this), QString::fromLatin1(name));
}

QComboBox* CDeviceProfileUI::Combo() const { return qobject_cast<QComboBox*>(Control(kCombo)); }

void CDeviceProfileUI::BuildCombo() {
  QComboBox* combo = Combo();
  if (!combo) return;
  // Clearing first means SyncComboTexts adds every name as a new item.
  combo->clear();
  SyncComboTexts();
}

// Items follow the list's names by position; the combo's selection is left where it is.
void CDeviceProfileUI::SyncComboTexts() {
  QComboBox* combo = Combo();
  if (!combo || !list_) return;
  const std::vector<std::string>& names = list_->Names();
  const int count = static_cast<int>(names.size());
  // For example, with 3 items and 2 names, items 0 and 1 get new text and item 2 is removed; with
  // 1 item and 3 names, item 0 gets new text and items 1 and 2 are added. Each item's data equals
  // its text.
  for (int i = 0; i < count; ++i) {
    const QString name = ToQString(names[static_cast<size_t>(i)]);
    if (i < combo->count()) {
      combo->setItemText(i, name);
      combo->setItemData(i, name);
    } else {
      combo->addItem(name, name);
    }
  }
  while (combo->count() > count) combo->removeItem(combo->count() - 1);
  // The profile count may have crossed two, so the delete button is checked again.
  UpdateDeleteButton();
}

// Delete acts only on one of at least two profiles, and not while a delete waits for its answer.
void CDeviceProfileUI::UpdateDeleteButton() {
  // For example, a list with one profile leaves the button disabled.
  const bool canDelete = list_ && list_->Names().size() >= 2 && !deletePending_;
  tui::SetEnabled(Control(kDeleteButton), canDelete);
}

void CDeviceProfileUI::ApplyTabVisibility() {
  const TabVisibilityRow* row = FindTabVisibility(deviceType_);
  if (!row) return;
  // A name listed as both hidden and shown ends up shown, because the shown names are applied
  // second. data() works as a C string here only because the table entries are string literals,
  // which end in a null.
  for (std::string_view name : row->hidden)
    if (!name.empty()) tui::SetVisible(Control(name.data()), false);
  for (std::string_view name : row->shown)
    if (!name.empty()) tui::SetVisible(Control(name.data()), true);
}

// Tabs 1..8 select themselves alone; any other number clears the first seven and leaves the
// surround tab as it is.
void CDeviceProfileUI::SelectTab(int tab) {
  // Tab 3 selects button 3 and clears the other seven. Tab 0 clears buttons 1 to 7, and button 8
  // is skipped.
  for (int n = kFirstTab; n <= kTabCount; ++n) {
    const bool outOfRange = tab < kFirstTab || tab > kTabCount;
    if (outOfRange && n == kTabCount) continue;
    tui::SetSelected(Control(kTabButtons[static_cast<size_t>(n - 1)].data()), n == tab, false);
  }
}

const std::string& CDeviceProfileUI::GetCurrentUUID() const {
  // The static empty string keeps the returned reference valid when there is no list.
  static const std::string none;
  return list_ ? list_->CurrentIdentity() : none;
}

int CDeviceProfileUI::GetSelectedIndex() const { return tui::CurSel(Combo()); }

QString CDeviceProfileUI::GetNameText() const { return tui::Text(Control(kNameEdit)); }

void CDeviceProfileUI::SetNameText(const QString& text) { tui::SetText(Control(kNameEdit), text); }

int CDeviceProfileUI::CountProfiles() { return list_ ? list_->CountProfiles() : 0; }

std::filesystem::path CDeviceProfileUI::ProfilePathAt(int index) {
  return list_ ? list_->ProfilePathAt(index) : std::filesystem::path();
}

void CDeviceProfileUI::ShowMenu(bool shown) { tui::SetVisible(Control(kMenuLayout), shown); }

bool CDeviceProfileUI::IsMenuShown() const { return tui::IsVisible(Control(kMenuLayout)); }

void CDeviceProfileUI::SelectProfile(int index, bool notify) {
  QComboBox* combo = Combo();
  // HasList ensures the combo is non-null before combo->count() is read. The index is checked
  // against the combo, which SyncComboTexts keeps the same length as the list's names.
  if (!HasList() || index < 0 || index >= combo->count()) return;
  tui::SetCurSel(combo, index, notify);
  SetNameText(combo->itemText(index));
  // The list follows the combo, and the bound programs are then shown for the new current
  // identity.
  list_->SelectProfile(index);
  ShowBoundPrograms();
}

// A new or copied profile is the one shown from now on; the caller moves the device to it.
bool CDeviceProfileUI::CreateProfile() {
  // Whatever index the list reports as selected after the operation is the one shown;
  // SyncComboTexts first gives the combo an item for it.
  if (!HasList() || !list_->CreateProfile()) return false;
  SyncComboTexts();
  SelectProfile(list_->SelectedIndex(), false);
  return true;
}

bool CDeviceProfileUI::CopyProfile() {
  if (!HasList() || GetSelectedIndex() < 0 || !list_->CopyProfile()) return false;
  SyncComboTexts();
  SelectProfile(list_->SelectedIndex(), false);
  return true;
}

bool CDeviceProfileUI::ImportProfile(const std::filesystem::path& source) {
  // The selection is left as it is; only the item texts are refreshed.
  if (!HasList() || GetSelectedIndex() < 0 || !list_->ImportProfile(source)) return false;
  SyncComboTexts();
  return true;
}

bool CDeviceProfileUI::ExportProfile(const std::filesystem::path& target) {
  // An empty target is rejected before the list is asked.
  if (!HasList() || GetSelectedIndex() < 0 || target.empty()) return false;
  return list_->ExportProfile(target);
}

// The neighbouring profile becomes the selected one; the caller moves the device to it.
bool CDeviceProfileUI::DeleteProfile() {
  // A copy is taken before the delete, because the reference from GetCurrentUUID names a different
  // profile once the list has changed.
  const std::string deleted = GetCurrentUUID();
  if (!HasList() || GetSelectedIndex() < 0 || !list_->DeleteProfile()) return false;
  // Its programs are bound to nothing now.
  if (bindings_) bindings_->ForgetProfile(deleted);
  SyncComboTexts();
  SelectProfile(list_->SelectedIndex(), false);
  return true;
}

RenameResult CDeviceProfileUI::RenameProfile(const QString& name) {
  if (!HasList()) return RenameResult::kRenamed;
  // The UTF-8 buffer must outlive the call, because the view passed to the list points into it.
  const QByteArray utf8 = name.toUtf8();
  const RenameResult result =
      list_->RenameProfile(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
  // On any other result, the combo and the name edit keep their current text.
  if (result != RenameResult::kRenamed) return result;
  SyncComboTexts();
  SetNameText(name);
  return result;
}

bool CDeviceProfileUI::ResetProfile() { return HasList() && list_->ResetProfile(); }

QSize CDeviceProfileUI::ScreenSize() const {
  // The size is chosen in this order: an injected function, the window metrics when their size is
  // valid, the widget's own screen, the primary screen, and finally an invalid QSize.
  if (screenSize_) return screenSize_();
  if (const auto* metrics = tavlin::ui::MetricsOf(this); metrics && metrics->ScreenSize().isValid())
    return metrics->ScreenSize();
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->size() : QSize();
}

}  // namespace tavlin::profiles::ui
