// The server's host over the simulated products: what clients see of them, Direct colours streamed to
// the devices, modes and profiles reaching the devices and the files as the window's changes do.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "controller_reader.h"
#include "files/storage.h"
#include "lighting/light_colour.h"
#include "products/headset/headset_light_reports.h"
#include "products/headset/vi6533_device.h"
#include "products/mouse/mouse_driver.h"
#include "products/mouse/mouse_settings_block.h"
#include "products_fixture.h"

namespace tavlin::sdk::testing {
namespace {

// Returns the first controller of the kind. If there is none, it records a non-fatal failure and
// returns 0 so the test can go on.
std::size_t IndexOf(const std::vector<Controller>& controllers, DeviceKind kind) {
  for (std::size_t i = 0; i < controllers.size(); ++i)
    if (controllers[i].kind == kind) return i;
  ADD_FAILURE() << "no controller of kind " << static_cast<int>(kind);
  return 0;
}

// Gives the bytes a device frame should hold for a colour: each channel passed through
// ScaleBrightness at 255.
std::vector<uint8_t> Shown(const Colour& c) {
  using lighting::ScaleBrightness;
  return {ScaleBrightness(c.red, 255), ScaleBrightness(c.green, 255), ScaleBrightness(c.blue, 255)};
}

std::size_t ModeIndex(const Controller& controller, const std::string& name) {
  for (std::size_t i = 0; i < controller.modes.size(); ++i)
    if (controller.modes[i].name == name) return i;
  // Like IndexOf, a missing mode fails the test without stopping it and yields index 0.
  ADD_FAILURE() << "no mode " << name;
  return 0;
}

// Byte 0 of the config region selects the active slot. The block starts at kMouseBlockStride times
// that slot, so slot 2 starts at twice the stride.
std::vector<uint8_t> MouseBlock(sim::SimDevice& mouse) {
  const uint8_t active = mouse.ReadMemory(sim::Region::Config, 0, 1).at(0);
  return mouse.ReadMemory(sim::Region::Config, devices::kMouseBlockStride * active,
                          devices::kMouseBlockWritten);
}

TEST(SdkProducts, EachListedProductIsAControllerWithItsZonesLedsModesAndNode) {
  ProductsFixture p;
  const std::vector<Controller> controllers = p.host.Controllers();
  ASSERT_EQ(controllers.size(), 4u);
  struct Expected {
    DeviceKind kind;
    DeviceFamily family;
    std::vector<uint32_t> zoneLeds;
  };
  // Each product's zone LED counts, in zone order. The mouse has two zones, 14 LEDs and 1.
  for (const Expected& e : {Expected{DeviceKind::Keyboard, DeviceFamily::Keyboard, {125}},
                            Expected{DeviceKind::Mouse, DeviceFamily::Mouse, {14, 1}},
                            Expected{DeviceKind::MouseMat, DeviceFamily::MousePad, {15}},
                            Expected{DeviceKind::Headset, DeviceFamily::Headset, {13}}}) {
    SCOPED_TRACE(static_cast<int>(e.kind));
    const Controller& c = controllers[IndexOf(controllers, e.kind)];
    // Encoding with the server's code and decoding with the separately written reader checks each
    // field's placement for the protocol version.
    const auto read = ReadControllerData(EncodeController(c, kServerProtocolVersion), kServerProtocolVersion);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->vendor, "Corvanta");
    const std::string& path = p.Driver(e.family).identity().devicePath;
    // The location is the device path up to its first '#'. A path with no '#' is kept whole,
    // because find returns npos and substr(0, npos) takes everything.
    EXPECT_EQ(read->location, path.substr(0, path.find('#')));
    EXPECT_FALSE(read->location.empty());
    std::vector<uint32_t> zoneLeds;
    for (const ReadZone& zone : read->zones) zoneLeds.push_back(zone.ledCount);
    EXPECT_EQ(zoneLeds, e.zoneLeds);
    // Every LED has exactly one colour.
    EXPECT_EQ(read->ledNames.size(), read->colours.size());
    EXPECT_EQ(read->modes.front().name, "Direct");
    EXPECT_NE(std::find_if(read->modes.begin(), read->modes.end(),
                           [](const ReadMode& m) { return m.name == "Static"; }),
              read->modes.end());
  }
  const Controller& keyboard = controllers[IndexOf(controllers, DeviceKind::Keyboard)];
  // Version 4 is used explicitly to read the keyboard's matrix dimensions and first key name.
  const auto read = ReadControllerData(EncodeController(keyboard, 4), 4);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->zones[0].matrixHeight, 6u);
  EXPECT_EQ(read->zones[0].matrixWidth, 23u);
  EXPECT_EQ(read->ledNames[0], "Key: Esc");
  EXPECT_FALSE(read->version.empty());  // the keyboard's firmware, from its information block
}

