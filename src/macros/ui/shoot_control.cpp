/*
 * Builds a panel from an XML layout and edits one bullet of one gun sequence at a time, keeping
 * each gun in a JSON document in the data folder. gun_ and bullet_ hold the selection. Loading a
 * bullet fills the edits and the direction checks from the document. Saving reads them back,
 * brings them into the device's range, writes the document and reloads it. Notify routes click,
 * killfocus and selectchanged notifications from controls inside the panel. Reset, import and
 * export go through file helpers that return a ShootFileOutcome, and failures are told through
 * prompts_.
 */
#include "macros/ui/shoot_control.h"

#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "files/storage.h"
#include "macros/macro_files.h"
#include "macros/shoot_image.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/refused_file.h"

namespace tavlin::macros {

namespace {
constexpr char kLayout[] = "XML/CustomControlXML/ShootControl.xml";
constexpr char kShootFileFilter[] = "Shoot Files(*.shoot)";
constexpr char kGunPrefix[] = "shoot_gun_op_";
constexpr char kBulletPrefix[] = "bullet_op_";
constexpr char kGunPictures[] = "shoot_image_display_switch";
constexpr char kBulletIndex[] = "bullet_select_index";
constexpr char kXCheck[] = "bullet_x_check";
constexpr char kYCheck[] = "bullet_y_check";
constexpr char kXEdit[] = "bullet_x_eidt";
constexpr char kYEdit[] = "bullet_y_eidt";
constexpr char kPauseEdit[] = "bullet_delay_eidt";
constexpr char kNotice[] = "shoot_notice";
// These limits feed the input validators of the distance and pause edits.
constexpr int kMaxDistance = 255;
constexpr int kMaxPause = 65535;
// Told when a chosen file is no sequence, when the shipped template is missing and when a damaged
// document was put aside.
constexpr char kNotASequenceText[] = "message_text_32";
constexpr char kNoTemplateText[] = "message_text_33";
constexpr char kPutAsideText[] = "shoot_notice_replaced_text";
// Told when a document cannot be written, and after an upload that succeeded or failed.
constexpr char kNotWrittenText[] = "message_text_31";
constexpr char kSentText[] = "shoot_notice_sent_text";
constexpr char kNotSentText[] = "shoot_notice_not_sent_text";

// Converting through UTF-16 keeps non-Latin characters in the chosen path.
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

void Limit(QWidget* control, int maximum) {
  // Only line edits get a validator; the validator is parented to the edit, so the edit owns it.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) edit->setValidator(new QIntValidator(0, maximum, edit));
}
}  // namespace

CShootControlUI::CShootControlUI(QWidget* parent)
    : QWidget(parent),
      prompts_(std::make_unique<profiles::ui::DialogPrompts>(QString::fromLatin1(kShootFileFilter))) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(kLayout), this, true);
  // If the layout fails to load, root_ stays null, Find returns null and Notify declines
  // everything.
  if (!root_) return;
  box->addWidget(root_);
  ui::JoinOptionGroups(root_);
  Limit(Find(kXEdit), kMaxDistance);
  Limit(Find(kYEdit), kMaxDistance);
  Limit(Find(kPauseEdit), kMaxPause);
}

void CShootControlUI::SetPrompts(std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts) {
  // A null argument is ignored, so prompts_ is never null.
  if (prompts) prompts_ = std::move(prompts);
}

QWidget* CShootControlUI::Find(const QString& name) const {
  return root_ ? ui::FindControl(root_, name) : nullptr;
}

std::filesystem::path CShootControlUI::Document(int gun) const { return ShootDocumentPath(dataFolder_, gun); }

void CShootControlUI::ShowNotice(const char* textKey) {
  QWidget* notice = Find(kNotice);
  ui::SetText(notice, QString::fromLatin1(textKey), true);
  // An empty key hides the notice.
  ui::SetVisible(notice, textKey[0] != '\0');
}

