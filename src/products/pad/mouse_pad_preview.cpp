// The mouse pad's light preview: which step each light mode runs and how often. A pass is due every
// speed's period in 2 ms counts, or every 2 ms while something changes on every pass (a recorded effect,
// an animated light list); the thread runs the passes a frame at a time, and sleeps until woken while
// the lights are still, the pad is away, or nobody looks: the pad animates its own lights, so outside
// host streaming the preview only feeds the page's picture.
#include <algorithm>

#include "lighting/light_clock.h"
#include "lighting/light_tables.h"
#include "products/pad/mouse_pad_driver.h"

namespace tavlin::devices {

namespace {

// While the lighting synchronisation drives the pad its preview rests, looking again this often.
constexpr std::chrono::milliseconds kSyncedRecheck{100};

}  // namespace

bool MousePadDriver::PlaysRecordedEffect(uint8_t mode) { return mode == 5 || mode > kModeOff; }

std::optional<lighting::LightPreviewThread::Clock::duration> MousePadDriver::PreviewPass() {
  // InitialSync restarts the preview when the pad is back.
  if (!connected()) return std::nullopt;
  if (hostDrivenLighting()) return kSyncedRecheck;
  const profiles::LightInfoRecord settings = LightSettings();
  if (PreviewRests(settings)) return std::nullopt;
  const lighting::TickMs now = lighting::LightNowMs();
  if (settings.mode != previewMode_) {
    // A new mode starts from a clean slate: one band ready to flow.
    previewMode_ = settings.mode;
    passesSinceStep_ = 0;
    lighting::RestartPadFlow(lightState(), flow_);
  }
  const bool recorded = PlaysRecordedEffect(settings.mode);
  const bool everyPass = recorded || lightListAnimates_.load();
  const auto period = static_cast<uint8_t>(std::max<uint8_t>(1, lighting::PassPeriod(settings.speed)));
  if (recorded) {
    recordedEffect_.PlayRecordedEffect(lightState(), settings.speed, now);
  } else if (!everyPass || ++passesSinceStep_ >= period) {
    passesSinceStep_ = 0;
    RunModeStep(settings);
  }
  lightList_.ApplyLightList(lightState().entries, now);
  if (everyPass) return PreviewPassLength();
  if (IsStill(settings.mode)) return std::nullopt;
  return PreviewPassLength() * period;
}

void MousePadDriver::RunModeStep(const profiles::LightInfoRecord& settings) {
  switch (settings.mode) {
    case kModeWave:
      lighting::StepPadWave(lightState(), settings);
      break;
    case kModeSpectrum:
      StepSpectrum();
      break;
    case kModeBreathing:
      StepBreathingCycle();
      break;
    case kModeStatic:
      StepStatic();
      break;
    case kModeBlinking:
      StepBlinkCycle();
      break;
    case kModeFlow:
      lighting::StepPadFlow(lightState(), settings, flow_);
      break;
    case kModePairedFlow:
      lighting::StepPadPairedFlow(lightState(), settings, flow_);
      break;
    case kModeOff:
      LightsOff();
      break;
    default:
      break;
  }
}

}  // namespace tavlin::devices
