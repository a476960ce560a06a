// Event documents on disk: what a file reads as, and what saving writes.
#include "macros/macro_events_file.h"

#include <gtest/gtest.h>

#include <string>

#include "files/storage.h"
#include "macro_test_files.h"

namespace tavlin::macros {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

struct FileCase {
  const char* name;
  std::string bytes;
  EventsStatus status;
  size_t events;
  size_t leftOut;
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// Each case gets its own temporary folder with a .mac path inside it.
class EventFileTest : public ::testing::TestWithParam<FileCase> {
 protected:
  TempFolder folder;
  std::filesystem::path path = folder.path() / "2024_03_05_14_07_09_042.mac";
};

// leftOut counts elements skipped as unusable, separately from the events that were read.
TEST_P(EventFileTest, ReadsAsItsDefaultsWithAClearStatus) {
  WriteBytes(path, GetParam().bytes);
  const std::string before = ReadBytes(path);
  const MacroEvents read = ReadMacroEvents(path);
  EXPECT_EQ(read.status, GetParam().status);
  EXPECT_EQ(read.events.size(), GetParam().events);
  EXPECT_EQ(read.leftOut, GetParam().leftOut);
  EXPECT_EQ(ReadBytes(path), before);  // reading never changes the file
}

const std::string kTwoEvents =
    R"({"MacroName":"m","Guid":"g","Version":64,"Events":[)"
    R"({"Type":10,"Button":4,"Action":"down","Delay":"10"},{"Type":10,"Button":4,"Action":"up","Delay":"0"}]})";

// An empty file reads as missing, like an absent one. Malformed JSON, a top-level array or a
// non-array "Events" make the whole file unreadable, while a file without "Events" is fine and
// empty. In SomeElementsUnusable three of five elements are skipped (a number, type 99 and a text
// button), giving kDamaged with 2 events. An unreadable delay also gives kDamaged but keeps its
// event. 100000 nested brackets must come back kUnreadable.
INSTANTIATE_TEST_SUITE_P(
    Files, EventFileTest,
    ::testing::Values(
        FileCase{"Good", kTwoEvents, EventsStatus::kOk, 2, 0},
        FileCase{"Empty", "", EventsStatus::kMissing, 0, 0},
        FileCase{"NotJson", "{\"Events\":[", EventsStatus::kUnreadable, 0, 0},
        FileCase{"TopLevelArray", "[1,2,3]", EventsStatus::kUnreadable, 0, 0},
        FileCase{"EventsNotAnArray", R"({"Events":{"Type":10}})", EventsStatus::kUnreadable, 0, 0},
        FileCase{"NoEvents", R"({"MacroName":"m"})", EventsStatus::kOk, 0, 0},
        FileCase{"SomeElementsUnusable",
                 R"({"Events":[7,{"Type":10,"Button":4,"Action":"down","Delay":"1"},{"Type":99,"Button":4},)"
                 R"({"Type":10,"Button":"4"},{"Type":10,"Button":4,"Action":"up","Delay":"1"}]})",
                 EventsStatus::kDamaged, 2, 3},
        FileCase{"DelayNotANumber", R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"x"}]})",
                 EventsStatus::kDamaged, 1, 0},
        FileCase{"DeepNesting", std::string(100000, '[') + std::string(100000, ']'),
                 EventsStatus::kUnreadable, 0, 0}),
    [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

// The loop stops only once the text exceeds 4 << 20 bytes (4 MiB). A file of otherwise valid
// events just over that size therefore reports kTooLarge and yields no events.
TEST(EventFileSizeTest, AFileAboveTheBoundIsNotRead) {
  TempFolder folder;
  const auto path = folder.path() / "big.mac";
  std::string bytes = R"({"Events":[)";
  const std::string event = R"({"Type":10,"Button":4,"Action":"down","Delay":"1"},)";
  while (bytes.size() <= (4u << 20)) bytes += event;
  bytes += event.substr(0, event.size() - 1) + "]}";
  WriteBytes(path, bytes);
  const MacroEvents read = ReadMacroEvents(path);
  EXPECT_EQ(read.status, EventsStatus::kTooLarge);
  EXPECT_TRUE(read.events.empty());
}

TEST(EventFileReadTest, MissingFileHasNoEvents) {
  TempFolder folder;
  const MacroEvents read = ReadMacroEvents(folder.path() / "none.mac");
  EXPECT_EQ(read.status, EventsStatus::kMissing);
  EXPECT_TRUE(read.events.empty());
}

// A clamped delay is counted in delaysCut but leaves the status kOk.
TEST(EventFileReadTest, DelaysAboveTheRangeReadAsTheLargest) {
  TempFolder folder;
  const auto path = folder.path() / "d.mac";
  WriteBytes(path, R"({"Events":[{"Type":10,"Button":4,"Action":"down","Delay":"65536"}]})");
  const MacroEvents read = ReadMacroEvents(path);
  EXPECT_EQ(read.status, EventsStatus::kOk);
  ASSERT_EQ(read.events.size(), 1u);
  EXPECT_EQ(read.events[0].delay, 65535);
  EXPECT_EQ(read.delaysCut, 1u);
}

// The file holds MacroName, Guid, Version 64 and Events with delays as text, and its bytes equal
// profiles::StyledText of the parsed document. Reading it back gives the same events.
TEST(EventFileWriteTest, WritesTheDocumentTheEditorSaves) {
  TempFolder folder;
  const auto path = folder.path() / "id.mac";
  const std::vector<MacroEvent> events = {{10, 4, true, 35}, {10, 4, false, 0}, {4, 20, true, 8}};
  ASSERT_TRUE(WriteMacroEvents(path, "Grenade", "id", events));

  const Json::Value document = profiles::ReadJson(path);
  EXPECT_EQ(document["MacroName"].asString(), "Grenade");
  EXPECT_EQ(document["Guid"].asString(), "id");
  EXPECT_EQ(document["Version"].asInt(), 64);
  ASSERT_EQ(document["Events"].size(), 3u);
  EXPECT_EQ(document["Events"][0]["Delay"].asString(), "35");
  EXPECT_EQ(document["Events"][2]["Type"].asInt(), 4);
  EXPECT_EQ(ReadBytes(path), profiles::StyledText(document));
  EXPECT_EQ(ReadMacroEvents(path).events, events);
}

// A file that does not read as a document is copied to its name plus ".unreadable" before the new
// events replace it.
TEST(EventFileWriteTest, AnUnreadableFileIsKeptBesideBeforeItIsReplaced) {
  TempFolder folder;
  const auto path = folder.path() / "id.mac";
  WriteBytes(path, "not json at all");
  ASSERT_TRUE(WriteMacroEvents(path, "m", "id", std::vector<MacroEvent>{{10, 4, true, 1}}));
  EXPECT_EQ(ReadBytes(folder.path() / "id.mac.unreadable"), "not json at all");
  EXPECT_EQ(ReadMacroEvents(path).events.size(), 1u);
}

// Replacing a readable file makes no copy, and an empty event list is written and read back as no
// events.
TEST(EventFileWriteTest, AGoodFileIsReplacedWithoutACopy) {
  TempFolder folder;
  const auto path = folder.path() / "id.mac";
  ASSERT_TRUE(WriteMacroEvents(path, "m", "id", std::vector<MacroEvent>{{10, 4, true, 1}}));
  ASSERT_TRUE(WriteMacroEvents(path, "m", "id", std::vector<MacroEvent>{}));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "id.mac.unreadable"));
  EXPECT_TRUE(ReadMacroEvents(path).events.empty());
}

}  // namespace
}  // namespace tavlin::macros
