// The mouse page's edits, as the page hands them to the driver: DPI stages, report rate and the pointer
// settings kept in the profile; and the state the page shows.
#include <algorithm>

#include "hid/device_status.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {

namespace {

constexpr uint16_t kHighestReportIndex = 4;

}  // namespace

MouseEdit MouseDriver::StoreAndWrite() {
  SaveProfile();
  return {true, WriteSettings(0, 0, 1, screen_.width, screen_.height)};
}

MouseEdit MouseDriver::SetStageEnabled(std::size_t stage, bool enabled) {
  if (stage >= stages_.size() || stage >= kMouseStageCount) return {};
  // The current stage and the last enabled one stay in the cycle.
  if (!EnableChecksUsable(stages_, currentStage_)[stage]) return {};
  stages_[stage].enabled = enabled ? 1 : 0;
  return StoreAndWrite();
}

MouseEdit MouseDriver::SelectStage(std::size_t stage) {
  if (stage >= stages_.size() || stage >= kMouseStageCount || stages_[stage].enabled == 0) return {};
  currentStage_ = static_cast<int>(stage);
  return StoreAndWrite();
}

MouseEdit MouseDriver::SetStageSteps(std::size_t stage, int steps) {
  if (stage >= stages_.size() || stage >= kMouseStageCount) return {};
  const int highest = limits_.highestStep > 0 ? limits_.highestStep : 0xFFFF;
  profiles::DpiStageRecord& record = stages_[stage];
  record.dpiX = static_cast<uint16_t>(std::clamp(steps, 0, highest));
  // A stage without separate axes keeps one resolution, so Y never lags behind.
  if (record.separateXY == 0) record.dpiY = record.dpiX;
  return StoreAndWrite();
}

MouseEdit MouseDriver::SetStageDpi(std::size_t stage, int dpi) {
  return SetStageSteps(stage, DpiToStep(limits_, dpi));
}

MouseEdit MouseDriver::SetStageColour(std::size_t stage, uint8_t red, uint8_t green, uint8_t blue) {
  if (stage >= stages_.size() || stage >= kMouseStageCount) return {};
  stages_[stage].red = red;
  stages_[stage].green = green;
  stages_[stage].blue = blue;
  return StoreAndWrite();
}

MouseEdit MouseDriver::SetReportRate(int index) {
  system_.reportStage = index >= 0 && index <= kHighestReportIndex ? static_cast<uint16_t>(index) : 0;
  return StoreAndWrite();
}

void MouseDriver::SetPointerSettings(const PointerSettings& pointer) {
  system_.mouseSpeed = pointer.mouseSpeed;
  system_.pointerPrecision = pointer.pointerPrecision;
  system_.wheelScrollLines = pointer.wheelScrollLines;
  system_.scrollPage = pointer.scrollPage;
  system_.doubleClickTime = pointer.doubleClickTime;
  SaveProfile();
}

MousePageState MouseDriver::PageState() const {
  MousePageState state;
  state.stages = stages_;
  const std::size_t shown = std::min(stages_.size(), kMouseStageCount);
  for (std::size_t i = 0; i < shown; ++i) state.stageDpi[i] = StepToDpi(limits_, stages_[i].dpiX);
  state.enableCheckUsable = EnableChecksUsable(stages_, currentStage_);
  state.currentStage = currentStage_;
  state.highestStep = limits_.highestStep;
  state.highestDpi = HighestDpi(limits_);
  state.system = system_;
  state.keys = keys_;
  return state;
}

}  // namespace tavlin::devices
