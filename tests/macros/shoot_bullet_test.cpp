// One bullet of a shooting-assist document: read and written as its six events, everything else kept;
// the page's file operations keep what the user had.
#include "macros/shoot_bullet.h"

#include <gtest/gtest.h>

#include "files/storage.h"
#include "macro_test_files.h"
#include "macros/shoot_image.h"

namespace tavlin::macros {
namespace {

// Bullet n takes events 6n to 6n + 5, so bullet 2 writes 12..17. The array grows to 18 entries,
// and the slots in between stay null.
TEST(ShootBullet, WritingABulletSetsItsSixEventsAndKeepsTheRest) {
  Json::Value document(Json::objectValue);
  document["Name"] = "mine";
  document["Events"][0]["Type"] = 7;  // bullet 0, left alone
  // From the checks below, the first three values land in event 14's Button, event 15's Button and
  // event 15's Delay. The fourth value comes back from event 14's Action.
  WriteBullet(document, 2, {12, 40, 95, true, false});
  ASSERT_EQ(document["Events"].size(), 18u);
  EXPECT_EQ(document["Name"].asString(), "mine");
  EXPECT_EQ(document["Events"][0]["Type"].asInt(), 7);
  EXPECT_TRUE(document["Events"][5].isNull());  // between: null
  const Json::Value& e = document["Events"];
  // Events 12 and 13 are fixed: type 1, a down then an up, with a delay of 10.
  EXPECT_EQ(e[12]["Type"].asInt(), 1);
  EXPECT_EQ(e[12]["Action"].asString(), "down");
  EXPECT_EQ(e[12]["Delay"].asInt(), 10);
  EXPECT_EQ(e[13]["Action"].asString(), "up");
  EXPECT_EQ(e[14]["Type"].asInt(), 4);
  EXPECT_EQ(e[14]["Button"].asInt(), 12);
  EXPECT_EQ(e[14]["Action"].asString(), "down");
  EXPECT_EQ(e[14]["Delay"].asInt(), 5);
  EXPECT_EQ(e[15]["Type"].asInt(), 5);
  EXPECT_EQ(e[15]["Button"].asInt(), 40);
  EXPECT_EQ(e[15]["Action"].asString(), "up");
  EXPECT_EQ(e[15]["Delay"].asInt(), 95);
  EXPECT_EQ(e[16]["Button"].asInt(), 0);
  EXPECT_EQ(e[17]["Action"].asString(), "up");
  EXPECT_EQ(ReadBullet(document, 2), (ShootBullet{12, 40, 95, true, false}));
}

TEST(ShootBullet, AbsentOrOddEntriesReadAsZeroRightAndDown) {
  Json::Value document(Json::objectValue);
  document["Events"][14]["Action"] = "DOWN";  // any letter case
  document["Events"][14]["Button"] = "12";    // no number
  // Only the case-insensitive "down" in event 14 counts. The string Button is not turned into a
  // number and reads as 0.
  EXPECT_EQ(ReadBullet(document, 2), (ShootBullet{0, 0, 0, true, false}));
  // A null document and a plain text value both give the default bullet, even at bullet 29, far
  // past any events.
  EXPECT_EQ(ReadBullet(Json::Value(), 29), ShootBullet{});
  EXPECT_EQ(ReadBullet(Json::Value("text"), 0), ShootBullet{});
}

TEST(ShootBullet, TypedValuesReadAsTheirLeadingNumberAndAreKeptWithinWhatTheMouseReplays) {
  struct Case {
    const char* text;
    int64_t value;
  };
  // Leading spaces are skipped, a sign is accepted, and text after the digits is ignored. No
  // digits give 0, and an overflowing value stops at INT64_MAX.
  for (const Case& c : {Case{"42", 42}, Case{"  7mm", 7}, Case{"-3", -3}, Case{"+8", 8}, Case{"abc", 0},
                        Case{"", 0}, Case{"99999999999999999999999", INT64_MAX}}) {
    EXPECT_EQ(ReadTypedNumber(c.text), c.value) << c.text;
  }
  // The first value is clamped to 0..255, the second is raised to at least 0, and the third is
  // capped at 65535. The two flags pass unchanged.
  EXPECT_EQ(WithinDeviceRange({300, -4, 70000, true, true}), (ShootBullet{255, 0, 65535, true, true}));
  EXPECT_EQ(WithinDeviceRange({5, 6, 7, false, false}), (ShootBullet{5, 6, 7, false, false}));
}

TEST(ShootBullet, SeedingReplacesOnlyUnusableDocumentsAndKeepsTheirBytes) {
  testing::TempFolder folder;
  const auto data = folder.path() / "data";
  const auto shipped = folder.path() / "shipped";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(shipped);
  Json::Value sequence(Json::objectValue);
  sequence["Events"] = Json::Value(Json::arrayValue);
  WriteBullet(sequence, 0, {1, 2, 3, false, false});
  // Every gun's shipped template is the same one-bullet sequence, so each seeded document can be
  // compared with `sequence`.
  for (int gun = 0; gun < kGunCount; ++gun)
    ASSERT_TRUE(profiles::WriteJson(ShootDocumentPath(shipped, gun), sequence));
  ASSERT_TRUE(profiles::WriteFileAtomically(ShootDocumentPath(data, 1), "not json"));
  ASSERT_TRUE(profiles::WriteFileAtomically(ShootDocumentPath(data, 2), "{\"Events\": [], \"Mine\": 1}"));

  // True means the document was replaced. A damaged file is first kept beside it under
  // ".unreadable" with its bytes unchanged, and a parseable document with an Events array, even an
  // empty one, is left alone.
  EXPECT_TRUE(SeedShootDocument(data, shipped, 0));   // missing
  EXPECT_TRUE(SeedShootDocument(data, shipped, 1));   // damaged
  EXPECT_FALSE(SeedShootDocument(data, shipped, 2));  // a sequence, however short
  EXPECT_EQ(profiles::ReadTextFile(ShootDocumentPath(data, 1).string() + ".unreadable"), "not json");
  EXPECT_EQ(profiles::ReadJson(ShootDocumentPath(data, 1)), sequence);
  EXPECT_EQ(profiles::ReadJson(ShootDocumentPath(data, 2))["Mine"].asInt(), 1);

  // A file that is no sequence is not imported; a missing template leaves the document as it is.
  ASSERT_TRUE(profiles::WriteFileAtomically(folder.path() / "x.shoot", "[]"));
  // "[]" is not a sequence document, so nothing is imported and document 2 keeps its "Mine"
  // member.
  EXPECT_EQ(ImportShootDocument(data, 2, folder.path() / "x.shoot"), ShootFileOutcome::kNotASequence);
  EXPECT_EQ(profiles::ReadJson(ShootDocumentPath(data, 2))["Mine"].asInt(), 1);
  std::filesystem::remove(ShootDocumentPath(shipped, 2));
  // With gun 2's template removed, a reset has nothing to copy and leaves the user's document as
  // it was.
  EXPECT_EQ(ResetShootDocument(data, shipped, 2), ShootFileOutcome::kNoTemplate);
  EXPECT_EQ(profiles::ReadJson(ShootDocumentPath(data, 2))["Mine"].asInt(), 1);
}

}  // namespace
}  // namespace tavlin::macros
