// How the main window routes notifications: the route table on its own, then the routes
// run against the real main window with a recording device behind it.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/main_wnd.h"
#include "app/route_table.h"
#include "shell_test_env.h"
#include "ui/controls.h"
#include "ui/text_table.h"

namespace tavlin::app {
namespace {

using testing::FakeDeviceList;
using testing::RecordingDevice;

// FindRoute maps a notification's type and sender name to an action and an index, or to nothing
// when no route matches.
TEST(RouteTable, PicksTheRouteByTypeAndName) {
  struct Case {
    const char* type;
    const char* name;
    std::optional<RouteAction> action;
    int index;
  };
  // As these cases show, types compare exactly and most names ignore case, but
  // profile_fun_spread_btn must match exactly. A trailing number becomes the index, and a
  // non-numeric tail gives no route. The kelto_ sliders route only while moving, and click_wpedit
  // is swallowed for any name.
  const Case cases[] = {
      {"click", "DPI_slider_2", std::nullopt, 0},  // sliders never click: no route at all
      {"click", "DEFAULT_BTN", RouteAction::kResetDeviceToDefaults, 0},
      {"click", "profile_fun_spread_btn", RouteAction::kToggleProfileExpanded, 0},
      {"click", "Profile_Fun_Spread_Btn", std::nullopt, 0},
      {"click", "CloseBtn", RouteAction::kCloseToTray, 0},
      {"click", "SetBtn", RouteAction::kOpenSettings, 0},
      {"click", "windowdeviceset_2", RouteAction::kDesktopSettings, 2},
      {"click", "dpi_color_option_4", RouteAction::kPickDpiColour, 4},
      {"click", "color_option_4", RouteAction::kLightPage, 4},
      {"Click", "closebtn", std::nullopt, 0},  // types compare exactly
      {"killfocus", "kelto_DPI_edit_1", RouteAction::kClampDpiEdit, 1},
      {"killfocus", "kelto_DPI_edit_x", std::nullopt, 0},
      {"movevaluechanged", "kelto_DPI_slider_4", RouteAction::kDpiSliderToEdit, 4},
      {"valuechanged", "kelto_DPI_slider_4", std::nullopt, 0},
      {"windowsize", "root", RouteAction::kFitOnFirstSize, 0},
      {"valuechanged", "DPI_slider_2", RouteAction::kDevicePage, 2},
      {"movevaluechanged", "DPI_slider_3", RouteAction::kDevicePage, 3},
      {"killfocus", "DPI_edit_0", RouteAction::kDevicePage, 0},
      {"selectchanged", "DPI_enable_check_4", RouteAction::kDevicePage, 4},
      {"selectchanged", "polling_rate_option_1", RouteAction::kDevicePage, 1},
      {"selectchanged", "mouse_device_seting_option_1", RouteAction::kDevicePage, 1},
      {"valuechanged", "double_click_slider", RouteAction::kDevicePage, 0},
      {"valuechanged", "6533_eq_hz_slider_9", RouteAction::kDevicePage, 9},
      {"selectchanged", "6533_eq_option_13", RouteAction::kDevicePage, 13},
      {"selectchanged", "magic_option_3", RouteAction::kDevicePage, 3},
      {"valuechanged", "6533_MicMoniter_slider", RouteAction::kDevicePage, 0},
      {"itemselect", "custom_eq_name_combo", RouteAction::kDevicePage, 0},
      {"click", "hs_EQ_btn_delete", RouteAction::kDevicePage, 0},
      {"click_wpedit", "anything", RouteAction::kSwallow, 0},
  };
  for (const Case& c : cases) {
    const auto route = FindRoute(QString::fromLatin1(c.type), QString::fromLatin1(c.name));
    // Presence is compared first so that a missing route is never dereferenced below.
    ASSERT_EQ(route.has_value(), c.action.has_value()) << c.type << " " << c.name;
    if (!route) continue;
    EXPECT_EQ(route->action, *c.action) << c.name;
    EXPECT_EQ(route->index, c.index) << c.name;
  }
}

class MainWndRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    devices.current = &device;
    devices.present = 1;
    CMainWnd::Services services;
    services.devices = &devices;
    // Stands in for the message box: it records the text key and button set, then returns answer,
    // where 1 means confirmed.
    services.ask = [this](QWidget*, const QString& key, int buttons) {
      asked.push_back(key);
      askedButtons.push_back(buttons);
      return answer;
    };
    // Reports success only for 0 and 1, yet every request is recorded, so the window is seen
    // calling it for 2 as well.
    services.openDesktopSettings = [this](int which) {
      desktopRequests.push_back(which);
      return which == 0 || which == 1;
    };
    services.trayAvailable = [this] { return trayAvailable; };
    // Records the colour the dialog was opened with. When unplugWhilePicking is set, it clears the
    // current device while the dialog is open.
    services.pickColour = [this](QWidget*, quint32 colour) -> std::optional<quint32> {
      pickedFrom.push_back(colour);
      if (unplugWhilePicking) devices.current = nullptr;
      return picked;
    };
    window = std::make_unique<CMainWnd>(std::move(services));
  }

