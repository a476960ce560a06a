// The main window (offscreen) over a simulator where only the headset is on its cable, with the
// headset's page listed and selected; its audio side is the simulated chip unless told otherwise.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <json/value.h>

#include <memory>
#include <string>
#include <vector>

#include "files/storage.h"
#include "headset/audio_library_choice.h"
#include "headset/audio_property_names.h"
#include "headset/simulated_audio_chip.h"
#include "product_window.h"
#include "products/headset/vi6533_device.h"
#include "prompt_answers.h"

namespace tavlin::devices {

class HeadsetWindow : public ProductWindow {
 public:
  explicit HeadsetWindow(headset::AudioSide side = headset::AudioSide::Simulated)
      : ProductWindow(sim::Product::Headset, kHeadsetClass) {
    headset::ChooseAudioSide(side);
  }
  ~HeadsetWindow() { headset::ChooseAudioSide(headset::AudioSide::Linux); }

  // Opens the window and keeps the page, its device, the chip and the page's answers.
  bool OpenHeadset() {
    page = Open();
    if (!page || !page->Headset()) return false;
    device = dynamic_cast<headset::CTessaroVI6533Device*>(&page->Driver());
    chip = device ? dynamic_cast<headset::SimulatedAudioChip*>(device->audio().library()) : nullptr;
    auto prompts = std::make_unique<Answers>();
    answers = prompts.get();
    page->Headset()->SetPrompts(std::move(prompts));
    return device != nullptr;
  }

  QWidget* Control(const QString& name) { return PageControl(page, name); }
  // The user moves a slider to `value` and lets it go.
  void Slide(const QString& name, int value) { ui::FindControlAs<QSlider>(page, name)->setValue(value); }
  void Click(const QString& name) { ClickControl(page, name); }
  void ChoosePreset(int index) {
    auto* combo = ui::FindControlAs<QComboBox>(page, QStringLiteral("custom_eq_name_combo"));
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  void TypePresetName(const QString& name) {
    ui::FindControlAs<QLineEdit>(page, QStringLiteral("custom_eq_name_edit"))->setText(name);
  }
  std::vector<int> Sliders() {
    std::vector<int> bands;
    for (int band = 0; band < 10; ++band) bands.push_back(ui::Value(Control(QStringLiteral("6533_eq_hz_slider_%1").arg(band))));
    return bands;
  }
  std::vector<std::string> PresetNames() {
    auto* combo = ui::FindControlAs<QComboBox>(page, QStringLiteral("custom_eq_name_combo"));
    std::vector<std::string> names;
    for (int i = 0; i < combo->count(); ++i) names.push_back(combo->itemText(i).toStdString());
    return names;
  }
  int PresetSelection() { return ui::FindControlAs<QComboBox>(page, QStringLiteral("custom_eq_name_combo"))->currentIndex(); }

  // The device document of the profile file on disk.
  Json::Value DeviceDocument() { return profiles::ReadJson(device->profile()->GetProfilePath())["Device"][0]; }
  Json::Value Stages() { return DeviceDocument()["SystemSetStages"]; }
  static std::vector<int> Bands(const Json::Value& list) {
    std::vector<int> bands;
    for (const Json::Value& band : list) bands.push_back(band["value"].asInt());
    return bands;
  }
  // The bands the chip holds, "EQ_Slider1" … "EQ_Slider10".
  std::vector<int> ChipBands() {
    std::vector<int> bands;
    for (int band = 0; band < 10; ++band)
      bands.push_back(chip->IntValue(headset::AudioFlow::Output, headset::EqSliderName(band)).value_or(-99));
    return bands;
  }

  CTessaroUSBDevicePage* page = nullptr;
  headset::CTessaroVI6533Device* device = nullptr;
  headset::SimulatedAudioChip* chip = nullptr;
  Answers* answers = nullptr;
};

}  // namespace tavlin::devices
