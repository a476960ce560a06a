#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lighting/light_effect_list.h"
#include "lighting/ui/light_control.h"
#include "lighting/ui/light_page_device.h"
#include "ui/controls.h"
#include "ui/notifier.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace tavlin::lighting::testing {

// A device that keeps the light record the page gives it and logs every call in order.
class RecordingLightDevice : public LightPageDevice {
 public:
  LightWords words{};
  std::vector<std::string> calls;
  int schemeChosen = -1;
  int colourEdits = 0;

  LightWords LightSettings() const override { return words; }
  void SetLightSettings(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) override {
    words = {w0, w1, w2, w3};
    calls.push_back("set");
  }
  void SaveProfile() override { calls.push_back("save"); }
  int WriteSettings(int page, int value, int flag, int, int) override {
    calls.push_back("write " + std::to_string(page) + "," + std::to_string(value) + "," +
                    std::to_string(flag));
    return 1;
  }
  void ClearSynchronisedLighting() override { calls.push_back("leave sync"); }
  void SelectCustomLightScheme(int index) override { schemeChosen = index; }
  void EditCustomColour(bool) override { ++colourEdits; }
};

// Packs a light record's shown fields as the device gives them to the page.
constexpr uint32_t Word0(int mode, int brightness, int speed, int direction) {
  return static_cast<uint32_t>(mode | brightness << 8 | speed << 16 | direction << 24);
}
constexpr uint32_t Word1(int multi, int red, int green, int blue) {
  return static_cast<uint32_t>(multi | red << 8 | green << 16) | static_cast<uint32_t>(blue) << 24;
}

// The shipped effect list of a page variant (0 keyboard, 1 mouse, 2 pad, 3 headset).
LightEffectList ShippedEffects(int variant);
// `count` effects named "effect_<i>", all offered.
LightEffectList NumberedEffects(int count);

// A light page in a window, its notifications going to the page as the main window routes them.
class LightPage : public ::testing::Test {
 protected:
  void SetUp() override;
  void Build(int style, const LightEffectList& effects, int maxBrightness = 4, int maxSpeed = 4);
  QWidget* Control(const char* name) const { return ui::FindControl(page, QLatin1String(name)); }
  // Types into a colour edit and leaves it.
  void TypeAndLeave(const char* edit, const QString& text);

  std::unique_ptr<QWidget> window;
  CLightControlUI* page = nullptr;
  ui::Notifier notifier;
  RecordingLightDevice device;
  std::vector<QString> unhandled;
};

}  // namespace tavlin::lighting::testing
