// The main window (offscreen) over a simulator where only the mouse pad is on its cable, with the
// pad's page listed and selected.
#pragma once

#include <QLabel>
#include <QTest>

#include "app/main_wnd.h"
#include "devices/ui/device_list_ui.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "ui/controls.h"

namespace tavlin::devices {

inline sim::Scenario PadOnlyScenario() {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = product.product == sim::Product::MousePad;
    product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    scenario.products.push_back(product);
  }
  return scenario;
}

inline DeviceManagerOptions NoSleeping() {
  DeviceManagerOptions options;
  return options;
}

inline app::CMainWnd::Services WindowServices(DeviceListUi& list) {
  app::CMainWnd::Services services;
  services.devices = &list;
  services.trayAvailable = [] { return true; };
  return services;
}

class PadWindow {
 public:
  static constexpr int kWaitMs = 10000;

  PadWindow() : list_(backend_, NoSleeping()), window_(WindowServices(list_)) {}
  ~PadWindow() { window_.Shutdown(); }

  sim::SimDevice& Pad() { return backend_.Device(sim::Product::MousePad); }
  sim::SimBackend& Backend() { return backend_; }
  app::CMainWnd& Window() { return window_; }

  // Opens the window; the pad's page once its profile is shown, or null.
  CTessaroUSBDevicePage* Open() {
    list_.AttachWindow(window_.Root(), [this](QWidget* page) { window_.Notifier().Attach(page); });
    window_.Notifier().Send(QStringLiteral("windowinit"), window_.Root());
    const bool shown = QTest::qWaitFor(
        [&] {
          const auto at = list_.PositionOfClass(kMousePadClass);
          if (!at || !ui::IsVisible(list_.Option(*at))) return false;
          // A page without its layout has no place for the profile's name.
          const CTessaroUSBDevicePage* page = list_.Page(*at);
          const auto* name = page->findChild<QLabel*>(QStringLiteral("device_page_profile"));
          return name ? !name->text().isEmpty() : !page->HasLayout();
        },
        kWaitMs);
    return shown ? list_.Page(*list_.PositionOfClass(kMousePadClass)) : nullptr;
  }

 private:
  sim::SimBackend backend_{PadOnlyScenario()};
  DeviceListUi list_;
  app::CMainWnd window_;
};

}  // namespace tavlin::devices
