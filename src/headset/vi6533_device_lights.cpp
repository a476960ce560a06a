// The headset's own light pieces: its wave, and the streaming of its colours. The light thread is the
// mouse pad's, on a 1 ms tick.
#include "headset/headset_light_effects.h"
#include "headset/headset_light_reports.h"
#include "headset/vi6533_device.h"
#include "hid/device_status.h"

namespace tavlin::headset {

namespace {
// A light report that is not taken this soon is dropped with the rest of the frame; the next tick
// sends fresh values.
constexpr int kLightReportTimeoutMs = 20;
}  // namespace

void CTessaroVI6533Device::RunModeStep(const profiles::LightInfoRecord& settings) {
  // The flows' pairs (1, 14) and (2, 13) reach beyond the 13 lights; those places are skipped.
  if (settings.mode == kModeWheelWave) return StepWheelWave(lightState(), settings);
  MousePadDriver::RunModeStep(settings);
}

void CTessaroVI6533Device::TickLights() {
  if (!lightControl() || !connected()) return;
  page().RefreshPage();
  for (const LightReport& report : BuildLightReports(lightState().entries))
    if (connection().SendOutputReport(report, kLightReportTimeoutMs) != kStatusSuccess) return;
}

}  // namespace tavlin::headset
