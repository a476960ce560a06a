// The mouse page's pointer settings and settings tabs, and what the page shows after a profile switch,
// through the real main window over the simulated mouse.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QSlider>

#include "files/storage.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {
namespace {

// Looks the control up by object name as type T; a miss records a failure but still returns null,
// so callers gather several lookups and stop on one combined ASSERT.
template <typename T = QWidget>
T* Control(QWidget* page, const char* name) {
  T* control = ui::FindControlAs<T>(page, QLatin1String(name));
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// Reads the selected profile's file from disk on every call, so the result shows what the page has
// saved, not what its widgets hold; only the first device entry is returned.
Json::Value ProfileDevice(CTessaroUSBDevicePage& page) {
  auto* strip = page.ProfileStrip();
  return profiles::ReadJson(strip->ProfilePathAt(strip->GetSelectedIndex()))["Device"][0];
}

TEST(MouseSettings, PointerWheelAndDoubleClickAreKeptInTheProfileOnly) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  auto* speed = Control<QSlider>(page, "pointer_speed_slider");
  auto* precision = Control<QAbstractButton>(page, "pointer_precision_check");
  auto* wheel = Control<QSlider>(page, "scroll_speed_slider");
  auto* pageScroll = Control<QAbstractButton>(page, "scrolls_page_check");
  auto* doubleClick = Control<QSlider>(page, "double_click_slider");
  ASSERT_TRUE(speed && precision && wheel && pageScroll && doubleClick);
  const Json::Value shipped = ProfileDevice(*page)["SystemStages"];
  EXPECT_EQ(speed->value(), shipped["MouseSpeed"].asInt());
  EXPECT_EQ(wheel->value(), shipped["WheelScorlllinse"].asInt());
  EXPECT_EQ(doubleClick->value(), shipped["DoubleClickTime"].asInt());
  EXPECT_EQ(precision->isChecked(), shipped["PointerPrecision"].asInt() != 0);
  // A snapshot of the mouse's settings block taken before any edit; the last expectation compares
  // against it to show that none of these settings is written to the mouse.
  const std::vector<uint8_t> block = window.Block();

  speed->setValue(speed->value() + 3);
  // click() toggles the box, so whatever the shipped value was, the saved value must now differ
  // from it.
  precision->click();
  // Checked first so the expectations below can show that moving the wheel slider clears it again.
  pageScroll->setChecked(true);
  wheel->setValue(wheel->value() + 2);  // lines per notch replace a page per notch
  doubleClick->setValue(doubleClick->value() + 100);

  // Read back at once with no wait, so each control change must have reached the profile file
  // synchronously.
  const Json::Value kept = ProfileDevice(*page)["SystemStages"];
  EXPECT_EQ(kept["MouseSpeed"].asInt(), speed->value());
  EXPECT_EQ(kept["PointerPrecision"].asInt(), precision->isChecked() ? 1 : 0);
  EXPECT_NE(kept["PointerPrecision"].asInt(), shipped["PointerPrecision"].asInt());
  EXPECT_EQ(kept["WheelScorlllinse"].asInt(), wheel->value());
  EXPECT_FALSE(pageScroll->isChecked());
  EXPECT_EQ(kept["DoubleClickTime"].asInt(), doubleClick->value());
  EXPECT_EQ(window.Block(), block);  // nothing went to the mouse
}

// Each pointer slider shows its value beside it, whether the profile or the user set it.
TEST(MouseSettings, ThePointerSlidersShowTheirValues) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  // Each row pairs a slider with the label beside it; only the double-click time carries a unit,
  // so a slider at 500 should show "500 ms".
  const struct {
    const char* slider;
    const char* value;
    const char* unit;
  } rows[] = {{"pointer_speed_slider", "pointer_speed_value", ""},
              {"scroll_speed_slider", "scroll_speed_value", ""},
              {"double_click_slider", "double_click_value", " ms"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.slider);
    auto* slider = Control<QSlider>(page, row.slider);
    QWidget* value = Control(page, row.value);
    ASSERT_TRUE(slider && value);
    // Checked before and after a one-step move, covering both the value loaded from the profile
    // and one set by the user.
    EXPECT_EQ(ui::Text(value), QString::number(slider->value()) + QLatin1String(row.unit));
    slider->setValue(slider->value() + 1);
    EXPECT_EQ(ui::Text(value), QString::number(slider->value()) + QLatin1String(row.unit));
  }
}

