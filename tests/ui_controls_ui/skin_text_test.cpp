/*
 * Tests the skin layer's text parsing: colour strings into QRgb, image descriptions (file, source,
 * dest, fade) into ImageText, and relative picture names resolved under the skin root.
 */
#include <gtest/gtest.h>

#include "ui/controls/skin_colour.h"
#include "ui/controls/skin_image.h"

namespace tavlin::ui {
namespace {

TEST(SkinColour, ReadsTheWaysLayoutsWriteColours) {
  struct Case {
    const char* text;
    std::optional<QRgb> colour;
  };
  // Eight hex digits are read as ARGB, and six digits get an opaque FF alpha. "#", "0x", "0X" or
  // no prefix are accepted, and surrounding spaces are ignored. Five or nine digits, non-hex
  // letters and colour names give nothing.
  const Case cases[] = {
      {"#FF112233", 0xFF112233u},   {"#112233", 0xFF112233u},    {"0x80AABBCC", 0x80AABBCCu},
      {"0XFFaabbcc", 0xFFAABBCCu},  {"  #00000000 ", 0x0u},      {"FFAABBCC", 0xFFAABBCCu},
      {"#12345", std::nullopt},     {"#GG112233", std::nullopt}, {"", std::nullopt},
      {"#FF1122334", std::nullopt}, {"red", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSkinColour(c.text), c.colour) << c.text;
  }
}

TEST(ImageText, ReadsFileSourceDestAndFade) {
  const ImageText bare = ParseImageText("power/power.png");
  EXPECT_EQ(bare.file, "power/power.png");
  EXPECT_FALSE(bare.source.has_value());
  EXPECT_EQ(bare.fade, 255);

  const ImageText full =
      ParseImageText("file='pic/a b.png' source='10,20,110,100' dest='2,3,12,13' fade='128'");
  EXPECT_EQ(full.file, "pic/a b.png");
  // source gives left, top, right and bottom edges, so 10,20,110,100 becomes a QRect at 10,20 of
  // 100 x 80.
  EXPECT_EQ(full.source, QRect(10, 20, 100, 80));
  EXPECT_EQ(full.dest, QRect(2, 3, 10, 10));
  EXPECT_EQ(full.fade, 128);

  // Edges that enclose nothing, or are not four numbers, are no rectangle.
  EXPECT_FALSE(ParseImageText("file='a.png' source='10,10,10,20'").source.has_value());
  EXPECT_FALSE(ParseImageText("file='a.png' source='1,2,3'").source.has_value());
  EXPECT_FALSE(ParseImageText("file='a.png' source='a,b,c,d'").source.has_value());
  // A fade outside 0..255 falls back to 255, the same as no fade.
  EXPECT_EQ(ParseImageText("file='a.png' fade='900'").fade, 255);

  // The base name drops the file='...' wrapper, the folder and the extension, from either form of
  // text.
  EXPECT_EQ(ImageBaseName("file='power/wuxian_powering.png'"), "wuxian_powering");
  EXPECT_EQ(ImageBaseName("power/Phone_type_iphone.png"), "Phone_type_iphone");
}

TEST(ImageText, RelativeNamesAreInTheSkinFolder) {
  SetSkinImageRoot("/opt/skin");
  EXPECT_EQ(ResolveSkinImagePath("power/power.png"), "/opt/skin/power/power.png");
  // Backslashes become forward slashes. An absolute path is kept as it is.
  EXPECT_EQ(ResolveSkinImagePath("power\\power.png"), "/opt/skin/power/power.png");
  EXPECT_EQ(ResolveSkinImagePath("/home/me/Pictures/me.png"), "/home/me/Pictures/me.png");
  SetSkinImageRoot({});
}

}  // namespace
}  // namespace tavlin::ui
