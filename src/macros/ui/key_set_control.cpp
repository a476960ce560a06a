/*
 * Drives the key-assignment page whose layout comes from a skin. Combo items are skin text keys
 * shown translated, and the function combo carries each item's function index in its user role.
 * Three records are held: current_ (what the page shows and edits), stored_ (the last applied one)
 * and default_. Records reach the controls as ShowRecordOnPage produces a RecordView for ShowView.
 * They come back as ReadPage collects PageValues for BuildRecordFromPage. ApplyKeyAssignment
 * passes the record to the apply handler and makes it stored. ChooseKeyAssignment only updates
 * current_ and marks it unapplied.
 */
#include "macros/ui/key_set_control.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "macros/key_function_tables.h"
#include "macros/ui/key_set_names.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"
#include "ui/text_table.h"

namespace tavlin::macros {

namespace names = key_set_names;

namespace {
// The device type for which SetDeviceType hides the DPI and gun functions.
constexpr int kKeyboardType = 1;
// Role under which each item keeps its untranslated text key beside the translated text it shows.
constexpr int kTextKeyRole = ui::kItemTextKeyRole;
constexpr int kMacroItemHeight = 30;
// With the digits-only validator, these edits accept 0 to 999.
constexpr int kEditDigits = 3;

QComboBox* AsCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }
QString Latin(std::string_view text) { return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())); }
// Edit text goes into PageValues as a string and is parsed later, when the record is built.
std::string Std(QWidget* edit) { return ui::Text(edit).toStdString(); }

// Item texts of the skin are text keys: show their translation and keep the key. The function
// combo's items carry their function index from the combo's "itemUserdata" list.
void TranslateItems(QComboBox* combo) {
  // Empty parts are skipped, so "1,,2" gives items 0 and 1 the values "1" and "2".
  const QStringList userdata = combo->property("itemUserdata").toString().split(u',', Qt::SkipEmptyParts);
  for (int i = 0; i < combo->count(); ++i) {
    const QString key = combo->itemText(i);
    combo->setItemData(i, key, kTextKeyRole);
    combo->setItemText(i, ui::Texts().Translate(key));
    // Items past the list get no user role, so FunctionItem and SelectedFunction cannot find them.
    if (i < userdata.size()) combo->setItemData(i, userdata[i].trimmed(), Qt::UserRole);
  }
}

// False unless the combo's view is a QListView with that row hidden.
bool ItemHidden(QComboBox* combo, int index) {
  auto* view = qobject_cast<QListView*>(combo->view());
  return view && view->isRowHidden(index);
}
}  // namespace

// When the layout cannot be built, root_ stays null and Find gives null from then on.
CKeySetControlUI::CKeySetControlUI(QWidget* parent) : QWidget(parent) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(names::kLayout), this, true);
  if (!root_) return;
  box->addWidget(root_);
  PrepareCombos();
  for (const char* name : names::kApplyingEdits)
    if (auto* edit = qobject_cast<QLineEdit*>(Find(name))) {
      edit->setMaxLength(kEditDigits);
      edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
  if (auto* keyEdit = qobject_cast<QLineEdit*>(Find(names::kKeyText))) {
    keyEdit->setPlaceholderText(ui::Texts().Translate(QStringLiteral("keyset_capture_hint_text")));
    keyEdit->installEventFilter(this);
  }
  // Save, cancel and write stay disabled until an assignment is applied or chosen.
  SetButtonsEnabled(false);
}

QWidget* CKeySetControlUI::Find(const char* name) const {
  return root_ ? ui::FindControl(root_, QLatin1String(name)) : nullptr;
}

// Option controls are named by prefix plus index, such as the prefix followed by "2" for option 2.
QWidget* CKeySetControlUI::ModifierOptionAt(int option) const {
  return root_ ? ui::FindControl(root_, QLatin1String(names::kModifierPrefix) + QString::number(option)) : nullptr;
}

void CKeySetControlUI::PrepareCombos() {
  // Translation runs first, so the four table combos it translates are then cleared and refilled
  // from their tables.
  for (QComboBox* combo : root_->findChildren<QComboBox*>()) TranslateItems(combo);
  FillTableCombo(names::kMouseKeyCombo, KeyFunction::kMouseButton);
  FillTableCombo(names::kDpiCombo, KeyFunction::kDpiAction);
  FillTableCombo(names::kMediaCombo, KeyFunction::kMedia);
  FillTableCombo(names::kSystemCombo, KeyFunction::kSystem);
}