TEST(SdkProducts, DirectColoursAreStreamedToEveryProductAndItsOwnLightingComesBackAfterwards) {
  ProductsFixture p;
  const std::vector<Controller> controllers = p.host.Controllers();
  // Turning synchronised lighting on first lets the test check that Direct colours take the mouse
  // out of it.
  p.Driver(DeviceFamily::Mouse).SetSyncedLighting(true);  // following the synchronisation until now
  const ClientInfo client{3, "Desk lights"};
  std::vector<Colour> mouseColours;
  for (uint8_t i = 0; i < 15; ++i) mouseColours.push_back({static_cast<uint8_t>(10 * i), 100, 200});
  // The 15 colours cover both mouse zones, 14 + 1.
  p.host.SetColours(client, IndexOf(controllers, DeviceKind::Mouse), 0, mouseColours);
  p.host.SetColours(client, IndexOf(controllers, DeviceKind::Keyboard), 0,
                    std::vector<Colour>(125, {255, 0, 128}));
  p.host.SetColours(client, IndexOf(controllers, DeviceKind::MouseMat), 0,
                    std::vector<Colour>(15, {1, 2, 3}));
  p.host.SetColours(client, IndexOf(controllers, DeviceKind::Headset), 0,
                    std::vector<Colour>(13, {40, 50, 60}));
  // The host posts its work to the fixture's queue, so nothing reaches the drivers until the queue
  // is drained.
  p.Drain();
  for (DeviceFamily family :
       {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset})
    EXPECT_TRUE(p.Driver(family).externalLighting());
  EXPECT_FALSE(p.Driver(DeviceFamily::Mouse).syncedLighting());
  // The headset's log is cleared so the reports read below come only from this tick onward.
  p.f.backend.Device(sim::Product::Headset).ClearLogs();
  // One 50 ms light tick sends the held colours to the devices.
  p.Tick();

  // 45 bytes are 15 LEDs of three bytes each; LED i sits at offset 3·i.
  const auto mouseFrame = p.f.backend.Device(sim::Product::Mouse).ReadMemory(sim::Region::LightFrame, 0, 45);
  for (std::size_t i = 0; i < 15; ++i)
    EXPECT_EQ(std::vector<uint8_t>(mouseFrame.begin() + 3 * i, mouseFrame.begin() + 3 * i + 3),
              Shown(mouseColours[i]))
        << i;
  EXPECT_EQ(p.f.backend.Device(sim::Product::Keyboard).ReadMemory(sim::Region::LightFrame, 0, 3),
            Shown({255, 0, 128}));
  // Offset 42 is the LED at index 14, the pad's last of 15.
  EXPECT_EQ(p.f.backend.Device(sim::Product::MousePad).ReadMemory(sim::Region::LightFrame, 42, 3),
            Shown({1, 2, 3}));
  // The cast to the headset's concrete class gives access to WaitForLightReports, called before
  // its report log is read.
  auto& headset = static_cast<headset::CTessaroVI6533Device&>(p.Driver(DeviceFamily::Headset));
  headset.WaitForLightReports();
  lighting::LightEntries expected(13);
  expected.Fill(lighting::LightEntry(40, 50, 60, 255));
  const auto sent = p.f.backend.Device(sim::Product::Headset).LightReports();
  // The last 12 reports sent must equal those BuildLightReports makes for 13 LEDs of (40, 50, 60)
  // at brightness 255.
  ASSERT_GE(sent.size(), 12u);
  const headset::LightReports reports = headset::BuildLightReports(expected);
  for (std::size_t i = 0; i < 12; ++i)
    EXPECT_EQ(sent[sent.size() - 12 + i], std::vector<uint8_t>(reports[i].begin(), reports[i].end())) << i;

  // The client leaves: every product is its own again.
  p.host.ReleaseLights(3);
  // ReleaseLights(3) ends client 3's hold. After draining, no product is under external lighting
  // and the mouse no longer asks for light ticks.
  p.Drain();
  for (DeviceFamily family :
       {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset})
    EXPECT_FALSE(p.Driver(family).externalLighting());
  EXPECT_FALSE(p.Driver(DeviceFamily::Mouse).WantsLightTick());
}

