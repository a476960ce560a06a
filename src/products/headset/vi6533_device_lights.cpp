// The headset's own light pieces: its wave, and its colours handed to the sender thread. The light
// thread is the mouse pad's, on a 1 ms tick; it sends each frame it makes, and the light tick the same
// (while the window shows the page); frames the headset already shows are not sent again.
#include "products/headset/headset_light_effects.h"
#include "products/headset/headset_light_reports.h"
#include "products/headset/vi6533_device.h"

namespace tavlin::headset {

void CTessaroVI6533Device::RunModeStep(const profiles::LightInfoRecord& settings) {
  // The flows' pairs (1, 14) and (2, 13) reach beyond the 13 lights; those places are skipped.
  if (settings.mode == kModeWheelWave) return StepWheelWave(lightState(), settings);
  MousePadDriver::RunModeStep(settings);
}

void CTessaroVI6533Device::TickLights() { StreamLights(); }

void CTessaroVI6533Device::StreamLights() {
  if (!lightControl() || !connected()) return;
  sender_.Post(BuildLightReports(lightState().entries));
}

}  // namespace tavlin::headset
