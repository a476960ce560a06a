// The shooting-assist sequences reach the mouse's shoot memory as the four blocks the firmware replays,
// over the cable and through the receiver; a sequence file the user broke is replayed as its template
// and left on disk as it was; a mouse that leaves reach mid-transfer is never reported as written.
#include <gtest/gtest.h>

#include "hid/device_status.h"
#include "macros/macro_test_files.h"
#include "macros/shoot_image.h"
#include "mouse_fixture.h"
#include "sim/command_table.h"
#include "sim/macro_image_reader.h"

namespace tavlin::devices::testing {
namespace {

using macros::testing::EventsJson;
using macros::testing::ReadBytes;
using macros::testing::WriteBytes;
using sim::Connection;
using sim::ReplayedEvent;

constexpr uint8_t kButton = 1, kMoveX = 4, kMoveY = 5;

std::filesystem::path Folder() { return profiles::ProductFolder("mouse"); }

// One bullet as the page writes it: left click, then 3 to the right and 7 downwards, then a 90 ms pause.
// "Delay" is a plain number in these documents.
void WriteOneBulletSequence(int gun) {
  Json::Value document(Json::objectValue);
  document["Events"] = EventsJson({{kButton, 1, true, 10}, {kButton, 1, false, 0}, {kMoveX, 3, false, 5},
                                   {kMoveY, 7, false, 90}, {kMoveX, 0, false, 0}, {kMoveY, 0, false, 0}});
  for (Json::Value& event : document["Events"]) event["Delay"] = std::stoi(event["Delay"].asString());
  ASSERT_TRUE(profiles::WriteJson(macros::ShootDocumentPath(Folder(), gun), document));
}

Json::ArrayIndex TemplateEventCount(int gun) {
  return profiles::ReadJson(macros::ShootDocumentPath(profiles::DefaultDataFolder(), gun))["Events"].size();
}

class MouseShootData : public ::testing::TestWithParam<Connection> {};

TEST_P(MouseShootData, TheFourSequencesReachTheShootMemory) {
  MouseFixture f(GetParam());
  std::filesystem::create_directories(Folder());
  WriteOneBulletSequence(0);
  // Gun 1 has no document yet; gun 2's is no JSON; gun 3's has no events at all.
  WriteBytes(macros::ShootDocumentPath(Folder(), 2), "{ broken");
  ASSERT_TRUE(profiles::WriteJson(macros::ShootDocumentPath(Folder(), 3), Json::Value(Json::objectValue)));

  EXPECT_EQ(f.driver->UploadShootData(), kStatusSuccess);

  const auto shoot = sim::ReadMacroMemory(f.mouse().ReadMemory(sim::Region::ShootData));
  ASSERT_TRUE(shoot);
  ASSERT_EQ(shoot->macros.size(), 4u);
  EXPECT_TRUE(shoot->reservedZero);
  EXPECT_EQ(shoot->macros[0], (std::vector<ReplayedEvent>{{10, kButton, true, 1},
                                                          {0, kButton, false, 1},
                                                          {5, kMoveX, false, 3},
                                                          {90, kMoveY, false, 7},
                                                          {0, kMoveX, false, 0},
                                                          {0, kMoveY, false, 0}}));
  ASSERT_GT(TemplateEventCount(1), 0u);
  EXPECT_EQ(shoot->macros[1].size(), TemplateEventCount(1));
  EXPECT_EQ(shoot->macros[2].size(), TemplateEventCount(2));
  EXPECT_EQ(shoot->macros[1].front(), (ReplayedEvent{10, kButton, true, 1}));  // a template bullet's click
  EXPECT_TRUE(shoot->macros[3].empty());
  // 16-byte header, four offsets, four block headers and the events.
  const std::size_t events = 6 + TemplateEventCount(1) + TemplateEventCount(2);
  EXPECT_EQ(shoot->totalSize, 16 + 4 * 6 + 4 * events);

  // The upload writes no file: the broken document stays for the user, gun 1 still has none.
  EXPECT_EQ(ReadBytes(macros::ShootDocumentPath(Folder(), 2)), "{ broken");
  EXPECT_FALSE(std::filesystem::exists(macros::ShootDocumentPath(Folder(), 1)));
}

INSTANTIATE_TEST_SUITE_P(Links, MouseShootData, ::testing::Values(Connection::Cable, Connection::Receiver),
                         [](const auto& caseInfo) { return std::string(sim::ConnectionName(caseInfo.param)); });

TEST(MouseShootDataReach, AMouseLeavingReachMidTransferIsNotReportedAsWritten) {
  MouseFixture f(Connection::Receiver);
  f.mouse().InjectFault({sim::FaultKind::GoOutOfReach, sim::kCodeWriteShootData, 1, 1, {}});
  EXPECT_EQ(f.driver->UploadShootData(), kStatusWirelessUnreachable);
}

TEST(MouseShootDataReach, NothingIsSentToAMouseOutOfReach) {
  MouseFixture f(Connection::Receiver);
  f.mouse().SetOnline(false);
  const std::vector<uint8_t> before = f.mouse().ReadMemory(sim::Region::ShootData);
  EXPECT_NE(f.driver->UploadShootData(), kStatusSuccess);
  EXPECT_EQ(f.mouse().ReadMemory(sim::Region::ShootData), before);
  EXPECT_EQ(f.mouse().CommandCount(sim::kCodeWriteShootData), 0u);
}

}  // namespace
}  // namespace tavlin::devices::testing
