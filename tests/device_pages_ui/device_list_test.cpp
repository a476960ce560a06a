// The device list through the real main window over the simulated products: items and pages appear,
// are selected, hide and come back as products are plugged, unplugged and answer through the receiver.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>
#include <cerrno>
#include <optional>

#include "app/main_wnd.h"
#include "devices/ui/device_list_ui.h"
#include "hid/interface_survey.h"
#include "sim/scenario.h"
#include "sim/sim_backend.h"
#include "ui/controls.h"

namespace tavlin::devices {
namespace {

using sim::Connection;
using sim::Product;

// Generous bound for conditions the event loop reaches; no assertion depends on how fast.
constexpr int kWaitMs = 10000;

sim::Scenario Plugged(std::vector<std::pair<Product, Connection>> plugged, bool mouseOnline = true) {
  sim::Scenario scenario;
  for (sim::ProductScenario product : sim::DefaultScenario().products) {
    product.cable = product.receiver = false;
    product.cableLatency = product.receiverLatency = std::chrono::milliseconds(0);
    if (product.product == Product::Mouse) product.online = mouseOnline;
    for (const auto& [which, via] : plugged)
      if (which == product.product) (via == Connection::Cable ? product.cable : product.receiver) = true;
    scenario.products.push_back(product);
  }
  return scenario;
}

// The simulator, but the nodes of one product open for reading only, as without the udev rule.
class ReadOnlyProduct : public hid::HidBackend {
 public:
  ReadOnlyProduct(hid::HidBackend& inner, uint16_t productId) : inner_(inner), productId_(productId) {}
  std::vector<hid::HidNode> Enumerate() override { return inner_.Enumerate(); }
  std::unique_ptr<hid::HidPort> Open(const std::string& node, bool write) override {
    for (const hid::HidNode& n : inner_.Enumerate())
      if (write && n.node == node && n.productId == productId_) {
        errno = EACCES;
        return nullptr;
      }
    return inner_.Open(node, write);
  }
  int HotplugFd() const override { return inner_.HotplugFd(); }
  std::vector<hid::HotplugEvent> TakeHotplugEvents() override { return inner_.TakeHotplugEvents(); }

 private:
  hid::HidBackend& inner_;
  uint16_t productId_;
};

class DeviceListWindow : public ::testing::Test {
 protected:
  void Open(const sim::Scenario& scenario, std::optional<uint16_t> readOnlyProduct = std::nullopt) {
    backend = std::make_unique<sim::SimBackend>(scenario);
    if (readOnlyProduct) restricted = std::make_unique<ReadOnlyProduct>(*backend, *readOnlyProduct);
    DeviceManagerOptions options;
    list = std::make_unique<DeviceListUi>(restricted ? static_cast<hid::HidBackend&>(*restricted) : *backend,
                                          options);
    app::CMainWnd::Services services;
    services.devices = list.get();
    services.trayAvailable = [] { return true; };
    window = std::make_unique<app::CMainWnd>(std::move(services));
    list->AttachWindow(window->Root(), [this](QWidget* page) { window->Notifier().Attach(page); });
    window->Notifier().Send(QStringLiteral("windowinit"), window->Root());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isVisible(); }, kWaitMs));
  }
  void TearDown() override {
    if (window) window->Shutdown();
    window.reset();
    list.reset();
  }

  size_t Position(size_t classRow) { return list->PositionOfClass(classRow).value(); }
  bool Listed(size_t classRow) { return ui::IsVisible(list->Option(Position(classRow))); }
  bool NoDeviceShown() { return ui::IsVisible(window->Find(QStringLiteral("No_device_Link"))); }
  QWidget* ShownPage() {
    return ui::FindControlAs<QStackedWidget>(window->Root(), QStringLiteral("device_switch"))
        ->currentWidget();
  }

  std::unique_ptr<sim::SimBackend> backend;
  std::unique_ptr<ReadOnlyProduct> restricted;
  std::unique_ptr<DeviceListUi> list;
  std::unique_ptr<app::CMainWnd> window;
};

