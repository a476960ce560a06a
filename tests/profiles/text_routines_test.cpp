/*
 * Tests the text helpers in files/storage.h: identities made from a local time, names split at a
 * trailing number, hex formatting, blank checks, plain file names, base names and UTF-8/UTF-16
 * conversion. Only the identity tests depend on the time zone, which LocalTimeInUtc pins to UTC
 * and then restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "files/storage.h"

namespace tavlin::profiles {
namespace {

// Sets TZ to UTC and calls tzset so that local time equals UTC for each test; TearDown puts back
// the earlier value or unsets TZ.
class LocalTimeInUtc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  // Empty when TZ was unset before the test, so TearDown unsets it again.
  std::optional<std::string> saved_;
};

std::chrono::system_clock::time_point At(std::time_t seconds, int millis) {
  return std::chrono::system_clock::from_time_t(seconds) + std::chrono::milliseconds(millis);
}

TEST_F(LocalTimeInUtc, IdentityIsTheLocalTimeToTheMillisecond) {
  // 2024-03-05 14:07:09 UTC
  EXPECT_EQ(MakeIdentity(At(1709647629, 42)), "2024_03_05_14_07_09_042");
  EXPECT_EQ(MakeIdentity(At(1709647629, 999)), "2024_03_05_14_07_09_999");
  EXPECT_EQ(MakeIdentity(At(946684799, 0)), "1999_12_31_23_59_59_000");
  // 42 ms plus 900 µs still formats as 042, so sub-millisecond parts are cut off rather than
  // rounded.
  EXPECT_EQ(MakeIdentity(At(1709647629, 42)),
            MakeIdentity(At(1709647629, 42) + std::chrono::microseconds(900)));
}

TEST(MakeIdentity, NowHasTheIdentityShape) {
  const std::string identity = MakeIdentity();
  // 23 characters, with underscores after year, month, day, hour, minute and second, and nothing
  // that could leave the folder.
  ASSERT_EQ(identity.size(), 23u) << identity;
  for (size_t i : {4u, 7u, 10u, 13u, 16u, 19u}) EXPECT_EQ(identity[i], '_') << identity;
  EXPECT_TRUE(IsPlainFileName(identity));
}

TEST(SplitNumberedName, SplitsAtTheLastUnderscore) {
  const struct {
    std::string_view name;
    std::optional<std::pair<std::string, int>> expected;
  } cases[] = {
      {"6533_eq_hz_slider_7", std::pair<std::string, int>{"6533_eq_hz_slider_", 7}},
      {"DPI_slider_2", std::pair<std::string, int>{"DPI_slider_", 2}},
      {"color_option_19", std::pair<std::string, int>{"color_option_", 19}},
      {"kelto_DPI_edit_12", std::pair<std::string, int>{"kelto_DPI_edit_", 12}},
      {"windowdeviceset_0", std::pair<std::string, int>{"windowdeviceset_", 0}},
      {"key_007", std::pair<std::string, int>{"key_", 7}},
      {"_0", std::pair<std::string, int>{"_", 0}},
      {"light_2147483647", std::pair<std::string, int>{"light_", 2147483647}},
      {"closebtn", std::nullopt},
      {"", std::nullopt},
      {"DPI_slider_", std::nullopt},
      {"key__", std::nullopt},
      {"device_add_btn", std::nullopt},
      {"device_select_prev", std::nullopt},
      {"key_-1", std::nullopt},
      {"key_+1", std::nullopt},
      {"key_ 1", std::nullopt},
      {"key_12x", std::nullopt},
      {"key_1_x", std::nullopt},
      {"light_2147483648", std::nullopt},
      {"key_99999999999", std::nullopt},
      {"key_00000000000000000001", std::pair<std::string, int>{"key_", 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitNumberedName(c.name), c.expected) << c.name;
}

TEST(ToHex8, EightUpperCaseDigits) {
  EXPECT_EQ(ToHex8(255), "000000FF");
  EXPECT_EQ(ToHex8(0), "00000000");
  // Values up to 0xFFFFFFFF use all eight upper-case digits; smaller ones are padded with zeros.
  EXPECT_EQ(ToHex8(0xFF12ABCDu), "FF12ABCD");
  EXPECT_EQ(ToHex8(0xFFFFFFFFu), "FFFFFFFF");
}

TEST(IsBlank, OnlyWhiteSpaceIsBlank) {
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_TRUE(IsBlank(" \t\r\n"));
  EXPECT_FALSE(IsBlank(" a "));
  // A non-ASCII character is not blank.
  EXPECT_FALSE(IsBlank("游"));
}

TEST(IsPlainFileName, RejectsAnythingThatLeavesTheFolder) {
  const struct {
    std::string_view name;
    bool plain;
  } cases[] = {
      {"2024_03_05_14_07_09_042", true},
      {"profile 1 (copy)", true},
      {"游戏", true},
      {"", false},
      {".", false},
      {"..", false},
      {"../ProfileList", false},
      {"a/b", false},
      {"/etc/passwd", false},
      {"a\\b", false},
      {"a..b", false},
      {std::string_view("a\0b", 3), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
}

TEST(BaseName, DropsFolderAndExtension) {
  EXPECT_EQ(BaseName("/home/u/Work.json"), "Work");
  EXPECT_EQ(BaseName("Work"), "Work");
  EXPECT_EQ(BaseName("/x/my.game.json"), "my.game");
  // Only the last extension is dropped, and a path ending in a slash has an empty base name.
  EXPECT_EQ(BaseName("/x/y/"), "");
}

TEST(Utf8, ConvertsBothWaysAndReplacesBadInput) {
  const struct {
    std::string utf8;
    std::u16string utf16;
  } roundTrips[] = {
      {"", u""},         {"profile1", u"profile1"},           {"Jeu été", u"Jeu été"},
      {"游戏", u"游戏"}, {"\xF0\x9F\x8E\xAE", u"\U0001F3AE"},
  };
  for (const auto& c : roundTrips) {
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
  // Each invalid byte becomes one U+FFFD, so the letters around it stay.
  EXPECT_EQ(FromUtf8("a\xff"
                     "b"),
            u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xC3"), u"\uFFFD") << "cut sequence";
  // Every byte of an overlong form or an encoded surrogate is replaced on its own, giving two and
  // three replacements.
  EXPECT_EQ(FromUtf8("\xC0\xAF"), u"\uFFFD\uFFFD") << "overlong form";
  EXPECT_EQ(FromUtf8("\xED\xA0\x80"), u"\uFFFD\uFFFD\uFFFD") << "encoded surrogate";
  // A lone UTF-16 surrogate becomes the UTF-8 encoding of U+FFFD.
  EXPECT_EQ(ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD") << "lone surrogate";
}

}  // namespace
}  // namespace tavlin::profiles