// A table's combo lists its rows in table order.
void CKeySetControlUI::FillTableCombo(const char* name, KeyFunction function) {
  QComboBox* combo = AsCombo(Find(name));
  if (!combo) return;
  combo->clear();
  for (const AssignmentRow& row : FunctionTable(function)) {
    combo->addItem(ui::Texts().Translate(Latin(row.textKey)));
    combo->setItemData(combo->count() - 1, Latin(row.textKey), kTextKeyRole);
  }
  // No row is selected until ShowView picks one.
  combo->setCurrentIndex(-1);
}

// A keyboard hides the DPI and gun rows, and any other type shows them again; a function whose
// item has no user role is left as it is.
void CKeySetControlUI::SetDeviceType(int deviceType) {
  deviceType_ = deviceType;
  QComboBox* combo = AsCombo(Find(names::kFunctionCombo));
  auto* view = combo ? qobject_cast<QListView*>(combo->view()) : nullptr;
  if (!view) return;
  const bool keyboard = deviceType == kKeyboardType;
  for (const KeyFunction f : {KeyFunction::kDpiAction, KeyFunction::kGun}) {
    const int item = combo->findData(QString::number(static_cast<int>(f)), Qt::UserRole);
    if (item >= 0) view->setRowHidden(item, keyboard);
  }
}

void CKeySetControlUI::SetMacroNames(const std::vector<QString>& macroNames) {
  QComboBox* combo = AsCombo(Find(names::kMacroCombo));
  if (!combo) return;
  combo->clear();
  for (const QString& name : macroNames) AppendMacroName(name);
  combo->setCurrentIndex(-1);
}

void CKeySetControlUI::AppendMacroName(const QString& name) {
  QComboBox* combo = AsCombo(Find(names::kMacroCombo));
  if (!combo) return;
  combo->addItem(name);
  // Size hint width 0 with height kMacroItemHeight sets only the row height.
  combo->setItemData(combo->count() - 1, QSize(0, kMacroItemHeight), Qt::SizeHintRole);
}

void CKeySetControlUI::RemoveMacroName(int index) {
  // Indexes outside the combo are ignored.
  if (QComboBox* combo = AsCombo(Find(names::kMacroCombo)); combo && index >= 0 && index < combo->count())
    combo->removeItem(index);
}

void CKeySetControlUI::SetMacroName(int index, const QString& name) {
  if (QComboBox* combo = AsCombo(Find(names::kMacroCombo)); combo && index >= 0 && index < combo->count())
    combo->setItemText(index, name);
}

int CKeySetControlUI::MacroCount() const {
  const QComboBox* combo = AsCombo(Find(names::kMacroCombo));
  return combo ? combo->count() : 0;
}

void CKeySetControlUI::SetKeyRecords(const KeyRecord& current, const KeyRecord& defaults) {
  // Current and stored start as the same record, with nothing unapplied.
  current_ = stored_ = current;
  default_ = defaults;
  unapplied_ = false;
  ui::SetVisible(Find(names::kKeyLayout), true);
  ui::SetVisible(Find(names::kEmptyHint), false);
  ShowCurrent();
}

void CKeySetControlUI::HideKeyLayout() {
  ui::SetVisible(Find(names::kKeyLayout), false);
  ui::SetVisible(Find(names::kEmptyHint), true);
}

void CKeySetControlUI::ShowCurrent() {
  // current_ adopts the record as the view returns it, given the present macro count, so
  // ReadAssignment later builds on what the page shows.
  const RecordView view = ShowRecordOnPage(current_, default_, static_cast<size_t>(MacroCount()));
  current_ = view.record;
  ShowView(view);
}

// Shows the defaults with zero macros and leaves current_ as it is.
void CKeySetControlUI::ShowDefault() { ShowView(ShowRecordOnPage(default_, default_, 0)); }

int CKeySetControlUI::FunctionItem(KeyFunction function) const {
  QComboBox* combo = AsCombo(Find(names::kFunctionCombo));
  return combo ? combo->findData(QString::number(static_cast<int>(function)), Qt::UserRole) : -1;
}

