// The palette document: what the dialog restores, what it writes, and files that are missing,
// broken or of the wrong shape.
#include "lighting/palette_document.h"

#include <gtest/gtest.h>

#include <vector>

#include "../profiles/temp_folder.h"
#include "files/storage.h"

namespace tavlin::lighting {
namespace {

using profiles::testing::ReadBytes;
using profiles::testing::TempFolder;
using profiles::testing::WriteBytes;

// Tests that load with this template expect a seeded file whose parsed content equals the
// template's. The path is built from the build's source directory, so the template is read from
// the source tree.
const std::filesystem::path kShippedTemplate =
    std::filesystem::path(TAVLIN_SOURCE_DIR) / "data" / "DefaultData" / kPaletteFileName;

// Each test gets its own temporary folder, so the palette file is missing unless the test writes
// it first. Document builds a document on that file with the shipped template unless another
// template path is passed.
class PaletteFile : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return temp.path() / kPaletteFileName; }
  PaletteDocument Document(const std::filesystem::path& templateFile = kShippedTemplate) const {
    return PaletteDocument(File(), templateFile);
  }
  // Every entry is an engaged default PaletteSlot, so a save writes all kPaletteOptionCount slots.
  // A nullopt entry would instead leave the stored slot as it is.
  std::vector<std::optional<PaletteSlot>> EmptySlots() const {
    return std::vector<std::optional<PaletteSlot>>(kPaletteOptionCount, PaletteSlot{});
  }

  TempFolder temp;
};

// Colours are written as eight upper-case hex digits with leading zeros, so 0xAB becomes
// "000000AB". Reading that text gives the same value back for any 32-bit colour, including 0 and
// all ones.
TEST(PaletteColourText, EightUpperCaseDigitsReadBackAsWritten) {
  EXPECT_EQ(PaletteColourText(0xFF00A0ffu), "FF00A0FF");
  EXPECT_EQ(PaletteColourText(0x000000ABu), "000000AB");
  for (uint32_t colour : {0u, 0xFFFFFFFFu, 0xFF123456u, 0x80ABCDEFu})
    EXPECT_EQ(ReadPaletteColour(PaletteColourText(colour)), colour);
}

// Reading skips leading spaces and accepts lower case. It stops at the first non-hex character, so
// "FF80zz00" gives 0xFF80. Empty or non-hex text gives 0, and a nine-digit value is clamped to
// 0xFFFFFFFF rather than wrapped.
TEST(PaletteColourText, ReadsLikeAnUnsignedHexNumber) {
  EXPECT_EQ(ReadPaletteColour("  ff8000"), 0xFF8000u);
  EXPECT_EQ(ReadPaletteColour("FF80zz00"), 0xFF80u) << "stops at the first other character";
  EXPECT_EQ(ReadPaletteColour(""), 0u);
  EXPECT_EQ(ReadPaletteColour("red"), 0u);
  EXPECT_EQ(ReadPaletteColour("FFFFFFFFF"), 0xFFFFFFFFu) << "too large for 32 bits";
}

// Load on a missing file writes the template to the palette path and returns the template's
// content as present: preset 4 is selected and every user slot is engaged with the empty colour
// and unfilled user data.
TEST_F(PaletteFile, MissingFileIsSeededFromTheTemplate) {
  const PaletteContents contents = Document().Load();
  EXPECT_TRUE(contents.present);
  EXPECT_EQ(contents.selectedPreset, 4);
  EXPECT_TRUE(contents.recordsSelectedSlot);
  for (const auto& slot : contents.userSlots) {
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->colour, kEmptySlotColour);
    EXPECT_FALSE(IsFilledSlot(slot->userData));
  }
  // Parsed JSON is compared, not bytes, so the written copy may differ from the template in
  // layout.
  EXPECT_EQ(profiles::ReadJson(File()), profiles::ReadJson(kShippedTemplate)) << "the template is written";
}

