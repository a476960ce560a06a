// The user's own light programs on the light page: the recorded effects another program left in the
// product's folder follow the built-in effects in the list and play when chosen; the keyboard's custom
// schemes are chosen in their list and its lit or unlit keys recoloured at once, each in the keyboard's
// light tables.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QComboBox>
#include <QSlider>
#include <fstream>

#include "files/storage.h"
#include "hid/device_status.h"
#include "lighting/light_colour.h"
#include "mouse_window.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/keyboard/keyboard_light_table.h"
#include "products/keyboard/keyboard_settings_block.h"
#include "products/mouse/mouse_driver.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::devices {
namespace {

constexpr int kMouseBuiltInEffects = 12;
constexpr uint8_t kMouseRecordedCode = 5;  // "value" of the mouse's own recorded mode

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

QComboBox* Combo(QWidget* page, const char* name) {
  return qobject_cast<QComboBox*>(PageControl(page, QLatin1String(name)));
}

Json::Value SavedDevice(UsbDeviceDriver& driver) {
  return profiles::ReadJson(driver.profile()->GetProfilePath())["Device"][0];
}

bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, ProductWindow::kWaitMs); }

TEST(RecordedEffects, FollowTheBuiltInEffectsAndPlayWhenChosen) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  // The keyboard's list comes first in the file: the mouse shows and plays only the second.
  const std::filesystem::path folder = profiles::ProductFolder("mouse");
  WriteFile(folder / "kelto_light.config", R"({"LightInfo":[
      [{"LightName":"Keyboard only","Guid":"kb"}],
      [{"LightName":"Glut","Guid":"ember"},{"LightName":"Ozean","Guid":"sea"},{"Guid":"nameless"}]]})");
  WriteFile(folder / "ember.light", R"({"LEDEffectList":[{"LEDREGMode":1,"LEDBrightness":4,
      "red":200,"green":0,"blue":0,"Time":100000,"Cyle":1}]})");
  WriteFile(folder / "sea.light", R"({"LEDEffectList":[{"LEDREGMode":1,"LEDBrightness":4,
      "red":0,"green":0,"blue":180,"Time":100000,"Cyle":1}]})");
  page->Driver().LoadProfile();

  QComboBox* effects = Combo(page, "light_combo_modeSelect");
  ASSERT_NE(effects, nullptr);
  ASSERT_EQ(effects->count(), kMouseBuiltInEffects + 3);
  EXPECT_EQ(effects->itemText(kMouseBuiltInEffects), QStringLiteral("Glut"));
  EXPECT_EQ(effects->itemText(kMouseBuiltInEffects + 1), QStringLiteral("Ozean"));
  EXPECT_EQ(effects->itemText(kMouseBuiltInEffects + 2), QStringLiteral("Recorded effect 3"));

  for (const auto& [row, red, blue] : {std::tuple{kMouseBuiltInEffects + 1, 0, 180},
                                       std::tuple{kMouseBuiltInEffects, 200, 0}}) {
    SCOPED_TRACE(row);
    ui::SetCurSel(effects, row, true);
    EXPECT_EQ(SavedDevice(page->Driver())["LightInfo"]["SelectItem"].asInt(), row);
    // The mouse is told to show its own recorded mode; the host plays the effect chosen.
    ASSERT_TRUE(WaitFor([&] { return window.Block()[mouse_byte::kMode] == kMouseRecordedCode; }));
    ASSERT_TRUE(WaitFor([&] {
      const auto light = lighting::LightEntry::FromPacked(page->Driver().GetLightEntry(0));
      return light.red == red && light.blue == blue && light.brightness > 0;
    }));
  }

  // The mouse reading its settings back (its recorded mode) keeps the effect; the list is there after a
  // profile load, and without the file only the built-in effects are.
  ASSERT_EQ(dynamic_cast<MouseDriver&>(page->Driver()).ReadSettings(), kStatusSuccess);
  EXPECT_EQ(page->Driver().LightSettings().mode, kMouseBuiltInEffects);
  std::filesystem::remove(folder / "kelto_light.config");
  page->Driver().LoadProfile();
  EXPECT_EQ(effects->count(), kMouseBuiltInEffects);
}

class KeyboardSchemes : public ::testing::Test {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    keyboard = dynamic_cast<KeyboardDriver*>(&page->Driver());
    ASSERT_NE(keyboard, nullptr);
  }
  // The colour of key `key`'s light in the light table of custom group `group`.
  std::vector<uint8_t> LightTableEntry(std::size_t key, int group) {
    const uint8_t light = keyboard->PageState().keyLightMap[key];
    return window.Device().ReadMemory(sim::Region::LightTables, kLightTableSlotSize * group + 3u * light, 3);
  }
  void Pick(const char* combo, const char* textKey) {
    QComboBox* box = Combo(page, combo);
    ASSERT_NE(box, nullptr);
    const int row = box->findData(QLatin1String(textKey));
    ASSERT_GE(row, 0) << textKey;
    ui::SetCurSel(box, row, true);
  }
  void Type(const char* channelEdit, int value) {
    QWidget* edit = PageControl(page, QLatin1String(channelEdit));
    ui::SetText(edit, QString::number(value));
    window.Window().Notifier().Send(QStringLiteral("killfocus"), edit);
  }

  ProductWindow window{sim::Product::Keyboard, kKeyboardClass};
  CTessaroUSBDevicePage* page = nullptr;
  KeyboardDriver* keyboard = nullptr;
};

