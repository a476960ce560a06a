// The mouse's light preview and light streaming. The preview animates the light entries for the page's
// picture (the mouse animates its own lights) and for streaming: a pass steps the mode once (the speed's
// period in 2 ms counts sets when the next is due; a recorded effect passes every 2 ms); the thread runs
// the passes a frame at a time, and sleeps until woken while the lights are still, the mouse is away, or
// nobody looks and nothing is streamed.
#include <algorithm>

#include "lighting/light_clock.h"
#include "lighting/light_tables.h"
#include "products/mouse/mouse_driver.h"

namespace tavlin::devices {

namespace {

// While the lighting synchronisation drives the mouse its preview rests, looking again this often.
constexpr std::chrono::milliseconds kSyncedRecheck{100};

}  // namespace

std::optional<lighting::LightPreviewThread::Clock::duration> MouseDriver::PreviewPass() {
  // InitialSync restarts the preview when the mouse is back.
  if (!connected()) return std::nullopt;
  if (hostDrivenLighting()) return kSyncedRecheck;
  const profiles::LightInfoRecord settings = LightSettings();
  if (settings.mode != previewMode_) {
    // A new mode starts from a clean slate: one bright column ready to circle.
    previewMode_ = settings.mode;
    passesSinceStep_ = 0;
    lighting::RestartMouseColumnFlow(lightState());
  }
  if (clicked_.exchange(false) && settings.mode == kModeReactive)
    lighting::TriggerMouseReactive(lightState(), reactive_);
  if (!effectiveFocus() && !WantsLightTick()) return std::nullopt;
  if (PlaysRecordedEffect(settings.mode)) {
    recordedEffect_.PlayRecordedEffect(lightState(), settings.speed, lighting::LightNowMs());
    return kPreviewPass;
  }
  const auto period = static_cast<uint8_t>(std::max<uint8_t>(1, lighting::PassPeriod(settings.speed)));
  RunModeStep(settings);
  if (settings.mode == kModeStatic || settings.mode == kModeOff) return std::nullopt;
  return kPreviewPass * period;
}

void MouseDriver::RunModeStep(const profiles::LightInfoRecord& settings) {
  switch (settings.mode) {
    case kModeWave:
      lighting::StepMouseWave(lightState(), settings);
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
    case kModeReactive:
      lighting::StepMouseReactive(lightState(), settings, reactive_);
      break;
    case kModeBreathingFourColours:
      StepBreathingFourColours();
      break;
    case kModeBlinkingFourColours:
      StepBlinkFourColours();
      break;
    case kModeColumnFlow:
      lighting::StepMouseColumnFlow(lightState(), settings);
      break;
    case kModeOff:
      LightsOff();
      break;
    default:
      break;
  }
}

void MouseDriver::SetEffectiveFocus(bool on) {
  ReceiverProductDriver::SetEffectiveFocus(on);
  if (on) preview_.Wake();
}

// ---- streaming ----------------------------------------------------------------------------------------

std::size_t MouseDriver::StreamFrameBytes() const {
  return LightStreamer::FrameBytes(deviceInfo(), lightCount());
}

bool MouseDriver::WantsLightTick() const {
  // While synchronised the host computes the colours, so they are streamed like a host effect.
  return lightControl() && connected() && (LightSettings().mode == kModeHostStreaming || hostDrivenLighting());
}

bool MouseDriver::streamingGivenUp(EventLink link) const {
  return (link == EventLink::Receiver ? receiverStreamer_ : cableStreamer_).gaveUp();
}

void MouseDriver::TickLights() {
  if (!WantsLightTick()) return;
  // Each link gives up on its own: a slow receiver does not stop streaming over the cable.
  LightStreamer& streamer = viaReceiver() ? receiverStreamer_ : cableStreamer_;
  streamer.Stream(connection(), lightState().entries, StreamFrameBytes());
}

}  // namespace tavlin::devices
