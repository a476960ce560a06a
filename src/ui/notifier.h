#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

#include "ui/notification.h"

class QTimer;

namespace tavlin::ui {

// Turns the signals of every named control of a window into notifications and delivers
// them to one handler:
//   buttons: "click"; check and radio buttons also "selectchanged" (value 1 selected, 0 not)
//   sliders: "movevaluechanged" while dragged, "valuechanged" when the value is set or released
//   combos: "itemselect" (value = index); edits: "textchanged", "return", "setfocus", "killfocus"
//   custom controls: their own notify(type, value, detail) signal, and for rows they build
//   themselves notifyFrom(sender, type, value, detail)
//   per-control timers: "timer" (value = timer id); the window root "windowsize" on resize.
// Our own code may send notifications of any type through Send.
class Notifier : public QObject {
  Q_OBJECT
 public:
  using Handler = std::function<void(const Notification&)>;

  explicit Notifier(QObject* parent = nullptr);
  ~Notifier() override;

  void SetHandler(Handler handler) { handler_ = std::move(handler); }
  // Connects every named control at or below `root`; controls already attached are skipped,
  // so pages added later are attached by calling this again on them.
  void Attach(QWidget* root);
  void Send(const QString& type, QWidget* sender, qint64 value = 0, qint64 detail = 0);

  // Per-control timers: (re)starts timer `id` of `control`, which sends "timer" with value
  // `id` every `milliseconds` until killed or the control is destroyed.
  void SetTimer(QWidget* control, int id, int milliseconds);
  void KillTimer(QWidget* control, int id);
  bool IsTimerActive(QWidget* control, int id) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  void Relay(const QString& type, qint64 value, qint64 detail);
  void RelayFrom(QWidget* sender, const QString& type, qint64 value, qint64 detail);

 private:
  void AttachOne(QWidget* control);
  Handler handler_;
  QHash<QPair<QObject*, int>, QPointer<QTimer>> timers_;
};

}  // namespace tavlin::ui
