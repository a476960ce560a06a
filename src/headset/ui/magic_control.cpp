/*
 * Builds the voice page from its layout file and drives its controls by name: the switch, the
 * numbered voice options and an availability note. ShowAvailability sets available_, which limits
 * whether the voice options can be enabled. voice_ records the voice last shown, so SelectedVoice
 * does not need to read the buttons. SetVoiceChangerOn and ShowAvailability both reset the
 * options' enabled state, so calling them in either order leaves the options consistent.
 */
#include "headset/ui/magic_control.h"

#include <QAbstractButton>
#include <QVBoxLayout>

#include "ui/control_factory.h"
#include "ui/controls.h"
#include "ui/layout_loader.h"

namespace tavlin::headset {

namespace {
constexpr char kLayout[] = "XML/CustomControlXML/MagicControl.xml";
constexpr char kSwitch[] = "magic_enable_option";
constexpr char kVoices[] = "magic_option_layout";
}  // namespace

CMagicControlUI::CMagicControlUI(QWidget* parent) : QWidget(parent) {
  auto* box = new QVBoxLayout(this);
  box->setContentsMargins(0, 0, 0, 0);
  root_ = ui::BuildLayout(QLatin1String(kLayout), this, true);
  // If the layout fails to load, root_ stays null and every Find returns null.
  if (root_) box->addWidget(root_);
}

void CMagicControlUI::RegisterClass() {
  ui::RegisterControlClass(QStringLiteral("CMagicControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CMagicControlUI(parent); });
}

QWidget* CMagicControlUI::Find(const char* name) const {
  return root_ ? ui::FindControl(root_, QString::fromLatin1(name)) : nullptr;
}

void CMagicControlUI::SetVoiceChangerOn(bool on) {
  ui::SetSelected(Find(kSwitch), on, false);
  EnableVoiceChoices(on);
}

bool CMagicControlUI::IsVoiceChangerOn() const { return ui::IsSelected(Find(kSwitch)); }

// The options are enabled only when asked for and when the changer is available. A call with on =
// true while available_ is false leaves them disabled.
void CMagicControlUI::EnableVoiceChoices(bool on) { ui::SetEnabled(Find(kVoices), on && available_); }

void CMagicControlUI::SelectVoice(int voice) {
  // Voice options are numbered from 1 to kVoiceCount.
  for (int v = 1; v <= kVoiceCount; ++v) {
    auto* option = qobject_cast<QAbstractButton*>(Find(QStringLiteral("magic_option_%1").arg(v).toLatin1().constData()));
    if (!option) continue;
    // Radio buttons refuse to clear themselves while exclusive; no voice at all must be showable.
    const QSignalBlocker blocker(option);
    // Signals stay blocked throughout, so the device is not told about a change it asked for
    // itself.
    option->setAutoExclusive(false);
    option->setChecked(v == voice);
    option->setAutoExclusive(true);
  }
  // A voice outside 1 to 4, such as 0 or 5, leaves every option unchecked and records 0.
  voice_ = voice >= 1 && voice <= kVoiceCount ? voice : 0;
}

void CMagicControlUI::ShowAvailability(const AudioAvailability& availability) {
  // The stored value lasts until the next call, so later EnableVoiceChoices calls still respect
  // it.
  available_ = availability.voiceChanger;
  ui::SetEnabled(Find(kSwitch), available_);
  EnableVoiceChoices(IsVoiceChangerOn());
  QWidget* note = Find("voice_audio_note");
  // When the changer is unavailable and no note is given, a fixed text key is shown; otherwise the
  // given note is shown.
  const std::string key = !availability.voiceChanger && availability.note.empty() ? "headset_audio_partial"
                                                                                  : availability.note;
  ui::SetText(note, QString::fromStdString(key), true);
  // The note is visible when the changer is unavailable or a note is given. An available changer
  // with an empty note hides it.
  ui::SetVisible(note, !available_ || !availability.note.empty());
}

}  // namespace tavlin::headset
