// "deng_same_mode" through the window: the mouse's effect goes to the pad, both items carry the
// synchronised badge and the pad's streamed lights follow the host; a change on the pad's own light
// page takes only the pad out.
#include <gtest/gtest.h>

#include <QSlider>

#include "devices/device_class_table.h"
#include "product_window.h"
#include "products/keyboard/keyboard_settings_block.h"
#include "products/mouse/mouse_driver.h"
#include "products/pad/pad_settings_block.h"

namespace tavlin::devices {
namespace {

// Starts from the scenario with only the mouse on its cable (receivers off, no latency) and also
// puts the pad on its cable, so both products get listed.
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
  // Open waits only for the mouse's row, so the pad's row must be visible before its driver is
  // fetched by position.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui::IsVisible(list.Option(padAt)); }, ProductWindow::kWaitMs));
  UsbDeviceDriver& pad = list.Manager()->Driver(padAt);
  UsbDeviceDriver& mouse = list.Manager()->Driver(mouseAt);

  lighting::CLightControlUI* light = mousePage->LightPage();
  // Breathing is chosen on the mouse's page first, so the sync click has an effect to carry over
  // to the pad.
  ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_modeSelect")), MouseDriver::kModeBreathing, true);
  ClickControl(light, QStringLiteral("deng_same_mode"));

  EXPECT_EQ(pad.LightSettings().mode, 2);  // the pad's breathing
  EXPECT_TRUE(pad.syncedLighting());
  EXPECT_TRUE(mouse.syncedLighting());
  // The badge is checked on both list items separately from the drivers' flags.
  EXPECT_TRUE(list.Option(padAt)->IsSynchronised());
  EXPECT_TRUE(list.Option(mouseAt)->IsSynchronised());
  // The host's clock now drives the pad's lights: its streamed frame lights up.
  sim::SimDevice& simPad = w.Backend().Device(sim::Product::MousePad);
  // Polls until any of the first three bytes of the pad's streamed frame is nonzero, which shows
  // the host has started writing frames.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return simPad.ReadMemory(sim::Region::LightFrame, 0, 3) != std::vector<uint8_t>(3, 0); },
      ProductWindow::kWaitMs));

  // Clicking the pad's item makes its page the current one; the assert confirms that before its
  // slider is touched.
  list.Option(padAt)->click();
  ASSERT_EQ(list.Current(), list.Page(padAt));
  // Moving the pad's own slider to 1 counts as a change on the pad's page: only the pad leaves
  // sync, and the mouse keeps its flag and badge.
  ui::FindControlAs<QSlider>(list.Page(padAt)->LightPage(), QStringLiteral("deng_light_slider"))->setValue(1);
  EXPECT_FALSE(pad.syncedLighting());
  EXPECT_FALSE(list.Option(padAt)->IsSynchronised());
  EXPECT_TRUE(mouse.syncedLighting());
  EXPECT_TRUE(list.Option(mouseAt)->IsSynchronised());
}

// The colourful flag and red, green, blue of a settings block: the same four bytes on every product.
std::vector<uint8_t> BlockColour(sim::SimDevice& device, uint32_t blockOffset) {
  // The read below uses the keyboard's offsets for pad blocks too; this checks at compile time
  // that the first and last of the four bytes sit at the same offsets on both.
  static_assert(keyboard_byte::kColourful == pad_byte::kColourful && keyboard_byte::kBlue == pad_byte::kBlue);
  return device.ReadMemory(sim::Region::Config, blockOffset + keyboard_byte::kColourful, 4);
}

TEST(SameMode, TheEffectsColourAndColourCycleChoiceReachTheOtherProducts) {
  sim::Scenario scenario = MouseAndPadOnTheirCables();
  for (sim::ProductScenario& product : scenario.products)
    if (product.product == sim::Product::Keyboard) product.cable = true;
  ProductWindow w(sim::Product::Mouse, kMouseClass, scenario);
  CTessaroUSBDevicePage* mousePage = w.Open();
  ASSERT_NE(mousePage, nullptr);
  DeviceListUi& list = w.List();
  // Open waited only for the mouse, so both other rows must be visible before the test goes on.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto pad = list.PositionOfClass(kMousePadClass);
        const auto keyboard = list.PositionOfClass(kKeyboardClass);
        return pad && keyboard && ui::IsVisible(list.Option(*pad)) && ui::IsVisible(list.Option(*keyboard));
      },
      ProductWindow::kWaitMs));
  sim::SimDevice& keyboard = w.Backend().Device(sim::Product::Keyboard);
  sim::SimDevice& pad = w.Backend().Device(sim::Product::MousePad);
  const std::vector<uint8_t> blue{0, 0, 0, 255};  // one colour, no cycle
  // These preconditions keep the later waits from passing on bytes that already held blue.
  ASSERT_NE(BlockColour(keyboard, KeyboardBlockOffset(0)), blue);
  ASSERT_NE(BlockColour(pad, PadBlockOffset(0)), blue);

  // Breathing in blue on the mouse, then every product the same.
  list.Option(*list.PositionOfClass(kMouseClass))->click();
  ASSERT_EQ(list.Current(), mousePage);
  lighting::CLightControlUI* light = mousePage->LightPage();
  ui::SetCurSel(PageControl(light, QStringLiteral("light_combo_modeSelect")), MouseDriver::kModeBreathing, true);
  for (const auto& [edit, value] : {std::pair{"deng_edit_R", "0"}, {"deng_edit_G", "0"}, {"deng_edit_B", "255"}}) {
    QWidget* field = PageControl(light, QLatin1String(edit));
    ui::SetText(field, QLatin1String(value));
    // Each field gets a killfocus notification after its text is set, as when the user leaves the
    // field.
    w.Window().Notifier().Send(QStringLiteral("killfocus"), field);
  }
  ClickControl(light, QStringLiteral("deng_same_mode"));

  // Polls up to kWaitMs until the keyboard's first block reads {0, 0, 0, 255}.
  EXPECT_TRUE(QTest::qWaitFor([&] { return BlockColour(keyboard, KeyboardBlockOffset(0)) == blue; },
                              ProductWindow::kWaitMs))
      << "keyboard";
  EXPECT_TRUE(QTest::qWaitFor([&] { return BlockColour(pad, PadBlockOffset(0)) == blue; }, ProductWindow::kWaitMs))
      << "pad";
}

}  // namespace
}  // namespace tavlin::devices
