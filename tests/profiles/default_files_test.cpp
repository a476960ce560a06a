// The shipped default files load and have the shapes the program reads.
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "files/storage.h"

namespace tavlin::profiles {
namespace {

// Default files are read from the source tree's data folder, so the tests check the files as they
// are kept there.
const std::filesystem::path kDefaultData = std::filesystem::path(TAVLIN_SOURCE_DIR) / "data" / "DefaultData";

// Load records a failure without ending the test when the file is missing or not JSON. Callers
// then index a null document, which yields null members, so later checks fail instead of crashing.
Json::Value Load(std::string_view name) {
  const Json::Value document = ReadJson(kDefaultData / name);
  EXPECT_FALSE(document.isNull()) << name << " is missing or not JSON";
  return document;
}

// Both bounds are inclusive. Text such as "5" fails because isInt is checked before the range.
bool IsIntIn(const Json::Value& value, int low, int high) {
  return value.isInt() && value.asInt() >= low && value.asInt() <= high;
}

// The value must be exactly eight hex digits in upper case: "FF00A0B1" passes, but "ff00a0b1" or a
// seven-digit string fails. Casting to unsigned char keeps isxdigit and islower defined for bytes
// above 127.
bool IsArgbText(const Json::Value& value) {
  if (!value.isString() || value.asString().size() != 8) return false;
  for (char c : value.asString()) {
    if (!std::isxdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c)))
      return false;
  }
  return true;
}

TEST(DefaultLight, EveryProductHasItsModesWithNamesFlagsAndDistinctValues) {
  const Json::Value document = Load("default_light.json");
  const Json::Value& modes = document["DefaultLightName"];
  const Json::Value& areas = document["AreaLightName"];
  // These are the expected number of modes per product, in the order the DefaultLightName array
  // holds them.
  const Json::ArrayIndex modeCounts[] = {31, 12, 9, 9};  // keyboard, mouse, mouse pad, headset
  ASSERT_TRUE(modes.isArray());
  ASSERT_EQ(modes.size(), 4u);
  ASSERT_TRUE(areas.isArray());
  ASSERT_EQ(areas.size(), 4u);
  for (Json::ArrayIndex variant = 0; variant < 4; ++variant) {
    const Json::Value& list = modes[variant];
    ASSERT_TRUE(list.isArray()) << variant;
    ASSERT_EQ(list.size(), modeCounts[variant]) << variant;
    std::set<int> values;
    for (const Json::Value& mode : list) {
      ASSERT_TRUE(mode.isObject()) << variant;
      EXPECT_TRUE(mode["LightName"].isString() && !mode["LightName"].asString().empty()) << variant;
      EXPECT_TRUE(mode["visible"].isBool()) << variant;
      // An ASSERT here ends the whole test on the first bad value, since the duplicate check below
      // reads it as an int.
      ASSERT_TRUE(IsIntIn(mode["value"], 0, 255)) << variant;
      // The device's answer is mapped back by the first mode with its value.
      EXPECT_TRUE(values.insert(mode["value"].asInt()).second) << variant;
    }
    // Every product must also name at least one light area.
    ASSERT_TRUE(areas[variant].isArray()) << variant;
    EXPECT_GE(areas[variant].size(), 1u) << variant;
    for (const Json::Value& area : areas[variant]) EXPECT_TRUE(area["LightName"].isString()) << variant;
  }
}

// Lighting shared across devices addresses modes by index; the names at those indices must be
// the effects meant (breathing, static, blinking, spectrum, off).
TEST(DefaultLight, SharedEffectsLandOnTheModesOfTheirName) {
  // Each row gives, per product, the mode index each shared effect uses. A music index of -1 means
  // that product has no music mode, and the check is skipped.
  const Json::Value modes = Load("default_light.json")["DefaultLightName"];
  const struct {
    int variant;
    int breathing, steady, blinking, spectrum, off, music;
  } products[] = {
      {0, 5, 6, 23, 4, 28, 29}, {1, 2, 3, 4, 1, 10, 11}, {2, 2, 3, 4, 1, 8, -1}, {3, 2, 3, 4, 1, 8, -1}};
  // An index past the end reads as a null member whose text is empty, so a wrong index fails the
  // comparison instead of crashing.
  auto name = [&](int variant, int index) { return modes[variant][index]["LightName"].asString(); };
  for (const auto& p : products) {
    EXPECT_EQ(name(p.variant, p.breathing), "light_mode_breathing_text") << p.variant;
    EXPECT_EQ(name(p.variant, p.steady), "light_mode_static_text") << p.variant;
    EXPECT_EQ(name(p.variant, p.blinking), "light_mode_blinking_text") << p.variant;
    EXPECT_EQ(name(p.variant, p.spectrum), "light_mode_spectrum_text") << p.variant;
    EXPECT_EQ(name(p.variant, p.off), "light_mode_off_text") << p.variant;
    if (p.music >= 0) {
      EXPECT_EQ(name(p.variant, p.music), "light_mode_music_text") << p.variant;
    }
  }
}

