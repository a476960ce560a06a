// The headset's light thread and light streaming. The thread runs one step of the light mode when
// the speed's period (8, 6, 4, 2, 1 ticks of 1 ms for speeds 0-4) is over and sleeps until then; a
// recorded effect or an animated light list runs every tick, and still lights sleep until woken.
// The 50 ms light tick sends whatever the entries hold.
#include <algorithm>

#include "headset/headset_light_effects.h"
#include "headset/headset_light_reports.h"
#include "headset/vi6533_device.h"
#include "hid/device_status.h"
#include "lighting/light_clock.h"
#include "lighting/light_tables.h"

namespace tavlin::headset {

namespace {

// While the lighting synchronisation drives the headset its thread rests, looking again this often.
constexpr std::chrono::milliseconds kSyncedRecheck{100};
// A light report that is not taken this soon is dropped with the rest of the frame; the next tick
// sends fresh values.
constexpr int kLightReportTimeoutMs = 20;

bool PlaysRecordedEffect(uint8_t mode) {
  return mode == 5 || mode > CTessaroVI6533Device::kModeOff;
}

bool IsStill(uint8_t mode) {
  return mode == CTessaroVI6533Device::kModeStatic || mode == CTessaroVI6533Device::kModeOff;
}

}  // namespace

std::optional<lighting::LightPreviewThread::Clock::duration> CTessaroVI6533Device::LightPass() {
  // InitialSync starts the thread again when the headset is back.
  if (!connected()) return std::nullopt;
  if (syncedLighting()) return kSyncedRecheck;
  const profiles::LightInfoRecord settings = LightSettings();
  const lighting::TickMs now = lighting::SteadyTickMs();
  if (settings.mode != lightMode_) {
    lightMode_ = settings.mode;
    ticksSinceStep_ = 0;
    lighting::RestartPadFlow(lightState(), flow_);
  }
  const bool recorded = PlaysRecordedEffect(settings.mode);
  const bool everyTick = recorded || lightListAnimates_.load();
  // Speeds above 4 have period 0: a step on every tick.
  const auto period = std::max<uint8_t>(1, lighting::PassPeriod(settings.speed));
  if (recorded) {
    recordedEffect_.PlayRecordedEffect(lightState(), settings.speed, now);
  } else if (!everyTick || ++ticksSinceStep_ >= period) {
    ticksSinceStep_ = 0;
    RunModeStep(settings);
  }
  lightList_.ApplyLightList(lightState().entries, now);
  if (everyTick) return kLightTick;
  if (IsStill(settings.mode)) return std::nullopt;
  return kLightTick * period;
}

void CTessaroVI6533Device::RunModeStep(const profiles::LightInfoRecord& settings) {
  switch (settings.mode) {
    case kModeWheelWave:
      StepWheelWave(lightState(), settings);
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
    case kModeWheelFlow:
      // Positions 13 and 14 of the pairs lie beyond the 13 lights and are skipped.
      lighting::StepPadFlow(lightState(), settings, flow_);
      break;
    case kModePairedWave:
      lighting::StepPadPairedFlow(lightState(), settings, flow_);
      break;
    case kModeOff:
      LightsOff();
      break;
    default:
      break;
  }
}

void CTessaroVI6533Device::TickLights() {
  // The main window's lighting-control switch never reaches the headset: the flag stays set.
  if (!lightControl() || !connected()) return;
  page().RefreshPage();
  for (const LightReport& report : BuildLightReports(lightState().entries))
    if (connection().SendOutputReport(report, kLightReportTimeoutMs) != kStatusSuccess) return;
}

}  // namespace tavlin::headset
