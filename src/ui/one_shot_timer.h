#pragma once

#include <QTimer>
#include <functional>

namespace tavlin::app {

// A timer that fires once after it was (re)started; restarting moves its deadline.
// Tests drive their own implementation with a manual clock.
class OneShotTimer {
 public:
  virtual ~OneShotTimer() = default;
  virtual void Start(int milliseconds) = 0;
  virtual void Stop() = 0;
  virtual bool IsActive() const = 0;
  void SetTimeout(std::function<void()> onTimeout) { onTimeout_ = std::move(onTimeout); }

 protected:
  void Fire() {
    if (onTimeout_) onTimeout_();
  }

 private:
  std::function<void()> onTimeout_;
};

class QtOneShotTimer : public OneShotTimer {
 public:
  QtOneShotTimer() {
    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { Fire(); });
  }
  void Start(int milliseconds) override { timer_.start(milliseconds); }
  void Stop() override { timer_.stop(); }
  bool IsActive() const override { return timer_.isActive(); }

 private:
  QTimer timer_;
};

}  // namespace tavlin::app
