#pragma once

#include <QObject>
#include <functional>

namespace tavlin::app {

// Follows logind's PrepareForSleep on the system bus: `onSleep(true)` before the system
// suspends, `onSleep(false)` after it resumed. Without a system bus or logind, nothing.
class SleepWatcher : public QObject {
  Q_OBJECT
 public:
  explicit SleepWatcher(std::function<void(bool sleeping)> onSleep, QObject* parent = nullptr);
  bool IsWatching() const { return watching_; }

 private slots:
  void PrepareForSleep(bool sleeping);

 private:
  std::function<void(bool)> onSleep_;
  bool watching_ = false;
};

}  // namespace tavlin::app