  QWidget* AddControl(QWidget* control, const QString& name) {
    control->setObjectName(name);
    control->setParent(window->Root());
    window->Notifier().Attach(control);
    return control;
  }
  // Reuses a control the window already has, or else creates a bare widget with that name,
  // parented to the window's root and attached to its notifier.
  void Send(const QString& type, const QString& name) {
    QWidget* sender = window->Find(name);
    if (!sender) sender = AddControl(new QWidget, name);
    window->Notify(ui::Notification{type, sender, name, 0, 0});
  }

  FakeDeviceList devices;
  RecordingDevice device;
  std::vector<QString> asked;
  std::vector<int> askedButtons;
  std::vector<int> desktopRequests;
  unsigned answer = 1;
  bool trayAvailable = true;
  std::vector<quint32> pickedFrom;
  std::optional<quint32> picked;
  bool unplugWhilePicking = false;
  std::unique_ptr<CMainWnd> window;
};

TEST_F(MainWndRoutes, AClickFromASliderNameDoesNothing) {
  Send(QStringLiteral("click"), QStringLiteral("DPI_slider_2"));
  EXPECT_TRUE(asked.empty());
  EXPECT_TRUE(desktopRequests.empty());
  // A single sum covers reset, profile toggle and profile choice: none may have happened.
  EXPECT_EQ(device.resets + device.profileToggles + device.profileChoices, 0);
  EXPECT_TRUE(devices.selectSteps.empty());
}

TEST_F(MainWndRoutes, DefaultButtonAsksFirstAndResetsOnlyWhenConfirmed) {
  // A cancelled question leaves the device alone, and a confirmed one resets it. Both clicks
  // asked, so the question always comes before the reset.
  answer = 0;
  Send(QStringLiteral("click"), QStringLiteral("DEFAULT_BTN"));
  EXPECT_EQ(device.resets, 0);
  answer = 1;
  Send(QStringLiteral("click"), QStringLiteral("DEFAULT_BTN"));
  EXPECT_EQ(device.resets, 1);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], QStringLiteral("message_text_22"));
  EXPECT_EQ(askedButtons[0], 1);  // confirm and cancel
}

TEST_F(MainWndRoutes, WithoutACurrentDeviceDefaultButtonShowsNothing) {
  devices.current = nullptr;
  Send(QStringLiteral("click"), QStringLiteral("default_btn"));
  EXPECT_TRUE(asked.empty());
}

TEST_F(MainWndRoutes, ProfileExpandButtonRoutesOnlyWithItsExactName) {
  Send(QStringLiteral("click"), QStringLiteral("Profile_fun_spread_btn"));
  EXPECT_EQ(device.profileToggles, 0);
  Send(QStringLiteral("click"), QStringLiteral("profile_fun_spread_btn"));
  EXPECT_EQ(device.profileToggles, 1);
}

