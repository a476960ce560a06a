// The audio modes' colours on the keyboard's light page: the two targets, swatches, typed channels and
// the black background reach the driver and the profile file, and come back with the profile.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "files/storage.h"
#include "product_window.h"
#include "products/keyboard/keyboard_driver.h"

namespace tavlin::devices {
namespace {

// Fixture that opens the keyboard's page in the simulated window and holds its light page for the
// audio-colour checks.
class KeyboardAudioColours : public ::testing::Test {
 protected:
  // Every test starts with the effect combo on the audio-levels mode, so the audio colour controls
  // apply to the driver.
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    light = page->LightPage();
    ASSERT_NE(light, nullptr);
    ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_modeSelect")), KeyboardDriver::kModeAudioLevels,
                  true);
  }
  // Reads the driver's settings anew on each call, so each check sees the state left by the last
  // click or typed value.
  profiles::AudioLightRecord Audio() { return page->Driver().AudioLightSettings(); }
  // "AudioLightInfo" wherever the profile document keeps it.
  Json::Value SavedAudio() { return FindMember(profiles::ReadJson(page->Driver().profile()->GetProfilePath())); }
  // Depth-first search through objects and arrays that returns the first "AudioLightInfo" member
  // found, or a null value if none exists; with jsoncpp, asInt on that null value gives 0.
  static Json::Value FindMember(const Json::Value& value) {
    if (value.isObject() && value.isMember("AudioLightInfo")) return value["AudioLightInfo"];
    if (value.isObject() || value.isArray())
      for (const Json::Value& inner : value)
        if (Json::Value found = FindMember(inner); !found.isNull()) return found;
    return Json::Value();
  }
  // Setting the text alone is not enough: the checks after Type expect clamping and storage only
  // once the page has received the killfocus notice sent here.
  void Type(const char* edit, const QString& text) {
    auto* field = qobject_cast<QLineEdit*>(PageControl(light, QLatin1String(edit)));
    ASSERT_NE(field, nullptr);
    field->setText(text);
    window.Window().Notifier().Send(QStringLiteral("killfocus"), field);
  }

  ProductWindow window{sim::Product::Keyboard, kKeyboardClass};
  CTessaroUSBDevicePage* page = nullptr;
  lighting::CLightControlUI* light = nullptr;
};

TEST_F(KeyboardAudioColours, EachTargetTakesItsOwnColourAndTheProfileKeepsThem) {
  ClickControl(light, QStringLiteral("audio_FgColor_check"));
  ASSERT_EQ(Audio().colorType, 1);
  // The cycling box may start ticked, so it is cleared first; the click below then always leaves
  // it ticked and multiColor at 1.
  if (ui::IsSelected(PageControl(light, QStringLiteral("deng_7audiocolor_check"))))
    ClickControl(light, QStringLiteral("deng_7audiocolor_check"));
  ClickControl(light, QStringLiteral("deng_7audiocolor_check"));
  ASSERT_EQ(Audio().multiColor, 1);
  ClickControl(light, QStringLiteral("audiocolor_option_0"));  // #ff2d3c
  EXPECT_EQ(Audio().fgRed, 0xff);
  EXPECT_EQ(Audio().fgGreen, 0x2d);
  EXPECT_EQ(Audio().fgBlue, 0x3c);
  EXPECT_EQ(Audio().multiColor, 0);  // a foreground colour ends the colour cycling
  EXPECT_FALSE(ui::IsSelected(PageControl(light, QStringLiteral("deng_7audiocolor_check"))));

  // Switching the target to the background sets colorType to 0 and disables colour cycling, which
  // only the foreground offers.
  ClickControl(light, QStringLiteral("audio_BkColor_check"));
  EXPECT_EQ(Audio().colorType, 0);
  EXPECT_FALSE(PageControl(light, QStringLiteral("deng_7audiocolor_check"))->isEnabled());
  Type("deng_audioedit_G", QStringLiteral("300"));  // clamped to 255
  Type("deng_audioedit_R", QString());              // empty reads as 0
  EXPECT_EQ(Audio().bkGreen, 255);
  EXPECT_EQ(Audio().bkRed, 0);
  EXPECT_EQ(Audio().fgRed, 0xff);  // the foreground stays
  EXPECT_EQ(ui::Text(PageControl(light, QStringLiteral("deng_audioedit_G"))), QStringLiteral("255"));

  // No save is clicked: each change already reached the profile file.
  const Json::Value saved = SavedAudio();
  EXPECT_EQ(saved["FgColorR"].asInt(), 0xff);
  EXPECT_EQ(saved["BkColorG"].asInt(), 255);
  EXPECT_EQ(saved["ColorTypeFlags"].asInt(), 0);

  // The close button turns the background black in both the driver and the file.
  ClickControl(light, QStringLiteral("Close_bkColor_btn"));
  EXPECT_EQ(Audio().bkGreen, 0);
  EXPECT_EQ(SavedAudio()["BkColorG"].asInt(), 0);

  // The profile brings the colours back: the page shows the foreground once it is the target again.
  ASSERT_TRUE(page->Driver().LoadProfile());
  // Refreshes the page from the reloaded profile; the edits show decimal values, so the blue 0x3c
  // reads back as "60".
  page->Driver().ShowDeviceState();
  EXPECT_EQ(Audio().fgBlue, 0x3c);
  ClickControl(light, QStringLiteral("audio_FgColor_check"));
  EXPECT_EQ(ui::Text(PageControl(light, QStringLiteral("deng_audioedit_B"))), QStringLiteral("60"));
}

TEST_F(KeyboardAudioColours, TheLoudnessRingsHaveNoColoursToEdit) {
  // Row 3 is a loudness-ring mode; it disables the colour layout, and row 0 enables it again.
  ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_audiomodeSelect")), 3, true);
  EXPECT_EQ(Audio().audioMode, 3);
  EXPECT_EQ(SavedAudio()["AudioMode"].asInt(), 3);
  EXPECT_FALSE(PageControl(light, QStringLiteral("light_audiocolor_layout"))->isEnabled());
  ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_audiomodeSelect")), 0, true);
  EXPECT_TRUE(PageControl(light, QStringLiteral("light_audiocolor_layout"))->isEnabled());
}

}  // namespace
}  // namespace tavlin::devices