TEST_F(DeviceListWindow, PluggedPadIsListedSelectedAndItsPageShowsItsLiveLights) {
  Open(Plugged({{Product::MousePad, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass); }, kWaitMs));
  CTessaroUSBDevicePage* page = list->Page(Position(kMousePadClass));
  EXPECT_TRUE(list->Option(Position(kMousePadClass))->isChecked());
  EXPECT_EQ(ShownPage(), page);
  EXPECT_EQ(list->Current(), page);
  EXPECT_FALSE(NoDeviceShown());
  // Keyboard and mouse exist from the start but are not listed while absent.
  EXPECT_FALSE(Listed(kKeyboardClass));
  EXPECT_FALSE(Listed(kMouseClass));

  ASSERT_EQ(page->LightButtons().size(), 15u);
  for (size_t i = 0; i < 15; ++i)
    EXPECT_EQ(page->LightButtons()[i]->objectName(), QStringLiteral("light_%1").arg(i));
  // With the window active, the light ticks paint the pad's lights as its driver animates them.
  list->SetFocusFlag(true);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        for (const auto* light : page->LightButtons())
          if (light->IsLit() && light->KeyColour() != qRgb(0, 0, 0)) return true;
        return false;
      },
      kWaitMs));
}

TEST_F(DeviceListWindow, WhileTheWindowIsInTheTrayThePadsLightTickRests) {
  Open(Plugged({{Product::MousePad, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass); }, kWaitMs));
  list->SetFocusFlag(true);
  UsbDeviceDriver& pad = list->Manager()->Driver(Position(kMousePadClass));
  const DeviceSchedule& schedule = list->Manager()->Schedule(Position(kMousePadClass));
  ASSERT_TRUE(QTest::qWaitFor([&] { return schedule.lightTickArmed(); }, kWaitMs));

  window->ToggleFromTray();  // to the tray: nobody sees the pad's picture
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(pad.effectiveFocus());
  EXPECT_TRUE(QTest::qWaitFor([&] { return !schedule.lightTickArmed(); }, kWaitMs));

  window->ToggleFromTray();  // back in front: the picture is live again
  list->SetFocusFlag(true);  // the offscreen platform reports no activation of its own
  EXPECT_TRUE(QTest::qWaitFor([&] { return pad.effectiveFocus() && schedule.lightTickArmed(); }, kWaitMs));
}

TEST_F(DeviceListWindow, UnpluggingHidesTheItemAndReplugReusesThePage) {
  Open(Plugged({{Product::MousePad, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass); }, kWaitMs));
  CTessaroUSBDevicePage* page = list->Page(Position(kMousePadClass));
  const size_t items = list->ItemCount();

  ASSERT_TRUE(backend->Unplug(Product::MousePad, Connection::Cable));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Listed(kMousePadClass); }, kWaitMs));
  EXPECT_TRUE(NoDeviceShown());
  EXPECT_EQ(list->PresentCount(), 0);
  EXPECT_EQ(list->Current(), nullptr);

  ASSERT_TRUE(backend->Plug(Product::MousePad, Connection::Cable));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass); }, kWaitMs));
  EXPECT_EQ(list->Page(Position(kMousePadClass)), page);
  EXPECT_EQ(list->ItemCount(), items);
  EXPECT_FALSE(NoDeviceShown());
}

TEST_F(DeviceListWindow, UnpluggingOneOfTwoKeepsTheOtherListed) {
  Open(Plugged({{Product::MousePad, Connection::Cable}, {Product::Keyboard, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass) && Listed(kKeyboardClass); }, kWaitMs));
  ASSERT_TRUE(backend->Unplug(Product::MousePad, Connection::Cable));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Listed(kMousePadClass); }, kWaitMs));
  EXPECT_TRUE(Listed(kKeyboardClass));
  EXPECT_FALSE(NoDeviceShown());
  EXPECT_EQ(list->PresentCount(), 1);
}

TEST_F(DeviceListWindow, ReceiverMouseIsListedOnlyWhileItAnswers) {
  Open(Plugged({{Product::Mouse, Connection::Receiver}}, /*mouseOnline=*/false));
  // The receiver is there but the mouse does not answer: the first presence checks keep it hidden.
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list->Manager()->PositionOf(DeviceFamily::Mouse).has_value(); }, kWaitMs));
  const size_t mouse = Position(kMouseClass);
  ASSERT_TRUE(QTest::qWaitFor([&] { return list->Manager()->Schedule(mouse).retryCount() > 0; }, kWaitMs));
  EXPECT_FALSE(Listed(kMouseClass));
  EXPECT_TRUE(NoDeviceShown());

  backend->Device(Product::Mouse).SetOnline(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMouseClass); }, kWaitMs));
  EXPECT_FALSE(NoDeviceShown());

  // Switched off: the presence check hides it again and the list is empty.
  backend->Device(Product::Mouse).SetOnline(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !Listed(kMouseClass); }, kWaitMs));
  EXPECT_TRUE(NoDeviceShown());
}

// Whether the mouse has received a command over `via` since the logs were cleared.
bool CommandedOver(sim::SimDevice& mouse, Connection via) {
  for (const sim::LoggedReport& report : mouse.PacketLog())
    if (report.connection == via && report.direction == sim::Direction::HostToDevice) return true;
  return false;
}