// Slots and presets are saved by separate calls. The second save must keep the slots written by
// the first, so each save rewrites only its own members of coloroptioninfo.
TEST_F(PaletteFile, SavedSlotsAndPresetSurviveAndKeepTheOtherPart) {
  const PaletteDocument document = Document();
  document.Load();
  std::vector<std::optional<PaletteSlot>> userSlots = EmptySlots();
  userSlots[3] = {0xFF102030u, "1"};
  userSlots[19] = {0xFFABCDEFu, "1"};
  ASSERT_TRUE(document.SaveSlots(userSlots, 3));
  std::vector<std::optional<uint32_t>> presets(kPaletteOptionCount, 0xFF000000u);
  presets[7] = 0xFF0080FFu;
  ASSERT_TRUE(document.SavePresets(presets, 7));

  const PaletteContents contents = document.Load();
  EXPECT_EQ(contents.selectedPreset, 7);
  EXPECT_TRUE(contents.recordsSelectedSlot);
  EXPECT_EQ(contents.userSlots[3], (PaletteSlot{0xFF102030u, "1"}));
  EXPECT_EQ(contents.userSlots[19], (PaletteSlot{0xFFABCDEFu, "1"}));
  EXPECT_EQ(contents.userSlots[0], (PaletteSlot{kEmptySlotColour, ""}));

  // User slots are stored under palletDialogcollectcoloroption and presets under
  // palletDialogcoloroption, each with a _selectitem index. Colours are stored in the eight-digit
  // text form.
  const Json::Value info = profiles::ReadJson(File())["coloroptioninfo"];
  EXPECT_EQ(info["palletDialogcollectcoloroption"][3]["color"], "FF102030");
  EXPECT_EQ(info["palletDialogcollectcoloroption_selectitem"], 3);
  EXPECT_EQ(info["palletDialogcoloroption"][7]["color"], "FF0080FF");
  EXPECT_EQ(info["palletDialogcoloroption"].size(), 20u);
  // The file's bytes must equal the styled text of its own parsed content, so a save writes
  // indented JSON and not a compact form.
  EXPECT_EQ(ReadBytes(File()), profiles::StyledText(profiles::ReadJson(File()))) << "styled, with a line end";
}

// A shorter list, or a nullopt entry, leaves the stored slot unchanged. Slot 2 keeps 0xFF112233
// from the first save even though the second list's slot 2 is nullopt, and slot 19 keeps the empty
// slot the first save wrote.
TEST_F(PaletteFile, EntriesWithoutAControlKeepWhatIsStored) {
  const PaletteDocument document = Document();
  std::vector<std::optional<PaletteSlot>> userSlots = EmptySlots();
  userSlots[2] = {0xFF112233u, "1"};
  ASSERT_TRUE(document.SaveSlots(userSlots, 2));
  std::vector<std::optional<PaletteSlot>> fewer(3);
  fewer[0] = PaletteSlot{0xFF445566u, "1"};
  ASSERT_TRUE(document.SaveSlots(fewer, 0));
  const PaletteContents contents = document.Load();
  EXPECT_EQ(contents.userSlots[0], (PaletteSlot{0xFF445566u, "1"}));
  EXPECT_EQ(contents.userSlots[2], (PaletteSlot{0xFF112233u, "1"}));
  EXPECT_EQ(contents.userSlots[19], (PaletteSlot{kEmptySlotColour, ""}));
}

// A file that fails to parse is kept at the palette path plus ".unreadable" before the template is
// written in its place. Load then reports present with the template's content.
TEST_F(PaletteFile, UnreadableFileIsKeptBesideTheSeededOne) {
  const std::string broken =
      "{ \"coloroptioninfo\": { \"palletDialogcollectcoloroption\": [ {\"color\": \"FF";
  WriteBytes(File(), broken);
  const PaletteContents contents = Document().Load();
  EXPECT_TRUE(contents.present);
  EXPECT_EQ(ReadBytes(File().string() + ".unreadable"), broken) << "the user's bytes are not lost";
  EXPECT_EQ(profiles::ReadJson(File()), profiles::ReadJson(kShippedTemplate));
}

