// Loading and saving device documents: completion from the template, broken files, the other
// profile's document and the files that must never be written.
#include <gtest/gtest.h>

#include <optional>

#include "profile_test_files.h"
#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {
namespace {

using testing::Parse;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteProfile;
using testing::WriteText;

constexpr const char* kTemplateDevice = R"({"LightInfo":{"SelectItem":3,"Red":200},"LightList":[]})";

class ProfileLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template also carries "profilename":"t", yet the Missing case expects no "profilename"
    // on disk, so completion must copy only the device element and not the template's top level.
    WriteText(templatePath,
              std::string(R"({"profilename":"t","profileUUID":"","Device":[)") + kTemplateDevice + "]}");
    data.SetTemplatePath(templatePath);
    data.SetProfilePath(profilePath);
  }

  ScratchFolder folder;
  std::filesystem::path templatePath = folder / "mouse.Json";
  std::filesystem::path profilePath = folder / "2024_03_05_14_07_09_042.Json";
  // The profile path with ".unreadable" appended; the tests expect bytes that existed but could
  // not be used to land here.
  std::filesystem::path keptPath = folder / "2024_03_05_14_07_09_042.Json.unreadable";
  CBasicProfiledata data;
};

// One broken-profile scenario; its name becomes the test-name suffix through the lambda at the end
// of the instantiation, and it is what PrintTo shows in failure messages.
struct BrokenFileCase {
  const char* name;
  std::optional<std::string> content;  // nullopt: no file at all
  bool keepsOtherMembers;              // "profilename" survives the completion
  bool keptAside;                      // the unusable bytes are kept beside the profile
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) { *os << c.name; }

class ProfileLoadBrokenFileTest : public ProfileLoadTest,
                                  public ::testing::WithParamInterface<BrokenFileCase> {};

TEST_P(ProfileLoadBrokenFileTest, CompletesFromTemplateAndWritesBack) {
  const BrokenFileCase& c = GetParam();
  // nullopt leaves the file absent, which differs from the Empty case that writes a zero-length
  // file.
  if (c.content) WriteText(profilePath, *c.content);

  const Json::Value loaded = data.Load(profilePath);

  const Json::Value expected = Parse(kTemplateDevice);
  // Whatever the damage, Load returns exactly the template's only device element, and the document
  // in memory and the rewritten file's "Device"[0] must equal it too.
  EXPECT_EQ(loaded, expected);
  EXPECT_EQ(data.GetDocument(), expected);
  const Json::Value onDisk = ReadJson(profilePath);
  ASSERT_TRUE(onDisk.isObject()) << ReadText(profilePath);
  EXPECT_EQ(onDisk["Device"][0], expected);
  EXPECT_EQ(onDisk.isMember("profilename"), c.keepsOtherMembers);
  // Bytes are kept aside only where the file held something unusable; Missing, Empty, NoDevice,
  // DeviceEmpty and DeviceElementNull carry nothing worth keeping, so no copy is expected.
  EXPECT_EQ(std::filesystem::exists(keptPath), c.keptAside);
  if (c.keptAside) {
    EXPECT_EQ(ReadText(keptPath), *c.content);
  }
}

// Columns are name, content, keepsOtherMembers and keptAside; other members survive only where the
// top level parsed as an object, as in NoDevice or DeviceIsText.
INSTANTIATE_TEST_SUITE_P(
    BrokenFiles, ProfileLoadBrokenFileTest,
    ::testing::Values(
        BrokenFileCase{"Missing", std::nullopt, false, false}, BrokenFileCase{"Empty", "", false, false},
        BrokenFileCase{"Truncated", R"({"profilename":"p","Device":[{"LightInfo":{"Sel)", false, true},
        BrokenFileCase{"NotJson", "profile one\n", false, true},
        BrokenFileCase{"TopLevelArray", R"([{"LightInfo":{}}])", false, true},
        BrokenFileCase{"TopLevelNumber", "42", false, true},
        BrokenFileCase{"NoDevice", R"({"profilename":"p"})", true, false},
        BrokenFileCase{"DeviceIsText", R"({"profilename":"p","Device":"x"})", true, true},
        BrokenFileCase{"DeviceEmpty", R"({"profilename":"p","Device":[]})", true, false},
        BrokenFileCase{"DeviceElementNull", R"({"profilename":"p","Device":[null]})", true, false},
        BrokenFileCase{"DeviceElementNumber", R"({"profilename":"p","Device":[7]})", true, true}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& p) { return std::string(p.param.name); });

// A usable element is returned unchanged and the file's bytes stay identical, so Load must not
// rewrite a document it could read.
TEST_F(ProfileLoadTest, UsableDocumentIsTakenAsItIsAndFileIsLeftAlone) {
  const std::string text = R"({"profilename":"p","Device":[{"LightInfo":{"SelectItem":9}}]})";
  WriteText(profilePath, text);

  EXPECT_EQ(data.Load(profilePath), Parse(R"({"LightInfo":{"SelectItem":9}})"));
  EXPECT_EQ(ReadText(profilePath), text);
}

// With an empty template "Device" array there is nothing to complete from: Load returns null, the
// light record reads as default, and the garbage file is neither rewritten nor kept aside.
TEST_F(ProfileLoadTest, WithoutTemplateElementDocumentStaysNullAndNothingIsWritten) {
  WriteText(templatePath, R"({"Device":[]})");
  WriteText(profilePath, "garbage");

  EXPECT_TRUE(data.Load(profilePath).isNull());
  EXPECT_EQ(data.GetLightInfo(), LightInfoRecord{});
  EXPECT_EQ(ReadText(profilePath), "garbage");
  EXPECT_FALSE(std::filesystem::exists(keptPath));
}