TEST_F(DeviceListWindow, MouseMovesToItsCableWhilePluggedAndBackToItsReceiver) {
  Open(Plugged({{Product::Mouse, Connection::Receiver}}));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list->PositionOfClass(kMouseClass) && Listed(kMouseClass); }, kWaitMs));
  const size_t position = Position(kMouseClass);
  CTessaroUSBDevicePage* page = list->Page(position);
  UsbDeviceDriver& driver = page->Driver();
  sim::SimDevice& mouse = backend->Device(Product::Mouse);
  EXPECT_TRUE(driver.viaReceiver());
  EXPECT_EQ(driver.connection().payloadSize(), hid::DeviceConnection::kReceiverPayloadSize);
  const auto stillTheSameItem = [&] {
    EXPECT_EQ(list->PositionOfClass(kMouseClass), position);
    EXPECT_EQ(list->Page(position), page);
    EXPECT_TRUE(Listed(kMouseClass));
    EXPECT_TRUE(list->Option(position)->isChecked());
    EXPECT_EQ(ShownPage(), page);
    EXPECT_EQ(list->Current(), page);
  };

  const size_t items = list->ItemCount();

  // The cable comes while the receiver stays: the mouse is driven over the cable.
  mouse.ClearLogs();
  ASSERT_TRUE(backend->Plug(Product::Mouse, Connection::Cable));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return !driver.viaReceiver() &&
               driver.connection().payloadSize() == hid::DeviceConnection::kCablePayloadSize &&
               CommandedOver(mouse, Connection::Cable);
      },
      kWaitMs));
  stillTheSameItem();
  EXPECT_EQ(list->ItemCount(), items);

  // The cable goes: back to the receiver, which the mouse answers at once.
  mouse.ClearLogs();
  ASSERT_TRUE(backend->Unplug(Product::Mouse, Connection::Cable));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return driver.viaReceiver() &&
               driver.connection().payloadSize() == hid::DeviceConnection::kReceiverPayloadSize &&
               CommandedOver(mouse, Connection::Receiver) && Listed(kMouseClass);
      },
      kWaitMs));
  stillTheSameItem();
  EXPECT_FALSE(NoDeviceShown());
}

// The strip's tabs on the mouse's page each bring their panel to the front; lighting brings back the
// light page.
TEST_F(DeviceListWindow, TheMouseStripsTabsShowTheirPanels) {
  Open(Plugged({{Product::Mouse, Connection::Cable}}));
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return list->PositionOfClass(kMouseClass) && Listed(kMouseClass); }, kWaitMs));
  CTessaroUSBDevicePage* page = list->Page(Position(kMouseClass));
  ASSERT_EQ(ShownPage(), page);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->LightPage()->isVisible(); }, kWaitMs));
  struct TabCase {
    const char* tab;
    const char* panel;
  };
  for (const TabCase& c :
       {TabCase{"key_Op_tab", "KeySetControlItem"}, TabCase{"macro_Op_tab", "MacroControlItem"},
        TabCase{"system_Op_tab", "device_system_panel"}, TabCase{"cursor_Op_tab", "device_pointer_panel"},
        TabCase{"deng_Op_tab", "LightControlItem"}}) {
    SCOPED_TRACE(c.tab);
    auto* tab = ui::FindControlAs<QAbstractButton>(page, QString::fromLatin1(c.tab));
    ASSERT_TRUE(tab && tab->isVisible());
    QTest::mouseClick(tab, Qt::LeftButton);
    QWidget* panel = ui::FindControl(page, QString::fromLatin1(c.panel));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(page->LightPage()->isVisible(), panel == page->LightPage());
    EXPECT_TRUE(tab->isChecked());
  }
  EXPECT_EQ(page->KeySetPage(), ui::FindControl(page, QStringLiteral("KeySetControlItem")));
  EXPECT_EQ(page->KeySetPage()->DeviceType(), 2);
}

// The system mode is the keyboard's and the mouse's; on the pad it shows the voice-effects place.
TEST_F(DeviceListWindow, ThePadsSystemModeShowsTheKeyFunctionsLastPanel) {
  Open(Plugged({{Product::MousePad, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass); }, kWaitMs));
  CTessaroUSBDevicePage* page = list->Page(Position(kMousePadClass));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->LightPage()->isVisible(); }, kWaitMs));
  EXPECT_TRUE(page->ShowFunctionPanel(4));
  EXPECT_EQ(page->FunctionPanelMode(), 4);
  EXPECT_TRUE(ui::FindControl(page, QStringLiteral("device_more_panel"))->isVisible());
  EXPECT_FALSE(ui::FindControl(page, QStringLiteral("device_system_panel"))->isVisible());
  EXPECT_TRUE(page->ShowFunctionPanel(1));
  EXPECT_TRUE(page->LightPage()->isVisible());
  EXPECT_TRUE(ui::FindControl(page, QStringLiteral("device_light_panel"))->isVisible());
}