void CShootControlUI::InitPage() {
  bool replaced = false;
  for (int gun = 0; gun < kGunCount; ++gun) {
    // Whether a document exists is read before seeding. A document that was present and then
    // replaced counts as put aside, while a missing one is seeded silently.
    const bool damaged = !NothingAt(Document(gun));
    if (SeedShootDocument(dataFolder_, templateFolder_, gun) && damaged) replaced = true;
  }
  // When no document was replaced, the notice is cleared.
  ShowNotice(replaced ? kPutAsideText : "");
}

void CShootControlUI::SelectGun(int gun) {
  // Out-of-range guns are clamped; for example, -1 selects gun 0.
  gun_ = std::clamp(gun, 0, kGunCount - 1);
  for (int g = 0; g < kGunCount; ++g)
    ui::SetSelected(Find(QLatin1String(kGunPrefix) + QString::number(g)), g == gun_, false);
  ui::SelectPage(Find(kGunPictures), gun_);
}

void CShootControlUI::SelectBullet(int bullet) {
  // Clamping keeps the previous and next buttons at the ends: previous on bullet 0 stays on 0.
  bullet_ = std::clamp(bullet, 0, kBulletCount - 1);
  for (int b = 0; b < kBulletCount; ++b)
    ui::SetSelected(Find(QLatin1String(kBulletPrefix) + QString::number(b)), b == bullet_, false);
  // The index is shown counting from 1.
  ui::SetText(Find(kBulletIndex), QString::number(bullet_ + 1));
  // The values come from the document, so anything typed but not yet saved is replaced.
  LoadBullet(gun_, bullet_);
}

void CShootControlUI::LoadBullet(int gun, int bullet) {
  const ShootBullet values = ReadBullet(profiles::ReadJson(Document(gun)), bullet);
  ui::SetSelected(Find(kXCheck), values.left, false);
  ui::SetSelected(Find(kYCheck), values.up, false);
  // The direction texts are refreshed as soon as the checks are set.
  UpdateDirectionTexts();
  ui::SetText(Find(kXEdit), QString::number(values.x));
  ui::SetText(Find(kYEdit), QString::number(values.y));
  ui::SetText(Find(kPauseEdit), QString::number(values.pause));
}

// Values the mouse cannot replay are brought within its range and shown as kept.
void CShootControlUI::SaveBullet(int gun, int bullet) {
  // Before any bullet is selected (bullet_ starts at -1), there is nothing to save.
  if (bullet < 0) return;
  const auto typed = [this](const char* edit) { return ReadTypedNumber(ui::Text(Find(edit)).toStdString()); };
  const ShootBullet values =
      WithinDeviceRange({typed(kXEdit), typed(kYEdit), typed(kPauseEdit), ui::IsSelected(Find(kXCheck)),
                         ui::IsSelected(Find(kYCheck))});
  // Read, change, write: the other bullets of the document are kept.
  Json::Value document = profiles::ReadJson(Document(gun));
  WriteBullet(document, bullet, values);
  // If the write fails, the notice says so and the edits keep what was typed.
  if (!profiles::WriteJson(Document(gun), document)) return ShowNotice(kNotWrittenText);
  // Reloading shows the values as brought into range, which are the ones the device will get.
  LoadBullet(gun, bullet);
}

void CShootControlUI::UpdateDirectionTexts() {
  // A selected check means left or up; an unselected one means right or down.
  ui::SetText(Find(kXCheck),
              ui::IsSelected(Find(kXCheck)) ? QStringLiteral("mouse_move_to_left_text")
                                            : QStringLiteral("mouse_move_to_right_text"),
              true);
  ui::SetText(Find(kYCheck),
              ui::IsSelected(Find(kYCheck)) ? QStringLiteral("mouse_move_to_up_text")
                                            : QStringLiteral("mouse_move_to_down_text"),
              true);
}

void CShootControlUI::ResetGun(int gun) {
  const ShootFileOutcome reset = ResetShootDocument(dataFolder_, templateFolder_, gun);
  if (reset == ShootFileOutcome::kNoTemplate)
    prompts_->Tell(this, QString::fromLatin1(kNoTemplateText), true);
  // Reselecting reloads the shown bullet from the reset document; a bullet_ of -1 becomes bullet
  // 0.
  SelectBullet(bullet_);
}