// Even a broken template (element 5) is never rewritten: with the profile path pointed at it, both
// Save and WriteDocument return false and its bytes stay as written.
TEST_F(ProfileLoadTest, LoadingTheTemplateItselfNeverWritesIt) {
  const std::string broken = R"({"profilename":"t","Device":[5]})";
  WriteText(templatePath, broken);

  data.Load(templatePath);
  data.SetProfilePath(templatePath);
  EXPECT_FALSE(data.Save());
  EXPECT_FALSE(data.WriteDocument(Parse("{}"), templatePath));
  EXPECT_EQ(ReadText(templatePath), broken);
}

// Only "Device"[0] changes: profilename "p" and profileUUID "u" from WriteProfile survive and the
// array keeps one element; light.mode is stored under "SelectItem", so 4 appears there.
TEST_F(ProfileLoadTest, SaveReplacesOnlyTheDeviceElement) {
  WriteProfile(profilePath, R"({"LightInfo":{"SelectItem":1}})");
  data.Load(profilePath);
  LightInfoRecord light = data.GetLightInfo();
  light.mode = 4;
  data.SetLightInfo(light);

  ASSERT_TRUE(data.Save());

  const Json::Value onDisk = ReadJson(profilePath);
  EXPECT_EQ(onDisk["profilename"], "p");
  EXPECT_EQ(onDisk["profileUUID"], "u");
  EXPECT_EQ(onDisk["Device"][0]["LightInfo"]["SelectItem"], 4);
  EXPECT_EQ(onDisk["Device"].size(), 1u);
}

// Load on the missing file completes it from the template; when the file is damaged afterwards,
// Save must move those bytes to keptPath and still write the template element.
TEST_F(ProfileLoadTest, SaveOverAnUnreadableFileKeepsItsBytes) {
  data.Load(profilePath);
  WriteText(profilePath, "{\"Device\":[");  // damaged after loading

  ASSERT_TRUE(data.Save());

  EXPECT_EQ(ReadText(keptPath), "{\"Device\":[");
  EXPECT_EQ(ReadJson(profilePath)["Device"][0], Parse(kTemplateDevice));
}

// The file's text must be byte-identical after both setters, so they may change only the in-memory
// document.
TEST_F(ProfileLoadTest, SettersTouchOnlyMemoryUntilSave) {
  WriteProfile(profilePath, R"({"LightInfo":{"SelectItem":1}})");
  data.Load(profilePath);
  const std::string before = ReadText(profilePath);

  data.SetLightInfo(LightInfoRecord{.mode = 6});
  data.SetKeyList({KeyListEntry{.type = 0x10, .code = 1}});

  EXPECT_EQ(ReadText(profilePath), before);
}

// Assignment 7340032 is 0x700000 and reads as type 0x70; after setting type 0x10 and code 0x01 the
// other file must hold 0x100100 (1048832), while the current document keeps its own value
// untouched.
TEST_F(ProfileLoadTest, OtherDocumentIsEditedAndSavedWithoutTouchingTheCurrentOne) {
  const std::filesystem::path otherPath = folder / "other.Json";
  WriteProfile(profilePath, R"({"KeyList":[{"Assignment":1048832,"DefaultAssignment":1048832}]})");
  WriteProfile(otherPath, R"({"KeyList":[{"Assignment":7340032,"DefaultAssignment":1048832}]})");
  data.Load(profilePath);
  data.LoadOther(otherPath);

  std::vector<KeyListEntry> other = data.GetOtherKeyList();
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].type, 0x70);
  other[0].type = 0x10;
  other[0].code = 0x01;
  data.SetOtherKeyList(other);
  ASSERT_TRUE(data.SaveOtherDocument(otherPath));

  EXPECT_EQ(ReadJson(otherPath)["Device"][0]["KeyList"][0]["Assignment"], 0x100100);
  EXPECT_EQ(ReadJson(otherPath)["profilename"], "p");
  EXPECT_EQ(data.GetKeyList()[0].type, 0x10);
  EXPECT_EQ(data.GetDocument()["KeyList"][0]["Assignment"], 0x100100);
}

// Index 1 is accepted while -1 and 1<<30 are ignored, so the index stays 1 and Load reads the
// second element, whose SelectItem 2 appears as mode.
TEST_F(ProfileLoadTest, DeviceIndexSelectsTheElementAndIgnoresAbsurdValues) {
  WriteText(profilePath, R"({"Device":[{"LightInfo":{"SelectItem":1}},{"LightInfo":{"SelectItem":2}}]})");

  data.SetDeviceIndex(1);
  data.SetDeviceIndex(-1);
  data.SetDeviceIndex(1 << 30);
  EXPECT_EQ(data.GetDeviceIndex(), 1);
  data.Load(profilePath);
  EXPECT_EQ(data.GetLightInfo().mode, 2);
}

// Empty profile and template paths are ignored and the fixture's paths stay; the light config path
// starts empty, and an empty value leaves it so.
TEST_F(ProfileLoadTest, EmptyPathsLeaveTheOldOnes) {
  data.SetProfilePath({});
  data.SetTemplatePath({});
  EXPECT_EQ(data.GetProfilePath(), profilePath);
  EXPECT_EQ(data.GetTemplatePath(), templatePath);
  data.SetLightConfigPath({});
  EXPECT_TRUE(data.GetLightConfigPath().empty());
}

}  // namespace
}  // namespace tavlin::profiles