TEST_F(MainWndRoutes, DesktopSettingsOpenForKeyboardAndMouseOnly) {
  for (const char* name : {"windowdeviceset_0", "windowdeviceset_1", "windowdeviceset_2"})
    Send(QStringLiteral("click"), QString::fromLatin1(name));
  EXPECT_EQ(desktopRequests, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainWndRoutes, DpiStageColourIsPickedFromItsOptionAndGivenToTheDevice) {
  QWidget* option = AddControl(new QWidget, QStringLiteral("DPI_color_option_2"));
  ui::SetBkColor(option, 0x00123456u);
  // nullopt stands for a closed dialog and writes nothing. The OK below writes the picked colour
  // for stage 2, taken from the option's name.
  picked = std::nullopt;  // closed without OK
  Send(QStringLiteral("click"), QStringLiteral("DPI_color_option_2"));
  EXPECT_TRUE(device.dpiColours.empty());
  picked = 0xFF00FF80u;
  Send(QStringLiteral("click"), QStringLiteral("DPI_color_option_2"));
  EXPECT_EQ(pickedFrom, (std::vector<quint32>{0xFF123456u, 0xFF123456u})) << "opaque, from the option";
  EXPECT_EQ(device.dpiColours, (std::vector<std::pair<int, std::uint32_t>>{{2, 0xFF00FF80u}}));
}

TEST_F(MainWndRoutes, DpiStageColourNeedsADeviceBeforeAndAfterTheDialog) {
  // The device is checked before the dialog opens, and again after it returns.
  picked = 0xFF00FF80u;
  devices.current = nullptr;
  Send(QStringLiteral("click"), QStringLiteral("DPI_color_option_0"));
  EXPECT_TRUE(pickedFrom.empty()) << "no device, no dialog";
  devices.current = &device;
  unplugWhilePicking = true;
  Send(QStringLiteral("click"), QStringLiteral("DPI_color_option_0"));
  EXPECT_EQ(pickedFrom.size(), 1u);
  EXPECT_TRUE(device.dpiColours.empty()) << "a device gone meanwhile is not written";
}

TEST_F(MainWndRoutes, DpiEditIsClampedAndMovesItsSlider) {
  auto* edit = static_cast<QLineEdit*>(AddControl(new QLineEdit, QStringLiteral("kelto_DPI_edit_1")));
  auto* slider = static_cast<QSlider*>(AddControl(new QSlider, QStringLiteral("kelto_DPI_slider_1")));
  // The slider's range is wider than the clamp, so its value shows the edit's clamped number
  // rather than its own limits.
  slider->setRange(0, 10000);
  struct Case {
    const char* typed;
    const char* shown;
  };
  // Each typed text is clamped to 200..6500: 50 becomes 200 and 9000 becomes 6500. Text that is
  // not a number, and -5, become 200. A number too large for an int still ends at 6500.
  for (const Case& c : {Case{"50", "200"}, Case{"9000", "6500"}, Case{"1600", "1600"}, Case{"abc", "200"},
                        Case{"-5", "200"}, Case{"99999999999", "6500"}}) {
    edit->setText(QString::fromLatin1(c.typed));
    Send(QStringLiteral("killfocus"), QStringLiteral("kelto_DPI_edit_1"));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(slider->value(), QString::fromLatin1(c.shown).toInt()) << c.typed;
  }
}

TEST_F(MainWndRoutes, DraggingTheDpiSliderWritesItsEdit) {
  auto* edit = static_cast<QLineEdit*>(AddControl(new QLineEdit, QStringLiteral("kelto_DPI_edit_3")));
  auto* slider = static_cast<QSlider*>(AddControl(new QSlider, QStringLiteral("kelto_DPI_slider_3")));
  slider->setRange(200, 6500);
  slider->setValue(2400);
  // The slider's current value, 2400, is written into the edit with the same index as text.
  Send(QStringLiteral("movevaluechanged"), QStringLiteral("kelto_DPI_slider_3"));
  EXPECT_EQ(edit->text(), QStringLiteral("2400"));
}

TEST_F(MainWndRoutes, DeviceListArrowsSelectNeighbours) {
  Send(QStringLiteral("click"), QStringLiteral("device_select_next"));
  Send(QStringLiteral("click"), QStringLiteral("device_select_prev"));
  EXPECT_EQ(devices.selectSteps, (std::vector<int>{1, -1}));
}

TEST_F(MainWndRoutes, LightControlButtonTogglesTheFlagAndTellsDevicesAndOtherPrograms) {
  std::vector<std::pair<int, int>> broadcasts;
  QObject::connect(window.get(), &CMainWnd::lightControlStateChanged,
                   [&](int w, int l) { broadcasts.emplace_back(w, l); });
  QWidget* status = window->Find(QStringLiteral("control_light_status"));
  ASSERT_NE(status, nullptr);
  // Each click flips the flag and its label. Other programs get (1, new state), and the device
  // list gets the new state.
  Send(QStringLiteral("click"), QStringLiteral("control_light_status"));
  EXPECT_FALSE(window->LightControl());
  EXPECT_EQ(ui::Text(status), ui::Texts().Translate(QStringLiteral("control_light_off_text")));
  Send(QStringLiteral("click"), QStringLiteral("control_light_status"));
  EXPECT_TRUE(window->LightControl());
  EXPECT_EQ(ui::Text(status), ui::Texts().Translate(QStringLiteral("control_light_on_text")));
  EXPECT_EQ(broadcasts, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}}));
  EXPECT_EQ(devices.lightControl, (std::vector<bool>{false, true}));
}

TEST_F(MainWndRoutes, LightControlCommandsChangeTheFlagOnlyAsCommandOne) {
  // Only command 1 with argument 0 turns the flag off. (0, 0) and (1, 7) change nothing, and
  // devices are told just once.
  window->OnLightControlCommand(0, 0);
  EXPECT_TRUE(window->LightControl());
  window->OnLightControlCommand(1, 7);
  EXPECT_TRUE(window->LightControl());
  window->OnLightControlCommand(1, 0);
  EXPECT_FALSE(window->LightControl());
  EXPECT_EQ(devices.lightControl, (std::vector<bool>{false}));
}

TEST_F(MainWndRoutes, ProfileChoiceIsAppliedOnceAfterItsDelay) {
  // Two choices within the delay apply nothing at once, then apply a single choice when the
  // restarted delay ends.
  Send(QStringLiteral("itemselect"), QStringLiteral("device_profile_combo"));
  Send(QStringLiteral("itemselect"), QStringLiteral("device_profile_combo"));
  EXPECT_EQ(device.profileChoices, 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return device.profileChoices > 0; }, 5000));
  EXPECT_EQ(device.profileChoices, 1);  // the second choice restarted the delay
}

TEST_F(MainWndRoutes, ProfileChosenJustBeforeTheEndIsStillApplied) {
  Send(QStringLiteral("itemselect"), QStringLiteral("device_profile_combo"));
  // Shutdown applies a choice still waiting on its delay instead of dropping it.
  window->Shutdown();
  EXPECT_EQ(device.profileChoices, 1);
}

}  // namespace
}  // namespace tavlin::app
