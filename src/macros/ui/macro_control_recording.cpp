// The macro editor's recording: the start and stop buttons and the row menu's recording choices, the
// keyboard and mouse taken for the program while it records, and each event placed among the rows.
#include <QTimer>

#include "macros/ui/macro_control.h"
#include "macros/ui/macro_control_names.h"
#include "ui/controls.h"

namespace tavlin::macros {

namespace names = macro_names;

namespace {
constexpr char kInputTakenText[] = "message_text_34";

// The row menu's recording choices: where the events go and how their delays are kept; "measured"
// turns constant while the constant-delay option is checked.
struct RecordChoice {
  const char* item;
  Placement placement;
  RecordMode mode;
};
constexpr RecordChoice kRecordChoices[] = {
    {"redio_previous_record_time", Placement::kBefore, RecordMode::kMeasured},
    {"redio_previous_constant_time", Placement::kBefore, RecordMode::kConstant},
    {"redio_previous_ignore_time", Placement::kBefore, RecordMode::kNoDelay},
    {"redio_later_record_time", Placement::kAfter, RecordMode::kMeasured},
    {"redio_later_constant_time", Placement::kAfter, RecordMode::kConstant},
    {"redio_later_ignore_time", Placement::kAfter, RecordMode::kNoDelay},
    {"macro_action_edit", Placement::kReplace, RecordMode::kNoDelay},
};
// The recording note's text for where the input comes from; none when nothing is taken.
const char* NoteText(InputGrab::Mode input) {
  switch (input) {
    case InputGrab::Mode::kDevice:
      return names::kDeviceNoteText;
    case InputGrab::Mode::kGrab:
      return names::kGrabNoteText;
    case InputGrab::Mode::kFocus:
      return names::kFocusNoteText;
    case InputGrab::Mode::kNone:
      break;
  }
  return nullptr;
}
}  // namespace

RecordMode CMacroControlUI::MeasuredOrConstant() const {
  return ui::IsSelected(Find(names::kConstantOption)) ? RecordMode::kConstant : RecordMode::kMeasured;
}

bool CMacroControlUI::ChooseRecording(const QString& item) {
  for (const RecordChoice& choice : kRecordChoices) {
    if (item != QLatin1String(choice.item)) continue;
    const RecordMode mode = choice.mode == RecordMode::kMeasured ? MeasuredOrConstant() : choice.mode;
    // The menu gives the input back as it closes: the recording takes it once the menu is gone.
    QTimer::singleShot(0, this, [this, placement = choice.placement, mode] {
      StartRecording(placement, mode, InputGrab::Now());
    });
    return true;
  }
  return false;
}

void CMacroControlUI::StartRecording(Placement placement, RecordMode mode, uint64_t nowMs) {
  if (SelectedMacro() < 0) return;
  if (recorder_.recording()) {  // a new recording replaces the running one, which keeps the input
    recorder_.Stop();
    SaveEvents();
  }
  TakeDelaysFromEdits();
  TakeSelectionFromList();
  const uint16_t constant = ConstantDelay();
  if (QWidget* edit = Find(names::kConstantDelayEdit); edit && ui::Text(edit) != QString::number(constant))
    ui::SetText(edit, QString::number(constant));
  recorder_.Start(placement, mode, constant, nowMs);
  const InputGrab::Mode taken = grab_.Start(this, {
      [this](uint8_t scanCode, bool extended, bool down, uint64_t ms) {
        RecordKeyEvent(scanCode, extended, down, ms);
      },
      [this](MouseMessage message, uint16_t xButton, uint64_t ms) { RecordMouseEvent(message, xButton, ms); },
      [this](const QPoint& global) { return OnStopButton(global); },
      [this] { StopRecording(); },
  });
  if (taken == InputGrab::Mode::kNone) {
    // Another program holds the keyboard or the pointer: a recording that would receive nothing is
    // not started, and the user is told why.
    recorder_.Stop();
    Tell(kInputTakenText);
    return;
  }
  ShowRecordingState(true, taken);
}

void CMacroControlUI::StopRecording() {
  if (!recorder_.recording()) return;
  recorder_.Stop();
  grab_.Stop();
  ShowRecordingState(false, InputGrab::Mode::kNone);
  SaveEvents();
}

// While recording, the macro list and the rows take no clicks; only "stop" ends it. The rows stay
// bright: the user watches the events arrive. The note says where the events come from: the products
// themselves, the window system's grab, or only what the focused window receives.
void CMacroControlUI::ShowRecordingState(bool recording, InputGrab::Mode input) {
  ui::SetEnabled(Find(names::kNameTab), !recording);
  if (QWidget* rows = Find(names::kEventList)) rows->setAttribute(Qt::WA_TransparentForMouseEvents, recording);
  ui::SetEnabled(Find(names::kConstantOption), !recording);
  ui::SetVisible(Find(names::kStartButton), !recording);
  ui::SetVisible(Find(names::kStopButton), recording);
  QWidget* note = Find(names::kFocusNote);
  const char* text = NoteText(input);
  if (note && text) ui::SetText(note, QLatin1String(text), true);
  ui::SetVisible(note, recording && text);
}

bool CMacroControlUI::OnStopButton(const QPoint& global) const {
  const QWidget* stop = Find(names::kStopButton);
  return stop && stop->isVisible() && stop->rect().contains(stop->mapFromGlobal(global));
}

void CMacroControlUI::RecordKeyEvent(uint8_t scanCode, bool extended, bool down, uint64_t nowMs) {
  ShowRecorded(recorder_.RecordKey(rows_, scanCode, extended, down, nowMs));
}

void CMacroControlUI::RecordMouseEvent(MouseMessage message, uint16_t xButton, uint64_t nowMs) {
  ShowRecorded(recorder_.RecordMouse(rows_, message, xButton, nowMs));
}

void CMacroControlUI::ShowRecorded(const std::optional<RecordedChange>& change) {
  if (!change) return;
  if (change->added) {
    ShowRowInserted(change->row);
  } else {
    ShowRowChanged(change->row);
  }
  if (change->delayChanged) ShowRowChanged(*change->delayChanged);
  ShowSelection();
}

// A page that is no longer shown records nothing and gives the input back.
void CMacroControlUI::hideEvent(QHideEvent* event) {
  StopRecording();
  QWidget::hideEvent(event);
}

}  // namespace tavlin::macros
