// The mouse's macros as the program plugs them in: a profile switch fills the mouse's macro memory with
// the macros its keys run and points the keys at them; a macro image that does not fit, or that cannot
// be built, is reported and leaves the mouse's macros and keys alone.
#include <gtest/gtest.h>

#include "devices/device_class_table.h"
#include "devices/driver_factory.h"
#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "macros/macro_test_files.h"
#include "mouse_fixture.h"
#include "sim/command_table.h"
#include "sim/macro_image_reader.h"

namespace tavlin::devices::testing {
namespace {

using macros::testing::EventSpec;
using macros::testing::Keystrokes;
using macros::testing::WriteEvents;
using macros::testing::WriteList;
using profiles::DefaultAssignment;
using sim::Connection;
using sim::ReplayedEvent;

// Screen size that each switch writes with the settings.
constexpr ScreenSize kScreen{1920, 1080};
// Event type the m1 events below use for key presses and releases.
constexpr uint8_t kKeyEvent = 10;
// Key 3 runs macro 1 ("burst") once; macro 0 is listed but no key runs it.
constexpr std::size_t kMacroKey = 3;
constexpr DefaultAssignment kRunsBurst{0x70, 1, 0};

// Hooks that take macros from the product folder; a test can pass an uploader to decide what the
// upload returns, as the no-memory case does.
MouseDriverOptions FolderHooks(FolderMacroHooks::Uploader upload = {}) {
  MouseDriverOptions options;
  options.macros = std::make_shared<FolderMacroHooks>(std::move(upload));
  return options;
}

struct MacroFixture : MouseFixture {
  // Both profiles, the macro list and m0's events must exist before InitialSync; each test writes
  // m1's events to suit its case.
  MacroFixture(Connection via, MouseDriverOptions options) : MouseFixture(via, true, std::move(options)) {
    MouseProfile profile;
    profile.assigned = {{kMacroKey, kRunsBurst}};
    WriteProfile(profile, kOtherMouseUuid);
    WriteProfile(MouseProfile{});
    WriteList(Folder(), {{"unused", "m0"}, {"burst", "m1"}});
    WriteEvents(Folder(), "m0", Keystrokes(3));
    driver->InitialSync();
    // Snapshots taken after the initial sync, so a refused switch can be shown to leave keys and
    // macro memory exactly as they were.
    factoryKeys = KeyTable();
    factoryMacros = mouse().ReadMemory(sim::Region::Macros);
  }
  static std::filesystem::path Folder() { return profiles::ProductFolder("mouse"); }
  ProfileSwitchResult Switch() { return SwitchProfile(*driver, kOtherMouseUuid, kScreen); }

  std::vector<uint8_t> factoryKeys;
  std::vector<uint8_t> factoryMacros;
};

class MouseMacroUpload : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseMacroUpload, TheKeyRunsTheMacroTheMouseNowHolds) {
  MacroFixture f(GetParam(), FolderHooks());
  // Each event is type, code, down, delay; the replay below lists them as delay, type, down, code.
  WriteEvents(MacroFixture::Folder(), "m1",
              {{kKeyEvent, 0x04, true, 30}, {kKeyEvent, 0x04, false, 300}, {1, 0x01, true, 5}});
  const ProfileSwitchResult result = f.Switch();
  EXPECT_TRUE(result.complete());
  // 0 means the image fit and was built.
  EXPECT_EQ(result.macros, 0);

