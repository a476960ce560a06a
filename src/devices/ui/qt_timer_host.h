#pragma once

// The list item's numbered one-shot timers as Qt timers on the UI thread.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "devices/device_schedule.h"

namespace tavlin::devices {

class QtTimerHost final : public TimerHost {
 public:
  void SetTimerHandler(std::function<void(int timerId)> handler) override { handler_ = std::move(handler); }
  void Arm(int timerId, std::chrono::milliseconds delay) override;
  void Kill(int timerId) override;
  bool IsArmed(int timerId) const;

 private:
  std::function<void(int)> handler_;
  std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace tavlin::devices
