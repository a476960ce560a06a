// Export copies a macro's event file out byte for byte; import adds a macro whose event file is a
// byte-for-byte copy of the chosen one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "macro_test_files.h"
#include "macros/macro_list.h"

namespace tavlin::macros {
namespace {

using namespace testing;

// The product folder sits inside the temporary folder, and outside is that temporary folder
// itself. Files written outside are therefore never taken for part of the product folder's
// contents.
class ImportExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(product);
    // Only the list is written, with one entry "Reload" whose id is "a". No event file for "a"
    // exists, and the no-events test depends on that.
    WriteList(product, {{"Reload", "a"}});
  }

  TempFolder folder;
  std::filesystem::path product = folder.path() / "mouse";
  std::filesystem::path outside = folder.path();
};

TEST_F(ImportExportTest, ExportCopiesTheEventFileByteForByte) {
  // Odd spacing, an unknown member and trailing blank lines mean any parsing and rewriting would
  // break the equality. Only a byte copy passes.
  const std::string bytes = "{\"Events\":[],\"MacroName\":\"Reload\", \"odd\" : [1,2]}\n\n";
  WriteBytes(EventPath(product, "a"), bytes);
  const MacroList list = MacroList::Load(product);
  EXPECT_TRUE(list.Export(0, outside / "reload.mac").done());
  EXPECT_EQ(ReadBytes(outside / "reload.mac"), bytes);
}

// Each refusal has its own outcome: kNoEvents when the entry has no event file, kNoSuchMacro for
// an index past the end, and kNotWritten for an empty destination. None of them may create the
// file.
TEST_F(ImportExportTest, AMacroWithoutEventsHasNothingToExport) {
  const MacroList list = MacroList::Load(product);
  EXPECT_EQ(list.Export(0, outside / "reload.mac").outcome, MacroOutcome::kNoEvents);
  EXPECT_EQ(list.Export(1, outside / "reload.mac").outcome, MacroOutcome::kNoSuchMacro);
  EXPECT_EQ(list.Export(0, {}).outcome, MacroOutcome::kNotWritten);
  EXPECT_FALSE(std::filesystem::exists(outside / "reload.mac"));
}

TEST_F(ImportExportTest, ImportAddsAMacroWhoseFileIsTheChosenOne) {
  // Keystrokes(2) yields four events, a press and a release per keystroke, as the count below
  // checks.
  WriteEvents(outside, "foreign_id", Keystrokes(2), "Their name");
  const std::string bytes = ReadBytes(EventPath(outside, "foreign_id"));
  MacroList list = MacroList::Load(product);
  const MacroResult imported = list.Import(EventPath(outside, "foreign_id"));
  ASSERT_TRUE(imported.done());
  // An imported macro is appended, so it follows "Reload" at index 1 and its name comes from the
  // file.
  EXPECT_EQ(imported.index, 1);
  EXPECT_EQ(imported.name, "Their name");

  const auto entries = ListOnDisk(product);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[1].first, "Their name");
  // The copy gets a fresh id in the product folder rather than the id of the source file.
  EXPECT_NE(entries[1].second, "foreign_id");
  // The copy keeps the identity written inside it until its events are saved.
  EXPECT_EQ(ReadBytes(EventPath(product, entries[1].second)), bytes);
  EXPECT_EQ(list.ReadEvents(1).events.size(), 4u);
  // Saving rewrites the file under the list's name and the new id, replacing the foreign id the
  // copy still carried.
  ASSERT_EQ(list.SaveEvents(1, list.ReadEvents(1).events), MacroOutcome::kDone);
  const Json::Value saved = profiles::ReadJson(EventPath(product, entries[1].second));
  EXPECT_EQ(saved["MacroName"].asString(), "Their name");
  EXPECT_EQ(saved["Guid"].asString(), entries[1].second);
}

