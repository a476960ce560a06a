// The mouse's page as the user sees it: the picture of the mouse carries its 11 key buttons and 15
// light buttons, and the page's panels fit the main window at its base size.
#include <gtest/gtest.h>

#include <QApplication>

#include "mouse_window.h"
#include "ui/controls/device_key_button.h"
#include "ui/scale.h"

namespace tavlin::devices {
namespace {

constexpr int kBaseWidth = 1000;  // the main window at 1x scale
constexpr int kBaseHeight = 640;

TEST(MousePicture, CarriesTheMousesKeysAndLights) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->isVisible(); }, MouseWindow::kWaitMs));
  QWidget* picture = ui::FindControl(page, QStringLiteral("mouse_device_key_light"));
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(page->KeyButtons().size(), 11u);
  ASSERT_EQ(page->LightButtons().size(), 15u);
  std::vector<const QWidget*> buttons(page->KeyButtons().begin(), page->KeyButtons().end());
  buttons.insert(buttons.end(), page->LightButtons().begin(), page->LightButtons().end());
  auto* logo = ui::FindControlAs<ui::CDeviceKeyButtonUI>(page, QStringLiteral("mouse_logo_light"));
  ASSERT_NE(logo, nullptr);
  buttons.push_back(logo);
  for (const QWidget* button : buttons) {
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parentWidget(), picture);
    EXPECT_TRUE(picture->rect().contains(button->geometry())) << button->objectName().toStdString();
    for (const QWidget* other : buttons) {
      if (other == button) continue;
      EXPECT_FALSE(button->geometry().intersects(other->geometry()))
          << button->objectName().toStdString() << " " << other->objectName().toStdString();
    }
  }
  EXPECT_TRUE(picture->isVisible());
  EXPECT_TRUE(page->LightPage()->isVisible());  // beside the light page

  // The logo shows the tail's light as the preview paints it.
  const ui::CDeviceKeyButtonUI* tail = page->LightButtons()[14];
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        page->RepaintLights();
        return tail->KeyColour() != qRgb(255, 255, 255) || tail->KeyBrightness() != 255;
      },
      MouseWindow::kWaitMs));
  EXPECT_EQ(logo->KeyColour(), tail->KeyColour());
  EXPECT_EQ(logo->KeyBrightness(), tail->KeyBrightness());
  EXPECT_EQ(logo->IsLit(), tail->IsLit());
}

// The window keeps its own size with the mouse's page in it, and each of the mouse's panels fits: nothing
// squeezed below its own height or under the status bar.
TEST(MousePicture, ThePanelsFitTheWindowAtItsBaseSize) {
  MouseWindow window;
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  app::CMainWnd& main = window.Window();
  ASSERT_TRUE(QTest::qWaitFor([&] { return main.isVisible() && page->isVisible(); }, MouseWindow::kWaitMs));
  ASSERT_EQ(main.Dpi(), ui::kBaseScale);
  ASSERT_EQ(main.size(), QSize(kBaseWidth, kBaseHeight));
  QWidget* status = main.Find(QStringLiteral("status_bar"));
  ASSERT_NE(status, nullptr);
  const int statusTop = status->mapTo(&main, QPoint(0, 0)).y();
  const struct {
    int mode;
    std::vector<const char*> controls;
  } panels[] = {
      {1, {"mouse_device_key_light", "LightControlItem", "light_color_layout"}},
      {4, {"mouse_option_layout", "mouse_dpi_card", "DPI_row_4"}},
      {5, {"mouse_pointer_card", "mouse_double_click_card"}},
      {3,
       {"macro_name_tab", "macro_action_layout", "macro_btn_save", "mouse_move_layout",
        "macro_btn_name_add"}},
  };
  for (const auto& panel : panels) {
    ASSERT_TRUE(page->ShowFunctionPanel(panel.mode));
    QApplication::processEvents();
    for (const char* name : panel.controls) {
      QWidget* control = ui::FindControl(page, QString::fromLatin1(name));
      ASSERT_NE(control, nullptr) << name;
      EXPECT_TRUE(control->isVisible()) << name;
      EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
      EXPECT_LE(control->mapTo(&main, QPoint(0, control->height())).y(), statusTop) << name;
    }
  }
  // The shooting-assist panel of the settings tab: its cards and buttons whole and above the status bar.
  ASSERT_TRUE(page->ShowFunctionPanel(4));
  ui::SelectPage(ui::FindControl(page, QStringLiteral("mouse_device_seting_layout")), 2);
  QApplication::processEvents();
  for (const char* name : {"shoot_bullet_card", "bullet_edit_layout", "bullet_op_29", "shootdate_reset_btn",
                           "shootdate_save_btn", "bullet_delay_eidt"}) {
    QWidget* control = ui::FindControl(page, QString::fromLatin1(name));
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(control->isVisible()) << name;
    EXPECT_GE(control->height(), control->minimumSizeHint().height()) << name;
    EXPECT_LE(control->mapTo(&main, QPoint(0, control->height())).y(), statusTop) << name;
  }
}

}  // namespace
}  // namespace tavlin::devices
