/*
 * Tests the path from an evdev key code through native scan codes to a set-1 scan code with its
 * extended flag, and from there to a row of the capture table and the key table. Parameterised
 * cases cover keys whose scan codes differ only by the extended flag, while the plain tests check
 * what CaptureKey returns for modifiers and ordinary keys, which inputs give nothing, and that no
 * two capture rows share a scan code and flag.
 */
#include <gtest/gtest.h>

#include "macros/key_capture.h"
#include "macros/key_table.h"
#include "macros/native_scan_codes.h"

namespace tavlin::macros {
namespace {

// One case: an evdev code, the set-1 scan code and extended flag it must give, and the key table
// row it must lead to.
struct CaptureCase {
  uint32_t evdev;
  uint8_t scanCode;
  bool extended;
  std::string_view textKey;  // the key's text key
};

class CaptureFromEvdev : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureFromEvdev, NamesTheKeyTableRow) {
  const CaptureCase& c = GetParam();
  // The evdev code is shifted by kXkbKeycodeOffset to form the native scan code the capture path
  // receives.
  const auto set1 = Set1FromNativeScanCode(c.evdev + kXkbKeycodeOffset);
  ASSERT_TRUE(set1);
  EXPECT_EQ(set1->scanCode, c.scanCode);
  EXPECT_EQ(set1->extended, c.extended);
  // The row found is used as an index into kKeyTable, whose textKey must name the key.
  const auto row = FindCaptureRow(set1->scanCode, set1->extended);
  ASSERT_TRUE(row);
  EXPECT_EQ(kKeyTable[static_cast<size_t>(*row)].textKey, c.textKey);
}

// Several pairs share a scan code and differ only by the extended flag: 29 and 97 both give 0x1D
// (LCtrl, RCtrl), 28 and 96 give 0x1C (Enter, Num Enter), 69 gives 0x45 extended for Num Lock
// while 119 gives 0x45 plain for Pause, and 99 and 55 give 0x37 (Print Scr extended, Num * plain).
INSTANTIATE_TEST_SUITE_P(Keys, CaptureFromEvdev,
                         ::testing::Values(CaptureCase{30, 0x1E, false, "keyboard_key_A"},
                                           CaptureCase{29, 0x1D, false, "keyboard_key_LCtrl"},
                                           CaptureCase{97, 0x1D, true, "keyboard_key_RCtrl"},
                                           CaptureCase{54, 0x36, true, "keyboard_key_RShift"},
                                           CaptureCase{100, 0x38, true, "keyboard_key_RAlt"},
                                           CaptureCase{125, 0x5B, true, "keyboard_key_LWin"},
                                           CaptureCase{127, 0x5D, true, "keyboard_key_App"},
                                           CaptureCase{28, 0x1C, false, "keyboard_key_Enter"},
                                           CaptureCase{96, 0x1C, true, "keyboard_key_Num Enter"},
                                           CaptureCase{69, 0x45, true, "keyboard_key_Num Lock"},
                                           CaptureCase{119, 0x45, false, "keyboard_key_Pause"},
                                           CaptureCase{99, 0x37, true, "keyboard_key_Print Scr"},
                                           CaptureCase{55, 0x37, false, "keyboard_key_Num *"},
                                           CaptureCase{98, 0x35, true, "keyboard_key_Num /"},
                                           CaptureCase{53, 0x35, false, "keyboard_key_/"},
                                           CaptureCase{71, 0x47, false, "keyboard_key_Num 7"},
                                           CaptureCase{102, 0x47, true, "keyboard_key_Home"},
                                           CaptureCase{103, 0x48, true, "keyboard_key_Up"},
                                           CaptureCase{87, 0x57, false, "keyboard_key_F11"},
                                           CaptureCase{86, 0x56, false, "keyboard_key_K45"},
                                           CaptureCase{89, 0x73, false, "keyboard_key_K56"},
                                           CaptureCase{124, 0x7D, false, "keyboard_key_K14"},
                                           CaptureCase{121, 0x7E, false, "keyboard_key_K107"},
                                           CaptureCase{94, 0x7B, false, "keyboard_key_K131"},
                                           CaptureCase{92, 0x79, false, "keyboard_key_K132"},
                                           CaptureCase{93, 0x70, false, "keyboard_key_K133"},
                                           CaptureCase{123, 0x71, false, "keyboard_key_K150"},
                                           CaptureCase{122, 0x72, false, "keyboard_key_K151"}));

// A modifier captures only its modifier option, here 1 for right Ctrl, with no key text and a
// usage of 0.
TEST(KeyCapture, AModifierSelectsItsOptionAndNoKey) {
  const auto rctrl = CaptureKey(0x1D, true);
  ASSERT_TRUE(rctrl);
  EXPECT_EQ(rctrl->modifierOption, 1);
  EXPECT_TRUE(rctrl->keyText.empty());
  EXPECT_EQ(rctrl->usage, 0);
}

// An ordinary key has modifierOption -1 and carries its text key and usage, 0x06 for C.
TEST(KeyCapture, APlainKeyNamesItsUsage) {
  const auto key = CaptureKey(0x2E, false);  // C
  ASSERT_TRUE(key);
  EXPECT_EQ(key->modifierOption, -1);
  EXPECT_EQ(key->keyText, "keyboard_key_C");
  EXPECT_EQ(key->usage, 0x06);
}

// A scan code with the wrong extended flag, or scan code 0, captures nothing.
TEST(KeyCapture, TheExtendedFlagMustMatch) {
  EXPECT_FALSE(CaptureKey(0x1E, true));   // no extended A
  EXPECT_FALSE(CaptureKey(0x5B, false));  // the Windows key is always extended
  EXPECT_FALSE(CaptureKey(0x00, false));
}

// Native codes 0 and 8, a consumer key and an evdev code past the table all give no set-1 code.
TEST(KeyCapture, KeysWithoutASet1CodeAreNotCaptured) {
  EXPECT_FALSE(Set1FromNativeScanCode(0));
  EXPECT_FALSE(Set1FromNativeScanCode(8));
  EXPECT_FALSE(Set1FromEvdev(113));  // mute: a consumer key
  EXPECT_FALSE(Set1FromEvdev(300));
}

// Compares every pair of capture rows once; on failure the two row indices are streamed with the
// message.
TEST(KeyCapture, EveryCaptureRowHasItsOwnScanCode) {
  for (int a = 0; a < kCaptureRowCount; ++a)
    for (int b = a + 1; b < kCaptureRowCount; ++b)
      EXPECT_FALSE(kCaptureTable[static_cast<size_t>(a)].scanCode == kCaptureTable[static_cast<size_t>(b)].scanCode &&
                   kCaptureTable[static_cast<size_t>(a)].extended == kCaptureTable[static_cast<size_t>(b)].extended)
          << a << " " << b;
}

}  // namespace
}  // namespace tavlin::macros
