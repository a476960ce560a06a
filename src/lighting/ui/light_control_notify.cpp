// The light page's answers to the notifications of its controls.
#include <QWidget>

#include "files/storage.h"
#include "lighting/ui/colour_palette.h"
#include "lighting/ui/light_control.h"
#include "lighting/ui/light_control_names.h"
#include "ui/control_factory.h"
#include "ui/controls.h"

namespace tavlin::lighting {

namespace names = light_control_names;

namespace {
// The page style used for keyboards, which is style 1 in the layout tables. Custom schemes, custom
// modes and custom colour editing act only for this style.
constexpr int kKeyboardStyle = 1;

// Exact, case-sensitive comparison of a notification name with a control name.
bool Is(const QString& name, const char* control) { return name == QLatin1String(control); }
}  // namespace

bool CLightControlUI::Notify(const ui::Notification& n) {
  // Drops notifications that arrive before the layout exists, and those sent by controls outside
  // this page. A notification without a sender still passes.
  if (!root_ || (n.sender && n.sender != this && !isAncestorOf(n.sender))) return false;
  const QString& name = n.name;
  const QString& type = n.type;
  // The audio controls are tried first. A notification that NotifyAudio takes skips everything
  // below.
  if (NotifyAudio(n)) return true;

  if (type == QLatin1String("itemselect")) {
    if (Is(name, names::kModeCombo)) {
      // The areas are switched to suit the new mode first, and then the light is applied.
      ApplyLayoutRules();
      ApplyLight();
      return true;
    }
    if (Is(name, names::kCustomSchemeCombo)) {
      if (style_ == kKeyboardStyle && device_) device_->SelectCustomLightScheme(static_cast<int>(n.value));
      return true;
    }
    if (Is(name, names::kCustomModeCombo)) {
      if (style_ == kKeyboardStyle) ApplyLight(false);
      return true;
    }
    return false;
  }
  if (type == QLatin1String("valuechanged") || type == QLatin1String("movevaluechanged")) {
    const char* label = Is(name, names::kBrightnessSlider) ? names::kBrightnessValue
                        : Is(name, names::kSpeedSlider)    ? names::kSpeedValue
                                                           : nullptr;
    if (!label) return false;
    // While dragging the slider reports the position before its value follows.
    const bool released = type == QLatin1String("valuechanged");
    // On release the label reads the slider's own value. While dragging it shows the value carried
    // by the notification.
    ShowSliderValue(label, released && n.sender ? ui::Value(n.sender) : static_cast<int>(n.value));
    // Moving the slider only updates the label; the device gets the light once, on release.
    if (released) ApplyLight();
    return true;
  }
  if (type == QLatin1String("killfocus")) {
    if (!Is(name, names::kEditRed) && !Is(name, names::kEditGreen) && !Is(name, names::kEditBlue))
      return false;
    if (n.sender) TakeColourEdit(n.sender);
    return true;
  }
  if (type == QLatin1String("colorchanged")) {
    if (!Is(name, names::kPalette)) return false;
    TakeColour(PaletteColour());
    ApplyLight();
    return true;
  }
  if (type == QLatin1String("selectchanged")) {
    if (Is(name, names::kSevenColourCheck)) {
      ApplyLight();
      return true;
    }
    // The pair reports twice per choice, the option left and the option taken: apply once.
    if (Is(name, names::kFirstDirection) || Is(name, names::kSecondDirection)) {
      // Value 1 marks the option being taken. The report for the option left carries another value
      // and is ignored.
      if (n.value == 1) ApplyLight();
      return true;
    }
    return false;
  }
  if (type == QLatin1String("click")) {
    const auto swatch = profiles::SplitNumberedName(name.toStdString());
    if (swatch && swatch->first == names::kSwatchPrefix) {
      const quint32 colour = SwatchColour(swatch->second);
      // A swatch that yields 0 changes nothing, but the click still counts as handled.
      if (colour == 0) return true;
      TakeColour(colour);
      ApplyLight(false);
      return true;
    }
    if (Is(name, names::kCustomLitButton) || Is(name, names::kCustomUnlitButton)) {
      if (style_ == kKeyboardStyle && device_) device_->EditCustomColour(Is(name, names::kCustomLitButton));
      return true;
    }
  }
  return false;
}

// Makes layouts that name "CLightControlUI" create this page, and registers the palette control
// that the page's layout uses.
void RegisterLightPageControls() {
  ui::RegisterControlClass(QStringLiteral("CLightControlUI"),
                           [](QWidget* parent) -> QWidget* { return new CLightControlUI(parent); });
  RegisterColourPaletteControl();
}

}  // namespace tavlin::lighting
