// The macro editor's list of macros: choosing, adding, deleting, renaming, importing and exporting.
#include "macros/ui/macro_control.h"

#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "macros/macro_limits.h"
#include "macros/ui/macro_control_names.h"
#include "macros/ui/macro_event_list.h"
#include "macros/ui/macro_event_model.h"
#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/controls/row_list.h"
#include "ui/layout_loader.h"
#include "ui/refused_file.h"
#include "ui/text_table.h"

namespace tavlin::macros {

namespace names = macro_names;

namespace {
// The height of each macro name row; the width of 0 in the size hint leaves the row's width to the
// list.
constexpr int kNameRowHeight = 30;
constexpr int kDistanceDigits = 3;
// The maximum number of digits typed into the delay edit, so the largest delay that can be typed
// is 99999.
constexpr int kDelayDigits = 5;
// Shown when the macro files cannot be written.
constexpr char kNotWrittenText[] = "message_text_31";

// A control that is not a QLineEdit is left untouched. The pattern also accepts an empty text, and
// the edit owns the validator as its parent.
void DigitsOnly(QWidget* control, int digits) {
  auto* edit = qobject_cast<QLineEdit*>(control);
  if (!edit) return;
  edit->setMaxLength(digits);
  edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

// Converted through UTF-16 so that a chosen file name with non-Latin characters keeps them.
std::filesystem::path PathOf(const QString& path) { return std::filesystem::path(path.toStdU16String()); }
}  // namespace

// Prompts start as file dialogs filtered to macro files until SetPrompts replaces them. The model
// reads the same rows_ that SelectMacro fills.
CMacroControlUI::CMacroControlUI(QWidget* parent)
    : QWidget(parent),
      prompts_(std::make_unique<profiles::ui::DialogPrompts>(QString::fromLatin1(names::kMacroFileFilter))),
      model_(new MacroEventModel(rows_, this)) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(names::kLayout), this, true);
  // If the layout fails to build, root_ stays null and Find returns null, so each later lookup of
  // a control finds nothing.
  if (!root_) return;
  box->addWidget(root_);
  if (CMacroEventListUI* events = EventList()) events->setModel(model_);
  PrepareEdits();
  // The macro controls stay disabled until SelectMacro chooses an existing macro.
  EnableMacroControls(false);
}

CMacroControlUI::~CMacroControlUI() {
  // The menu is deleted only while menu_ still points to one.
  if (menu_) delete menu_.data();
}

void CMacroControlUI::PrepareEdits() {
  for (const names::MoveControl& move : names::kMoveControls) DigitsOnly(Find(move.edit), kDistanceDigits);
  DigitsOnly(Find(names::kConstantDelayEdit), kDelayDigits);
}

QWidget* CMacroControlUI::Find(const char* name) const {
  return root_ ? ui::FindControl(root_, QLatin1String(name)) : nullptr;
}

ui::CRowListUI* CMacroControlUI::NameList() const {
  return qobject_cast<ui::CRowListUI*>(Find(names::kNameList));
}
CMacroEventListUI* CMacroControlUI::EventList() const {
  return qobject_cast<CMacroEventListUI*>(Find(names::kEventList));
}

void CMacroControlUI::SetPrompts(std::unique_ptr<profiles::ui::ProfileStripPrompts> prompts) {
  // A null argument is ignored, so the current prompts stay in place.
  if (prompts) prompts_ = std::move(prompts);
}

void CMacroControlUI::SetProductFolder(std::filesystem::path folder) {
  list_ = MacroList::Load(std::move(folder));
  LoadMacroList();
}

void CMacroControlUI::LoadMacroList() {
  // The list is read again from its folder, so the rows shown follow what the files hold.
  if (list_) list_ = MacroList::Load(list_->folder());
  ui::CRowListUI* names = NameList();
  if (!names) return;
  {
    // Blocked so that clearing the rows emits no selection signals.
    const QSignalBlocker quiet(names);
    names->clear();
  }
  for (const QString& name : MacroNames()) AppendNameRow(name);
  // Selects the first macro, or none (-1) when the list is empty.
  SelectMacro(names->count() > 0 ? 0 : -1);
}

void CMacroControlUI::AppendNameRow(const QString& name) {
  ui::CRowListUI* names = NameList();
  if (!names) return;
  const QSignalBlocker quiet(names);
  auto* item = new QListWidgetItem(name, names);
  item->setSizeHint(QSize(0, kNameRowHeight));
  // The new row is the last one; its macro id is stored under Qt::UserRole only when the list has
  // an entry at that index.
  const int index = names->count() - 1;
  if (list_ && static_cast<std::size_t>(index) < list_->size())
    item->setData(Qt::UserRole, QString::fromStdString(list_->entries()[static_cast<std::size_t>(index)].id));
}

std::vector<QString> CMacroControlUI::MacroNames() const {
  std::vector<QString> result;
  if (!list_) return result;
  for (const std::string& name : list_->Names()) result.push_back(QString::fromStdString(name));
  return result;
}

int CMacroControlUI::SelectedMacro() const {
  const ui::CRowListUI* names = NameList();
  return names ? names->currentRow() : -1;
}