TEST(SdkProducts, AModeReachesTheDeviceAndASavedOneTheActiveProfileToo) {
  ProductsFixture p;
  const std::vector<Controller> controllers = p.host.Controllers();
  const std::size_t mouse = IndexOf(controllers, DeviceKind::Mouse);
  const std::size_t staticMode = ModeIndex(controllers[mouse], "Static");
  Mode mode = controllers[mouse].modes[staticMode];
  // The Static mode's brightness and colour are changed before it is sent. With save false it
  // reaches the mouse's block but not the profile file.
  mode.brightness = 2;
  mode.colours = {{9, 8, 7}};
  const ClientInfo client{1, "Art"};
  p.host.SetMode(client, mouse, staticMode, mode, /*save=*/false);
  p.Drain();
  sim::SimDevice& device = p.f.backend.Device(sim::Product::Mouse);
  std::vector<uint8_t> block = MouseBlock(device);
  EXPECT_EQ(block[devices::mouse_byte::kMode], devices::MouseDriver::kModeStatic);
  EXPECT_EQ(block[devices::mouse_byte::kBrightness], 2);
  EXPECT_EQ((std::vector<uint8_t>(block.begin() + devices::mouse_byte::kRed,
                                  block.begin() + devices::mouse_byte::kBlue + 1)),
            (std::vector<uint8_t>{9, 8, 7}));
  // Builds a fresh ProfileList each time and reads the file from disk, so it shows what has
  // actually been stored.
  const auto profileFile = [&] {
    profiles::ProfileList list =
        profiles::ProfileList::ForProduct(p.Driver(DeviceFamily::Mouse).deviceType(), "mouse");
    list.Initialise();
    return profiles::ReadJson(list.CurrentProfilePath())["Device"][0]["LightInfo"];
  };
  EXPECT_NE(profileFile()["Red"].asInt(), 9);  // not kept before it is saved
  mode.colours = {{6, 5, 4}};
  // With save true the new colour reaches both the device's block and the active profile's file.
  p.host.SetMode(client, mouse, staticMode, mode, /*save=*/true);
  p.Drain();
  EXPECT_EQ(MouseBlock(device)[devices::mouse_byte::kRed], 6);
  EXPECT_EQ(profileFile()["SelectItem"].asInt(), devices::MouseDriver::kModeStatic);
  EXPECT_EQ(profileFile()["Red"].asInt(), 6);
  // What clients read back.
  const Controller after = p.host.Controllers()[mouse];
  EXPECT_EQ(after.activeMode, static_cast<int32_t>(staticMode));
  EXPECT_EQ(after.modes[staticMode].colours, (std::vector<Colour>{{6, 5, 4}}));
}

TEST(SdkProducts, ProfilesAreEveryProductsProfilesByName) {
  ProductsFixture p;
  const std::vector<std::string> names = p.host.Profiles();
  // Two names come back: each product's first profile and then "Desk", made by the fixture.
  ASSERT_EQ(names.size(), 2u);
  EXPECT_EQ(names[1], "Desk");
  p.host.LoadProfile("Desk");
  p.Drain();
  for (DeviceFamily family :
       {DeviceFamily::Keyboard, DeviceFamily::Mouse, DeviceFamily::MousePad, DeviceFamily::Headset}) {
    devices::UsbDeviceDriver& driver = p.Driver(family);
    // After loading, each product's current profile is its own "Desk".
    EXPECT_EQ(driver.currentUuid(), IdentityOf(driver, "Desk"));
  }
  // Saving under a new name appends "Evening" to the list and makes it the mouse's current
  // profile.
  p.host.SaveProfile("Evening");
  p.Drain();
  EXPECT_EQ(p.host.Profiles().back(), "Evening");
  const std::string evening = IdentityOf(p.Driver(DeviceFamily::Mouse), "Evening");
  EXPECT_FALSE(evening.empty());
  EXPECT_EQ(p.Driver(DeviceFamily::Mouse).currentUuid(), evening);
  // Deleting removes the name and moves the mouse off the deleted profile, back to two profiles.
  p.host.DeleteProfile("Evening");
  p.Drain();
  EXPECT_EQ(p.host.Profiles().size(), 2u);
  EXPECT_TRUE(IdentityOf(p.Driver(DeviceFamily::Mouse), "Evening").empty());
  EXPECT_NE(p.Driver(DeviceFamily::Mouse).currentUuid(), evening);
}

}  // namespace
}  // namespace tavlin::sdk::testing
