// Which parts of the light page are usable for each effect of each light style.
#include <QStackedWidget>

#include "light_page_fixture.h"
#include "lighting/ui/light_layout_rules.h"
#include "lighting/ui/light_layout_tables.h"

namespace tavlin::lighting::testing {
namespace {

// Area controls in the order of the expectation strings: effect, seven-colour, colour,
// palette, brightness, speed, direction, light colour area.
constexpr std::array<const char*, 8> kAreaNames{
    "lighteffect_layout", "deng_7color_check", "deng_color_layout", "colorpallet_layout",
    "deng_light_layout",  "deng_speed_layout", "deng_fx_layout",    "light_color_layout"};

// Visibility flags, combined with |. kSpeedHidden is the inverse case: when it is set, the speed
// area is expected to be hidden.
enum Shown : unsigned {
  kNone = 0,
  kSame = 1,
  kSpeedHidden = 2,
  kCustomMode = 4,
  kCustomScheme = 8,
  kAudio = 16,
};

// One expectation: areas has one character per entry of kAreaNames, in the same order.
struct RuleCase {
  int style;
  int effect;
  const char* areas;  // '1' enabled, '0' disabled, '-' not checked
  unsigned shown = kNone;
  const char* firstLabel = nullptr;  // direction option texts, when checked
  const char* secondLabel = nullptr;
};

// Names each instance by style and effect in gtest output.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << "style " << c.style << " effect " << c.effect; }

// For example, {1, 4, "10001100", kSame}: in style 1, effect 4 enables the effect, brightness and
// speed areas, disables the seven-colour, colour, palette, direction and light colour areas, and
// shows the same-mode button.
const RuleCase kCases[] = {
    {1, 1, "111111--", kNone, "Right to left", "Left to right"},
    {1, 3, "111111--", kNone, "Clockwise", "Anticlockwise"},
    {1, 24, "111111--", kNone, "Clockwise", "Anticlockwise"},
    {1, 21, "111111--", kNone, "Top to bottom", "Bottom to top"},
    {1, 4, "10001100", kSame},
    {1, 5, "1111110-", kSame},
    {1, 23, "1111110-", kSame},
    {1, 6, "1111100-", kSame},
    {1, 10, "1111110-"},
    {1, 25, "1111110-"},
    {1, 16, "1111100-"},
    {1, 26, "10001100"},
    {1, 12, "10001110", kNone, "Top to bottom", "Bottom to top"},
    {1, 17, "10001100", kSpeedHidden | kCustomMode},
    {1, 18, "10001010", kNone, "Inside out", "Outside in"},
    {1, 20, "1011100-", kSpeedHidden | kCustomScheme},
    {1, 27, "1000110-"},
    {1, 28, "1000000-", kSame},
    {1, 29, "11111---", kSpeedHidden | kAudio},
    {1, 30, "10001000"},
    {1, 19, "1000000-"},
    {2, 0, "111111--", kNone, "Bottom to top", "Top to bottom"},
    {2, 9, "111111--"},
    {2, 1, "1000110-", kSame},
    {2, 6, "1111110-", kSame},
    {2, 3, "1011100-", kSame},
    {2, 8, "1000110-"},
    {2, 10, "1000000-", kSame},
    {2, 11, "11111---", kSpeedHidden | kAudio},
    {2, 12, "1000000-"},
    {3, 0, "111111--"},
    {3, 1, "1000110-", kSame},
    {3, 4, "1111110-", kSame},
    {3, 3, "1011100-", kSame},
    {3, 8, "1000000-", kSame},
    {3, 6, "1000000-"},
    {4, 2, "1111110-", kSame},
    {7, 3, "1011100-", kSame},
    {7, 7, "1000000-"},
    {5, 2, "111111--"},
    {5, 1, "101110--"},
    {5, 4, "100011--"},
    {5, 5, "1000000-"},
};

class LayoutRules : public LightPage, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LayoutRules, ShowingAnEffectSetsItsAreasWhileSameModeIsOffered) {
  const RuleCase& c = GetParam();
  // 31 numbered effects cover every effect number in the cases, and each effect's mode value
  // equals its index.
  Build(c.style, NumberedEffects(31));
  // Same mode is offered, so the kSame flag reflects each rule rather than the offer.
  page->SetSameModeOffered(true);
  page->Show(Light(c.effect, 2, 2, 1, 0, 10, 20, 30));

