/*
 * Tests how AssignmentLabel turns a key record into a label: a list of text keys, a macro name, or
 * leaving the button as it is. Parameterised cases cover record types, modifier bits in the code
 * field and mouse directions in the param field, while the plain tests check the macro and
 * unchanged kinds and fixed positions in kKeyTable.
 */
#include <gtest/gtest.h>

#include "macros/key_label.h"
#include "macros/key_table.h"

namespace tavlin::macros {
namespace {

using Keys = std::vector<std::string_view>;

// Builds a record with only type, code and param set; the first and last fields are zero.
constexpr KeyRecord Rec(uint8_t type, uint8_t code, uint8_t param) { return {0, type, code, param, 0}; }

struct LabelCase {
  KeyRecord record;
  bool mouse;
  Keys texts;
};

class LabelTexts : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelTexts, NamesTheAssignment) {
  const LabelCase& c = GetParam();
  const KeyLabel label = AssignmentLabel(c.record, c.mouse, 2);
  EXPECT_EQ(label.kind, KeyLabel::Kind::kTexts);
  // The text keys must match in count and order.
  EXPECT_EQ(label.textKeys, c.texts);
}

// For type 0x20 the code holds modifier bits (0x01 LCtrl, 0x02 LShift, 0x04 LAlt, 0x10 RCtrl) and
// param the key, so 0x05 with 0x3A gives LCtrl, LAlt, F1. A record with nothing to name, or the
// unknown type 0x99, gives "close_text". Swing direction follows param: 0x81 right and 0x01 left
// for 0x11, 0xFF down and 0x01 up for 0x12.
INSTANTIATE_TEST_SUITE_P(
    EveryType, LabelTexts,
    ::testing::Values(LabelCase{Rec(0x20, 0, 0x04), false, {"keyboard_key_A"}},
                      LabelCase{Rec(0x00, 0, 0x04), false, {"keyboard_key_A"}},
                      LabelCase{Rec(0x20, 0x10, 0), false, {"keyboard_key_RCtrl"}},
                      LabelCase{Rec(0x20, 0x01, 0x04), false, {"keyboard_key_LCtrl", "keyboard_key_A"}},
                      LabelCase{Rec(0x20, 0x03, 0), false, {"keyboard_key_LCtrl", "keyboard_key_LShift"}},
                      LabelCase{Rec(0x20, 0x05, 0x3A), false,
                                {"keyboard_key_LCtrl", "keyboard_key_LAlt", "keyboard_key_F1"}},
                      LabelCase{Rec(0x20, 0, 0), false, {"close_text"}},
                      LabelCase{Rec(0x10, 0x10, 0), true, {"mouse_key_forward"}},
                      LabelCase{Rec(0x11, 0x00, 0x81), true, {"mouse_key_right_Swing"}},
                      LabelCase{Rec(0x11, 0x00, 0x01), true, {"mouse_key_left_Swing"}},
                      LabelCase{Rec(0x12, 0x00, 0xFF), true, {"mouse_key_down_Swing"}},
                      LabelCase{Rec(0x12, 0x00, 0x01), true, {"mouse_key_up_Swing"}},
                      LabelCase{Rec(0x13, 3, 0), true, {"mouse_key_DPI_loop"}},
                      LabelCase{Rec(0x14, 0x78, 2), true, {"mouse_key_fire_key"}},
                      LabelCase{Rec(0x16, 0x90, 1), true, {"mouse_key_DPI_shift"}},
                      LabelCase{Rec(0x22, 0, 8), false, {"custem_open"}},
                      LabelCase{Rec(0x23, 0, 0), false, {"show_window"}},
                      LabelCase{Rec(0x30, 0xE2, 0x00), false, {"media_mute"}},
                      LabelCase{Rec(0x40, 0x04, 0), false, {"system_wake_up"}},
                      LabelCase{Rec(0x72, 3, 0), true, {"gun_4_txt"}},
                      LabelCase{Rec(0x72, 0, 0), false, {"close_text"}},
                      LabelCase{Rec(0xA0, 0x1B, 0), true, {"keyboard_key_GM"}},
                      LabelCase{Rec(0xA0, 0x02, 0), false, {"mouse_key_smart_key"}},
                      LabelCase{Rec(0xA0, 0x00, 0), false, {"close_text"}},
                      LabelCase{Rec(0xD0, 0xA2, 3), false, {"keyboard_key_M3"}},
                      LabelCase{Rec(0x99, 0, 0), false, {"close_text"}}));

TEST(KeyLabel, MacroKeysAreLabelledWithTheMacrosName) {
  // Type 0x71 with code 1 labels the button with macro 1.
  const KeyLabel label = AssignmentLabel(Rec(0x71, 1, 5), false, 2);
  EXPECT_EQ(label.kind, KeyLabel::Kind::kMacroName);
  EXPECT_EQ(label.macro, 1);
  // A macro record of type 0x70 yields no text keys.
  EXPECT_TRUE(AssignmentLabel(Rec(0x70, 2, 0), false, 2).textKeys.empty());
}

TEST(KeyLabel, TypesWithoutALabelLeaveTheButtonAsItIs) {
  // Each listed type returns kUnchanged; the failing type is streamed with the message.
  for (const int type : {0x15, 0x21, 0x50, 0x60, 0xB0, 0xC0})
    EXPECT_EQ(AssignmentLabel(Rec(static_cast<uint8_t>(type), 1, 1), true, 0).kind, KeyLabel::Kind::kUnchanged) << type;
}

TEST(KeyTable, RowsAreWhereTheRestOfTheProgramLooksForThem) {
  // Fixed indices into kKeyTable must hold these rows, since they are looked up by position.
  EXPECT_EQ(kKeyTable[8].textKey, "keyboard_key_A");
  EXPECT_EQ(kKeyTable[113].textKey, "keyboard_key_K42");
  EXPECT_EQ(kKeyTable[114].type, 0x30);
  EXPECT_EQ(kKeyTable[130].textKey, "wed_stop");
  EXPECT_EQ(kKeyTable[132].id, 0x103);
  EXPECT_EQ(kKeyTable[139].param, 5);
  EXPECT_EQ(kKeyTable[141].code, 0x1B);
  // Every row from kFirstPlainRow up to, but not including, kFirstConsumerRow has code 0.
  for (size_t i = kFirstPlainRow; i < kFirstConsumerRow; ++i) EXPECT_EQ(kKeyTable[i].code, 0) << i;
}

}  // namespace
}  // namespace tavlin::macros
