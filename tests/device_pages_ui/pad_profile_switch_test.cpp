// The pad's profile strip and its device: switching profiles writes the pad's settings block from
// the newly chosen profile, and a pad that reports its slowest speed shows and keeps it.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QSlider>

#include "files/storage.h"
#include "pad_window.h"
#include "products/pad/mouse_pad_driver.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {
namespace {

std::vector<uint8_t> PadBlockInMemory(sim::SimDevice& pad, int page) {
  return pad.ReadMemory(sim::Region::Config, PadBlockOffset(page), kPadWrittenBytes);
}

TEST(PadProfileSwitch, TheNewlyChosenProfilesLightingReachesThePad) {
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  profiles::ui::CDeviceProfileUI* strip = page->ProfileStrip();
  ASSERT_NE(strip, nullptr);
  ASSERT_NE(ui::FindControl(strip, QStringLiteral("device_profile_combo")), nullptr);
  ASSERT_NE(strip->List(), nullptr);
  ASSERT_TRUE(strip->CreateProfile()) << strip->CountProfiles();
  ASSERT_GE(strip->CountProfiles(), 2);

  // A profile other than the one shown gets lighting of its own in its file.
  const int chosen = strip->GetSelectedIndex() == 0 ? 1 : 0;
  const std::filesystem::path path = strip->ProfilePathAt(chosen);
  Json::Value file = profiles::ReadJson(path);
  ASSERT_TRUE(file.isObject());
  Json::Value& light = file["Device"][0]["LightInfo"];
  light["Red"] = 12;
  light["Green"] = 34;
  light["Blue"] = 56;
  light["Light"] = 1;
  light["Speed"] = 3;
  ASSERT_TRUE(profiles::WriteJson(path, file));

  ui::SetCurSel(ui::FindControl(strip, QStringLiteral("device_profile_combo")), chosen, true);
  EXPECT_TRUE(strip->IsSwitchPending());
  ASSERT_TRUE(QTest::qWaitFor([&] { return PadBlockInMemory(window.Pad(), 0)[pad_byte::kRed] == 12; },
                              PadWindow::kWaitMs));
  const std::vector<uint8_t> block = PadBlockInMemory(window.Pad(), 0);
  EXPECT_EQ(block[pad_byte::kGreen], 34);
  EXPECT_EQ(block[pad_byte::kBlue], 56);
  EXPECT_EQ(block[pad_byte::kBrightness], 1);
  EXPECT_EQ(block[pad_byte::kSpeed], kPadFastestSpeed - 3);
  EXPECT_EQ(strip->GetCurrentUUID(), page->Driver().currentUuid());
}

TEST(PadProfileSwitch, APadReportingItsSlowestSpeedShowsFourAndWritesZeroBack) {
  PadWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  // Set on the pad itself after the start put the profile on it.
  const uint8_t active = window.Pad().ReadMemory(sim::Region::Config, 0, 1)[0];
  const uint8_t slowest[] = {0};
  window.Pad().WriteMemory(sim::Region::Config, PadBlockOffset(active) + pad_byte::kSpeed, slowest);
  auto* speed = ui::FindControlAs<QSlider>(page->LightPage(), QStringLiteral("deng_speed_slider"));
  auto* brightness = ui::FindControlAs<QSlider>(page->LightPage(), QStringLiteral("deng_light_slider"));
  ASSERT_TRUE(speed && brightness);

  ASSERT_NE(speed->value(), kPadFastestSpeed);  // the profile's speed shows until the pad is read
  // The pad asks to be read again; its block then shows on the light page.
  ASSERT_TRUE(window.Backend().RaiseEvent(sim::Product::MousePad, MousePadDriver::kResyncEvent));
  ASSERT_TRUE(QTest::qWaitFor([&] { return speed->value() == kPadFastestSpeed; }, PadWindow::kWaitMs));

  brightness->setValue(brightness->value() == 1 ? 2 : 1);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return PadBlockInMemory(window.Pad(), active)[pad_byte::kBrightness] == brightness->value(); },
      PadWindow::kWaitMs));
  EXPECT_EQ(PadBlockInMemory(window.Pad(), active)[pad_byte::kSpeed], 0);
}

}  // namespace
}  // namespace tavlin::devices
