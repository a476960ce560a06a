#include "hid/interface_path.h"

#include <gtest/gtest.h>

namespace tavlin::hid {
namespace {

struct PathCase {
  const char* path;
  uint16_t vendor, product, interfaceNumber, collection;
};

class ParsePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(ParsePath, ReadsTheFourNumbers) {
  const PathCase& c = GetParam();
  EXPECT_EQ(ParseVendorId(c.path), c.vendor);
  EXPECT_EQ(ParseProductId(c.path), c.product);
  EXPECT_EQ(ParseInterfaceNumber(c.path), c.interfaceNumber);
  EXPECT_EQ(ParseCollectionNumber(c.path), c.collection);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ParsePath,
    ::testing::Values(
        // our own form
        PathCase{"/dev/hidraw3#vid_320f&pid_505c&mi_01&col04", 0x320F, 0x505C, 1, 4},
        // the headset: a single collection, no "&col"
        PathCase{"/dev/hidraw7#vid_0c76&pid_1630&mi_03", 0x0C76, 0x1630, 3, 0},
        // markers in upper case, digits in either case
        PathCase{"\\\\?\\HID#VID_320F&PID_221D&MI_01&COL03#7&1a2b3c&0&0002#{4d1e55b2}", 0x320F, 0x221D, 1, 3},
        PathCase{"\\\\?\\hid#vid_320F&pid_221c&mi_01&col0A#x", 0x320F, 0x221C, 1, 0x0A},
        // reading stops at the first non-hex character
        PathCase{"x#vid_12g4&pid_&mi_01&col03", 0x12, 0, 1, 3},
        // an overlong number keeps its low 16 bits
        PathCase{"x#vid_123456789&pid_fffff", 0x6789, 0xFFFF, 0, 0},
        // no markers at all, an empty path, a marker at the very end
        PathCase{"/dev/hidraw0", 0, 0, 0, 0}, PathCase{"", 0, 0, 0, 0}, PathCase{"x#vid_", 0, 0, 0, 0},
        // "mi_" and "col" count only after '&'
        PathCase{"x#vid_1&pid_2mi_05col06", 1, 2, 0, 0}));

TEST(InterfacePath, MadePathsParseBack) {
  struct {
    uint16_t vendor, product, interfaceNumber, collection;
    const char* expected;
  } const cases[] = {
      {0x320F, 0x505C, 1, 4, "/dev/hidraw3#vid_320f&pid_505c&mi_01&col04"},
      {0x0C76, 0x1630, 3, 0, "/dev/hidraw3#vid_0c76&pid_1630&mi_03"},
      {0xFFFF, 0x0001, 0x1F, 0x12, "/dev/hidraw3#vid_ffff&pid_0001&mi_1f&col12"},
  };
  for (const auto& c : cases) {
    const std::string path =
        MakeInterfacePath("/dev/hidraw3", c.vendor, c.product, c.interfaceNumber, c.collection);
    EXPECT_EQ(path, c.expected);
    EXPECT_EQ(ParseVendorId(path), c.vendor);
    EXPECT_EQ(ParseProductId(path), c.product);
    EXPECT_EQ(ParseInterfaceNumber(path), c.interfaceNumber);
    EXPECT_EQ(ParseCollectionNumber(path), c.collection);
    EXPECT_EQ(NodeOfPath(path), "/dev/hidraw3");
  }
  EXPECT_EQ(NodeOfPath("sim/keyboard-1"), "sim/keyboard-1");
}

}  // namespace
}  // namespace tavlin::hid