// Stored ids must be unique so that each finds one language. Some positions are pinned: 0 is zh_CN
// with lan_cn.xml, 2 is zh_TW and 15 is th_TH.
TEST(LanguageConfig, LanguagesKeepTheirIndexesAndNameATextTable) {
  const Json::Value languages = Load("Language.config")["Language"];
  ASSERT_TRUE(languages.isArray());
  ASSERT_GE(languages.size(), 16u);
  std::set<int> ids;
  bool hasEnglish = false;
  for (const Json::Value& language : languages) {
    ASSERT_TRUE(language["Language_ID"].isInt());
    EXPECT_TRUE(ids.insert(language["Language_ID"].asInt()).second) << "the stored id finds one language";
    for (const char* key : {"Language_name", "Language_file", "Language_text"}) {
      EXPECT_TRUE(language[key].isString() && !language[key].asString().empty()) << key;
    }
    EXPECT_TRUE(IsPlainFileName(language["Language_file"].asString()));
    // rfind("en", 0) == 0 is a prefix test: "en_US" counts as English, "zh_CN" does not.
    hasEnglish = hasEnglish || language["Language_name"].asString().rfind("en", 0) == 0;
  }
  EXPECT_TRUE(hasEnglish);
  EXPECT_EQ(languages[0]["Language_name"], "zh_CN");
  EXPECT_EQ(languages[0]["Language_file"], "lan_cn.xml");
  EXPECT_EQ(languages[2]["Language_name"], "zh_TW");
  EXPECT_EQ(languages[15]["Language_name"], "th_TH");
}

// Style names count from 1 (nStyleName1 to nStyleName4) while colour channels count from 0
// (nStyleR0 to nStyleR3). Each level must be 0 to 9.
TEST(AudioFile, HoldsFourStylesWithNamesAndColourLevels) {
  const Json::Value styles = Load("AudioFile.json")["Device"]["AudioLightInfo"];
  ASSERT_TRUE(styles.isObject());
  EXPECT_TRUE(IsIntIn(styles["nAudioStyle"], 0, 3));
  for (int k = 0; k < 4; ++k) {
    const std::string name = "nStyleName" + std::to_string(k + 1);
    EXPECT_TRUE(styles[name].isString() && !styles[name].asString().empty()) << name;
    for (const char* channel : {"nStyleR", "nStyleG", "nStyleB"}) {
      EXPECT_TRUE(IsIntIn(styles[channel + std::to_string(k)], 0, 9)) << channel << k;
    }
  }
}

// Both lists hold 20 ARGB entries. The collect slots must not start with UserData "1", and both
// select items must be a valid index 0 to 19.
TEST(ColourOptions, TwentyPresetsAndTwentySlots) {
  const Json::Value info = Load("color_option_info.config")["coloroptioninfo"];
  ASSERT_TRUE(info.isObject());
  for (const char* list : {"palletDialogcoloroption", "palletDialogcollectcoloroption"}) {
    ASSERT_TRUE(info[list].isArray()) << list;
    ASSERT_EQ(info[list].size(), 20u) << list;
    for (const Json::Value& option : info[list]) EXPECT_TRUE(IsArgbText(option["color"])) << list;
  }
  for (const Json::Value& slot : info["palletDialogcollectcoloroption"]) {
    EXPECT_TRUE(slot["UserData"].isString());
    EXPECT_NE(slot["UserData"].asString(), "1") << "slots start empty";
  }
  EXPECT_TRUE(IsIntIn(info["palletDialogcoloroption_selectitem"], 0, 19));
  EXPECT_TRUE(IsIntIn(info["palletDialogcollectcoloroption_selectitem"], 0, 19));
}

// Each gun file holds 30 bullets of six events, 30 × 6 = 180. Within a bullet the types follow the
// fixed pattern below.
TEST(ShootData, FourGunsOfThirtyBulletsInSixEventsEach) {
  for (int gun = 0; gun < 4; ++gun) {
    const std::string file = "ShootData_" + std::to_string(gun) + ".Shoot";
    const Json::Value events = Load(file)["Events"];
    ASSERT_TRUE(events.isArray()) << file;
    ASSERT_EQ(events.size(), 180u) << file;
    const int types[] = {1, 1, 4, 5, 4, 5};  // button down, up, move X, move Y, stop X, stop Y
    for (Json::ArrayIndex b = 0; b < 30; ++b) {
      for (Json::ArrayIndex k = 0; k < 6; ++k) {
        SCOPED_TRACE(file + " bullet " + std::to_string(b) + " entry " + std::to_string(k));
        // Bullet b, entry k is events[6 * b + k]; for example, bullet 2, entry 3 is events[15].
        const Json::Value& event = events[6 * b + k];
        EXPECT_EQ(event["Type"], types[k]);
        EXPECT_TRUE(IsIntIn(event["Button"], 0, 255));
        EXPECT_TRUE(IsIntIn(event["Delay"], 0, 65535)) << "a plain integer, not text";
        EXPECT_TRUE(event["Action"] == "down" || event["Action"] == "up");
      }
      // Each bullet starts with button 1 going down and then up, and its two stop events use
      // button 0.
      EXPECT_EQ(events[6 * b]["Button"], 1);
      EXPECT_EQ(events[6 * b]["Action"], "down");
      EXPECT_EQ(events[6 * b + 1]["Action"], "up");
      EXPECT_EQ(events[6 * b + 4]["Button"], 0);
      EXPECT_EQ(events[6 * b + 5]["Button"], 0);
    }
  }
}

}  // namespace
}  // namespace tavlin::profiles
