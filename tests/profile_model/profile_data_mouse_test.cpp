// Mouse members: DPI stages, the pointer/wheel/report-rate record and movement corrections.
#include <gtest/gtest.h>

#include "products/mouse/mouse_profile_data.h"
#include "profile_test_files.h"

namespace tavlin::profiles {
namespace {

using testing::ScratchFolder;
using testing::WriteProfile;

class MouseProfileTest : public testing::ProfileFileTest<CMouseProfiledata> {};

// Builds a device document in which each stage has DPIX equal to DPIY; StagesJson(2, {10}) gives
// StageActive 2 and one stage with DPI 10, StageActive 1, StageXY 0 and colour 1, 2, 3.
std::string StagesJson(int active, const std::vector<int>& dpis) {
  std::string json = R"({"DPIStages":{"StageActive":)" + std::to_string(active) + R"(,"StageDPIs":[)";
  for (size_t i = 0; i < dpis.size(); ++i) {
    if (i) json += ",";
    json += R"({"StageActive":1,"StageXY":0,"StageDPIX":)" + std::to_string(dpis[i]) + R"(,"StageDPIY":)" +
            std::to_string(dpis[i]) + R"(,"StageColorR":1,"StageColorG":2,"StageColorB":3})";
  }
  return json + "]}}";
}

// Fields in order enabled, XY, DPIX, DPIY, red, green, blue, matching one stage that StagesJson
// writes.
DpiStageRecord Stage(uint16_t dpi) { return {1, 0, dpi, dpi, 1, 2, 3}; }

// Each profile's stages are its own: a profile with fewer stages than the one read before does not
// inherit that profile's remaining stages through the list the data object keeps.
TEST_F(MouseProfileTest, StagesAreThoseOfTheProfileReadLast) {
  struct Step {
    const char* name;
    std::vector<int> dpis;
  };
  // Lengths go 3, 1, 5, 0, 2, so any stage left over from the previous load would show up as an
  // extra entry.
  const Step steps[] = {
      {"first profile, three stages", {10, 20, 30}},
      {"shorter profile", {11}},
      {"longer profile", {12, 22, 32, 42, 52}},
      {"no stages", {}},
      {"two stages again", {13, 23}},
  };
  for (const Step& step : steps) {
    Load(StagesJson(2, step.dpis));
    std::vector<DpiStageRecord> expected;
    for (int dpi : step.dpis) expected.push_back(Stage(static_cast<uint16_t>(dpi)));
    EXPECT_EQ(data.GetDpiStages(), expected) << step.name;
    // The current stage is read as written even when the list is empty, so it is not limited to
    // the stage count.
    EXPECT_EQ(data.GetCurrentStage(), 2) << step.name;
  }
}

TEST_F(MouseProfileTest, StageFieldsAreTruncatedToTheirWidth) {
  Load(R"({"DPIStages":{"StageActive":"1","StageDPIs":[
      {"StageActive":257,"StageXY":true,"StageDPIX":65537,"StageDPIY":-1,"StageColorR":300,"StageColorG":"9"},
      null]}})");

  // Integers wrap to their field width: 257 gives 1, 65537 gives 1, -1 gives 65535 and 300 gives
  // 44; true reads as 1, strings and missing keys as 0, and the null element as a default record.
  EXPECT_EQ(data.GetDpiStages(), (std::vector<DpiStageRecord>{{1, 1, 1, 65535, 44, 0, 0}, {}}));
  EXPECT_EQ(data.GetCurrentStage(), 0);
}

TEST_F(MouseProfileTest, SetStagesWritesAllSevenMembersOfEveryStage) {
  // Four existing elements but only two new stages: the first two get all seven members with
  // "Extra" kept, and the array stays at four.
  Load(R"({"DPIStages":{"StageActive":0,"StageDPIs":[{"StageDPIX":5,"Extra":1},{},{},{}]}})");
  data.SetDpiStages({{1, 1, 400, 800, 255, 0, 0}, {0, 0, 16, 16, 0, 255, 0}});
  data.SetCurrentStage(1);

  const Json::Value saved = Saved()["DPIStages"];
  EXPECT_EQ(saved["StageActive"], 1);
  EXPECT_EQ(saved["StageDPIs"][0],
            testing::Parse(R"({"StageActive":1,"StageXY":1,"StageDPIX":400,"StageDPIY":800,
      "StageColorR":255,"StageColorG":0,"StageColorB":0,"Extra":1})"));
  EXPECT_EQ(saved["StageDPIs"][1]["StageActive"], 0);
  EXPECT_EQ(saved["StageDPIs"][1]["StageColorG"], 255);
  EXPECT_EQ(saved["StageDPIs"].size(), 4u);
}

TEST_F(MouseProfileTest, SystemRecordAndReportStage) {
  struct Case {
    const char* name;
    const char* device;
    MouseSystemRecord expected;
  };
  // The record reads only the misspelled keys "ScorllPage" and "WheelScorlllinse"; without
  // "SystemStages" the whole record, report stage included, stays default.
  const Case cases[] = {
      {"all members",
       R"({"SystemStages":{"DoubleClickTime":500,"MouseSpeed":10,"PointerPrecision":1,"ScorllPage":1,
           "WheelScorlllinse":3},"ReportStages":{"StageActive":3}})",
       {500, 10, 1, 1, 3, 3}},
      {"no report stages", R"({"SystemStages":{"DoubleClickTime":500}})", {500, 0, 0, 0, 0, 0}},
      {"no system stages", R"({"ReportStages":{"StageActive":3}})", {}},
      {"correctly spelled keys are not ours",
       R"({"SystemStages":{"ScrollPage":1,"WheelScrollLines":3}})",
       {}},
  };
  for (const Case& c : cases) {
    Load(c.device);
    EXPECT_EQ(data.GetMouseSystem(), c.expected) << c.name;
  }
}

TEST_F(MouseProfileTest, SetSystemFromWordsWritesTheMisspelledKeysAndReportStage) {
  Load(R"({})");
  // Each word packs two 16-bit values, low half first: 400 | 12<<16 gives double-click time 400
  // and speed 12, and the third word gives 5 scroll lines and report stage 2, saved as
  // ReportStages.StageActive.
  data.SetMouseSystem(400u | 12u << 16, 1u | 0u << 16, 5u | 2u << 16);

  const Json::Value saved = Saved();
  EXPECT_EQ(saved["SystemStages"],
            testing::Parse(R"({"DoubleClickTime":400,"MouseSpeed":12,"PointerPrecision":1,
      "ScorllPage":0,"WheelScorlllinse":5})"));
  EXPECT_EQ(saved["ReportStages"], testing::Parse(R"({"StageActive":2})"));
  EXPECT_EQ(data.GetMouseSystem().ToWords(), (std::array<uint32_t, 3>{400u | 12u << 16, 1u, 5u | 2u << 16}));
}

TEST_F(MouseProfileTest, Corrections) {
  Load(R"({"CorrectInfo":[{"CorrectPixThresh":4,"CorrectMinSq":9,"CorrectSelect":1,"CorrectName":"直线"},
                          {"CorrectName":5}]})");
  // A number in "CorrectName" reads as an empty name, and an object instead of a list gives no
  // corrections.
  EXPECT_EQ(data.GetCorrections(), (std::vector<CorrectionEntry>{{4, 9, 1, "直线"}, {0, 0, 0, ""}}));

  Load(R"({"CorrectInfo":{}})");
  EXPECT_TRUE(data.GetCorrections().empty());
}

}  // namespace
}  // namespace tavlin::profiles