// The name inside the file is kept as a rename would keep it; one a rename would refuse gives way to
// the next default name.
TEST_F(ImportExportTest, AnImportedMacroIsNamedByTheNameItCarries) {
  // "RELOAD" is refused because names compare without regard to case. Blank and clashing names
  // fall back to the first free default, macro_1.
  const struct {
    const char* carried;
    const char* listed;
  } cases[] = {
      {"  Burst  ", "Burst"},      // blanks at the ends go
      {"RELOAD", "macro_1"},       // the list has "Reload"
      {"   ", "macro_1"},          // blank
  };
  for (const auto& c : cases) {
    // The list is rewritten each round, so every case imports into the same one-entry list.
    WriteList(product, {{"Reload", "a"}});
    WriteEvents(outside, "foreign_id", Keystrokes(1), c.carried);
    MacroList list = MacroList::Load(product);
    const MacroResult imported = list.Import(EventPath(outside, "foreign_id"));
    ASSERT_TRUE(imported.done()) << c.carried;
    EXPECT_EQ(imported.name, c.listed) << c.carried;
    EXPECT_EQ(ListOnDisk(product)[1].first, c.listed) << c.carried;
  }
  // A file without a name string.
  WriteList(product, {{"Reload", "a"}});
  // A MacroName that is not a string is treated like a missing name, so the default name is used.
  WriteBytes(outside / "bare.mac", R"({"Events":[],"MacroName":7})");
  MacroList list = MacroList::Load(product);
  EXPECT_EQ(list.Import(outside / "bare.mac").name, "macro_1");
}

struct RefusedImport {
  const char* name;
  std::string bytes;
};

// gtest prints the case name instead of its bytes, one of which is megabytes long.
void PrintTo(const RefusedImport& c, std::ostream* os) { *os << c.name; }

class RefusedImportTest : public ImportExportTest, public ::testing::WithParamInterface<RefusedImport> {};

// A refused import must leave everything as it was: the outcome, the list in memory, the list
// file's bytes, and the number of files in the product folder.
TEST_P(RefusedImportTest, AFileThatIsNoMacroAddsNothing) {
  const auto source = outside / "chosen.mac";
  WriteBytes(source, GetParam().bytes);
  const std::string listBefore = ReadBytes(ListPath(product));
  MacroList list = MacroList::Load(product);
  EXPECT_EQ(list.Import(source).outcome, MacroOutcome::kNotAMacroFile);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(ReadBytes(ListPath(product)), listBefore);
  // The single entry is the list file, so no event file was copied in.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(product), {}), 1);
}

// Every case is refused: no bytes, bytes that are not JSON, an object without Events, Events that
// is not an array, and a top-level array. The last case is valid JSON padded with 5 << 20
// characters, so it is refused by its size alone.
INSTANTIATE_TEST_SUITE_P(Files, RefusedImportTest,
                         ::testing::Values(RefusedImport{"Empty", ""},
                                           RefusedImport{"NotJson", "MZ\x90 binary"},
                                           RefusedImport{"Profile", R"({"profilename":"p","Device":[{}]})"},
                                           RefusedImport{"EventsNotAnArray", R"({"Events":"none"})"},
                                           RefusedImport{"Array", R"([{"Type":10}])"},
                                           RefusedImport{"TooLarge", R"({"Events":[],"pad":")" +
                                                                         std::string(5u << 20, 'x') + "\"}"}),
                         [](const ::testing::TestParamInfo<RefusedImport>& p) {
                           // Case names become part of the test names, so each must be a plain
                           // identifier.
                           return std::string(p.param.name);
                         });

// A source that does not exist and a source that is a folder both count as not a macro file.
TEST_F(ImportExportTest, AMissingSourceAddsNothing) {
  MacroList list = MacroList::Load(product);
  EXPECT_EQ(list.Import(outside / "gone.mac").outcome, MacroOutcome::kNotAMacroFile);
  EXPECT_EQ(list.Import(outside).outcome, MacroOutcome::kNotAMacroFile);  // a folder
  EXPECT_EQ(list.size(), 1u);
}

// The list file is replaced by a folder, so the list write fails after the import is under way.
TEST_F(ImportExportTest, AnImportTheListCannotTakeLeavesNoFileBehind) {
  WriteEvents(outside, "x", Keystrokes(1));
  MacroList list = MacroList::Load(product);
  std::filesystem::remove(ListPath(product));
  std::filesystem::create_directory(ListPath(product));
  EXPECT_EQ(list.Import(EventPath(outside, "x")).outcome, MacroOutcome::kNotWritten);
  EXPECT_EQ(list.size(), 1u);
  // Only the list's place (now a folder) is left in the product folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(product), {}), 1);
}

}  // namespace
}  // namespace tavlin::macros
