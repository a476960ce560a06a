// The key page's answers to the notifications of its controls, and its key capture.
#include <QKeyEvent>
#include <utility>

#include "files/storage.h"
#include "macros/key_capture.h"
#include "macros/native_scan_codes.h"
#include "macros/ui/key_set_control.h"
#include "macros/ui/key_set_names.h"
#include "ui/control_factory.h"
#include "ui/controls.h"

namespace tavlin::macros {

namespace names = key_set_names;

namespace {
bool Is(const QString& name, const char* control) { return name == QLatin1String(control); }

bool IsOneOf(const QString& name, std::span<const char* const> controls) {
  for (const char* control : controls)
    if (Is(name, control)) return true;
  return false;
}
}  // namespace

bool CKeySetControlUI::Notify(const ui::Notification& n) {
  if (!root_ || (n.sender && n.sender != this && !isAncestorOf(n.sender))) return false;
  const QString& name = n.name;
  if (n.type == QLatin1String("itemselect")) return NotifySelection(name, n.value);
  if (n.type == QLatin1String("click")) return NotifyClick(name);
  if (n.type == QLatin1String("selectchanged")) {
    const auto option = profiles::SplitNumberedName(name.toStdString());
    if (!option || option->first != names::kModifierPrefix) return false;
    SetModifierOption(option->second);
    ChooseKeyAssignment();
    return true;
  }
  if (n.type == QLatin1String("setfocus") || n.type == QLatin1String("killfocus")) {
    if (Is(name, names::kKeyText)) {
      SetCapturing(n.type == QLatin1String("setfocus"));
      return true;
    }
    if (n.type == QLatin1String("killfocus") && IsOneOf(name, names::kApplyingEdits)) {
      ChooseTypedNumber();
      return true;
    }
  }
  return false;
}

bool CKeySetControlUI::NotifySelection(const QString& name, qint64 index) {
  if (Is(name, names::kFunctionCombo)) {
    const auto function = SelectedFunction();
    ui::SelectPage(Find(names::kFunctionTabs), function ? static_cast<int>(*function) : 0);
    if (function == KeyFunction::kKeyboardKey) {
      SetKeyText(QString());
      SetModifierOption(-1);
    }
    ChooseKeyAssignment();
    return true;
  }
  if (Is(name, names::kMacroModeCombo)) {
    ui::SetVisible(Find(names::kMacroRepeatLayout), index == kMacroRepeatMode);
    ChooseKeyAssignment();
    return true;
  }
  if (!IsOneOf(name, names::kApplyingCombos)) return false;
  ChooseKeyAssignment();
  return true;
}

bool CKeySetControlUI::NotifyClick(const QString& name) {
  if (Is(name, names::kSaveButton)) {
    ApplyKeyAssignment();
  } else if (Is(name, names::kDefaultButton)) {
    ShowDefault();
    unapplied_ = true;
    SetButtonsEnabled(true);
  } else if (Is(name, names::kCancelButton)) {
    // The choice is dropped: the key keeps what it holds, in the profile and on the device.
    current_ = stored_;
    unapplied_ = false;
    ShowCurrent();
    SetButtonsEnabled(false);
  } else if (Is(name, names::kWriteButton)) {
    if (unapplied_) ApplyKeyAssignment();
    if (handlers_.writeToDevice) handlers_.writeToDevice();
    SetButtonsEnabled(false);
  } else {
    return false;
  }
  return true;
}

// A number typed into one of the page's fields, confirmed with Enter or left: taken into the choice
// (Apply or Write hands it on), and the repeat count shown as the record keeps it (a byte: more than
// it holds is its largest value).
void CKeySetControlUI::ChooseTypedNumber() {
  ChooseKeyAssignment();
  if (!current_.Is(AssignmentType::kMacroRepeat)) return;
  const QString kept = QString::number(current_.param);
  if (QWidget* repeat = Find(names::kMacroRepeatEdit); repeat && ui::Text(repeat) != kept) ui::SetText(repeat, kept);
}

void CKeySetControlUI::TakeCapturedKey(uint8_t scanCode, bool extended) {
  if (!capturing_) return;
  const auto key = CaptureKey(scanCode, extended);
  if (!key) return;
  if (key->modifierOption >= 0) {
    SetModifierOption(key->modifierOption);
    SetKeyText(QString());
  } else {
    if (ModifierOption() < 0) SetModifierOption(0);
    SetKeyText(QString::fromLatin1(key->keyText.data(), static_cast<qsizetype>(key->keyText.size())));
  }
  current_.type = TypeByte(AssignmentType::kKeyboardKey);
  current_.param = key->usage;
  ChooseKeyAssignment();
}

// Only the keyboard is taken: the pointer stays free, so a click elsewhere ends the capture. When the
// grab ends by itself (another program activated, no key for long) the field is left, which ends the
// capture the same way.
void CKeySetControlUI::SetCapturing(bool capturing) {
  capturing_ = capturing;
  if (!capturing) {
    grab_.Stop();
    return ShowCaptureNote(InputGrab::Mode::kNone);
  }
  ShowCaptureNote(grab_.Start(
      this, {[this](uint8_t scanCode, bool extended, bool down, uint64_t) {
               if (down) TakeCapturedKey(scanCode, extended);
             },
             {},
             {},
             [this] {
               if (QWidget* field = Find(names::kKeyText); field && field->hasFocus()) field->clearFocus();
             }}));
}

// While the field waits for a key, the note under it says where the key comes from: the keyboard
// itself, the window system's grab, or only what the focused window receives.
void CKeySetControlUI::ShowCaptureNote(InputGrab::Mode input) {
  static constexpr std::pair<InputGrab::Mode, const char*> kNotes[] = {
      {InputGrab::Mode::kDevice, "keyset_capture_device_note_text"},
      {InputGrab::Mode::kGrab, "keyset_capture_grab_note_text"},
      {InputGrab::Mode::kFocus, "keyset_capture_focus_note_text"},
  };
  QWidget* note = Find(names::kCaptureNote);
  const char* text = nullptr;
  for (const auto& [mode, key] : kNotes)
    if (mode == input) text = key;
  if (note && text) ui::SetText(note, QLatin1String(text), true);
  ui::SetVisible(note, text != nullptr);
}

// While capturing, every key pressed in the key field names a key instead of typing or moving the
// focus; shortcuts of the window do not see it either.
bool CKeySetControlUI::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Find(names::kKeyText) && capturing_ && CaptureKeyEvent(event)) return true;
  return QWidget::eventFilter(watched, event);
}

bool CKeySetControlUI::CaptureKeyEvent(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyRelease) return true;
  if (event->type() != QEvent::KeyPress) return false;
  const auto* press = static_cast<QKeyEvent*>(event);
  if (!press->isAutoRepeat())
    if (const auto set1 = Set1FromNativeScanCode(press->nativeScanCode()))
      TakeCapturedKey(set1->scanCode, set1->extended);
  return true;
}

void RegisterKeySetPage() {
  ui::RegisterControlClass(QStringLiteral("CKeySetControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CKeySetControlUI(parent); });
}

}  // namespace tavlin::macros
