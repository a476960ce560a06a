/*
 * Keeps one single-shot Qt timer per number, made on the first Arm and reused afterwards; a
 * timeout passes its number to whatever handler is set at that moment.
 */
#include "devices/ui/qt_timer_host.h"

namespace tavlin::devices {

void QtTimerHost::Arm(int timerId, std::chrono::milliseconds delay) {
  auto& timer = timers_[timerId];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, [this, timerId] {
      if (handler_) handler_(timerId);
    });
  }
  // Calling start on a running timer restarts it, so re-arming replaces the old delay.
  timer->start(delay);
}

void QtTimerHost::Kill(int timerId) {
  if (const auto found = timers_.find(timerId); found != timers_.end()) found->second->stop();
}

bool QtTimerHost::IsArmed(int timerId) const {
  const auto found = timers_.find(timerId);
  return found != timers_.end() && found->second->isActive();
}

}  // namespace tavlin::devices
