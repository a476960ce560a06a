#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <functional>
#include <memory>

namespace tavlin::app {

// SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, the terminal or the session going away) end the program
// the way the tray's "exit" does. The handler only writes the signal's number into a pipe; the event
// loop reads it and calls `quit` there, so no work is ever done inside the handler. One instance at a
// time; destroying it puts the default actions back.
class QuitSignals : public QObject {
  Q_OBJECT
 public:
  explicit QuitSignals(std::function<void(int signalNumber)> quit, QObject* parent = nullptr);
  ~QuitSignals() override;
  QuitSignals(const QuitSignals&) = delete;
  QuitSignals& operator=(const QuitSignals&) = delete;

  // False when the pipe or a handler could not be set up (the signals then keep their default action).
  bool IsWatching() const { return notifier_ != nullptr; }

  static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

 private:
  void Drain();

  std::function<void(int)> quit_;
  int readFd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tavlin::app
