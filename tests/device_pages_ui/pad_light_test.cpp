// The user's lighting choice on the pad's page arrives in the simulated pad's settings block and in
// the pad's profile file.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <fstream>

#include "app/main_wnd.h"
#include "devices/light_mode_codes.h"
#include "devices/ui/device_list_ui.h"
#include "files/storage.h"
#include "profiles/profile_list.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "ui/controls.h"

namespace tavlin::devices {
namespace {

// Upper bound for each wait on the simulated device and the page.
constexpr int kWaitMs = 10000;
constexpr int kStaticModeIndex = 3;  // the pad's effect list: wave, spectrum, breathing, static ...

// Every product of the default scenario stays listed, but only the mouse pad is on its cable, none
// is on a receiver, and all latencies are zero.
sim::Scenario PadOnly() {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = product.product == sim::Product::MousePad;
    product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    scenario.products.push_back(product);
  }
  return scenario;
}

// The integer under `key` anywhere in `value`; -1 when there is none.
int FindInt(const Json::Value& value, const char* key) {
  if (value.isObject()) {
    if (value.isMember(key) && value[key].isInt()) return value[key].asInt();
    for (const auto& name : value.getMemberNames())
      if (const int found = FindInt(value[name], key); found >= 0) return found;
  }
  if (value.isArray())
    for (const auto& item : value)
      if (const int found = FindInt(item, key); found >= 0) return found;
  return -1;
}

TEST(PadLightPage, ModeBrightnessAndSpeedReachThePadsSettingsBlockAndProfile) {
  sim::SimBackend backend(PadOnly());
  DeviceManagerOptions options;
  DeviceListUi list(backend, options);
  app::CMainWnd::Services services;
  services.devices = &list;
  services.trayAvailable = [] { return true; };
  app::CMainWnd window(std::move(services));
  // Each page the list builds is attached to the window's notifier; "windowinit" then starts the
  // window.
  list.AttachWindow(window.Root(), [&window](QWidget* page) { window.Notifier().Attach(page); });
  window.Notifier().Send(QStringLiteral("windowinit"), window.Root());

  // Waits until the pad's option is shown and its page header has a profile name, which marks that
  // the start after attaching has run.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const auto at = list.PositionOfClass(kMousePadClass);
        // The start after attaching has read the profile: its name is on the page.
        if (!at || !ui::IsVisible(list.Option(*at))) return false;
        const auto* name = list.Page(*at)->findChild<QLabel*>(QStringLiteral("device_page_profile"));
        return name && !name->text().isEmpty();
      },
      kWaitMs));
  CTessaroUSBDevicePage* page = list.Page(*list.PositionOfClass(kMousePadClass));
  // With the pad the only attached product, its page is the current one.
  ASSERT_EQ(list.Current(), page);
  lighting::CLightControlUI* light = page->LightPage();
  ASSERT_NE(light, nullptr);

  // The block is read right after these changes with no wait, so they are expected to be in the
  // pad's memory once each call returns.
  ui::SetCurSel(ui::FindControl(light, QStringLiteral("light_combo_modeSelect")), kStaticModeIndex, true);
  ui::FindControlAs<QSlider>(light, QStringLiteral("deng_light_slider"))->setValue(2);
  ui::FindControlAs<QSlider>(light, QStringLiteral("deng_speed_slider"))->setValue(1);

  // The mode codes turn the combo's index into the byte the pad uses, taken from the default light
  // file for the pad's page variant.
  const auto codes = ReadModeCodes(profiles::DefaultDataFolder() / "default_light.json",
                                   kDeviceClassTable[kMousePadClass].pageVariant);
  ASSERT_TRUE(codes && codes->size() > kStaticModeIndex);
  // Byte 1 holds the mode code, byte 2 the brightness and byte 3 the speed.
  const std::vector<uint8_t> block =
      backend.Device(sim::Product::MousePad).ReadMemory(sim::Region::Config, 0, 21);
  EXPECT_EQ(block[1], (*codes)[kStaticModeIndex]);
  EXPECT_EQ(block[2], 2);
  // Speed is stored reversed from the slider: slider 1 gives 4 - 1 = 3.
  EXPECT_EQ(block[3], 4 - 1);

  // A separate profile list reads the pad's current profile file from disk, independent of the
  // page's own state.
  profiles::ProfileList profilesOfPad = profiles::ProfileList::ForProduct(3, "MousePad");
  profilesOfPad.Initialise();
  Json::Value saved;
  std::ifstream file(profilesOfPad.CurrentProfilePath());
  ASSERT_TRUE(file >> saved);
  // Brightness 2 is stored under "Light", found wherever it sits in the file.
  EXPECT_EQ(FindInt(saved, "Light"), 2);
  window.Shutdown();
}

}  // namespace
}  // namespace tavlin::devices
