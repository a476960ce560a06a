// The products follow the program in front, end to end: the program's window over the simulated mouse
// and keyboard, profiles bound to two X programs of different classes and to two native Wayland programs,
// focus moved between real windows on a private X desktop with xdotool, on a headless sway (and told
// over the session bus): the products' memory shows the bound profiles in turn, then the hand-chosen
// one, which stays the choice the next start uses.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTest>

#include "app/shell_service.h"
#include "devices/device_class_table.h"
#include "files/storage.h"
#include "products/keyboard/keyboard_settings_block.h"
#include "products/mouse/mouse_settings_block.h"
#include "products/pad/pad_settings_block.h"
#include "profiles/profile_list.h"
#include "program_run.h"
#include "programs/program_bindings.h"
#include "programs/ui/program_following.h"
#include "support/sway_desktop.h"
#include "support/x_desktop.h"

namespace tavlin::programs {
namespace {

using sim::Product;

// Three profiles per product, told apart by their light's red: the hand-chosen one, one for each program.
constexpr int kHandRed = 11, kLogoRed = 22, kClockRed = 33;

struct ProductProfiles {
  Product product;
  std::string folder;
  int deviceType;
  std::vector<std::string> identities;  // hand, logo, clock
};

void SetRed(const std::filesystem::path& file, int red) {
  Json::Value document = profiles::ReadJson(file);
  document["Device"][0]["LightInfo"]["Red"] = red;
  ASSERT_TRUE(profiles::WriteJson(file, document));
}

// Made before the program starts, as a user's earlier days left them: the first profile is the hand choice.
void MakeProfiles(ProductProfiles& p) {
  profiles::ProfileList list = profiles::ProfileList::ForProduct(p.deviceType, p.folder);
  ASSERT_TRUE(list.Initialise());
  ASSERT_TRUE(list.CreateProfile());
  ASSERT_TRUE(list.CreateProfile());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(list.SelectProfile(i));
    p.identities.push_back(list.CurrentIdentity());
    SetRed(list.CurrentProfilePath(), std::array{kHandRed, kLogoRed, kClockRed}[static_cast<size_t>(i)]);
  }
  ASSERT_TRUE(list.SelectProfile(0));
  ProgramBindings bindings(list.Folder());
  ASSERT_TRUE(bindings.Load());
  ASSERT_TRUE(bindings.Bind("XLogo", p.identities[1]));
  ASSERT_TRUE(bindings.Bind("xclock", p.identities[2]));
  ASSERT_TRUE(bindings.Bind("org.example.Logo", p.identities[1]));
  ASSERT_TRUE(bindings.Bind("clock-viewer", p.identities[2]));
}

uint8_t RedInMemory(journeys::ProgramRun& run, Product product) {
  const uint32_t at = product == Product::Mouse      ? *devices::MouseBlockOffset(0) + devices::mouse_byte::kRed
                      : product == Product::MousePad ? devices::PadBlockOffset(0) + devices::pad_byte::kRed
                                                     : devices::KeyboardBlockOffset(0) + devices::keyboard_byte::kRed;
  return run.Device(product).ReadMemory(sim::Region::Config, at, 1)[0];
}

struct Follow : ::testing::Test {
  void SetUp() override {
    for (ProductProfiles& p : products) ASSERT_NO_FATAL_FAILURE(MakeProfiles(p));
  }
  // Both products' memory shows `red`; bounded, not timed.
  bool BothShow(journeys::ProgramRun& run, int red) {
    return QTest::qWaitFor(
        [&] { return RedInMemory(run, Product::Mouse) == red && RedInMemory(run, Product::Keyboard) == red; },
        journeys::ProgramRun::kWaitMs);
  }
  std::string StoredChoice(const ProductProfiles& p) {
    profiles::ProfileList list = profiles::ProfileList::ForProduct(p.deviceType, p.folder);
    list.Initialise();
    return list.CurrentIdentity();
  }

