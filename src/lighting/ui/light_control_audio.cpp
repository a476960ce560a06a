// The light page's audio part: the colours of the audio-reactive modes. The record has a background
// and a foreground colour; the options choose which one the edits, palette and swatches change.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "files/storage.h"
#include "lighting/ui/colour_palette.h"
#include "lighting/ui/light_control.h"
#include "lighting/ui/light_control_names.h"
#include "ui/controls.h"

namespace tavlin::lighting {

namespace names = light_control_names;
using profiles::AudioLightRecord;

namespace {

// The largest value a colour channel takes.
constexpr int kMaxChannel = 255;

bool Is(const QString& name, const char* control) { return name == QLatin1String(control); }

// Packs three channels as 0x00RRGGBB: 1, 2 and 3 give 0x010203.
quint32 Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<quint32>(red) << 16 | static_cast<quint32>(green) << 8 | blue;
}
quint32 TargetColour(const AudioLightRecord& r) {
  // colorType 1 selects the foreground; any other value selects the background.
  return r.colorType == 1 ? Rgb(r.fgRed, r.fgGreen, r.fgBlue) : Rgb(r.bkRed, r.bkGreen, r.bkBlue);
}
void SetTargetColour(AudioLightRecord& r, quint32 rgb) {
  // Only the low three bytes are stored; the casts drop any alpha byte.
  const auto red = static_cast<uint8_t>(rgb >> 16), green = static_cast<uint8_t>(rgb >> 8),
             blue = static_cast<uint8_t>(rgb);
  if (r.colorType == 1) {
    r.fgRed = red, r.fgGreen = green, r.fgBlue = blue;
  } else {
    r.bkRed = red, r.bkGreen = green, r.bkBlue = blue;
  }
}

}  // namespace

void CLightControlUI::ShowAudio(const AudioLightRecord& record) {
  ui::SetCurSel(Find(names::kAudioModeCombo), record.audioMode, false);
  const bool foreground = record.colorType == 1;
  ui::SetSelected(Find(names::kAudioForegroundCheck), foreground, false);
  ui::SetSelected(Find(names::kAudioBackgroundCheck), !foreground, false);
  QWidget* colourful = Find(names::kAudioSevenColourCheck);
  // The colourful switch is enabled only for the foreground; with the background its checked state
  // is left as it was.
  ui::SetEnabled(colourful, foreground);
  if (foreground) ui::SetSelected(colourful, record.multiColor != 0, false);
  ShowAudioColour(TargetColour(record), true);
  // The mode without colours disables both colour areas.
  const bool coloured = record.audioMode != names::kAudioModeWithoutColours;
  ui::SetEnabled(Find(names::kAudioColourLayout), coloured);
  ui::SetEnabled(Find(names::kAudioPaletteLayout), coloured);
}

AudioLightRecord CLightControlUI::ReadAudio(AudioLightRecord record, bool takeColour) const {
  record.multiColor = ui::IsSelected(Find(names::kAudioSevenColourCheck)) ? 1 : 0;
  // Background alone selected gives 0, neither gives 1; with both selected the record's target
  // flips, so foreground gives 0 and background gives 1.
  const bool background = ui::IsSelected(Find(names::kAudioBackgroundCheck)) &&
                          (record.colorType == 1 || !ui::IsSelected(Find(names::kAudioForegroundCheck)));
  record.colorType = background ? 0 : 1;
  // The colour comes from the preview's background with alpha removed.
  if (takeColour) SetTargetColour(record, ui::BkColor(Find(names::kAudioColourPreview)) & 0x00FFFFFFu);
  return record;
}

void CLightControlUI::ShowAudioColour(quint32 rgb, bool rewriteEdits) {
  audioColour_ = rgb & 0x00FFFFFFu;
  if (rewriteEdits) {
    ui::SetText(Find(names::kAudioEditRed), QString::number((audioColour_ >> 16) & 0xFF));
    ui::SetText(Find(names::kAudioEditGreen), QString::number((audioColour_ >> 8) & 0xFF));
    ui::SetText(Find(names::kAudioEditBlue), QString::number(audioColour_ & 0xFF));
  }
  if (auto* palette = qobject_cast<CColorPaletteUI*>(Find(names::kAudioPalette)))
    palette->SetSelectedColor(0xFF000000u | audioColour_);
  ui::SetBkColor(Find(names::kAudioColourPreview), 0xFF000000u | audioColour_);
}

