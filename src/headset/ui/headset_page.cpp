/*
 * Turns the device page's notifications into operations on the headset device. Notify sorts each
 * notification by its type. Each handler then matches the control's name, either exactly or as a
 * member of a numbered family through IndexOf, and calls the matching device operation. The
 * constructor finds the sound and voice pages once and hands them to the device, so later device
 * calls act on them. Saving a user preset may show a message through the prompts object, which
 * tests can replace.
 */
#include "headset/ui/headset_page.h"

#include "files/storage.h"
#include "ui/controls.h"

namespace tavlin::headset {

namespace {
// Told when a user preset of that name already exists.
constexpr char kNameTakenMessage[] = "message_text_5";

// The family index of a numbered name with this prefix; -1 for another name.
int IndexOf(const QString& name, const char* prefix) {
  const auto numbered = profiles::SplitNumberedName(name.toStdString());
  // A name matches only when its split prefix equals `prefix` exactly. Any other name, or one that
  // does not split, gives -1, which each caller treats as not its control.
  return numbered && numbered->first == prefix ? numbered->second : -1;
}
}  // namespace

HeadsetPage::HeadsetPage(QWidget* content, CTessaroVI6533Device& device)
    : content_(content),
      device_(device),
      sound_(ui::FindControlAs<CVoice6533ControlUI>(content, QStringLiteral("Voice6533ControlItem"))),
      voice_(ui::FindControlAs<CMagicControlUI>(content, QStringLiteral("MagicControlItem"))),
      prompts_(std::make_unique<profiles::ui::DialogPrompts>()) {
  // Either page pointer may be null when its control is missing; SetSoundPages then puts the
  // device's null page in its place.
  device_.SetSoundPages(sound_, voice_);
}

bool HeadsetPage::Notify(const ui::Notification& n) {
  if (n.type == QLatin1String("selectchanged")) return OnSelectChanged(n);
  if (n.type == QLatin1String("valuechanged")) return OnValueChanged(n);
  if (n.type == QLatin1String("click")) return OnClick(n);
  // Choosing an item in the preset combo applies that preset at once. An itemselect from any other
  // control falls through as unhandled.
  if (n.type == QLatin1String("itemselect") && n.name == QLatin1String("custom_eq_name_combo")) {
    device_.ApplyUserPreset();
    return true;
  }
  // Returning false tells the caller that the notification is not the headset's.
  return false;
}

bool HeadsetPage::OnSelectChanged(const ui::Notification& n) {
  if (n.name == QLatin1String("6533_MicIn_option")) {
    device_.ToggleMicrophone();
  } else if (n.name == QLatin1String("6533_MicMoniter_option")) {
    device_.ToggleMonitor();
  } else if (n.name == QLatin1String("magic_enable_option")) {
    device_.ToggleVoiceChanger();
  } else if (const int type = IndexOf(n.name, "6533_eq_option_"); type >= 0) {
    // The option the user left says so too; only the one chosen counts.
    if (n.value != 0) device_.ChooseEqType(type);
  } else if (const int voice = IndexOf(n.name, "magic_option_"); voice >= 0) {
    if (n.value != 0) device_.ChooseVoice(voice);
  } else {
    return false;
  }
  return true;
}

bool HeadsetPage::OnValueChanged(const ui::Notification& n) {
  if (n.name == QLatin1String("6533_MicIn_slider")) {
    device_.ApplyMicLevel();
  } else if (n.name == QLatin1String("6533_MicMoniter_slider")) {
    device_.ApplyMonitorLevel();
  } else if (const int band = IndexOf(n.name, "6533_eq_hz_slider_"); band >= 0) {
    // The band number comes from the slider's name; the slider's value is not passed along.
    device_.MoveBand(band);
  } else {
    return false;
  }
  return true;
}

bool HeadsetPage::OnClick(const ui::Notification& n) {
  if (n.name == QLatin1String("hs_EQ_btn_save")) {
    // Only a result of 0 brings up the message. The click counts as handled either way.
    if (device_.SaveUserPreset() == 0) prompts_->Tell(content_, QLatin1String(kNameTakenMessage), true);
    return true;
  }
  if (n.name == QLatin1String("hs_EQ_btn_delete")) {
    device_.DeleteUserPreset();
    return true;
  }
  return false;
}

}  // namespace tavlin::headset