  journeys::UserData data;
  ProductProfiles products[2] = {
      {Product::Mouse, std::string(devices::kDeviceClassTable[devices::kMouseClass].folderName),
       devices::kDeviceClassTable[devices::kMouseClass].deviceType, {}},
      {Product::Keyboard, std::string(devices::kDeviceClassTable[devices::kKeyboardClass].folderName),
       devices::kDeviceClassTable[devices::kKeyboardClass].deviceType, {}},
  };
};

TEST_F(Follow, FocusOnAnXDesktopBringsTheBoundProfilesInTurnThenTheHandChosenOne) {
  testing::XDesktop desktop;
  std::string error;
  ASSERT_TRUE(desktop.Start(error)) << error;
  const std::string logo = desktop.OpenClient({"xlogo"}, "XLogo");
  const std::string clock = desktop.OpenClient({"xclock"}, "XClock");
  const std::string other = desktop.OpenClient({"xmessage", "unbound"}, "Xmessage");
  ASSERT_FALSE(logo.empty() || clock.empty() || other.empty());
  ASSERT_TRUE(desktop.StartWindowManager(3));

  journeys::ProgramRun run(data);
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(BothShow(run, kHandRed));
  ui::ProgramFollowing following(run.Devices());
  ASSERT_TRUE(following.StartX11(desktop.Display().c_str()));

  ASSERT_TRUE(desktop.Activate(logo));
  EXPECT_TRUE(BothShow(run, kLogoRed));
  ASSERT_TRUE(desktop.Activate(clock));
  EXPECT_TRUE(BothShow(run, kClockRed));
  // The strip shows what the product uses, as after a hand switch.
  EXPECT_EQ(run.Page(Product::Mouse)->ProfileStrip()->GetCurrentUUID(), products[0].identities[2]);
  ASSERT_TRUE(desktop.Activate(other));
  EXPECT_TRUE(BothShow(run, kHandRed));
  // What the programs brought is not the choice the next start makes.
  for (const ProductProfiles& p : products) EXPECT_EQ(StoredChoice(p), p.identities[0]);
  following.Stop();
}

TEST_F(Follow, FocusOnAWlrootsDesktopBringsTheBoundProfilesInTurnThenTheHandChosenOne) {
  testing::SwayDesktop desktop;
  std::string error;
  if (!desktop.Start(error)) GTEST_SKIP() << "sway cannot start here: " << error;
  ASSERT_TRUE(desktop.OpenClient("org.example.Logo"));
  ASSERT_TRUE(desktop.OpenClient("clock-viewer"));

  journeys::ProgramRun run(data);
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(BothShow(run, kHandRed));
  ui::ProgramFollowing following(run.Devices());
  ASSERT_TRUE(following.StartWayland(desktop.Display().c_str()));

  ASSERT_TRUE(desktop.Focus("org.example.Logo"));
  EXPECT_TRUE(BothShow(run, kLogoRed));
  ASSERT_TRUE(desktop.Focus("clock-viewer"));
  EXPECT_TRUE(BothShow(run, kClockRed));
  EXPECT_EQ(run.Page(Product::Keyboard)->ProfileStrip()->GetCurrentUUID(), products[1].identities[2]);
  // An empty workspace: no window is activated, the hand-chosen profile comes back.
  ASSERT_TRUE(desktop.Command("workspace 2"));
  EXPECT_TRUE(BothShow(run, kHandRed));
  for (const ProductProfiles& p : products) EXPECT_EQ(StoredChoice(p), p.identities[0]);
  following.Stop();
}

// The pad is plugged in while a bound program is in front: it takes its bound profile at once, not at the
// next focus change. Unplugged while another program comes to the front, it has that one's profile when
// it comes back.
TEST_F(Follow, APadPluggedInWhileABoundProgramIsInFrontTakesItsBoundProfile) {
  ProductProfiles pad{Product::MousePad,
                      std::string(devices::kDeviceClassTable[devices::kMousePadClass].folderName),
                      devices::kDeviceClassTable[devices::kMousePadClass].deviceType,
                      {}};
  ASSERT_NO_FATAL_FAILURE(MakeProfiles(pad));
  sim::Scenario scenario = journeys::EveryProductOnItsCable();
  for (sim::ProductScenario& product : scenario.products)
    if (product.product == Product::MousePad) product.cable = false;
  journeys::ProgramRun run(data, scenario);
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(BothShow(run, kHandRed));
  ui::ProgramFollowing following(run.Devices());
  auto padShows = [&run](int red) {
    return QTest::qWaitFor([&] { return RedInMemory(run, Product::MousePad) == red; }, journeys::ProgramRun::kWaitMs);
  };

  following.ActivateProgram(QStringLiteral("XLogo"));
  ASSERT_TRUE(BothShow(run, kLogoRed));
  ASSERT_EQ(run.Page(Product::MousePad), nullptr) << "the pad was never plugged in";
  ASSERT_TRUE(run.Backend().Plug(Product::MousePad, sim::Connection::Cable));
  EXPECT_TRUE(padShows(kLogoRed));
  EXPECT_EQ(run.Page(Product::MousePad)->ProfileStrip()->GetCurrentUUID(), pad.identities[1]);

  ASSERT_TRUE(run.Backend().Unplug(Product::MousePad, sim::Connection::Cable));
  following.ActivateProgram(QStringLiteral("xclock"));
  ASSERT_TRUE(BothShow(run, kClockRed));
  ASSERT_TRUE(run.Backend().Plug(Product::MousePad, sim::Connection::Cable));
  EXPECT_TRUE(padShows(kClockRed));
  // What the programs brought is not the pad's hand choice.
  EXPECT_EQ(StoredChoice(pad), pad.identities[0]);
}

TEST_F(Follow, TheSessionBusMethodNamesTheProgramInFront) {
  journeys::ProgramRun run(data);
  ASSERT_TRUE(run.Open());
  ASSERT_TRUE(BothShow(run, kHandRed));
  ui::ProgramFollowing following(run.Devices());
  app::ShellService service;
  QDBusConnection bus = QDBusConnection::sessionBus();
  ASSERT_EQ(app::ClaimSingleInstance(service, bus), app::InstanceRole::kFirst);
  service.SetProgramActivation([&following](const QString& appId) { following.ActivateProgram(appId); });

  // Another program on the bus calls, as `gdbus call ... ActivateProgram xclock` does.
  QDBusInterface tavlin(QString::fromLatin1(app::kServiceName), QString::fromLatin1(app::kServicePath),
                        QString::fromLatin1(app::kServiceInterface), bus);
  auto call = [&tavlin](const char* appId) {
    tavlin.asyncCall(QStringLiteral("ActivateProgram"), QString::fromUtf8(appId));
  };
  call("XClock");
  EXPECT_TRUE(BothShow(run, kClockRed));
  // A hand choice while the program is in front holds until another one comes.
  profiles::ui::CDeviceProfileUI& strip = *run.Page(Product::Keyboard)->ProfileStrip();
  strip.SelectProfile(1, false);
  strip.SwitchToChosenProfile();
  ASSERT_EQ(RedInMemory(run, Product::Keyboard), kLogoRed);
  const auto settled = following.Follower().Settles();
  call("xclock");
  ASSERT_TRUE(QTest::qWaitFor([&] { return following.Follower().Settles() > settled; },
                              journeys::ProgramRun::kWaitMs));
  EXPECT_EQ(RedInMemory(run, Product::Keyboard), kLogoRed) << "the same program named again took the hand choice away";
  call("");
  EXPECT_TRUE(QTest::qWaitFor([&] { return RedInMemory(run, Product::Mouse) == kHandRed; },
                              journeys::ProgramRun::kWaitMs));
  EXPECT_EQ(RedInMemory(run, Product::Keyboard), kLogoRed) << "the keyboard's hand choice is now the logo profile";
  bus.unregisterService(QString::fromLatin1(app::kServiceName));
  bus.unregisterObject(QString::fromLatin1(app::kServicePath));
}

}  // namespace
}  // namespace tavlin::programs
