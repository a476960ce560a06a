// The light page's notifications through the main window: the routes reach the current
// device's light page, and nothing else.
#include <QSlider>

#include "app/main_wnd.h"
#include "app/route_table.h"
#include "light_page_fixture.h"
#include "ui/device_list.h"

namespace tavlin::lighting::testing {
namespace {

// Walks the route table entry by entry. Each type and control name in the first list must find a
// route whose action is the light page. The second list holds controls that must not reach the
// page: they either have no route or have one with another action.
TEST(LightRoutes, EveryLightPageControlIsRoutedToThePage) {
  const std::pair<const char*, const char*> routed[] = {
      {"click", "color_option_11"},
      {"click", "custom_bright_color_btn"},
      {"click", "custom_off_color_btn"},
      {"selectchanged", "deng_FXL_check"},
      {"selectchanged", "deng_FXR_check"},
      {"selectchanged", "deng_7color_check"},
      {"valuechanged", "deng_light_slider"},
      {"valuechanged", "deng_speed_slider"},
      {"movevaluechanged", "deng_speed_slider"},
      {"itemselect", "light_combo_modeSelect"},
      {"itemselect", "light_combo_custommodeSelect"},
      {"itemselect", "light_combo_ZZCCmodeSelect"},
      {"killfocus", "deng_edit_R"},
      {"killfocus", "deng_edit_G"},
      {"killfocus", "deng_edit_B"},
      {"colorchanged", "deng_Color_Pallet"},
      {"click", "audiocolor_option_1"},
      {"click", "Close_bkColor_btn"},
      {"selectchanged", "deng_7audiocolor_check"},
      {"selectchanged", "audio_BkColor_check"},
      {"selectchanged", "audio_FgColor_check"},
      {"killfocus", "deng_audioedit_R"},
      {"colorchanged", "deng_audioColor_Pallet"},
      {"itemselect", "light_combo_audiomodeSelect"},
  };
  for (const auto& [type, name] : routed) {
    const auto route = app::FindRoute(QLatin1String(type), QLatin1String(name));
    // ASSERT rather than EXPECT stops the test before route is dereferenced on the next line when
    // nothing was found.
    ASSERT_TRUE(route) << type << " " << name;
    EXPECT_EQ(route->action, app::RouteAction::kLightPage) << name;
  }
  const std::pair<const char*, const char*> others[] = {
      {"click", "DPI_color_option_2"},
      {"click", "deng_same_mode"},
  };
  for (const auto& [type, name] : others) {
    const auto route = app::FindRoute(QLatin1String(type), QLatin1String(name));
    // A missing route passes here just as a route with a different action does.
    EXPECT_TRUE(!route || route->action != app::RouteAction::kLightPage) << type << " " << name;
  }
}

// Shell device whose LightPage returns whatever page the test stores in page; every other override
// does nothing, and Type reports 3.
class LitDevice : public app::ShellDevice {
 public:
  CLightControlUI* page = nullptr;
  int Type() const override { return 3; }
  void ResetToDefaults() override {}
  void ToggleProfileExpanded() override {}
  void ApplyChosenProfile() override {}
  void ShowGameLightEffect(int) override {}
  void RestoreLightMode() override {}
  CLightControlUI* LightPage() override { return page; }
};

// Device list holding at most one device. Current and PresentCount both follow the current field,
// so the test switches between no device and one device just by setting it.
class OneDeviceList : public app::DeviceList {
 public:
  app::ShellDevice* current = nullptr;
  void Start(std::function<void()>) override {}
  int PresentCount() const override { return current ? 1 : 0; }
  app::ShellDevice* Current() override { return current; }
  void SelectRelative(int) override {}
  void SetWindowHidden(bool) override {}
  void SetFocusFlag(bool) override {}
  void SetLightControl(bool) override {}
  std::vector<app::DeviceClassRow> ClassRows() const override { return {}; }
  void Release() override {}
};

// Sends a real slider change through the window's routing. While the list has no current device
// the change reaches no one; once the current device's LightPage returns this page, the page makes
// its calls on the recording light device.
TEST(LightRoutes, TheMainWindowHandsTheUsersChangeToTheCurrentDevicesPage) {
  OneDeviceList devices;
  LitDevice shellDevice;
  RecordingLightDevice lightDevice;
  app::CMainWnd::Services services;
  services.devices = &devices;
  // The services get fixed answers so that the window never consults anything outside the test.
  services.ask = [](QWidget*, const QString&, int) { return 1u; };
  services.openDesktopSettings = [](int) { return false; };
  services.trayAvailable = [] { return false; };
  app::CMainWnd window(std::move(services));

  auto* page = new CLightControlUI(window.Root());
  page->SetDevice(&lightDevice);
  page->SetLightStyle(3);
  page->FillEffects(ShippedEffects(2), 4, 4);
  page->Show(Light(0, 1, 1, 0, 0, 1, 2, 3));
  // Attaching puts the page's control notifications in front of the window's notifier, which is
  // the path the routes test above describes.
  window.Notifier().Attach(page);
  shellDevice.page = page;

  auto* slider = qobject_cast<QSlider*>(ui::FindControl(page, QStringLiteral("deng_light_slider")));
  slider->setValue(3);  // no current device yet: the page is not asked
  EXPECT_TRUE(lightDevice.calls.empty());

  devices.current = &shellDevice;
  slider->setValue(4);
  // Setting brightness to 4 yields this exact order: leave sync, set, save, then one write. The
  // stored effect then carries the slider's 4 in its second field.
  EXPECT_EQ(lightDevice.calls, (std::vector<std::string>{"leave sync", "set", "save", "write 0,0,1"}));
  EXPECT_EQ(EffectOf(lightDevice.settings), (Fields{0, 4, 1, 0}));
}

}  // namespace
}  // namespace tavlin::lighting::testing
