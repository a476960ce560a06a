// The strip's "Programs" row: the programs the shown profile is bound to, one removed or one added
// (picked from the programs running now, or typed). The bindings live in the product folder's
// "ProgramBindings.json"; the program follower reads the same ones through Bindings().
#include <QComboBox>
#include <QLineEdit>

#include "profiles/ui/device_profile_ui.h"
#include "programs/process_names.h"
#include "ui/controls.h"
#include "ui/text_table.h"

namespace tavlin::profiles::ui {

namespace {
constexpr char kProgramsRow[] = "programs_bar";
constexpr char kProgramsButton[] = "device_programs_btn";
constexpr char kBoundList[] = "program_binding_list";
constexpr char kNameCombo[] = "program_name_combo";

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
}  // namespace

void CDeviceProfileUI::LoadBindings() {
  bindings_ = std::make_unique<programs::ProgramBindings>(folder_);
  if (!folder_.empty()) bindings_->Load();
  if (auto* names = qobject_cast<QComboBox*>(Control(kNameCombo)); names && names->lineEdit())
    names->lineEdit()->setPlaceholderText(tavlin::ui::Texts().Translate(QStringLiteral("program_name_placeholder_text")));
}

void CDeviceProfileUI::ShowProgramsRow(bool shown) {
  tavlin::ui::SetVisible(Control(kProgramsRow), shown);
  tavlin::ui::SetSelected(Control(kProgramsButton), shown, false);
  if (!shown) return;
  // The programs running now, to pick from; any other name can be typed.
  if (auto* names = qobject_cast<QComboBox*>(Control(kNameCombo))) {
    names->clear();
    for (const std::string& program : programs::RunningPrograms()) names->addItem(FromUtf8(program));
    names->setCurrentIndex(-1);
    names->setEditText(QString());
  }
  ShowBoundPrograms();
}

bool CDeviceProfileUI::IsProgramsRowShown() const { return tavlin::ui::IsVisible(Control(kProgramsRow)); }

void CDeviceProfileUI::ShowBoundPrograms() {
  auto* bound = qobject_cast<QComboBox*>(Control(kBoundList));
  if (!bound) return;
  bound->clear();
  if (bindings_)
    for (const std::string& program : bindings_->ProgramsOf(GetCurrentUUID())) bound->addItem(FromUtf8(program));
  tavlin::ui::SetEnabled(Control("program_remove_btn"), bound->count() > 0);
}

bool CDeviceProfileUI::BindProgram(const QString& program) {
  if (!bindings_ || GetCurrentUUID().empty()) return false;
  const QByteArray utf8 = program.toUtf8();
  if (!bindings_->Bind(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), GetCurrentUUID()))
    return false;
  ShowBoundPrograms();
  return true;
}

bool CDeviceProfileUI::UnbindProgram(const QString& program) {
  if (!bindings_) return false;
  const QByteArray utf8 = program.toUtf8();
  if (!bindings_->Unbind(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())))) return false;
  ShowBoundPrograms();
  return true;
}

// A profile chosen in the combo but still waiting for its switch is taken first: the program is bound
// to the profile the combo shows.
void CDeviceProfileUI::AddProgramFromRow() {
  SettlePendingSwitch();
  auto* names = qobject_cast<QComboBox*>(Control(kNameCombo));
  if (!names || !BindProgram(names->currentText())) return;
  names->setEditText(QString());
}

void CDeviceProfileUI::RemoveProgramFromRow() {
  SettlePendingSwitch();
  if (auto* bound = qobject_cast<QComboBox*>(Control(kBoundList)); bound && bound->currentIndex() >= 0)
    UnbindProgram(bound->currentText());
}

}  // namespace tavlin::profiles::ui
