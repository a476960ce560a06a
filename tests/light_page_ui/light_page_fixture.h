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
  profiles::LightInfoRecord settings{};
  std::vector<std::string> calls;
  int schemeChosen = -1;
  int colourEdits = 0;

  profiles::LightInfoRecord LightSettings() const override { return settings; }
  void SetLightSettings(const profiles::LightInfoRecord& given) override {
    settings = given;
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

// A light record with the fields the page shows: the effect, then the colour, then the custom mode.
inline profiles::LightInfoRecord Light(int mode, int brightness, int speed, int direction, int multi = 0,
                                       int red = 0, int green = 0, int blue = 0, int customMode = 0) {
  const auto byte = [](int value) { return static_cast<uint8_t>(value); };
  profiles::LightInfoRecord light;
  light.mode = byte(mode);
  light.brightness = byte(brightness);
  light.speed = byte(speed);
  light.direction = byte(direction);
  light.multiColor = byte(multi);
  light.red = byte(red);
  light.green = byte(green);
  light.blue = byte(blue);
  light.zzccLedMode = byte(customMode);
  return light;
}

// The effect's fields of a record (mode, brightness, speed, direction) and its colour's (multicolour,
// red, green, blue), to compare what the device received with what was expected.
using Fields = std::array<int, 4>;
inline Fields EffectOf(const profiles::LightInfoRecord& r) { return {r.mode, r.brightness, r.speed, r.direction}; }
inline Fields ColourOf(const profiles::LightInfoRecord& r) { return {r.multiColor, r.red, r.green, r.blue}; }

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