TEST_F(DeviceListWindow, ClickingAnItemShowsItsPage) {
  Open(Plugged({{Product::MousePad, Connection::Cable}, {Product::Keyboard, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kMousePadClass) && Listed(kKeyboardClass); }, kWaitMs));
  QTest::mouseClick(list->Option(Position(kKeyboardClass)), Qt::LeftButton);
  EXPECT_EQ(ShownPage(), list->Page(Position(kKeyboardClass)));
  EXPECT_TRUE(list->Option(Position(kKeyboardClass))->isChecked());
  EXPECT_FALSE(list->Option(Position(kMousePadClass))->isChecked());
  window->Notify({QStringLiteral("click"), window->Find(QStringLiteral("device_select_next")),
                  QStringLiteral("device_select_next")});
  EXPECT_NE(ShownPage(), list->Page(Position(kKeyboardClass)));
}

// Only the page shown is made at the start. Another product's page is made when the user first chooses it
// (and kept): it then shows what its product told while it was not built, and its controls route like any
// page's.
TEST_F(DeviceListWindow, APageIsMadeWhenItsProductIsFirstChosenAndKept) {
  Open(Plugged({{Product::Keyboard, Connection::Cable}, {Product::Mouse, Connection::Cable}}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kKeyboardClass) && Listed(kMouseClass); }, kWaitMs));
  auto* shown = qobject_cast<CTessaroUSBDevicePage*>(ShownPage());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->IsBuilt());
  const size_t other = Position(shown->ClassRow() == kKeyboardClass ? kMouseClass : kKeyboardClass);
  UsbDeviceDriver& driver = list->Manager()->Driver(other);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !driver.GetProfileName().empty(); }, kWaitMs));
  // Not through list->Page(), which makes the page: the page as the window holds it.
  CTessaroUSBDevicePage* unseen = nullptr;
  for (auto* page : window->Root()->findChildren<CTessaroUSBDevicePage*>())
    if (page != shown) unseen = page;
  ASSERT_NE(unseen, nullptr);
  ASSERT_EQ(unseen->ClassRow(), list->Manager()->Driver(other).classIndex());
  EXPECT_FALSE(unseen->IsBuilt());
  EXPECT_TRUE(unseen->findChildren<QWidget*>().isEmpty());

  QTest::mouseClick(list->Option(other), Qt::LeftButton);
  ASSERT_EQ(ShownPage(), unseen);
  EXPECT_TRUE(unseen->IsBuilt());
  EXPECT_EQ(ui::Text(ui::FindControl(unseen, QStringLiteral("device_page_profile"))),
            QString::fromStdString(driver.GetProfileName()));
  auto* tab = ui::FindControlAs<QAbstractButton>(unseen, QStringLiteral("system_Op_tab"));
  ASSERT_NE(tab, nullptr);
  QTest::mouseClick(tab, Qt::LeftButton);
  EXPECT_EQ(unseen->FunctionPanelMode(), 4);

  QWidget* panel = ui::FindControl(unseen, QStringLiteral("device_system_panel"));
  QTest::mouseClick(list->Option(Position(shown->ClassRow())), Qt::LeftButton);
  ASSERT_EQ(ShownPage(), shown);
  QTest::mouseClick(list->Option(other), Qt::LeftButton);
  EXPECT_EQ(ui::FindControl(unseen, QStringLiteral("device_system_panel")), panel);
}

// Commands are writes: a pad this user may only read is not listed as working but named, with the rule
// that gives access; the other products work as usual.
TEST_F(DeviceListWindow, AProductThisUserMayNotWriteIsNamedWithTheRuleToInstall) {
  Open(Plugged({{Product::MousePad, Connection::Cable}, {Product::Headset, Connection::Cable}}), 0x1004);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Listed(kHeadsetClass); }, kWaitMs));
  QWidget* notice = window->Find(QStringLiteral("device_access_notice"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return ui::IsVisible(notice); }, kWaitMs));
  EXPECT_FALSE(list->PositionOfClass(kMousePadClass) && Listed(kMousePadClass));
  const QString text = ui::Text(notice);
  EXPECT_TRUE(text.contains(QString::fromStdString(hid::UdevRuleLine(0x320F, 0x1004)))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("320f:1004"))) << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("0c76"))) << text.toStdString();
}

}  // namespace
}  // namespace tavlin::devices