// With neither a palette file nor a template, Load reports absent, leaves every optional empty and
// creates no file. The first SaveSlots then creates coloroptioninfo holding only the two slot
// members.
TEST_F(PaletteFile, WithoutATemplateTheFirstSaveWritesOnlyItsPart) {
  const PaletteDocument document = Document(temp.path() / "missing.config");
  const PaletteContents contents = document.Load();
  EXPECT_FALSE(contents.present);
  EXPECT_FALSE(contents.selectedPreset);
  EXPECT_FALSE(contents.userSlots[0]);
  EXPECT_FALSE(std::filesystem::exists(File()));

  std::vector<std::optional<PaletteSlot>> userSlots = EmptySlots();
  userSlots[0] = {0xFF00FF00u, "1"};
  ASSERT_TRUE(document.SaveSlots(userSlots, 0));
  const Json::Value info = profiles::ReadJson(File())["coloroptioninfo"];
  EXPECT_EQ(info.getMemberNames(), (std::vector<std::string>{"palletDialogcollectcoloroption",
                                                             "palletDialogcollectcoloroption_selectitem"}));
  EXPECT_EQ(document.Load().userSlots[0], (PaletteSlot{0xFF00FF00u, "1"}));
}

// A file that parses but is not an object, here an array, is also kept as ".unreadable" before
// being replaced. The slot index -1 is written unchanged.
TEST_F(PaletteFile, SavingOverADocumentOfAnotherShapeKeepsItsBytesFirst) {
  WriteBytes(File(), "[1, 2, 3]\n");
  std::vector<std::optional<PaletteSlot>> userSlots = EmptySlots();
  ASSERT_TRUE(Document(temp.path() / "missing.config").SaveSlots(userSlots, -1));
  EXPECT_EQ(ReadBytes(File().string() + ".unreadable"), "[1, 2, 3]\n");
  EXPECT_EQ(profiles::ReadJson(File())["coloroptioninfo"]["palletDialogcollectcoloroption_selectitem"], -1);
}

// Each wrongly typed or out-of-range member is read as absent on its own. Preset index 25 is
// rejected, and a number in place of a slot object, or a numeric colour, leaves that slot nullopt.
// Numeric UserData reads as "", while " ff0000ff" and "FF00FF00x" both parse. A null select index
// clears recordsSelectedSlot, and slot 4 lies past the array's end.
TEST_F(PaletteFile, MembersOfTheWrongTypeReadAsAbsent) {
  WriteBytes(File(), R"({"coloroptioninfo": {
      "palletDialogcoloroption_selectitem": 25,
      "palletDialogcollectcoloroption": [ 7, {"color": 16711680, "UserData": "1"},
                                          {"color": " ff0000ff", "UserData": 1}, {"color": "FF00FF00x"} ],
      "palletDialogcollectcoloroption_selectitem": null }})");
  const PaletteContents contents = Document().Load();
  EXPECT_TRUE(contents.present);
  EXPECT_FALSE(contents.selectedPreset) << "only presets 0-19 are taken";
  EXPECT_FALSE(contents.userSlots[0]);
  EXPECT_FALSE(contents.userSlots[1]) << "a colour that is not text";
  EXPECT_EQ(contents.userSlots[2], (PaletteSlot{0xFF0000FFu, ""})) << "user data that is not text is empty";
  EXPECT_EQ(contents.userSlots[3], (PaletteSlot{0xFF00FF00u, ""}));
  EXPECT_FALSE(contents.userSlots[4]);
  EXPECT_FALSE(contents.recordsSelectedSlot);
}

// A slot member holding a string instead of an array is replaced by a new array, while other
// members such as "other" stay in coloroptioninfo.
TEST_F(PaletteFile, ANewSlotListInAWrongTypedMemberStillSaves) {
  WriteBytes(File(), R"({"coloroptioninfo": {"palletDialogcollectcoloroption": "none", "other": true}})");
  std::vector<std::optional<PaletteSlot>> userSlots = EmptySlots();
  userSlots[1] = {0xFF445566u, "1"};
  ASSERT_TRUE(Document().SaveSlots(userSlots, 1));
  const Json::Value info = profiles::ReadJson(File())["coloroptioninfo"];
  EXPECT_EQ(info["other"], true) << "content the save does not own stays";
  EXPECT_EQ(Document().Load().userSlots[1], (PaletteSlot{0xFF445566u, "1"}));
}

}  // namespace
}  // namespace tavlin::lighting
