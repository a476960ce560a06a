#pragma once

#include <QObject>
#include <QTimer>
#include <functional>
#include <vector>

#include "app/worker_slots.h"
#include "devices/audio_light_feed.h"
#include "recorder/recorder_watchdog.h"
#include "ui/device_list.h"

namespace tavlin::app {

// The main window's audio-reactive lighting: the capture companion kept running by worker slot 1, its
// spectrum frames and band values handed to the devices on the UI thread, and the quiet timer (1067) that
// drops queued frames half a second after the last one. The timer only runs while frames come.
class AudioCapture : public QObject {
  Q_OBJECT
 public:
  static constexpr int kWorkerSlot = 1;

  // `startFailed` runs on the UI thread when the companion cannot be started (once per run of failures).
  AudioCapture(DeviceList& devices, std::function<void()> startFailed, QObject* parent = nullptr,
               recorder::RecorderWatchdogOptions options = {});

  // Starts the watchdog in its worker slot; the workers' StopAll stops it and the companion.
  bool Start(WorkerSlots& workers);
  // The music window's call: the selected style's colour levels (0-9), for the companion's band colour.
  bool SendStyleColour(int red, int green, int blue);
  // The light sliders: command 6, 7 or 8 with the slider's value.
  bool SendSliderValue(int command, int value);

  const devices::AudioLightFeed& feed() const { return feed_; }

 signals:
  // Each spectrum frame as it comes (500 values), for a view of what is playing.
  void spectrumFrame(const std::vector<int32_t>& values);

 private:
  void OnMessage(const recorder::Message& message);
  void OnQuietTimer();

  DeviceList& devices_;
  std::function<void()> startFailed_;
  recorder::RecorderWatchdog watchdog_;
  devices::AudioLightFeed feed_;
  QTimer quietTimer_;
};

}  // namespace tavlin::app