void CLightControlUI::TakeAudioColour(quint32 rgb) {
  if (!device_) return;
  // Starts from the device's record, not from the controls; a foreground colour also turns colour
  // cycling off.
  AudioLightRecord record = device_->AudioLightSettings();
  SetTargetColour(record, rgb & 0x00FFFFFFu);
  if (record.colorType == 1) record.multiColor = 0;
  ApplyAudio(record);
}

void CLightControlUI::TakeAudioChannel(QWidget* edit) {
  const QString text = ui::Text(edit);
  // The text is not trimmed and an unreadable number gives 0; "300" becomes 255, and ShowAudio
  // later rewrites the edit with the stored value.
  const int value = text.isEmpty() ? 0 : std::min(text.toInt(), kMaxChannel);
  const int shift = Is(edit->objectName(), names::kAudioEditRed) ? 16 : Is(edit->objectName(), names::kAudioEditGreen) ? 8 : 0;
  const quint32 colour = (audioColour_ & ~(0xFFu << shift)) | static_cast<quint32>(value) << shift;
  TakeAudioColour(colour);
}

void CLightControlUI::ApplyAudio(const AudioLightRecord& record) {
  if (!device_) return;
  // Stores, shows the record again so every audio control matches it, then saves and sends; no
  // device means nothing happens.
  device_->SetAudioLightSettings(record);
  ShowAudio(record);
  device_->SaveProfile();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize();
  device_->WriteSettings(0, 0, 1, size.width(), size.height());
}

bool CLightControlUI::NotifyAudio(const ui::Notification& n) {
  const QString& name = n.name;
  const QString& type = n.type;
  // Without a device no notification is handled, so all of them return false.
  if (!device_) return false;
  const bool modeOrColourful = (type == QLatin1String("itemselect") && Is(name, names::kAudioModeCombo)) ||
                               (type == QLatin1String("selectchanged") && Is(name, names::kAudioSevenColourCheck));
  if (modeOrColourful) {
    // The colour is read from the preview; a negative mode selection becomes 0.
    AudioLightRecord record = ReadAudio(device_->AudioLightSettings(), true);
    record.audioMode = static_cast<uint8_t>(std::max(0, ui::CurSel(Find(names::kAudioModeCombo))));
    ApplyAudio(record);
    return true;
  }
  if (type == QLatin1String("selectchanged") &&
      (Is(name, names::kAudioBackgroundCheck) || Is(name, names::kAudioForegroundCheck))) {
    // The pair reports twice per choice, the option left and the option taken: switch once.
    if (n.value == 1) ApplyAudio(ReadAudio(device_->AudioLightSettings(), false));
    return true;
  }
  if (type == QLatin1String("colorchanged") && Is(name, names::kAudioPalette)) {
    // A sender that is not a palette changes nothing, yet the notification still counts as
    // handled.
    if (const auto* palette = qobject_cast<const CColorPaletteUI*>(n.sender)) TakeAudioColour(palette->SelectedColor());
    return true;
  }
  if (type == QLatin1String("killfocus") &&
      (Is(name, names::kAudioEditRed) || Is(name, names::kAudioEditGreen) || Is(name, names::kAudioEditBlue))) {
    if (n.sender) TakeAudioChannel(n.sender);
    return true;
  }
  if (type == QLatin1String("click")) {
    if (Is(name, names::kAudioBlackBackground)) {
      AudioLightRecord record = device_->AudioLightSettings();
      // Sets only the background channels to black, whichever target is chosen.
      record.bkRed = record.bkGreen = record.bkBlue = 0;
      ApplyAudio(record);
      return true;
    }
    const auto swatch = profiles::SplitNumberedName(name.toStdString());
    if (swatch && swatch->first == names::kAudioSwatchPrefix) {
      const quint32 colour = ui::BkColor(n.sender);
      // The swatch's colour goes to the chosen target; TakeAudioColour drops its alpha.
      if (n.sender) TakeAudioColour(colour);
      return true;
    }
  }
  // Notifications that match none of these are left to the caller.
  return false;
}

}  // namespace tavlin::lighting
