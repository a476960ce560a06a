// The pad's settings block written from the profile and read back from the pad, as the simulated
// pad's memory shows it.
#include <gtest/gtest.h>

#include "files/storage.h"
#include "pad_fixture.h"

namespace tavlin::devices::testing {
namespace {

// Builds an expected pad block. It has kPadWrittenBytes bytes, all zero unless a base is passed,
// and each listed (index, value) pair is stored over it. Every index must be below the base's
// size, and a later pair for the same index wins over an earlier one.
std::vector<uint8_t> Bytes21(std::initializer_list<std::pair<std::size_t, uint8_t>> set,
                             std::vector<uint8_t> base = std::vector<uint8_t>(kPadWrittenBytes, 0)) {
  for (const auto& [at, value] : set) base[at] = value;
  return base;
}

// Each case gets a fresh fixture and a fresh simulated pad, so one case's block cannot leak into
// the next. Pages 0, 1 and 15 check the block's offset at both ends and in between.
TEST(PadWriteSettings, TheProfilesLightSettingsLandAsTheBlockOfThePage) {
  struct Case {
    const char* name;
    profiles::LightInfoRecord light;
    int page;
  };
  const std::vector<Case> cases = {
      {"flow, full brightness, colourful", PadLight(6, 4, 1, 1, 255, 0, 0), 0},
      {"static, dim, slowest", PadLight(3, 1, 0, 0, 12, 34, 56), 0},
      {"off on the second page", PadLight(8, 2, 4, 0, 1, 2, 3), 1},
      {"breathing on the last page", PadLight(2, 3, 2, 1, 90, 80, 70), 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PadFixture f;
    f.WriteProfile(c.light);
    ASSERT_TRUE(f.driver->LoadProfile());
    // A return of 1 is what these tests take as a successful write.
    EXPECT_EQ(f.driver->WriteSettings(c.page, 0, 1, 1920, 1080), 1);
    // The block carries the speed inverted, as 4 - speed: the profile's speed 1 goes out as 3, and
    // speed 4 as 0. Bytes 0 and 4 appear in no pair, so they must stay zero.
    const uint8_t sentSpeed = static_cast<uint8_t>(4 - c.light.speed);
    EXPECT_EQ(f.PadBlockBytes(c.page),
              Bytes21({{1, c.light.mode},  // the shipped pad list codes each mode by its index
                       {2, c.light.brightness},
                       {3, sentSpeed},
                       {5, c.light.multiColor},
                       {6, c.light.red},
                       {7, c.light.green},
                       {8, c.light.blue}}));
    // Nothing past the 21 bytes is touched.
    EXPECT_EQ(f.pad().ReadMemory(sim::Region::Config, PadBlockOffset(c.page) + kPadWrittenBytes, 43),
              std::vector<uint8_t>(43, 0));
  }
}

// The list is appended as the third element of DefaultLightName, after two empty arrays, and the
// driver is handed this file through PadDriverOptions. Its entries are the codes 30 to 38 in
// order, so mode index n must go out as 30 + n.
TEST(PadWriteSettings, ModesGoAsThePadsCodes) {
  // A code table where the pad numbers its modes its own way.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "tavlin-pad-codes.json";
  Json::Value list(Json::arrayValue);
  for (const int code : {30, 31, 32, 33, 34, 35, 36, 37, 38}) {
    Json::Value entry;
    entry["LightName"] = "x";
    entry["value"] = code;
    list.append(entry);
  }
  Json::Value doc;
  for (int variant = 0; variant < 2; ++variant) doc["DefaultLightName"].append(Json::Value(Json::arrayValue));
  doc["DefaultLightName"].append(list);
  ASSERT_TRUE(profiles::WriteJson(file, doc));

  PadFixture f(PadDriverOptions{file});
  f.WriteProfile(PadLight(7, 4, 3, 0, 1, 2, 3));
  ASSERT_TRUE(f.driver->LoadProfile());
  f.driver->WriteSettings(0, 0, 1, 0, 0);
  // Mode 7 is the eighth entry of the list, whose value is 37.
  EXPECT_EQ(f.PadBlockBytes(0)[1], 37);

  // Read back, the pad's code becomes the mode index again.
  f.SetPadBlock(0, {0, 32, 4, 1, 0, 0, 9, 9, 9});
  // Byte 1 holds 32, the list's third entry, so the read gives back mode index 2.
  EXPECT_EQ(f.driver->ReadSettings(), 1);
  EXPECT_EQ(f.driver->LightSettings().mode, 2);
  std::filesystem::remove(file);
}

// The block holds mode 6 at byte 1, brightness 3, speed 0 at byte 3, 0x4C at byte 4 and twelve
// more bytes past the colour. The write-back can then show that the host leaves those bytes as
// read.
TEST(PadReadSettings, APadReportingSpeedZeroShowsFourAndWritesBackZero) {
  PadFixture f;
  // With profile 2 active, the sync reads block 2 and the later write goes to page 2.
  f.SetActiveProfile(2);
  const std::vector<uint8_t> block = {0, 6, 3, 0, 0x4C, 1, 10, 20, 30, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  f.SetPadBlock(2, block);
  // Synced lighting is set beforehand so the test can see the sync clear it.
  f.driver->SetSyncedLighting(true);

  f.driver->SyncFromDevice();

  EXPECT_FALSE(f.driver->syncedLighting());  // the pad's own settings take over again
  const profiles::LightInfoRecord shown = f.driver->LightSettings();
  // The speed byte 0 inverts to 4 - 0 = 4 on the page.
  EXPECT_EQ(shown.speed, 4);
  EXPECT_EQ(shown.mode, 6);
  EXPECT_EQ(shown.brightness, 3);
  EXPECT_EQ(shown.multiColor, 1);
  EXPECT_EQ(shown.red, 10);
  ASSERT_TRUE(f.page.light);
  EXPECT_EQ(f.page.light->speed, 4);
  EXPECT_EQ(f.driver->blockCopy()[0], 2);

  EXPECT_EQ(f.driver->WriteSettings(2, 0, 1, 0, 0), 1);
  // Written back exactly as read: speed 0 again, the bytes the host does not edit unchanged.
  std::vector<uint8_t> expected = block;
  expected[0] = 2;  // byte 0 carries the active profile as read
  EXPECT_EQ(f.PadBlockBytes(2), expected);
}

// The file's text is compared as a whole: ReadSettings changes what the driver holds (mode 1, from
// byte 1) but must not save it.
TEST(PadReadSettings, TheProfileIsNotChangedByReading) {
  PadFixture f;
  f.WriteProfile(PadLight(3, 4, 2, 0, 1, 2, 3));
  ASSERT_TRUE(f.driver->LoadProfile());
  const std::string before = profiles::ReadTextFile(f.ProfilePath());
  f.SetPadBlock(0, {0, 1, 1, 1, 0, 0, 200, 200, 200});
  EXPECT_EQ(f.driver->ReadSettings(), 1);
  EXPECT_EQ(profiles::ReadTextFile(f.ProfilePath()), before);
  EXPECT_EQ(f.driver->LightSettings().mode, 1);
}

// SaveProfile runs before WriteSettings. The pad gets speed 1 as 4 - 1 = 3 at byte 3, while the
// file keeps the page's own speed 1.
TEST(PadSettings, LightPageChangesReachThePadAndTheProfile) {
  PadFixture f;
  f.WriteProfile(PadLight(0, 4, 2, 1, 0, 0, 0));
  ASSERT_TRUE(f.driver->LoadProfile());
  f.driver->SetLightSettings(PadLight(3, 2, 1, 0, 0x11, 0x22, 0x33));
  f.driver->SaveProfile();
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 0, 0), 1);
  EXPECT_EQ(f.PadBlockBytes(0), Bytes21({{1, 3}, {2, 2}, {3, 3}, {5, 0}, {6, 0x11}, {7, 0x22}, {8, 0x33}}));

  const Json::Value saved = profiles::ReadJson(f.ProfilePath());
  const Json::Value& info = saved["Device"][0]["LightInfo"];
  EXPECT_EQ(info["SelectItem"].asInt(), 3);
  EXPECT_EQ(info["Speed"].asInt(), 1);
  EXPECT_EQ(info["Red"].asInt(), 0x11);
  // The name comes from WriteProfile's default and survives the save.
  EXPECT_EQ(saved["profilename"].asString(), "Desk");
}

// The name given to WriteProfile is read from the file, handed to the page and followed by at
// least one refresh.
TEST(PadSettings, LoadProfileTakesTheNameAndShowsIt) {
  PadFixture f;
  f.WriteProfile(PadLight(1, 4, 2, 1, 0, 0, 0), "Gaming");
  ASSERT_TRUE(f.driver->LoadProfile());
  EXPECT_EQ(f.driver->GetProfileName(), "Gaming");
  EXPECT_EQ(f.page.profileName, "Gaming");
  EXPECT_GE(f.page.refreshes, 1);
  EXPECT_EQ(f.driver->LightSettings().mode, 1);
}

// The file must not exist before the load and must exist after it, so the values checked can only
// be the template's.
TEST(PadSettings, AMissingProfileFileIsMadeFromTheTemplate) {
  PadFixture f;
  ASSERT_FALSE(std::filesystem::exists(f.ProfilePath()));
  EXPECT_TRUE(f.driver->LoadProfile());
  EXPECT_TRUE(std::filesystem::exists(f.ProfilePath()));
  // The shipped pad template: wave, full brightness, speed 2, colourful, red.
  const profiles::LightInfoRecord light = f.driver->LightSettings();
  EXPECT_EQ(light.mode, 0);
  EXPECT_EQ(light.brightness, 4);
  EXPECT_EQ(light.speed, 2);
  EXPECT_EQ(light.red, 255);
}

// The fixture is built unconnected. WriteSettings still reports 1 while ReadSettings reports 0,
// neither command 0x05 nor 0x06 reaches the pad, and its block stays all zero.
TEST(PadSettings, NothingIsExchangedWhileThePadIsAway) {
  PadFixture f(PadDriverOptions{}, /*connect=*/false);
  f.WriteProfile(PadLight(3, 4, 2, 0, 9, 9, 9));
  ASSERT_TRUE(f.driver->LoadProfile());
  EXPECT_EQ(f.driver->WriteSettings(0, 0, 1, 0, 0), 1);
  EXPECT_EQ(f.driver->ReadSettings(), 0);
  EXPECT_EQ(f.pad().CommandCount(0x06), 0u);
  EXPECT_EQ(f.pad().CommandCount(0x05), 0u);
  EXPECT_EQ(f.PadBlockBytes(0), std::vector<uint8_t>(kPadWrittenBytes, 0));
}

// Only the simulated backend loses the pad, so the write is attempted and must come back as
// something other than 1.
TEST(PadSettings, AFailedWriteIsReportedAsSuch) {
  PadFixture f;
  f.WriteProfile(PadLight(3, 4, 2, 0, 9, 9, 9));
  ASSERT_TRUE(f.driver->LoadProfile());
  f.backend.Unplug(sim::Product::MousePad, sim::Connection::Cable);
  // The connection still believes in the pad until the device manager hears of the removal.
  EXPECT_NE(f.driver->WriteSettings(0, 0, 1, 0, 0), 1);
}

}  // namespace
}  // namespace tavlin::devices::testing