void CShootControlUI::ImportGun() {
  const std::optional<QString> source = prompts_->ChooseImportFile(this);
  // A cancelled dialog or an empty path does nothing.
  if (!source || source->isEmpty()) return;
  // The import replaces the document of the current gun only.
  const ShootFileOutcome imported = ImportShootDocument(dataFolder_, gun_, PathOf(*source));
  if (imported == ShootFileOutcome::kNotASequence)
    prompts_->Tell(this, ui::RefusedFileText(QString::fromLatin1(kNotASequenceText), *source), false);
  if (imported == ShootFileOutcome::kNotWritten)
    prompts_->Tell(this, QString::fromLatin1(kNotWrittenText), true);
  SelectBullet(bullet_);
}

void CShootControlUI::ExportGun() {
  const std::optional<QString> target = prompts_->ChooseExportFile(this);
  if (!target || target->isEmpty()) return;
  // Any outcome other than kDone is told as not written.
  if (ExportShootDocument(dataFolder_, gun_, PathOf(*target)) != ShootFileOutcome::kDone)
    prompts_->Tell(this, QString::fromLatin1(kNotWrittenText), true);
}

bool CShootControlUI::Notify(const ui::Notification& n) {
  // Notifications without a sender are accepted; those sent from outside the panel are declined.
  if (!root_ || (n.sender && n.sender != this && !isAncestorOf(n.sender))) return false;
  const QString& name = n.name;
  if (n.type == QLatin1String("click")) return NotifyClick(name);
  // Leaving or confirming any of the three edits saves the current bullet.
  if (n.type == QLatin1String("killfocus") &&
      (name == QLatin1String(kXEdit) || name == QLatin1String(kYEdit) || name == QLatin1String(kPauseEdit))) {
    SaveBullet(gun_, bullet_);
    return true;
  }
  if (n.type != QLatin1String("selectchanged")) return false;
  if (name == QLatin1String(kXCheck) || name == QLatin1String(kYCheck)) {
    UpdateDirectionTexts();
    return true;
  }
  // The name is split into a prefix and a number when it has that form, such as a gun option name.
  const auto numbered = profiles::SplitNumberedName(name.toStdString());
  // An option being unselected (value 0) is claimed but does nothing; names that do not split are
  // left to others.
  if (!numbered || n.value == 0) return numbered.has_value();
  if (numbered->first == kGunPrefix) {
    SelectGun(numbered->second);
    // SelectGun does not load, so the same bullet of the new gun is loaded here.
    LoadBullet(gun_, bullet_);
  } else if (numbered->first == kBulletPrefix) {
    SelectBullet(numbered->second);
  } else {
    return false;
  }
  return true;
}

bool CShootControlUI::NotifyClick(const QString& name) {
  if (name == QLatin1String("bullet_selected_prev")) {
    SelectBullet(bullet_ - 1);
  } else if (name == QLatin1String("bullet_selected_next")) {
    SelectBullet(bullet_ + 1);
  } else if (name == QLatin1String("shootdate_reset_btn")) {
    ResetGun(gun_);
  } else if (name == QLatin1String("shootdate_import_btn")) {
    ImportGun();
  } else if (name == QLatin1String("shootdate_export_btn")) {
    ExportGun();
  } else if (name == QLatin1String("shootdate_save_btn")) {
    SaveBullet(gun_, bullet_);  // the values shown are the ones the mouse receives
    // Uploading happens only when a handler is set, and the notice shows whether the mouse took
    // the sequences.
    if (handlers_.upload) ShowNotice(handlers_.upload() ? kSentText : kNotSentText);
  } else {
    return false;
  }
  return true;
}

void RegisterShootPage() {
  // The layout loader creates the panel by this class name.
  ui::RegisterControlClass(QStringLiteral("CShootControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CShootControlUI(parent); });
}

}  // namespace tavlin::macros
