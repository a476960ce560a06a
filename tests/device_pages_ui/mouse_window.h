// The main window (offscreen) over a simulator where only the mouse is attached, on its cable, with
// the mouse's page listed and selected. The palette dialog answers with the colour the test sets.
// Each window starts from the shipped profile: its profiles live in a data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/main_wnd.h"
#include "devices/mouse_settings_block.h"
#include "devices/ui/device_list_ui.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "ui/controls.h"

namespace tavlin::devices {

// A named control of a page; the test fails when the page lacks it.
inline QWidget* PageControl(QWidget* page, const QString& name) {
  QWidget* control = ui::FindControl(page, name);
  EXPECT_NE(control, nullptr) << name.toStdString();
  return control;
}

// The user clicks an enabled button of a page; the main window routes the click.
inline void ClickControl(QWidget* page, const QString& name) {
  auto* button = qobject_cast<QAbstractButton*>(PageControl(page, name));
  ASSERT_NE(button, nullptr) << name.toStdString();
  ASSERT_TRUE(button->isEnabled()) << name.toStdString();
  button->click();
}

inline sim::Scenario MouseOnlyScenario() {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = product.product == sim::Product::Mouse;
    product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    scenario.products.push_back(product);
  }
  return scenario;
}

class MouseWindow {
 public:
  static constexpr int kWaitMs = 10000;

  MouseWindow() : list_(backend_, DeviceManagerOptions{}), window_(Services()) {}
  MouseWindow(const MouseWindow&) = delete;
  MouseWindow& operator=(const MouseWindow&) = delete;
  ~MouseWindow() { window_.Shutdown(); }

  sim::SimDevice& Mouse() { return backend_.Device(sim::Product::Mouse); }
  app::CMainWnd& Window() { return window_; }
  // Where the settings window asks for updates.
  void SetUpdateCheck(update::UpdateCheckConfig config) { updateCheck_ = std::move(config); }
  // What the palette dialog answers next; nothing: the user cancels it.
  void AnswerPalette(std::optional<quint32> colour) { paletteAnswer_ = colour; }

  // The settings block of page 0 as the mouse keeps it.
  std::vector<uint8_t> Block() {
    return Mouse().ReadMemory(sim::Region::Config, *MouseBlockOffset(0), kMouseBlockWritten);
  }

  // Opens the window; the mouse's page once its profile is shown, or null.
  CTessaroUSBDevicePage* Open() {
    list_.AttachWindow(window_.Root(), [this](QWidget* page) { window_.Notifier().Attach(page); });
    window_.Notifier().Send(QStringLiteral("windowinit"), window_.Root());
    const bool shown = QTest::qWaitFor(
        [&] {
          const auto at = list_.PositionOfClass(kMouseClass);
          if (!at || !ui::IsVisible(list_.Option(*at))) return false;
          const auto* name = list_.Page(*at)->findChild<QLabel*>(QStringLiteral("device_page_profile"));
          return name && !name->text().isEmpty();
        },
        kWaitMs);
    return shown ? list_.Page(*list_.PositionOfClass(kMouseClass)) : nullptr;
  }

 private:
  app::CMainWnd::Services Services() {
    app::CMainWnd::Services services;
    services.devices = &list_;
    services.trayAvailable = [] { return true; };
    services.pickColour = [this](QWidget*, quint32) { return paletteAnswer_; };
    services.updateCheck = [this] { return updateCheck_; };
    return services;
  }

  struct OwnDataFolder {
    OwnDataFolder() { qputenv("XDG_DATA_HOME", folder.path().toUtf8()); }
    QTemporaryDir folder;
  } data_;
  sim::SimBackend backend_{MouseOnlyScenario()};
  DeviceListUi list_;
  std::optional<quint32> paletteAnswer_;
  update::UpdateCheckConfig updateCheck_;
  app::CMainWnd window_;
};

}  // namespace tavlin::devices