  for (size_t area = 0; area < kAreaNames.size(); ++area) {
    if (c.areas[area] == '-') continue;
    EXPECT_EQ(Control(kAreaNames[area])->isEnabled(), c.areas[area] == '1') << kAreaNames[area];
  }
  EXPECT_EQ(ui::IsVisible(Control("deng_same_mode")), (c.shown & kSame) != 0);
  EXPECT_EQ(ui::IsVisible(Control("deng_speed_layout")), (c.shown & kSpeedHidden) == 0);
  // Custom mode and custom scheme controls are checked only for style 1, and the audio controls
  // only for styles 1 and 2.
  if (c.style == 1) {
    EXPECT_EQ(ui::IsVisible(Control("light_combo_ZZCCmodeSelectLayout")), (c.shown & kCustomMode) != 0);
    EXPECT_EQ(ui::IsVisible(Control("lightcustom_layout")), (c.shown & kCustomScheme) != 0);
  }
  if (c.style <= 2) {
    EXPECT_EQ(ui::IsVisible(Control("light_combo_AudiomodeSelectLayout")), (c.shown & kAudio) != 0);
    // Audio effects switch the light colour tabs to page 1; every other effect leaves page 0.
    EXPECT_EQ(ui::CurrentPage(Control("light_color_tablayout")), (c.shown & kAudio) ? 1 : 0);
  }
  // Direction labels are checked only where a case gives them, e.g. style 1, effect 3 reads
  // "Clockwise" and "Anticlockwise".
  if (c.firstLabel) {
    EXPECT_EQ(ui::Text(Control("deng_FXL_check")), QString::fromUtf8(c.firstLabel));
    EXPECT_EQ(ui::Text(Control("deng_FXR_check")), QString::fromUtf8(c.secondLabel));
  }
}

INSTANTIATE_TEST_SUITE_P(AllStyles, LayoutRules, ::testing::ValuesIn(kCases));

// The button follows the offer as soon as it changes, with no further Show call.
TEST_F(LightPage, SameModeButtonOnlyWhileOffered) {
  Build(2, ShippedEffects(1));
  page->Show(Light(6, 2, 2, 0));
  EXPECT_FALSE(ui::IsVisible(Control("deng_same_mode")));
  page->SetSameModeOffered(true);
  EXPECT_TRUE(ui::IsVisible(Control("deng_same_mode")));
  page->SetSameModeOffered(false);
  EXPECT_FALSE(ui::IsVisible(Control("deng_same_mode")));
}

// Each effect shown first changes some part of the page; after the user picks effect 1, every part
// must be back in its default state. This shows that each rule starts from a reset rather than
// from the previous rule.
TEST_F(LightPage, EachRuleStartsFromTheResetState) {
  Build(1, NumberedEffects(31));
  page->SetSameModeOffered(true);
  // 4 disables direction and the light colour area, 17 hides speed, 29 turns to the audio tab.
  for (const int before : {4, 17, 20, 29}) {
    page->Show(Light(before, 1, 1, 0));
    // Passing true notifies the page as a user's choice would.
    ui::SetCurSel(Control("light_combo_modeSelect"), 1, true);  // the user picks effect 1
    SCOPED_TRACE(before);
    EXPECT_TRUE(Control("deng_fx_layout")->isEnabled());
    EXPECT_TRUE(Control("light_color_layout")->isEnabled());
    EXPECT_TRUE(ui::IsVisible(Control("deng_speed_layout")));
    EXPECT_FALSE(ui::IsVisible(Control("light_combo_ZZCCmodeSelectLayout")));
    EXPECT_FALSE(ui::IsVisible(Control("lightcustom_layout")));
    EXPECT_FALSE(ui::IsVisible(Control("light_combo_AudiomodeSelectLayout")));
    EXPECT_FALSE(ui::IsVisible(Control("deng_same_mode")));
    EXPECT_EQ(ui::CurrentPage(Control("light_color_tablayout")), 0);
  }
}

// Style 6 has no rule table (FindLightStyle(6) is null below), so every area stays enabled, speed
// stays visible and same mode stays hidden even though it is offered.
TEST_F(LightPage, OtherDeviceTypesChangeNoLayout) {
  Build(6, NumberedEffects(12));
  page->SetSameModeOffered(true);
  page->Show(Light(10, 1, 1, 0));
  for (const char* area : kAreaNames) EXPECT_TRUE(Control(area)->isEnabled()) << area;
  EXPECT_FALSE(ui::IsVisible(Control("deng_same_mode")));
  EXPECT_TRUE(ui::IsVisible(Control("deng_speed_layout")));
}

// The tables as data: every style ends in its fallback and lists no effect twice.
TEST(LayoutTables, EveryStyleHasOneRulePerEffectAndAFallback) {
  for (const LightStyleRules& style : layout_tables::kStyles) {
    SCOPED_TRACE(style.style);
    ASSERT_FALSE(style.rules.empty());
    // The last rule must be the kAnyOtherEffect fallback.
    EXPECT_EQ(style.rules.back().effects, kAnyOtherEffect);
    // effects is a bit mask of effect numbers; seen gathers the masks of the earlier rules, so an
    // effect listed twice gives a nonzero AND.
    uint64_t seen = 0;
    for (size_t i = 0; i + 1 < style.rules.size(); ++i) {
      EXPECT_NE(style.rules[i].effects, kAnyOtherEffect);
      EXPECT_EQ(seen & style.rules[i].effects, 0u);
      seen |= style.rules[i].effects;
    }
  }
  EXPECT_EQ(FindLightStyle(6), nullptr);
  EXPECT_EQ(FindLightStyle(9), nullptr);
  // Effect numbers outside every mask, -1 and 200, must resolve to the fallback rule itself, which
  // is why addresses are compared.
  EXPECT_EQ(&FindLightRule(*FindLightStyle(1), -1), &FindLightStyle(1)->rules.back());
  EXPECT_EQ(&FindLightRule(*FindLightStyle(1), 200), &FindLightStyle(1)->rules.back());
}

}  // namespace
}  // namespace tavlin::lighting::testing
