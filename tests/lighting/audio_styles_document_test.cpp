// "AudioFile.json": the styles the music window edits, seeded from the template, saved without
// losing the file's other members, reset to the template; damaged files are kept beside it.
#include "lighting/audio_styles_document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/storage.h"

namespace tavlin::lighting {
namespace {

namespace fs = std::filesystem;

// Each test works in a fresh mkdtemp folder with a small template in which nStyleName2 and
// nStyleR1/G1/B1 both land in styles[1], and style 1 is selected; TearDown deletes the folder.
class AudioStylesFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tavlin-audio-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, which is why it gets the writable buffer of a string
    // copy.
    folder_ = ::mkdtemp(pattern.data());
    templateFile_ = folder_ / "template.json";
    file_ = folder_ / kAudioFileName;
    Write(templateFile_, R"({"Device": {"AudioLightInfo": {"nAudioStyle": 1, "nStyleName2": "two",
                          "nStyleR1": 0, "nStyleG1": 9, "nStyleB1": 3}}})");
  }
  void TearDown() override { fs::remove_all(folder_); }

  static void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }
  static std::string Read(const fs::path& path) {
    std::stringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
  }
  AudioStylesDocument Document() { return AudioStylesDocument(file_, templateFile_); }

  fs::path folder_, templateFile_, file_;
};

TEST_F(AudioStylesFiles, AMissingFileIsSeededFromTheTemplate) {
  AudioStylesDocument document = Document();
  document.Load();
  EXPECT_EQ(document.Styles().selected, 1);
  EXPECT_EQ(document.Styles().styles[1], (AudioStyle{"two", 0, 9, 3}));
  // The seeded file on disk reads back exactly the styles the document holds.
  EXPECT_EQ(ReadAudioStyles(profiles::ReadJson(file_)["Device"]), document.Styles());
}

TEST_F(AudioStylesFiles, AnUnreadableFileIsKeptBesideTheSeededOne) {
  Write(file_, "{ not json");
  AudioStylesDocument document = Document();
  document.Load();
  EXPECT_EQ(document.Styles().selected, 1);
  // The damaged text is kept byte for byte in a sibling file named with .unreadable appended, and
  // the document is still seeded from the template.
  EXPECT_EQ(Read(folder_ / "AudioFile.json.unreadable"), "{ not json");
}

TEST_F(AudioStylesFiles, SavingReplacesTheStylesAndKeepsTheFilesOtherMembers) {
  Write(file_, R"({"Device": {"AudioLightInfo": {}, "Other": 5}, "Extra": [1, 2]})");
  AudioStylesDocument document = Document();
  document.Load();
  AudioStyles styles = document.Styles();
  EXPECT_EQ(styles, AudioStyles{});  // empty styles read as style 0, no names, level 0
  styles.selected = 3;
  styles.styles[3] = {"Rock", 9, 4, 0};
  document.SetStyles(styles);
  // Save replaces only AudioLightInfo; the Extra array and Device.Other must survive, as the
  // checks below show.
  ASSERT_TRUE(document.Save());

  const Json::Value saved = profiles::ReadJson(file_);
  EXPECT_EQ(saved["Extra"].size(), 2u);
  EXPECT_EQ(saved["Device"]["Other"].asInt(), 5);
  EXPECT_EQ(ReadAudioStyles(saved["Device"]), styles);
}

TEST_F(AudioStylesFiles, ResetPutsTheTemplateBack) {
  Write(file_, R"({"Device": {"AudioLightInfo": {"nAudioStyle": 2}}})");
  AudioStylesDocument document = Document();
  document.Load();
  ASSERT_EQ(document.Styles().selected, 2);
  // Reset rewrites the file as well, so the selection 2 read from disk returns to the template's 1
  // both in memory and on disk.
  ASSERT_TRUE(document.Reset());
  EXPECT_EQ(document.Styles().selected, 1);
  EXPECT_EQ(ReadAudioStyles(profiles::ReadJson(file_)["Device"]).selected, 1);
}

// nAudioStyle 7 is out of range and reads as 0. Red 12 is bounded to 9, green -3 to 0, and the
// string "5" for blue reads as 0. In the message, red 9 stays, green 0 is sent as 1, and every
// other entry is 0.
TEST(AudioStyles, OutOfRangeValuesAreBoundedAndGreenZeroReachesTheCompanionAsOne) {
  Json::Value device;
  device["AudioLightInfo"]["nAudioStyle"] = 7;
  device["AudioLightInfo"]["nStyleR0"] = 12;
  device["AudioLightInfo"]["nStyleG0"] = -3;
  device["AudioLightInfo"]["nStyleB0"] = "5";
  const AudioStyles styles = ReadAudioStyles(device);
  EXPECT_EQ(styles.selected, 0);
  EXPECT_EQ(styles.styles[0], (AudioStyle{"", 9, 0, 0}));
  EXPECT_EQ(StyleColourMessage(styles), (std::array<int32_t, 10>{9, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DefaultAudioStyleName(2), "第三组");
}

}  // namespace
}  // namespace tavlin::lighting
