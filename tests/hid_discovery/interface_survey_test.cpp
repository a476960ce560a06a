/*
 * Checks the survey of HID nodes on a fake backend that presents each node with its vendor,
 * product, interface number and report descriptor, and checks the shipped udev rules file against
 * the supported product list. The expected survey order follows node names, not the order in which
 * nodes were presented: hidraw0 comes first although it was added second.
 */
#include "hid/interface_survey.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fake_backend.h"
#include "test_descriptors.h"

namespace tavlin::hid {
namespace {

TEST(InterfaceSurvey, MatchesEachCollectionAndReportsAccess) {
  testing::FakeBackend backend;
  backend.Present(HidNode{"/dev/hidraw1", 0x320F, 0x505C, 1, testing::CommandInterface()});
  backend.Present(HidNode{"/dev/hidraw0", 0x320F, 0x505C, 0, testing::BootKeyboard()});
  backend.Present(HidNode{"/dev/hidraw2", 0x320F, 0x221C, 1, testing::CommandInterface(0xFF00)});
  backend.Present(HidNode{"/dev/hidraw3", 0x1234, 0x0001, 0, {0xA1}});
  // hidraw1 now fails to open, but the survey still lists and identifies it and records EACCES as
  // its open error.
  backend.SetAccessible("/dev/hidraw1", false);

  const auto survey = SurveyInterfaces(backend);
  ASSERT_EQ(survey.size(), 4u);
  EXPECT_EQ(survey[0].node.node, "/dev/hidraw0");
  EXPECT_TRUE(survey[0].accessible);
  EXPECT_FALSE(survey[0].Supported());

  const SurveyedNode& keyboard = survey[1];
  EXPECT_FALSE(keyboard.accessible);
  EXPECT_EQ(keyboard.openError, EACCES);
  EXPECT_TRUE(keyboard.Supported());
  ASSERT_EQ(keyboard.collections.size(), 4u);
  // Collections 1 and 2 (system control and keys) match no row; collection 3 matches row 1 with
  // role 255, and collection 4 matches row 0 with role 0.
  EXPECT_EQ(keyboard.collections[0].knownRow, std::nullopt);
  EXPECT_EQ(keyboard.collections[2].knownRow, 1u);
  EXPECT_EQ(keyboard.collections[3].knownRow, 0u);
  EXPECT_EQ(keyboard.collections[3].identity.role, 0);
  EXPECT_EQ(keyboard.collections[2].identity.role, 255);

  const SurveyedNode& wrongPage = survey[2];
  EXPECT_EQ(wrongPage.collections[3].knownRow, std::nullopt);
  // CommandInterface(0xFF00) rewrites only the command collection's usage page, so the row lookup
  // fails while the interface check still passes.
  EXPECT_TRUE(wrongPage.collections[3].knownInterface) << "the path matches, the usage page does not";

  // The single byte 0xA1 announces one data byte that is not there, so the descriptor does not
  // parse and no collections are listed.
  EXPECT_FALSE(survey[3].descriptorValid);
  EXPECT_TRUE(survey[3].collections.empty());
}

TEST(InterfaceSurvey, ShippedUdevRulesCoverEverySupportedProduct) {
  // TAVLIN_SOURCE_DIR must be defined by the build; the whole rules file is read into text.
  std::ifstream file(std::string(TAVLIN_SOURCE_DIR) + "/packaging/70-tavlin.rules");
  ASSERT_TRUE(file) << "packaging/70-tavlin.rules";
  std::stringstream text;
  text << file.rdbuf();
  const auto products = SupportedProducts();
  EXPECT_EQ(products.size(), 6u);
  // Each product must appear as its exact generated rule line plus a newline, so a changed line,
  // or one with no line ending, fails.
  for (const auto& [vendor, product] : products)
    EXPECT_NE(text.str().find(UdevRuleLine(vendor, product) + "\n"), std::string::npos)
        << std::hex << vendor << ":" << product;
}

}  // namespace
}  // namespace tavlin::hid
