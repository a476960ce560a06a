// The main window (offscreen) over a simulator where only one product is attached, on its cable, with
// that product's page listed and selected. The palette dialog answers with the colour the test sets.
// Each window starts from the shipped profiles: they live in a data folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "app/main_wnd.h"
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

inline sim::Scenario OnlyOnItsCable(sim::Product only) {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = product.product == only;
    product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    scenario.products.push_back(product);
  }
  return scenario;
}

class ProductWindow {
 public:
  static constexpr int kWaitMs = 10000;

  ProductWindow(sim::Product product, size_t classRow) : ProductWindow(product, classRow, OnlyOnItsCable(product)) {}
  // `product`'s page among the products `scenario` attaches.
  ProductWindow(sim::Product product, size_t classRow, const sim::Scenario& scenario)
      : product_(product), classRow_(classRow), backend_(scenario), list_(backend_, {}), window_(Services()) {}
  ProductWindow(const ProductWindow&) = delete;
  ProductWindow& operator=(const ProductWindow&) = delete;
  ~ProductWindow() { window_.Shutdown(); }

  sim::SimDevice& Device() { return backend_.Device(product_); }
  sim::SimBackend& Backend() { return backend_; }
  DeviceListUi& List() { return list_; }
  app::CMainWnd& Window() { return window_; }
  // Where the settings window asks for updates.
  void SetUpdateCheck(update::UpdateCheckConfig config) { updateCheck_ = std::move(config); }
  // What the palette dialog answers next; nothing: the user cancels it.
  void AnswerPalette(std::optional<quint32> colour) { paletteAnswer_ = colour; }

  // Opens the window; the product's page once its profile is shown (or, without a layout, once it is
  // listed), or null.
  CTessaroUSBDevicePage* Open() {
    list_.AttachWindow(window_.Root(), [this](QWidget* page) { window_.Notifier().Attach(page); });
    window_.Notifier().Send(QStringLiteral("windowinit"), window_.Root());
    const bool shown = QTest::qWaitFor(
        [&] {
          const auto at = list_.PositionOfClass(classRow_);
          if (!at || !ui::IsVisible(list_.Option(*at))) return false;
          const CTessaroUSBDevicePage* page = list_.Page(*at);
          const auto* name = page->findChild<QLabel*>(QStringLiteral("device_page_profile"));
          return name ? !name->text().isEmpty() : !page->HasLayout();
        },
        kWaitMs);
    return shown ? list_.Page(*list_.PositionOfClass(classRow_)) : nullptr;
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
  sim::Product product_;
  size_t classRow_;
  sim::SimBackend backend_;
  DeviceListUi list_;
  std::optional<quint32> paletteAnswer_;
  update::UpdateCheckConfig updateCheck_;
  app::CMainWnd window_;
};

}  // namespace tavlin::devices