  // The key's macro number changes from 1, its place in the list, to 0, its place in the image.
  const auto replayed = sim::ReadMacroMemory(f.mouse().ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(replayed);
  // m0 is listed but no key runs it, so it stays out of the image.
  ASSERT_EQ(replayed->macros.size(), 1u);  // only the macro a key runs
  EXPECT_EQ(replayed->macros[0],
            (std::vector<ReplayedEvent>{
                {30, kKeyEvent, true, 0x04}, {300, kKeyEvent, false, 0x04}, {5, 1, true, 0x01}}));
  // The key runs the first (and only) macro of the image.
  EXPECT_EQ(f.KeyAt(f.PositionOf(kMacroKey)), (std::vector<uint8_t>{0x70, 0x00, 0x00}));
}

// Runs each case over both links, named after the link.
INSTANTIATE_TEST_SUITE_P(Links, MouseMacroUpload, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) {
                           return std::string(sim::ConnectionName(caseInfo.param));
                         });

TEST(MouseMacroUploadRefused, AnImageTooLargeSendsNothingAndTellsTheExcess) {
  MacroFixture f(Connection::Cable, FolderHooks());
  // 2048 bytes of macro memory; 16 + 6 + 4 x 508 = 2054 bytes: (2054 - 2048) / 4 + 1 = 2 events too many.
  WriteEvents(MacroFixture::Folder(), "m1", Keystrokes(254));
  // Keystrokes(254) makes 508 events, two per keystroke, hence the 4 x 508 above.
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  // The excess in events comes back as macros; nothing is written, and memory and keys keep their
  // snapshots.
  EXPECT_EQ(result.macros, 2);
  EXPECT_EQ(f.mouse().CommandCount(sim::kCodeWriteMacros), 0u);
  EXPECT_EQ(f.mouse().ReadMemory(sim::Region::Macros), f.factoryMacros);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(MouseMacroUploadRefused, AnImageThatCannotBeBuiltIsToldAndSendsNothing) {
  // An uploader that reports kNoMemory without touching the mouse.
  const auto noMemory = [](hid::DeviceConnection&, const macros::MacroList&, std::span<const int>) {
    return macros::MacroUploadResult{macros::MacroUploadOutcome::kNoMemory, 0, kStatusSuccess};
  };
  MacroFixture f(Connection::Receiver, FolderHooks(noMemory));
  WriteEvents(MacroFixture::Folder(), "m1", Keystrokes(1));
  const ProfileSwitchResult result = f.Switch();
  EXPECT_EQ(result.failedAt, SwitchStep::kMacros);
  // -1 marks an image that could not be built, as opposed to a positive excess.
  EXPECT_EQ(result.macros, -1);
  EXPECT_EQ(f.mouse().CommandCount(sim::kCodeWriteMacros), 0u);
  EXPECT_EQ(f.KeyTable(), f.factoryKeys);
}

TEST(MouseMacroHooks, AKeyRunningAMacroTheListLacksGetsItsDefault) {
  MacroFixture f(Connection::Cable, FolderHooks());
  // The list is rewritten without burst after the fixture's sync, so the switch finds key 3
  // running a macro that no longer exists.
  WriteList(MacroFixture::Folder(), {{"unused", "m0"}});  // macro 1 is gone
  const ProfileSwitchResult result = f.Switch();
  EXPECT_TRUE(result.complete());
  // With no macro left for any key to run, no image is sent.
  EXPECT_EQ(f.mouse().CommandCount(sim::kCodeWriteMacros), 0u);
  EXPECT_EQ(f.KeyAt(f.PositionOf(kMacroKey)), Triple(profiles::kMouseDefaultKeys[kMacroKey]));
}

TEST(MouseMacroHooks, AMouseWhoseKeysWereNeverReadStillGetsItsMacros) {
  // Built directly on MouseFixture, so no InitialSync runs.
  MouseFixture f(Connection::Receiver, true, FolderHooks());
  MouseProfile profile;
  profile.assigned = {{kMacroKey, kRunsBurst}};
  f.WriteProfile(profile);
  WriteList(MacroFixture::Folder(), {{"unused", "m0"}, {"burst", "m1"}});
  WriteEvents(MacroFixture::Folder(), "m1", Keystrokes(1));
  // No InitialSync: the key layout was never read when the profile is switched to.
  EXPECT_TRUE(SwitchProfile(*f.driver, kMouseUuid, kScreen).complete());
  const auto replayed = sim::ReadMacroMemory(f.mouse().ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(replayed);
  EXPECT_EQ(replayed->macros.size(), 1u);
  EXPECT_EQ(f.KeyAt(f.PositionOf(kMacroKey)), (std::vector<uint8_t>{0x70, 0x00, 0x00}));
}

TEST(MouseMacroHooks, TheProgramsMouseTakesTheMacrosOfItsFolder) {
  DataHome home;
  // A backend with the mouse on both links; the driver is connected to it by hand below.
  sim::SimBackend backend(OnBothLinks(sim::Product::Mouse));
  WriteList(profiles::ProductFolder("mouse"), {{"burst", "m1"}});
  WriteEvents(profiles::ProductFolder("mouse"), "m1", Keystrokes(2));
  MouseProfile profile;
  profile.assigned = {{0, {0x71, 0, 5}}};  // repeat macro 0 five times
  ASSERT_TRUE(profiles::WriteJson(MouseFixture::ProfilePath(), profile.File(kMouseUuid)));

  // The driver comes from the factory by class, as the program makes it, rather than from the
  // fixture.
  const DriverPtr driver = MakeDriver(kMouseClass);
  DriverSetup setup;
  // Names the same folder the macro list and m1 were written to above.
  setup.folderName = "mouse";
  setup.profileUuid = kMouseUuid;
  setup.identity.deviceType = 2;
  driver->Configure(setup);
  ASSERT_TRUE(sim::ConnectCommands(backend, sim::Product::Mouse, Connection::Cable, driver->connection()));
  driver->InitialSync();
  // Switching to the profile already current still uploads its macros.
  EXPECT_TRUE(SwitchProfile(*driver, kMouseUuid, kScreen).complete());

  sim::SimDevice& mouse = backend.Device(sim::Product::Mouse);
  const auto replayed = sim::ReadMacroMemory(mouse.ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(replayed);
  ASSERT_EQ(replayed->macros.size(), 1u);
  // Two keystrokes give four events.
  EXPECT_EQ(replayed->macros[0].size(), 4u);
  const std::size_t position = sim::PositionOfKey(0, mouse.config().keyPositions);
  // Key table entries are three bytes each, so key 0's entry starts at 3 * position; its macro
  // number stays 0, the first in the image.
  EXPECT_EQ(mouse.ReadMemory(sim::Region::KeyTable, 3 * position, 3), (std::vector<uint8_t>{0x71, 0, 5}));
}

}  // namespace
}  // namespace tavlin::devices::testing