TEST(MouseSettings, TheSettingsOptionsChooseTheirTab) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  QWidget* tabs = Control(page, "mouse_device_seting_layout");
  auto* dpi = Control<QAbstractButton>(page, "mouse_device_seting_option_0");
  auto* rate = Control<QAbstractButton>(page, "mouse_device_seting_option_1");
  ASSERT_TRUE(tabs && dpi && rate);
  EXPECT_EQ(ui::CurrentPage(tabs), 0);
  EXPECT_TRUE(dpi->isChecked());

  // The options act as one exclusive group: choosing option 1 shows tab 1 and unchecks option 0.
  rate->click();
  EXPECT_EQ(ui::CurrentPage(tabs), 1);
  EXPECT_TRUE(rate->isChecked());
  EXPECT_FALSE(dpi->isChecked());
  dpi->click();
  EXPECT_EQ(ui::CurrentPage(tabs), 0);

  // The strip's settings tab brings the panel forward.
  ASSERT_TRUE(page->ShowFunctionPanel(4));
  // isVisibleTo(page) checks that the tab widget is shown within the page, whether or not the main
  // window itself is on screen.
  EXPECT_TRUE(tabs->isVisibleTo(page));
}

TEST(MouseSettings, ChoosingAnotherProfileShowsAndWritesItsStages) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  profiles::ui::CDeviceProfileUI* strip = page->ProfileStrip();
  ASSERT_NE(strip, nullptr);
  ASSERT_TRUE(strip->CreateProfile());
  // Takes whichever of the two profiles is not selected, so the combo change below is a real
  // switch that loads the edited file.
  const int chosen = strip->GetSelectedIndex() == 0 ? 1 : 0;
  const std::filesystem::path path = strip->ProfilePathAt(chosen);
  // The file is edited on disk before the switch, so every value the page then shows must come
  // from loading that file; StageActive 2 should select the third polling-rate option.
  Json::Value file = profiles::ReadJson(path);
  ASSERT_TRUE(file.isObject());
  Json::Value& stage = file["Device"][0]["DPIStages"]["StageDPIs"][0];
  stage["StageDPIX"] = 77;
  stage["StageDPIY"] = 77;
  stage["StageColorR"] = 1;
  stage["StageColorG"] = 2;
  stage["StageColorB"] = 3;
  file["Device"][0]["ReportStages"]["StageActive"] = 2;
  ASSERT_TRUE(profiles::WriteJson(path, file));

  ui::SetCurSel(ui::FindControl(strip, QStringLiteral("device_profile_combo")), chosen, true);
  auto* slider = Control<QSlider>(page, "DPI_slider_0");
  ASSERT_NE(slider, nullptr);
  // Loading the profile is not immediate, so the slider is polled until it reaches 77.
  ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() == 77; }, MouseWindow::kWaitMs));
  auto* mouse = dynamic_cast<MouseDriver*>(&page->Driver());
  ASSERT_NE(mouse, nullptr);
  EXPECT_EQ(ui::Text(Control(page, "DPI_edit_0")), QString::number(StepToDpi(mouse->sensorLimits(), 77)));
  // Opaque alpha in the top byte, then the stage's red 1, green 2 and blue 3.
  EXPECT_EQ(ui::BkColor(Control(page, "DPI_color_option_0")), 0xFF010203u);
  EXPECT_TRUE(Control<QAbstractButton>(page, "polling_rate_option_2")->isChecked());
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const std::vector<uint8_t> block = window.Block();
        const std::size_t at = mouse_byte::kFirstStage;
        // The stage's steps sit little-endian two bytes past the stage start, so 77 reads back as
        // 77 | 0 << 8.
        return (block[at + 2] | block[at + 3] << 8) == 77 && block[mouse_byte::kReportStage] == 2;
      },
      MouseWindow::kWaitMs));
}

}  // namespace
}  // namespace tavlin::devices