std::optional<KeyFunction> CKeySetControlUI::SelectedFunction() const {
  QComboBox* combo = AsCombo(Find(names::kFunctionCombo));
  if (!combo || combo->currentIndex() < 0) return std::nullopt;
  bool ok = false;
  // User role "3" gives function 3; text that is not a number, or an index outside [0,
  // kKeyFunctionCount), gives none.
  const int index = combo->currentData(Qt::UserRole).toString().toInt(&ok);
  if (!ok || index < 0 || index >= kKeyFunctionCount) return std::nullopt;
  return static_cast<KeyFunction>(index);
}

void CKeySetControlUI::SelectFunction(KeyFunction function) {
  ui::SetCurSel(Find(names::kFunctionCombo), FunctionItem(function));
  // The tab page index is the function's enum value.
  ui::SelectPage(Find(names::kFunctionTabs), static_cast<int>(function));
}

void CKeySetControlUI::ShowView(const RecordView& v) {
  const auto number = [](int value) { return QString::number(value); };
  switch (v.function) {
    case KeyFunction::kMouseSwing:
    case KeyFunction::kMouseWheel: {
      const bool swing = v.function == KeyFunction::kMouseSwing;
      // Swing and wheel share the view's direction, count, delay and speed fields; only the target
      // controls differ.
      ui::SetCurSel(Find(swing ? names::kSwingCombo : names::kWheelCombo), v.direction);
      ui::SetText(Find(swing ? names::kSwingCount : names::kWheelCount), number(v.count));
      ui::SetText(Find(swing ? names::kSwingDelay : names::kWheelDelay), number(v.delay));
      ui::SetText(Find(swing ? names::kSwingSpeed : names::kWheelSpeed), number(v.speed));
      break;
    }
    case KeyFunction::kRapidFire:
      ui::SetText(Find(names::kFireInterval), number(v.interval));
      ui::SetText(Find(names::kFireCount), number(v.shots));
      break;
    case KeyFunction::kKeyboardKey:
      SetModifierOption(v.modifierOption);
      SetKeyText(Latin(v.keyText));
      break;
    case KeyFunction::kMacro:
      ui::SetCurSel(Find(names::kMacroCombo), v.selection);
      ui::SetCurSel(Find(names::kMacroModeCombo), v.macroMode);
      ui::SetVisible(Find(names::kMacroRepeatLayout), v.repeatShown);
      ui::SetText(Find(names::kMacroRepeatEdit), number(v.repeat));
      break;
    case KeyFunction::kGun:
      ui::SetCurSel(Find(names::kGunCombo), v.selection);
      break;
    case KeyFunction::kMouseButton:
      ui::SetCurSel(Find(names::kMouseKeyCombo), v.selection);
      break;
    case KeyFunction::kDpiAction:
      ui::SetCurSel(Find(names::kDpiCombo), v.selection);
      break;
    case KeyFunction::kMedia:
      ui::SetCurSel(Find(names::kMediaCombo), v.selection);
      break;
    case KeyFunction::kSystem:
      ui::SetCurSel(Find(names::kSystemCombo), v.selection);
      break;
    case KeyFunction::kComboKey:
      ui::SetCurSel(Find(names::kComboKeyCombo), v.selection);
      break;
    case KeyFunction::kDefault:
      break;
  }
  // The page is shown only when the combo offers the function (item found and row not hidden);
  // otherwise the empty hint takes its place, as for the gun function on a keyboard.
  const int item = FunctionItem(v.function);
  QComboBox* combo = AsCombo(Find(names::kFunctionCombo));
  const bool offered = combo && item >= 0 && !ItemHidden(combo, item);
  ui::SetVisible(Find(names::kKeyLayout), offered);
  ui::SetVisible(Find(names::kEmptyHint), !offered);
  if (offered) SelectFunction(v.function);
}

