// "deng_same_mode" through the window: the mouse's effect goes to the pad, both items carry the
// synchronised badge and the pad's streamed lights follow the host; a change on the pad's own light
// page takes only the pad out.
#include <gtest/gtest.h>

#include <QSlider>

#include "devices/device_class_table.h"
#include "devices/mouse_driver.h"
#include "product_window.h"

namespace tavlin::devices {
namespace {

sim::Scenario MouseAndPadOnTheirCables() {
  sim::Scenario scenario = OnlyOnItsCable(sim::Product::Mouse);
  for (sim::ProductScenario& product : scenario.products)
    if (product.product == sim::Product::MousePad) product.cable = true;
  return scenario;
}

TEST(SameMode, OneClickMakesTheListedProductsFollowAndAChangeOnItsPageTakesOneOut) {
  ProductWindow w(sim::Product::Mouse, kMouseClass, MouseAndPadOnTheirCables());
  CTessaroUSBDevicePage* mousePage = w.Open();
  ASSERT_NE(mousePage, nullptr);
  DeviceListUi& list = w.List();
  const size_t padAt = list.PositionOfClass(kMousePadClass).value();
  const size_t mouseAt = list.PositionOfClass(kMouseClass).value();
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui::IsVisible(list.Option(padAt)); }, ProductWindow::kWaitMs));
  UsbDeviceDriver& pad = list.Manager()->Driver(padAt);
  UsbDeviceDriver& mouse = list.Manager()->Driver(mouseAt);

  lighting::CLightControlUI* light = mousePage->LightPage();
  ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_modeSelect")), MouseDriver::kModeBreathing, true);
  ClickControl(light, QStringLiteral("deng_same_mode"));

  EXPECT_EQ(pad.LightSettings().mode, 2);  // the pad's breathing
  EXPECT_TRUE(pad.syncedLighting());
  EXPECT_TRUE(mouse.syncedLighting());
  EXPECT_TRUE(list.Option(padAt)->IsSynchronised());
  EXPECT_TRUE(list.Option(mouseAt)->IsSynchronised());
  // The host's clock now drives the pad's lights: its streamed frame lights up.
  sim::SimDevice& simPad = w.Backend().Device(sim::Product::MousePad);
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return simPad.ReadMemory(sim::Region::LightFrame, 0, 3) != std::vector<uint8_t>(3, 0); },
      ProductWindow::kWaitMs));

  list.Option(padAt)->click();
  ASSERT_EQ(list.Current(), list.Page(padAt));
  ui::FindControlAs<QSlider>(list.Page(padAt)->LightPage(), QStringLiteral("deng_light_slider"))->setValue(1);
  EXPECT_FALSE(pad.syncedLighting());
  EXPECT_FALSE(list.Option(padAt)->IsSynchronised());
  EXPECT_TRUE(mouse.syncedLighting());
  EXPECT_TRUE(list.Option(mouseAt)->IsSynchronised());
}

}  // namespace
}  // namespace tavlin::devices