// The events of the chosen macro fill the event rows; with none chosen the rows are empty.
void CMacroControlUI::SelectMacro(int index) {
  if (ui::CRowListUI* names = NameList()) names->SelectRow(index);
  // An index outside the list, or a missing list, leaves the controls disabled and the event rows
  // empty.
  const bool chosen = list_ && index >= 0 && static_cast<std::size_t>(index) < list_->size();
  EnableMacroControls(chosen);
  rows_.Assign(chosen ? list_->ReadEvents(index).events : std::vector<MacroEvent>{});
  ShowAllRows();
}

void CMacroControlUI::EnableMacroControls(bool enabled) {
  for (const char* name : names::kMacroControls) ui::SetEnabled(Find(name), enabled);
}

void CMacroControlUI::Tell(const char* textKey) { prompts_->Tell(this, QString::fromLatin1(textKey), true); }

// A failed write is told; the list in memory is still what the files hold.
void CMacroControlUI::AfterListChange(const MacroResult& result) {
  // Only these two outcomes are told to the user; every other outcome passes silently.
  switch (result.outcome) {
    case MacroOutcome::kNotWritten:
    case MacroOutcome::kNoStorage:
      Tell(kNotWrittenText);
      break;
    default:
      break;
  }
}

void CMacroControlUI::AddMacro() {
  if (!list_) return;
  const MacroResult added = list_->Add();
  AfterListChange(added);
  if (!added.done()) return;
  const QString name = QString::fromStdString(added.name);
  AppendNameRow(name);
  if (handlers_.macroAdded) handlers_.macroAdded(name);
  SelectMacro(added.index);
}

void CMacroControlUI::DeleteMacro() {
  const int index = SelectedMacro();
  if (!list_ || index < 0) return;
  // Always asks once; asks a second time only when macroInUse reports that the macro is in use.
  if (!prompts_->Confirm(this, QStringLiteral("message_text_4"))) return;
  if (handlers_.macroInUse && handlers_.macroInUse(index) &&
      !prompts_->Confirm(this, QStringLiteral("message_text_2")))
    return;
  const MacroResult removed = list_->Delete(index);
  AfterListChange(removed);
  if (!removed.done()) return;
  {
    const QSignalBlocker quiet(NameList());
    // takeItem removes the row at the deleted macro's index, and delete frees it, keeping rows and
    // list indexes aligned.
    delete NameList()->takeItem(index);
  }
  // Both handlers receive the index the macro had before it was deleted.
  if (handlers_.macroRemoved) handlers_.macroRemoved(index);
  if (handlers_.forgetMacro) handlers_.forgetMacro(index);
  SelectMacro(list_->size() > 0 ? 0 : -1);
}

// A blank name is ignored; a name in use, this macro's own in other letters included, is refused.
void CMacroControlUI::RenameMacro() {
  const int index = SelectedMacro();
  if (!list_ || index < 0) return;
  const MacroResult renamed = list_->Rename(index, ui::Text(Find(names::kNameEdit)).toStdString());
  // A taken name gets its own message and returns before the generic outcome handling.
  if (renamed.outcome == MacroOutcome::kNameTaken) return Tell("message_text_5");
  AfterListChange(renamed);
  if (!renamed.done()) return;
  const QString name = QString::fromStdString(renamed.name);
  NameList()->item(index)->setText(name);
  // The name edit is cleared only after a successful rename.
  ui::SetText(Find(names::kNameEdit), QString());
  if (handlers_.macroRenamed) handlers_.macroRenamed(index, name);
}

void CMacroControlUI::ExportMacro() {
  const int index = SelectedMacro();
  if (!list_ || index < 0) return;
  const std::optional<QString> target = prompts_->ChooseExportFile(this);
  // A cancelled dialog or an empty path exports nothing.
  if (!target || target->isEmpty()) return;
  SaveEvents();  // what the user sees is what leaves
  const MacroResult exported = list_->Export(index, PathOf(*target));
  if (exported.outcome == MacroOutcome::kNotWritten) Tell(kNotWrittenText);
}

void CMacroControlUI::ImportMacro() {
  // When the list already holds kMaxMacros macros, importing is ignored without a message.
  if (!list_ || list_->size() >= kMaxMacros) return;
  const std::optional<QString> source = prompts_->ChooseImportFile(this);
  if (!source || source->isEmpty()) return;
  const MacroResult imported = list_->Import(PathOf(*source));
  if (imported.outcome == MacroOutcome::kNotAMacroFile)
    return prompts_->Tell(this, ui::RefusedFileText(QStringLiteral("macro_import_refused_text"), *source), false);
  AfterListChange(imported);
  if (!imported.done()) return;
  const QString name = QString::fromStdString(imported.name);
  AppendNameRow(name);
  if (handlers_.macroAdded) handlers_.macroAdded(name);
  SelectMacro(imported.index);
}

void RegisterMacroPage() {
  ui::RegisterControlClass(QStringLiteral("CRowListUI"),
                           [](QWidget* parent) -> QWidget* { return new ui::CRowListUI(parent); });
  ui::RegisterControlClass(QStringLiteral("CMacroEventListUI"),
                           [](QWidget* parent) -> QWidget* { return new CMacroEventListUI(parent); });
  ui::RegisterControlClass(QStringLiteral("CMacroControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CMacroControlUI(parent); });
}

}  // namespace tavlin::macros
