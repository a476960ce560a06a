// A profile that is valid JSON but holds a member of the wrong type ("KeyList": 7) is damaged, not
// empty: the start that loads it keeps the file's bytes beside it before the member takes the template's
// value, so the user's file is never lost and the key list is never rewritten empty.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "products/headset/headset_profile_data.h"
#include "products/keyboard/keyboard_profile_data.h"
#include "products/mouse/mouse_profile_data.h"
#include "profile_test_files.h"

namespace tavlin::profiles {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

struct Product {
  const char* folderName;
  std::function<std::unique_ptr<CBasicProfiledata>()> make;
  std::vector<const char*> members;  // the top-level members its template holds
};

const std::vector<Product>& Products() {
  static const std::vector<Product> products = {
      {"keyboard",
       [] { return std::make_unique<CKeyboardProfiledata>(); },
       {"LightInfo", "LightList", "KeyList", "AudioLightInfo", "SystemStages", "CustomLightMode"}},
      {"mouse",
       [] { return std::make_unique<CMouseProfiledata>(); },
       {"LightInfo", "LightList", "KeyList", "DPIStages", "SystemStages", "ReportStages", "CorrectInfo"}},
      {"MousePad", [] { return std::make_unique<CBasicProfiledata>(); }, {"LightInfo", "LightList"}},
      {"HD",
       [] { return std::make_unique<CVi6533Profiledata>(); },
       {"LightInfo", "LightList", "SystemSetStages", "EQHzValueInfo", "CustomEQNameInfo",
        "CustomEQHzValueInfo"}},
  };
  return products;
}

// Values of another type than the member's own: numbers and text for every member, an array where an
// object belongs and an object where an array belongs.
std::vector<Json::Value> WrongValues(const Json::Value& right) {
  std::vector<Json::Value> values = {Json::Value(7), Json::Value("oops"), Json::Value(true)};
  values.push_back(right.isObject() ? Json::Value(Json::arrayValue) : Json::Value(Json::objectValue));
  return values;
}

std::filesystem::path ShippedTemplate(const std::string& folderName) {
  return std::filesystem::path(TAVLIN_SOURCE_DIR) / "data" / "DefaultData" / (folderName + ".Json");
}

TEST(DamagedMembers, AWrongTypedMemberIsDefaultedAndTheOriginalBytesAreKept) {
  for (const Product& product : Products()) {
    const Json::Value shipped = ReadJson(ShippedTemplate(product.folderName));
    const Json::Value& shippedDevice = shipped["Device"][0];
    ASSERT_TRUE(shippedDevice.isObject()) << product.folderName;
    for (const char* member : product.members) {
      ASSERT_TRUE(shippedDevice.isMember(member)) << product.folderName << " " << member;
      for (const Json::Value& wrong : WrongValues(shippedDevice[member])) {
        const std::string label =
            std::string(product.folderName) + " " + member + " = " + wrong.toStyledString();
        ScratchFolder folder;
        const std::filesystem::path path = folder / "2026_01_01_00_00_00_000.Json";
        // The user's own profile: a name, a setting of their own, and the damaged member.
        Json::Value document = shipped;
        document["profilename"] = "mine";
        document["profileUUID"] = "2026_01_01_00_00_00_000";
        document["Device"][0]["UserNote"] = "kept";
        document["Device"][0][member] = wrong;
        const std::string original = document.toStyledString();
        WriteText(path, original);

        const std::unique_ptr<CBasicProfiledata> data = product.make();
        data->SetTemplatePath(ShippedTemplate(product.folderName));
        data->SetProfilePath(path);
        const Json::Value loaded = data->Load(path);
        ASSERT_TRUE(data->Save()) << label;

        const std::filesystem::path kept = folder / "2026_01_01_00_00_00_000.Json.unreadable";
        ASSERT_TRUE(std::filesystem::exists(kept)) << label;
        EXPECT_EQ(ReadText(kept), original) << label;
        const Json::Value saved = ReadJson(path);
        EXPECT_EQ(saved["profilename"], "mine") << label;
        EXPECT_EQ(saved["Device"][0]["UserNote"], "kept") << label;
        EXPECT_EQ(saved["Device"][0][member], shippedDevice[member]) << label;
        EXPECT_EQ(loaded[member], shippedDevice[member]) << label;
      }
    }
  }
}

// The keyboard's key list comes back whole from the template, not empty.
TEST(DamagedMembers, AKeyListOfTheWrongTypeGivesTheKeyboardItsDefaultKeys) {
  ScratchFolder folder;
  const std::filesystem::path path = folder / "2026_01_01_00_00_00_000.Json";
  Json::Value document = ReadJson(ShippedTemplate("keyboard"));
  const Json::ArrayIndex keyCount = document["Device"][0]["KeyList"].size();
  ASSERT_GT(keyCount, 0u);
  document["Device"][0]["KeyList"] = 7;
  WriteText(path, document.toStyledString());
  CKeyboardProfiledata data;
  data.SetTemplatePath(ShippedTemplate("keyboard"));
  data.SetProfilePath(path);
  data.Load(path);
  EXPECT_EQ(data.GetKeyList().size(), keyCount);
  data.SetKeyList(data.GetKeyList());
  ASSERT_TRUE(data.Save());
  EXPECT_EQ(ReadJson(path)["Device"][0]["KeyList"].size(), keyCount);
}

TEST(DamagedMembers, AWellFormedProfileIsNeitherRewrittenNorKept) {
  for (const Product& product : Products()) {
    ScratchFolder folder;
    const std::filesystem::path path = folder / "2026_01_01_00_00_00_000.Json";
    Json::Value document = ReadJson(ShippedTemplate(product.folderName));
    document["Device"][0]["UnknownMember"] = 5;  // members the program does not know are not damage
    const std::string original = document.toStyledString();
    WriteText(path, original);
    const std::unique_ptr<CBasicProfiledata> data = product.make();
    data->SetTemplatePath(ShippedTemplate(product.folderName));
    data->Load(path);
    EXPECT_EQ(ReadText(path), original) << product.folderName;
    EXPECT_FALSE(std::filesystem::exists(folder / "2026_01_01_00_00_00_000.Json.unreadable"))
        << product.folderName;
  }
}

}  // namespace
}  // namespace tavlin::profiles
