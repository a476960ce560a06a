// The main window keeps the size it has whichever light mode the page shows: the pages fit the window,
// never the window the page (a wider light page once pushed it past a 1600-pixel screen for good).
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include "product_window.h"
#include "products/keyboard/keyboard_driver.h"

namespace tavlin::devices {
namespace {

sim::Scenario KeyboardAndMouseOnTheirCables() {
  sim::Scenario scenario = OnlyOnItsCable(sim::Product::Keyboard);
  for (sim::ProductScenario& product : scenario.products)
    if (product.product == sim::Product::Mouse) product.cable = true;
  return scenario;
}

TEST(WindowSize, ChoosingALightModeLeavesTheWindowsSizeAsItWas) {
  ProductWindow w(sim::Product::Keyboard, kKeyboardClass, KeyboardAndMouseOnTheirCables());
  CTessaroUSBDevicePage* page = w.Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto mouse = w.List().PositionOfClass(kMouseClass);
        return mouse && ui::IsVisible(w.List().Option(*mouse));
      },
      ProductWindow::kWaitMs));
  // The window has the size the program fitted to the screen when it was shown.
  app::CMainWnd& window = w.Window();
  window.show();
  QApplication::processEvents();
  const QSize size = window.size();
  lighting::CLightControlUI* light = page->LightPage();
  ASSERT_NE(light, nullptr);
  auto* modes = qobject_cast<QComboBox*>(PageControl(light, QStringLiteral("light_combo_modeSelect")));
  ASSERT_NE(modes, nullptr);

  for (int mode = 0; mode < modes->count(); ++mode) {
    SCOPED_TRACE(modes->itemText(mode).toStdString());
    ui::SetCurSel(modes, mode, true);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), size);
  }
  // The modes that offer "Sync all devices" showed it at least once.
  EXPECT_TRUE(light->SameModeOffered());
}

}  // namespace
}  // namespace tavlin::devices
