#include "app/audio_capture.h"

#include <QMetaObject>
#include <QPointer>
#include <chrono>

namespace tavlin::app {

AudioCapture::AudioCapture(DeviceList& devices, std::function<void()> startFailed, QObject* parent,
                           recorder::RecorderWatchdogOptions options)
    : QObject(parent),
      devices_(devices),
      startFailed_(std::move(startFailed)),
      watchdog_(
          std::move(options),
          // The watchdog's thread: the work goes to the UI thread, and is dropped once this object is gone.
          [this](const recorder::Message& message) {
            QMetaObject::invokeMethod(this, [this, message] { OnMessage(message); }, Qt::QueuedConnection);
          },
          [this] {
            QMetaObject::invokeMethod(
                this, [this] { if (startFailed_) startFailed_(); }, Qt::QueuedConnection);
          }) {
  quietTimer_.setSingleShot(true);
  connect(&quietTimer_, &QTimer::timeout, this, [this] { OnQuietTimer(); });
}

bool AudioCapture::Start(WorkerSlots& workers) {
  return workers.Start(kWorkerSlot, [this](const StopSignal& stop) { watchdog_.Run(stop.Fd()); });
}

bool AudioCapture::SendStyleColour(int red, int green, int blue) { return watchdog_.SendStyleColour(red, green, blue); }

bool AudioCapture::SendSliderValue(int command, int value) { return watchdog_.SendCommand(command, value); }

void AudioCapture::OnMessage(const recorder::Message& message) {
  switch (static_cast<recorder::MessageKind>(message.kind)) {
    case recorder::MessageKind::kSpectrumFrame: {
      const std::vector<int32_t> values = recorder::Int32Values(message.payload, recorder::kSpectrumValueCount);
      feed_.OnSpectrumFrame(values, devices_.AudioListeners(), devices::AudioLightFeed::Clock::now());
      emit spectrumFrame(values);
      if (feed_.audioReceived() && !quietTimer_.isActive()) OnQuietTimer();
      break;
    }
    case recorder::MessageKind::kBands:
      feed_.OnBands(message.payload, devices_.AudioListeners());
      break;
    default:
      break;
  }
}

void AudioCapture::OnQuietTimer() {
  // Every 100 ms while frames come; once they have stopped for half a second the queues are emptied and
  // the timer rests until the next frame.
  constexpr std::chrono::milliseconds kCheckEvery{100};
  if (feed_.EmptyQueuesWhenQuiet(devices::AudioLightFeed::Clock::now())) quietTimer_.start(kCheckEvery);
}

}  // namespace tavlin::app