PageValues CKeySetControlUI::ReadPage() const {
  PageValues v;
  v.function = SelectedFunction();
  // With no function chosen, kDefault applies and `selection` keeps its default.
  const KeyFunction f = v.function.value_or(KeyFunction::kDefault);
  const bool swing = f == KeyFunction::kMouseSwing;
  switch (f) {
    case KeyFunction::kMouseButton: v.selection = ui::CurSel(Find(names::kMouseKeyCombo)); break;
    case KeyFunction::kDpiAction: v.selection = ui::CurSel(Find(names::kDpiCombo)); break;
    case KeyFunction::kMedia: v.selection = ui::CurSel(Find(names::kMediaCombo)); break;
    case KeyFunction::kSystem: v.selection = ui::CurSel(Find(names::kSystemCombo)); break;
    case KeyFunction::kComboKey: v.selection = ui::CurSel(Find(names::kComboKeyCombo)); break;
    case KeyFunction::kGun: v.selection = ui::CurSel(Find(names::kGunCombo)); break;
    case KeyFunction::kMacro: v.selection = ui::CurSel(Find(names::kMacroCombo)); break;
    default: break;
  }
  // Every field is read whatever the function; for any function but swing, the wheel controls
  // supply the shared fields.
  v.direction = ui::CurSel(Find(swing ? names::kSwingCombo : names::kWheelCombo));
  v.count = Std(Find(swing ? names::kSwingCount : names::kWheelCount));
  v.delay = Std(Find(swing ? names::kSwingDelay : names::kWheelDelay));
  v.speed = Std(Find(swing ? names::kSwingSpeed : names::kWheelSpeed));
  v.interval = Std(Find(names::kFireInterval));
  v.shots = Std(Find(names::kFireCount));
  v.modifierOption = ModifierOption();
  // Only whether the key text is empty is passed on.
  v.keyTextEmpty = ui::Text(Find(names::kKeyText)).isEmpty();
  v.macroMode = ui::CurSel(Find(names::kMacroModeCombo));
  v.repeat = Std(Find(names::kMacroRepeatEdit));
  v.macroCount = static_cast<size_t>(MacroCount());
  return v;
}

KeyRecord CKeySetControlUI::ReadAssignment() {
  // The page's values are laid over the current and default records.
  current_ = BuildRecordFromPage(ReadPage(), current_, default_);
  return current_;
}

void CKeySetControlUI::SetModifierOption(int option) {
  // Selects option `option` and clears the others; an index outside the range clears them all.
  for (int i = 0; i < kModifierOptionCount; ++i) ui::SetSelected(ModifierOptionAt(i), i == option, false);
}

int CKeySetControlUI::ModifierOption() const {
  for (int i = 0; i < kModifierOptionCount; ++i)
    if (ui::IsSelected(ModifierOptionAt(i))) return i;
  // -1 when no option is selected.
  return -1;
}

void CKeySetControlUI::SetKeyText(const QString& textKey) {
  ui::SetText(Find(names::kKeyText), textKey, !textKey.isEmpty());
}

void CKeySetControlUI::SetButtonsEnabled(bool enabled) {
  for (const char* name : {names::kSaveButton, names::kCancelButton, names::kWriteButton})
    ui::SetEnabled(Find(name), enabled);
}

void CKeySetControlUI::ApplyKeyAssignment() {
  // The record is read, becomes the stored one, and goes to the apply handler when one is set.
  const KeyRecord record = ReadAssignment();
  stored_ = record;
  unapplied_ = false;
  if (handlers_.apply) handlers_.apply(record);
  SetButtonsEnabled(true);
}

void CKeySetControlUI::ChooseKeyAssignment() {
  // stored_ is left as it was, and unapplied_ records that the page differs from it.
  ReadAssignment();
  unapplied_ = true;
  SetButtonsEnabled(true);
}

// kUnchanged gives empty text; a macro index outside `macroNames` gives empty text; text keys are
// translated and joined with '+', so keys that translate to "Ctrl" and "C" give "Ctrl+C".
QString LabelText(const KeyLabel& label, const std::vector<QString>& macroNames) {
  switch (label.kind) {
    case KeyLabel::Kind::kUnchanged:
      return {};
    case KeyLabel::Kind::kMacroName:
      return label.macro >= 0 && static_cast<size_t>(label.macro) < macroNames.size()
                 ? macroNames[static_cast<size_t>(label.macro)]
                 : QString();
    case KeyLabel::Kind::kTexts:
      break;
  }
  QStringList parts;
  for (const std::string_view key : label.textKeys) parts << ui::Texts().Translate(Latin(key));
  return parts.join(u'+');
}

}  // namespace tavlin::macros
