// The mouse's device document: DPI stages ("DPIStages"), pointer, wheel and report-rate settings
// ("SystemStages", "ReportStages") and movement correction ("CorrectInfo").
#pragma once

#include <cstdint>
#include <vector>

#include "profiles/basic_profile_data.h"

namespace tavlin::profiles {

class CMouseProfiledata : public CBasicProfiledata {
 public:
  // The document's stages, replacing the stored list: a profile with fewer stages than the one
  // read before must not inherit that profile's remaining stages. Also reads
  // "DPIStages"."StageActive" as the current stage.
  std::vector<DpiStageRecord> GetDpiStages();
  // Replaces the stored list and writes all seven members of every stage.
  void SetDpiStages(const std::vector<DpiStageRecord>& stages);
  // "DPIStages"."StageActive".
  void SetCurrentStage(int stage);
  int GetCurrentStage() const { return currentStage_; }

  // "SystemStages" (all zero when missing); the report-rate stage only when "ReportStages" exists.
  MouseSystemRecord GetMouseSystem();
  void SetMouseSystem(const MouseSystemRecord& record);
  void SetMouseSystem(uint32_t w0, uint32_t w1, uint32_t w2);

  // "CorrectInfo", one entry per element; empty when missing.
  std::vector<CorrectionEntry> GetCorrections();

 private:
  std::vector<DpiStageRecord> stages_;
  int currentStage_ = 0;
  MouseSystemRecord system_;
  std::vector<CorrectionEntry> corrections_;
};

}  // namespace tavlin::profiles
