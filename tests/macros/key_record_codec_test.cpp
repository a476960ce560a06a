/*
 * Tests both directions of the key page's codec. ShowRecordOnPage turns a stored key record into
 * what the page shows, and BuildRecordFromPage turns the page's values back into a record. The
 * round-trip suite passes each shown view through ValuesOf and expects the built record to match
 * the stored one, so both functions must agree on every field they encode. The other cases pin
 * single encodings: the signed count byte of swings and wheels, the nibble-packed delay and speed,
 * byte-cut rapid-fire values, the modifier radio options, and macro references checked against the
 * macro count.
 */
#include <gtest/gtest.h>

#include "macros/key_record_codec.h"
#include "macros/key_table.h"

namespace tavlin::macros {
namespace {

// Every record built here sits at key position 7 with a zero last field, so the round trip can
// check that building keeps the position.
constexpr KeyRecord Rec(uint8_t type, uint8_t code, uint8_t param) { return {7, type, code, param, 0}; }
// The mouse's left button: the default of the key every case below edits.
constexpr KeyRecord kDefault = Rec(0x10, 0x01, 0);
constexpr std::size_t kMacros = 3;

// Puts what the page shows back into the page's values, as a user leaving the page untouched would.
PageValues ValuesOf(const RecordView& view) {
  PageValues v;
  v.function = view.function;
  v.selection = view.selection;
  v.direction = view.direction;
  // Count, delay and speed are copied only for swing and wheel, so every other function is built
  // with these fields at PageValues' defaults.
  const bool wheelOrSwing = view.function == KeyFunction::kMouseSwing || view.function == KeyFunction::kMouseWheel;
  if (wheelOrSwing) {
    v.count = std::to_string(view.count);
    v.delay = std::to_string(view.delay);
    v.speed = std::to_string(view.speed);
  }
  v.interval = std::to_string(view.interval);
  v.shots = std::to_string(view.shots);
  v.modifierOption = view.modifierOption;
  v.keyTextEmpty = view.keyText.empty();
  v.macroMode = view.macroMode;
  v.repeat = std::to_string(view.repeat);
  // The builder keeps the old record when macroCount is 0, as
  // MacroWithoutSelectionOrListKeepsTheRecord shows, so the macro round trips need the real count
  // here.
  v.macroCount = kMacros;
  return v;
}

struct RoundTrip {
  const char* name;
  KeyRecord record;
  KeyFunction function;
  int selection;
};

class RecordRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RecordRoundTrip, ShowsAndBuildsTheSameRecord) {
  const RoundTrip& c = GetParam();
  const RecordView view = ShowRecordOnPage(c.record, kDefault, kMacros);
  EXPECT_EQ(view.function, c.function);
  EXPECT_EQ(view.selection, c.selection);
  // Building starts from view.record rather than c.record, because showing may clear fields such
  // as code or param. SameAssignment ignores keyIndex: the default case below compares a
  // position-9 record with the position-7 default. That is why the position is checked separately.
  const KeyRecord built = BuildRecordFromPage(ValuesOf(view), view.record, kDefault);
  EXPECT_TRUE(SameAssignment(built, c.record))
      << std::hex << int(built.type) << " " << int(built.code) << " " << int(built.param);
  EXPECT_EQ(built.keyIndex, 7);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFunction, RecordRoundTrip,
    ::testing::Values(RoundTrip{"default", kDefault, KeyFunction::kDefault, -1},
                      RoundTrip{"right_button", Rec(0x10, 0x02, 0), KeyFunction::kMouseButton, 2},
                      RoundTrip{"back_button", Rec(0x10, 0x08, 0), KeyFunction::kMouseButton, 4},
                      RoundTrip{"swing_left", Rec(0x11, 0x35, 0x05), KeyFunction::kMouseSwing, -1},
                      RoundTrip{"swing_right_1", Rec(0x11, 0x00, 0x81), KeyFunction::kMouseSwing, -1},
                      RoundTrip{"wheel_up", Rec(0x12, 0xF1, 0x7F), KeyFunction::kMouseWheel, -1},
                      RoundTrip{"wheel_down_1", Rec(0x12, 0x12, 0xFF), KeyFunction::kMouseWheel, -1},
                      RoundTrip{"wheel_down_128", Rec(0x12, 0x12, 0x80), KeyFunction::kMouseWheel, -1},
                      RoundTrip{"dpi_cycle", Rec(0x13, 3, 0), KeyFunction::kDpiAction, 2},
                      RoundTrip{"rapid_fire", Rec(0x14, 200, 17), KeyFunction::kRapidFire, -1},
                      RoundTrip{"key_a", Rec(0x20, 0, 0x04), KeyFunction::kKeyboardKey, -1},
                      RoundTrip{"shift_f5", Rec(0x20, 0x02, 0x3E), KeyFunction::kKeyboardKey, -1},
                      RoundTrip{"lctrl_alone", Rec(0x20, 0x01, 0), KeyFunction::kKeyboardKey, -1},
                      RoundTrip{"media_play", Rec(0x30, 0xCD, 0x00), KeyFunction::kMedia, 1},
                      RoundTrip{"media_mail", Rec(0x30, 0x8A, 0x01), KeyFunction::kMedia, 17},
                      RoundTrip{"system_sleep", Rec(0x40, 0x02, 0), KeyFunction::kSystem, 1},
                      RoundTrip{"macro_run_mode_3", Rec(0x70, 2, 3), KeyFunction::kMacro, 2},
                      RoundTrip{"macro_repeat_9", Rec(0x71, 1, 9), KeyFunction::kMacro, 1},
                      RoundTrip{"gun_2", Rec(0x72, 2, 0), KeyFunction::kGun, 2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A record equal to the default shows kDefault before its type is looked at. With a default of
// Rec(0x13, 1, 0), those same bytes show kDefault, while code 2 of the same type shows kDpiAction.
TEST(KeyRecordCodec, ARecordEqualToTheDefaultShowsTheDefaultFunctionWhateverItsType) {
  const KeyRecord def = Rec(0x13, 1, 0);
  EXPECT_EQ(ShowRecordOnPage(Rec(0x13, 1, 0), def, 0).function, KeyFunction::kDefault);
  EXPECT_EQ(ShowRecordOnPage(Rec(0x13, 2, 0), def, 0).function, KeyFunction::kDpiAction);
}

// Both an explicit kDefault and no function at all build the default's assignment. The keyIndex
// still comes from the current record (9), not from the default (7).
TEST(KeyRecordCodec, DefaultOrNoFunctionBuildsTheDefaultKeepingThePosition) {
  const KeyRecord current{9, 0x20, 0, 4, 0};
  for (const std::optional<KeyFunction> f : {std::optional(KeyFunction::kDefault), std::optional<KeyFunction>()}) {
    PageValues v;
    v.function = f;
    const KeyRecord built = BuildRecordFromPage(v, current, kDefault);
    EXPECT_TRUE(SameAssignment(built, kDefault));
    EXPECT_EQ(built.keyIndex, 9);
  }
}

struct CountCase {
  KeyFunction function;
  int direction;
  const char* count;
  uint8_t param;
};

class SwingAndWheelSigns : public ::testing::TestWithParam<CountCase> {};

TEST_P(SwingAndWheelSigns, CountAndDirectionGiveTheParam) {
  const CountCase& c = GetParam();
  PageValues v;
  v.function = c.function;
  v.direction = c.direction;
  v.count = c.count;
  v.delay = "18";  // cut to a nibble: 2
  v.speed = "x";   // not a number: 0
  const KeyRecord built = BuildRecordFromPage(v, Rec(0x10, 1, 0), kDefault);
  EXPECT_EQ(built.param, c.param);
  // Code packs the delay into the high nibble and the speed into the low one. Delay 18 & 0x0F = 2
  // and speed 0 give 0x20 for every case.
  EXPECT_EQ(built.code, 0x20);
}

// A swing keeps direction 1 in bit 7 and the count in the low seven bits: "130" with direction 1
// gives 0x80 | (130 & 0x7F) = 0x82, and direction -1 acts like 0. A wheel with direction 1 stores
// the count negated as a byte: 1 gives 0xFF, 127 gives 0x81, 128 gives 0x80 and 0 stays 0x00. With
// direction 0 a wheel keeps seven bits, so "130" gives 0x02, and an empty count gives 0.
INSTANTIATE_TEST_SUITE_P(Counts, SwingAndWheelSigns,
                         ::testing::Values(CountCase{KeyFunction::kMouseSwing, 1, "1", 0x81},
                                           CountCase{KeyFunction::kMouseSwing, 0, "1", 0x01},
                                           CountCase{KeyFunction::kMouseSwing, 1, "130", 0x82},
                                           CountCase{KeyFunction::kMouseSwing, -1, "5", 0x05},
                                           CountCase{KeyFunction::kMouseWheel, 1, "1", 0xFF},
                                           CountCase{KeyFunction::kMouseWheel, 1, "127", 0x81},
                                           CountCase{KeyFunction::kMouseWheel, 1, "128", 0x80},
                                           CountCase{KeyFunction::kMouseWheel, 1, "0", 0x00},
                                           CountCase{KeyFunction::kMouseWheel, 0, "130", 0x02},
                                           CountCase{KeyFunction::kMouseWheel, 0, "", 0x00}));

// Showing reverses these encodings. Wheel param 0xFF reads as direction 1 with count 1. Swing code
// 0xA3 splits into delay 0xA = 10 and speed 3.
TEST(KeyRecordCodec, WheelDownIsShownBackAsDownWithItsCount) {
  const RecordView view = ShowRecordOnPage(Rec(0x12, 0x00, 0xFF), kDefault, 0);
  EXPECT_EQ(view.direction, 1);
  EXPECT_EQ(view.count, 1);
  const RecordView swing = ShowRecordOnPage(Rec(0x11, 0xA3, 0x81), kDefault, 0);
  EXPECT_EQ(swing.direction, 1);
  EXPECT_EQ(swing.count, 1);
  EXPECT_EQ(swing.delay, 10);
  EXPECT_EQ(swing.speed, 3);
}

// Interval "300" keeps only 300 & 0xFF = 44. Shots "12abc" is read up to its first non-digit,
// giving 12.
TEST(KeyRecordCodec, RapidFireFieldsAreCutToAByte) {
  PageValues v;
  v.function = KeyFunction::kRapidFire;
  v.interval = "300";
  v.shots = "12abc";
  const KeyRecord built = BuildRecordFromPage(v, kDefault, kDefault);
  EXPECT_EQ(built.type, 0x14);
  EXPECT_EQ(built.code, 300 & 0xFF);
  EXPECT_EQ(built.param, 12);
}

// Rows r and r + 4 share an option from 1 to 4, and each option builds the code of the left row r
// % 4 in kKeyTable. Options outside 1 to 4 give no modifier bit.
TEST(ModifierRadio, LeftAndRightModifiersShareAnOptionAndAnOptionGivesTheLeftBit) {
  constexpr int expected[kModifierRowCount] = {1, 2, 3, 4, 1, 2, 3, 4};
  for (int r = 0; r < kModifierRowCount; ++r) {
    EXPECT_EQ(ModifierOptionOfRow(r), expected[r]) << r;
    EXPECT_EQ(ModifierBitOfOption(ModifierOptionOfRow(r)), kKeyTable[static_cast<size_t>(r % 4)].code) << r;
  }
  EXPECT_EQ(ModifierBitOfOption(0), 0);
  EXPECT_EQ(ModifierBitOfOption(-1), 0);
  EXPECT_EQ(ModifierBitOfOption(5), 0);
}

TEST(KeyRecordCodec, RightModifiersShowAsTheirLeftOption) {
  const RecordView view = ShowRecordOnPage(Rec(0x20, 0x40, 0x04), kDefault, 0);  // RAlt+A
  EXPECT_EQ(view.modifierOption, 3);
  EXPECT_EQ(view.keyText, "keyboard_key_A");
}

// Code 0x03 sets two bits, which no single option can show. The view therefore shows option 0 and
// clears the record's code, while param 0x04 still shows its key name.
TEST(KeyRecordCodec, SeveralModifierBitsShowNoModifierAndClearTheCode) {
  const RecordView view = ShowRecordOnPage(Rec(0x20, 0x03, 0x04), kDefault, 0);
  EXPECT_EQ(view.function, KeyFunction::kKeyboardKey);
  EXPECT_EQ(view.modifierOption, 0);
  EXPECT_EQ(view.record.code, 0);
  EXPECT_EQ(view.keyText, "keyboard_key_A");
}

TEST(KeyRecordCodec, AnUnknownPlainKeyShowsNothingAndIsCleared) {
  const RecordView view = ShowRecordOnPage(Rec(0x20, 0, 0x70), kDefault, 0);
  EXPECT_EQ(view.modifierOption, -1);
  EXPECT_TRUE(view.keyText.empty());
  EXPECT_EQ(view.record.param, 0);
}

// Every combo-table row shows as a keyboard key with option 1. Building combo selection 4 writes a
// plain key record: Triple packs type, code and param from the high byte down, so 0x200106 is type
// 0x20, code 0x01, param 0x06.
TEST(KeyRecordCodec, CtrlPlusALetterIsShownAsAKeyboardKeyNotAsAComboKey) {
  for (const AssignmentRow& row : kComboKeyTable) {
    const RecordView view = ShowRecordOnPage(Rec(row.type, row.code, row.param), kDefault, 0);
    EXPECT_EQ(view.function, KeyFunction::kKeyboardKey);
    EXPECT_EQ(view.modifierOption, 1);
    EXPECT_FALSE(view.keyText.empty());
  }
  PageValues v;
  v.function = KeyFunction::kComboKey;
  v.selection = 4;  // Ctrl+C
  const KeyRecord built = BuildRecordFromPage(v, kDefault, kDefault);
  EXPECT_EQ(built.Triple(), 0x200106u);
}

TEST(KeyRecordCodec, HighModifierCodesAndComboTypeShowTheComboFunction) {
  EXPECT_EQ(ShowRecordOnPage(Rec(0x20, 0x81, 0x04), kDefault, 0).function, KeyFunction::kComboKey);
  const RecordView combo = ShowRecordOnPage(Rec(0xB0, 1, 2), kDefault, 0);
  EXPECT_EQ(combo.function, KeyFunction::kComboKey);
  EXPECT_EQ(combo.selection, -1);
}

// With option -1 and key text left empty, which is PageValues' default here, both code and param
// come out 0 even though the current record held 0x04. With option 4 and key text present, code
// takes option 4's left bit 0x08 and param keeps 0x04, giving 0x200804.
TEST(KeyRecordCodec, KeyboardKeyWithoutKeyTextHasNoKeyAndTakesTheOptionsLeftBit) {
  PageValues v;
  v.function = KeyFunction::kKeyboardKey;
  v.modifierOption = -1;
  EXPECT_EQ(BuildRecordFromPage(v, Rec(0x20, 0, 0x04), kDefault).Triple(), 0x200000u);
  v.modifierOption = 4;
  v.keyTextEmpty = false;
  EXPECT_EQ(BuildRecordFromPage(v, Rec(0x20, 0, 0x04), kDefault).Triple(), 0x200804u);
}

// Index 5 lies beyond the three macros, so the page selects no macro, shows no mode and hides the
// repeat field. Index 0 is in range, so its repeat field shows.
TEST(KeyRecordCodec, AMacroOutsideTheListShowsNoMacroAndNoMode) {
  const RecordView run = ShowRecordOnPage(Rec(0x70, 5, 1), kDefault, kMacros);
  EXPECT_EQ(run.function, KeyFunction::kMacro);
  EXPECT_EQ(run.selection, -1);
  EXPECT_EQ(run.macroMode, -1);
  EXPECT_FALSE(run.repeatShown);
  const RecordView repeat = ShowRecordOnPage(Rec(0x71, 5, 9), kDefault, kMacros);
  EXPECT_FALSE(repeat.repeatShown);
  EXPECT_TRUE(ShowRecordOnPage(Rec(0x71, 0, 9), kDefault, kMacros).repeatShown);
}

// Building falls back to the current record 0x140102 when the list is empty or nothing is
// selected. Selection 1 with no mode builds type 0x70 with param 0, while mode 4 builds type 0x71
// with the repeat count in param.
TEST(KeyRecordCodec, MacroWithoutSelectionOrListKeepsTheRecord) {
  PageValues v;
  v.function = KeyFunction::kMacro;
  v.macroCount = 0;
  v.selection = 0;
  EXPECT_EQ(BuildRecordFromPage(v, Rec(0x14, 1, 2), kDefault).Triple(), 0x140102u);
  v.macroCount = 2;
  v.selection = -1;
  EXPECT_EQ(BuildRecordFromPage(v, Rec(0x14, 1, 2), kDefault).Triple(), 0x140102u);
  v.selection = 1;
  v.macroMode = -1;  // no mode: run once, mode 0
  EXPECT_EQ(BuildRecordFromPage(v, Rec(0x14, 1, 2), kDefault).Triple(), 0x700100u);
  v.macroMode = 4;
  // A repeat count is one byte: more than it holds repeats as often as it can, never a wrapped count.
  for (const auto& [typed, kept] : {std::pair{"12", 12u}, {"255", 255u}, {"256", 255u}, {"258", 255u}, {"999", 255u}}) {
    v.repeat = typed;
    // Worked values: "12" gives 0x71010C. "256" would wrap to 0x00 and "999" to 0xE7, but both
    // stay 0xFF.
    EXPECT_EQ(BuildRecordFromPage(v, Rec(0x14, 1, 2), kDefault).Triple(), 0x710100u | kept) << typed;
  }
}

// A type-0x30 record that matches no row still shows kMedia, with selection -1. Type 0xA0 matches
// no function and shows kDefault.
TEST(KeyRecordCodec, ATableRowThatMatchesNothingShowsTheFunctionWithoutSelection) {
  const RecordView view = ShowRecordOnPage(Rec(0x30, 0x01, 0x01), kDefault, 0);
  EXPECT_EQ(view.function, KeyFunction::kMedia);
  EXPECT_EQ(view.selection, -1);
  EXPECT_EQ(ShowRecordOnPage(Rec(0xA0, 0x01, 0), kDefault, 0).function, KeyFunction::kDefault);
}

// ReadDecimal skips leading spaces and reads digits up to the first other character. Text without
// a leading digit gives 0. The last case checks only the low byte: 4294967297 is 2^32 + 1, whose
// low byte is 1.
TEST(ReadDecimal, LeadingDigitsOrZero) {
  EXPECT_EQ(ReadDecimal("42"), 42u);
  EXPECT_EQ(ReadDecimal(" 7x"), 7u);
  EXPECT_EQ(ReadDecimal("abc"), 0u);
  EXPECT_EQ(ReadDecimal(""), 0u);
  EXPECT_EQ(ReadDecimal("4294967297") & 0xFF, 1u);
}

}  // namespace
}  // namespace tavlin::macros
