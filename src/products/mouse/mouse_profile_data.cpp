/*
 * Maps the mouse's device document to records. Each Get reads members of the JSON document into a
 * cached copy (stages_, currentStage_, system_, corrections_) and returns that copy. Each Set
 * replaces the cache and writes the same members back. The DPI list and the current stage share
 * the "DPIStages" object but are set separately.
 */
#include "products/mouse/mouse_profile_data.h"

#include "files/json_access.h"
#include "profiles/profile_keys.h"

namespace tavlin::profiles {
namespace {

using json::Byte;
using json::Member;
using json::Word16;

// Positional initialisation: the order must match DpiStageRecord's fields, the same order
// WriteStage uses (enabled, separateXY, dpiX, dpiY, red, green, blue).
DpiStageRecord ReadStage(const Json::Value& stage) {
  return {Byte(Member(stage, keys::kStageActive)), Byte(Member(stage, keys::kStageXY)),
          Word16(Member(stage, keys::kStageDpiX)), Word16(Member(stage, keys::kStageDpiY)),
          Byte(Member(stage, keys::kStageColorR)), Byte(Member(stage, keys::kStageColorG)),
          Byte(Member(stage, keys::kStageColorB))};
}

void WriteStage(Json::Value& stage, const DpiStageRecord& record) {
  stage[keys::kStageActive] = record.enabled;
  stage[keys::kStageXY] = record.separateXY;
  stage[keys::kStageDpiX] = record.dpiX;
  stage[keys::kStageDpiY] = record.dpiY;
  stage[keys::kStageColorR] = record.red;
  stage[keys::kStageColorG] = record.green;
  stage[keys::kStageColorB] = record.blue;
}

CorrectionEntry ReadCorrection(const Json::Value& element) {
  return {Byte(Member(element, keys::kCorrectPixThresh)), Byte(Member(element, keys::kCorrectMinSq)),
          Byte(Member(element, keys::kCorrectSelect)), json::Text(Member(element, keys::kCorrectName))};
}

}  // namespace

std::vector<DpiStageRecord> CMouseProfiledata::GetDpiStages() {
  const Json::Value& dpi = Member(document(), keys::kDpiStages);
  // The current stage uses the same key as a stage's enabled flag, but read one level up, on
  // "DPIStages" itself.
  currentStage_ = json::Int32(Member(dpi, keys::kStageActive));
  const Json::Value& stages = Member(dpi, keys::kStageDpis);
  stages_.clear();
  for (Json::ArrayIndex j = 0; j < json::Length(stages); ++j) stages_.push_back(ReadStage(stages[j]));
  return stages_;
}

void CMouseProfiledata::SetDpiStages(const std::vector<DpiStageRecord>& stages) {
  stages_ = stages;
  Json::Value& stored = json::ArrayMember(json::ObjectMember(document(), keys::kDpiStages), keys::kStageDpis);
  // Only elements 0 to stages.size() − 1 are written; any further elements in the stored array are
  // left as they are, and GetDpiStages reads them back.
  for (Json::ArrayIndex j = 0; j < stages.size(); ++j) WriteStage(json::ObjectElement(stored, j), stages[j]);
}

void CMouseProfiledata::SetCurrentStage(int stage) {
  currentStage_ = stage;
  json::ObjectMember(document(), keys::kDpiStages)[keys::kStageActive] = stage;
}

MouseSystemRecord CMouseProfiledata::GetMouseSystem() {
  const Json::Value& stages = Member(document(), keys::kSystemStages);
  // A missing "SystemStages" resets the whole record, the report stage included, without
  // consulting "ReportStages".
  if (!stages.isObject()) {
    system_ = MouseSystemRecord{};
    return system_;
  }
  system_.doubleClickTime = Word16(Member(stages, keys::kDoubleClickTime));
  system_.mouseSpeed = Word16(Member(stages, keys::kMouseSpeed));
  system_.pointerPrecision = Word16(Member(stages, keys::kPointerPrecision));
  system_.scrollPage = Word16(Member(stages, keys::kScrollPage));
  system_.wheelScrollLines = Word16(Member(stages, keys::kWheelScrollLines));
  const Json::Value& report = Member(document(), keys::kReportStages);
  system_.reportStage = report.isObject() ? Word16(Member(report, keys::kStageActive)) : 0;
  return system_;
}

void CMouseProfiledata::SetMouseSystem(const MouseSystemRecord& record) {
  system_ = record;
  Json::Value& stages = json::ObjectMember(document(), keys::kSystemStages);
  stages[keys::kDoubleClickTime] = record.doubleClickTime;
  stages[keys::kMouseSpeed] = record.mouseSpeed;
  stages[keys::kPointerPrecision] = record.pointerPrecision;
  stages[keys::kScrollPage] = record.scrollPage;
  stages[keys::kWheelScrollLines] = record.wheelScrollLines;
  // Written under "ReportStages"."StageActive", the member GetMouseSystem reads the report stage
  // from.
  json::ObjectMember(document(), keys::kReportStages)[keys::kStageActive] = record.reportStage;
}

// Unpacks the three words through MouseSystemRecord::FromWords, then stores them like a record.
void CMouseProfiledata::SetMouseSystem(uint32_t w0, uint32_t w1, uint32_t w2) {
  SetMouseSystem(MouseSystemRecord::FromWords(w0, w1, w2));
}

std::vector<CorrectionEntry> CMouseProfiledata::GetCorrections() {
  const Json::Value& list = Member(document(), keys::kCorrectInfo);
  // Rebuilt on each call, so entries from a previously read document do not remain.
  corrections_.clear();
  for (Json::ArrayIndex i = 0; i < json::Length(list); ++i) corrections_.push_back(ReadCorrection(list[i]));
  return corrections_;
}

}  // namespace tavlin::profiles
