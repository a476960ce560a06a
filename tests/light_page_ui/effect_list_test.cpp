// The effect lists of "default_light.json": names, offered flags and device mode numbers.
#include <json/reader.h>

#include "light_page_fixture.h"

namespace tavlin::lighting::testing {
namespace {

// The parse result is ignored, so text that does not parse gives a null value, which the readers
// must reject.
Json::Value Parse(const char* text) {
  Json::Value value;
  Json::Reader().parse(text, value);
  return value;
}

// The variants follow the fixture's numbering (0 keyboard, 1 mouse, 2 pad, 3 headset). Entries
// that are not offered stay in the list with visible false, e.g. pad entry 5 and keyboard entry 0.
TEST(EffectList, ShippedListsOfEveryProduct) {
  const LightEffectList keyboard = ShippedEffects(0);
  const LightEffectList pad = ShippedEffects(2);
  ASSERT_EQ(keyboard.size(), 31u);
  ASSERT_EQ(pad.size(), 9u);
  EXPECT_EQ(ShippedEffects(1).size(), 12u);
  EXPECT_EQ(ShippedEffects(3).size(), 9u);
  EXPECT_EQ(pad[6], (LightEffect{"light_mode_flow_text", true, 6}));
  EXPECT_FALSE(pad[5].visible);
  EXPECT_FALSE(keyboard[0].visible);
}

// A null document, an empty list, a negative variant, a variant that is not a list or a missing
// file each give no list at all. Inside a list that is found, bad entries keep their place: the
// number 3 becomes an entry that is not offered, and wrongly typed fields fall back to "", true
// and 0.
TEST(EffectList, MissingVariantLeavesTheCallersListAndBadEntriesKeepTheirPlace) {
  EXPECT_FALSE(ReadLightEffects(Json::Value(), 0));
  EXPECT_FALSE(ReadLightEffects(Parse(R"({"DefaultLightName": [[]]})"), 1));
  EXPECT_FALSE(ReadLightEffects(Parse(R"({"DefaultLightName": [[]]})"), -1));
  EXPECT_FALSE(ReadLightEffects(Parse(R"({"DefaultLightName": [5]})"), 0));
  EXPECT_FALSE(LoadLightEffects("/nonexistent/default_light.json", 0));

  const auto effects =
      ReadLightEffects(Parse(R"({"DefaultLightName": [[{"LightName": "a", "visible": true, "value": 7}, 3,
                                       {"LightName": 4, "value": "x"}, {"LightName": "d", "visible": false, "value": 2}]]})"),
                       0);
  ASSERT_TRUE(effects);
  ASSERT_EQ(effects->size(), 4u);
  EXPECT_FALSE((*effects)[1].visible);
  EXPECT_EQ((*effects)[2], (LightEffect{"", true, 0}));
  EXPECT_EQ((*effects)[3], (LightEffect{"d", false, 2}));
}

// ModeValueOf maps an index to its mode value and gives nothing outside 0..size-1.
// IndexOfModeValue maps back to the first index holding that value, so value 3 gives 1 and not 2,
// and 11, which appears nowhere, gives nothing.
TEST(EffectList, ModeNumbersBothWays) {
  const LightEffectList effects{{"a", true, 10}, {"b", false, 3}, {"c", true, 3}};
  EXPECT_EQ(ModeValueOf(effects, 1), 3);
  EXPECT_FALSE(ModeValueOf(effects, 3));
  EXPECT_FALSE(ModeValueOf(effects, -1));
  EXPECT_EQ(IndexOfModeValue(effects, 3), 1);  // the first match
  EXPECT_FALSE(IndexOfModeValue(effects, 11));
}

}  // namespace
}  // namespace tavlin::lighting::testing
