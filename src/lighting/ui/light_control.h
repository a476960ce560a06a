// The light page ("LightControlItem" of every device page): the effect list, brightness,
// speed, direction, the single colour (edits, palette, swatches) and the multicolour option.
// The device fills the effect list and shows its setting; every change the user makes is
// stored on the device, saved in its profile and sent to it (ApplyLight).
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <vector>

#include "lighting/light_effect_list.h"
#include "lighting/ui/light_page_device.h"
#include "profiles/profile_records.h"
#include "ui/notification.h"

namespace tavlin::lighting {

class CLightControlUI : public QWidget {
  Q_OBJECT
 public:
  // Builds the page from the skin layout "XML/CustomControlXML/LightControl.xml".
  explicit CLightControlUI(QWidget* parent = nullptr);

  void SetDevice(LightPageDevice* device) { device_ = device; }
  // The device type the page serves; it selects the layout rules.
  void SetLightStyle(int deviceType);
  int LightStyle() const { return style_; }

  // Replaces the effect list (names are text keys; hidden effects keep their index) and sets
  // the slider maxima.
  void FillEffects(const std::vector<QString>& names, const std::vector<bool>& visible, int maxBrightness,
                   int maxSpeed);
  void FillEffects(const LightEffectList& effects, int maxBrightness, int maxSpeed);
  // The built-in effects followed by the product's recorded effects, whose names the user gave them
  // (shown as they are, in every language).
  void FillEffects(const LightEffectList& effects, const std::vector<QString>& recordedNames, int maxBrightness,
                   int maxSpeed);

  // Shows a light record: its mode, brightness, speed, direction, colours and custom mode.
  void Show(const profiles::LightInfoRecord& settings);
  // Keyboards: the custom scheme (group) the custom mode shows.
  void ShowCustomScheme(int index);

  // The audio modes' colours: the record's mode, the colour of its editing target (foreground or
  // background) in the edits, palette and preview, the targets' options and the colourful switch.
  void ShowAudio(const profiles::AudioLightRecord& record);
  // The record as the controls show it, from `record`: the colourful switch, the target the options
  // choose, and with `takeColour` the preview's colour in that target.
  profiles::AudioLightRecord ReadAudio(profiles::AudioLightRecord record, bool takeColour) const;
  quint32 AudioColour() const { return audioColour_; }

  // Same mode is offered while more than one device is listed.
  void SetSameModeOffered(bool offered);
  bool SameModeOffered() const { return sameModeOffered_; }

  // What the controls show.
  int EffectIndex() const;
  int CustomSchemeIndex() const;  // "light_combo_custommodeSelect"
  int CustomModeIndex() const;    // "light_combo_ZZCCmodeSelect"
  int Brightness() const;
  int Speed() const;
  std::array<QString, 3> ColourTexts() const;  // red, green, blue edits
  quint32 PaletteColour() const;
  bool MultiColour() const;
  bool FirstDirection() const;
  // The colour of swatch "color_option_" n; 0 when there is no such swatch.
  quint32 SwatchColour(int n) const;

  // Handles a notification of one of the page's controls; false when it is not the page's.
  bool Notify(const ui::Notification& n);

  // Stores the page's setting on the device, saves its profile and sends it. Every change but
  // a custom mode or a swatch also takes the device out of the lighting synchronisation.
  void ApplyLight(bool leaveSynchronisation = true);

  // A page with little height (the keyboard's, under its picture) sets "cardsInRow" in its layout: the
  // effect and colour cards then stand side by side.
  static constexpr char kCardsInRowProperty[] = "cardsInRow";

 protected:
  bool event(QEvent* event) override;

 private:
  QWidget* Find(const char* name) const;
  void ApplyLayoutRules();
  static void DimIfDisabled(QWidget* area);
  void ShowColour(quint32 rgb, bool rewriteEdits);
  void TakeColourEdit(QWidget* edit);
  void TakeColour(quint32 rgb);
  void ShowSliderValue(const char* valueLabel, int value);
  // The device's record with what the page shows put in.
  profiles::LightInfoRecord PageSettings() const;
  // The keyboard's combos whose items are numbered text keys (audio visualisations, custom schemes,
  // colour sets).
  struct NumberedItems {
    const char* combo;
    const char* textKey;  // with "%1" for the number
    int firstNumber;
    int count;
  };
  static const NumberedItems kNumberedItems[3];
  void FillNumberedItems(const NumberedItems& items);
  // The audio part's notifications (light_control_audio.cpp).
  bool NotifyAudio(const ui::Notification& n);
  void ShowAudioColour(quint32 rgb, bool rewriteEdits);
  // The colour goes into the record's target; the foreground's also ends the colour cycling.
  void TakeAudioColour(quint32 rgb);
  void TakeAudioChannel(QWidget* edit);
  void ApplyAudio(const profiles::AudioLightRecord& record);

  QWidget* root_ = nullptr;
  LightPageDevice* device_ = nullptr;
  int style_ = 0;
  bool sameModeOffered_ = false;
  quint32 colour_ = 0;  // the single colour as 0x00RRGGBB
  quint32 audioColour_ = 0;  // the audio target's colour as 0x00RRGGBB
};

// Registers the page and the palette control with the layout loader.
void RegisterLightPageControls();

}  // namespace tavlin::lighting