TEST_F(KeyboardSchemes, ASchemeIsChosenAndItsUnlitOrLitKeysRecolouredTogether) {
  constexpr std::size_t kW = 44;
  constexpr std::size_t kA = 64;
  Pick("light_combo_modeSelect", "light_mode_custom_text");
  EXPECT_TRUE(PageControl(page, QStringLiteral("lightcustom_layout"))->isVisible());
  QComboBox* schemes = Combo(page, "light_combo_custommodeSelect");
  ASSERT_EQ(schemes->count(), 4);
  EXPECT_EQ(schemes->itemText(2), QStringLiteral("Scheme 3"));

  Pick("light_combo_custommodeSelect", "light_custom_scheme_3_text");
  ASSERT_TRUE(WaitFor([&] {
    return window.Device().ReadMemory(sim::Region::Config, 0, kKeyboardBlockSize)[keyboard_byte::kCustomGroup] == 2;
  }));
  EXPECT_EQ(SavedDevice(*keyboard)["CustomLightMode"]["CustomLightModeGroupIndex"].asInt(), 2);

  // W painted green in the scheme; then every key still dark takes red, then every lit one (W too) another.
  const auto scaled = [](int channel) { return static_cast<uint8_t>(channel * 255 / 256); };
  Type("deng_edit_R", 0);
  Type("deng_edit_G", 200);
  Type("deng_edit_B", 0);
  ClickControl(page, QStringLiteral("key_44"));
  ASSERT_TRUE(WaitFor([&] { return LightTableEntry(kW, 2) == std::vector<uint8_t>{0, scaled(200), 0}; }));
  ui::FindControlAs<ui::CDeviceKeyButtonUI>(page, QStringLiteral("key_44"))->SetSelected(false);
  Type("deng_edit_R", 250);
  Type("deng_edit_G", 0);
  ClickControl(page, QStringLiteral("custom_off_color_btn"));
  ASSERT_TRUE(WaitFor([&] { return LightTableEntry(kA, 2) == std::vector<uint8_t>{scaled(250), 0, 0}; }));
  EXPECT_EQ(LightTableEntry(kW, 2), (std::vector<uint8_t>{0, scaled(200), 0}));
  Type("deng_edit_R", 10);
  ClickControl(page, QStringLiteral("custom_bright_color_btn"));
  ASSERT_TRUE(WaitFor([&] { return LightTableEntry(kW, 2) == std::vector<uint8_t>{scaled(10), 0, 0}; }));
  EXPECT_EQ(LightTableEntry(kA, 2), (std::vector<uint8_t>{scaled(10), 0, 0}));

  // Scheme 1 is untouched and comes back as it was; the page shows it.
  Pick("light_combo_custommodeSelect", "light_custom_scheme_1_text");
  EXPECT_EQ(schemes->currentIndex(), 0);
  const Json::Value saved = SavedDevice(*keyboard)["CustomLightMode"]["LightColorInfo"];
  EXPECT_EQ(saved[2][static_cast<int>(keyboard->PageState().keyLightMap[kA])]["Red"].asInt(), 10);
  EXPECT_NE(LightTableEntry(kA, 0).at(0), scaled(10));
}

// A scheme applies its own colours: the key clicked last keeps the scheme's colour for it, whichever
// scheme or brightness the user chooses next; a colour chosen afterwards still paints it.
TEST_F(KeyboardSchemes, ChoosingASchemeOrBrightnessDoesNotPaintTheKeyClickedLast) {
  constexpr std::size_t kW = 44;
  const auto savedW = [&](int group) {
    const Json::Value lights = SavedDevice(*keyboard)["CustomLightMode"]["LightColorInfo"];
    const Json::Value& light = lights[group][static_cast<int>(keyboard->PageState().keyLightMap[kW])];
    return std::vector<int>{light["Red"].asInt(), light["Green"].asInt(), light["Blue"].asInt()};
  };
  Pick("light_combo_modeSelect", "light_mode_custom_text");
  Pick("light_combo_custommodeSelect", "light_custom_scheme_1_text");
  Type("deng_edit_R", 0);
  Type("deng_edit_G", 200);
  Type("deng_edit_B", 0);
  ClickControl(page, QStringLiteral("key_44"));
  ASSERT_EQ(savedW(0), (std::vector<int>{0, 200, 0}));
  const std::vector<int> second = savedW(1);
  ASSERT_NE(second, savedW(0));

  Pick("light_combo_custommodeSelect", "light_custom_scheme_2_text");
  EXPECT_EQ(savedW(1), second);
  ui::FindControlAs<QSlider>(page, QStringLiteral("deng_light_slider"))->setValue(1);
  EXPECT_EQ(savedW(1), second);
  EXPECT_EQ(savedW(0), (std::vector<int>{0, 200, 0}));

  Type("deng_edit_B", 90);  // a colour chosen: the selected key takes it
  EXPECT_EQ(savedW(1), (std::vector<int>{0, 200, 90}));
}

}  // namespace
}  // namespace tavlin::devices
