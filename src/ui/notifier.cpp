/*
 * Turns the signals and events of named controls into Notification values passed to one handler.
 * Attach tags each control with a property on first sight and connects the signals that fit its
 * kind, plus the notify and notifyFrom signals of custom controls, all funnelling into Send. The
 * same object filters events for focus and root resizes. It also keeps a table of per-control
 * repeating timers keyed by control and id.
 */
#include "ui/notifier.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTextEdit>
#include <QTimer>

#include "ui/edit_taking.h"

namespace tavlin::ui {

namespace {
constexpr char kAttached[] = "tavlinNotifierAttached";

// An edit reports "setfocus" through the event filter and "killfocus" when the focus leaves it or
// Enter takes its text, once per stretch of typing (see EditTaking).
void WatchEdit(Notifier* notifier, QWidget* edit) {
  edit->installEventFilter(notifier);
  // A window's notifier may go before its edits (a member of the window): it is asked for then only.
  EditTaking::Watch(edit, [guard = QPointer<Notifier>(notifier)](QWidget* taken) {
    if (guard) guard->Send(QStringLiteral("killfocus"), taken);
  });
}
}  // namespace

Notifier::Notifier(QObject* parent) : QObject(parent) {}

Notifier::~Notifier() {
  // Timers whose control is gone are already null here, and deleting null does nothing; the
  // remaining timers are destroyed with the notifier.
  for (const auto& timer : std::as_const(timers_)) delete timer.data();
}

void Notifier::Send(const QString& type, QWidget* sender, qint64 value, qint64 detail) {
  if (!handler_) return;
  // Without a handler notifications are dropped. The name is captured now, so the handler still
  // has it if the sender is destroyed and the pointer turns null.
  handler_(Notification{type, sender, sender ? sender->objectName() : QString(), value, detail});
}

void Notifier::Attach(QWidget* root) {
  if (!root) return;
  AttachOne(root);
  for (QWidget* child : root->findChildren<QWidget*>()) AttachOne(child);
}

void Notifier::AttachOne(QWidget* c) {
  // Unnamed controls and Qt's internal children, whose names start with qt_, are skipped. The
  // property keeps a second Attach from connecting the same signals twice.
  if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")) ||
      c->property(kAttached).toBool())
    return;
  c->setProperty(kAttached, true);
  // Only the root gets the filter here, for its resize; edits get it through WatchEdit.
  if (c->objectName() == QLatin1String("root")) c->installEventFilter(this);

  if (auto* button = qobject_cast<QAbstractButton*>(c)) {
    connect(button, &QAbstractButton::clicked, this,
            [this, button] { Send(QStringLiteral("click"), button); });
    connect(button, &QAbstractButton::toggled, this,
            [this, button](bool on) { Send(QStringLiteral("selectchanged"), button, on ? 1 : 0); });
  } else if (auto* slider = qobject_cast<QAbstractSlider*>(c)) {
    connect(slider, &QAbstractSlider::sliderMoved, this,
            [this, slider](int v) { Send(QStringLiteral("movevaluechanged"), slider, v); });
    // While the handle is held only movevaluechanged is sent, and the release then sends the final
    // valuechanged once. Keyboard and programmatic changes send valuechanged at once.
    connect(slider, &QAbstractSlider::valueChanged, this, [this, slider](int v) {
      if (!slider->isSliderDown()) Send(QStringLiteral("valuechanged"), slider, v);
    });
    connect(slider, &QAbstractSlider::sliderReleased, this,
            [this, slider] { Send(QStringLiteral("valuechanged"), slider, slider->value()); });
  } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
    connect(combo, &QComboBox::activated, this,
            [this, combo](int index) { Send(QStringLiteral("itemselect"), combo, index); });
  } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
    connect(edit, &QLineEdit::textEdited, this, [this, edit] { Send(QStringLiteral("textchanged"), edit); });
    connect(edit, &QLineEdit::returnPressed, this, [this, edit] { Send(QStringLiteral("return"), edit); });
    WatchEdit(this, edit);
  } else if (auto* rich = qobject_cast<QTextEdit*>(c)) {
    connect(rich, &QTextEdit::textChanged, this, [this, rich] { Send(QStringLiteral("textchanged"), rich); });
    WatchEdit(this, rich);
  }

  // Our own controls announce their notifications through notify(type, value, detail).
  const int index = c->metaObject()->indexOfSignal("notify(QString,qint64,qint64)");
  // The signal is looked up by its exact signature, so only controls declaring
  // notify(QString,qint64,qint64) are connected; Relay then finds the widget through sender().
  if (index >= 0) {
    const QMetaMethod signal = c->metaObject()->method(index);
    const QMetaMethod slot =
        staticMetaObject.method(staticMetaObject.indexOfSlot("Relay(QString,qint64,qint64)"));
    if (slot.isValid()) connect(c, signal, this, slot);
  }
  // Controls that build rows of their own report the rows' notifications with the row as sender.
  const int fromIndex = c->metaObject()->indexOfSignal("notifyFrom(QWidget*,QString,qint64,qint64)");
  if (fromIndex >= 0) {
    const QMetaMethod signal = c->metaObject()->method(fromIndex);
    const QMetaMethod slot =
        staticMetaObject.method(staticMetaObject.indexOfSlot("RelayFrom(QWidget*,QString,qint64,qint64)"));
    if (slot.isValid()) connect(c, signal, this, slot);
  }
}

void Notifier::RelayFrom(QWidget* sender, const QString& type, qint64 value, qint64 detail) {
  Send(type, sender, value, detail);
}

void Notifier::Relay(const QString& type, qint64 value, qint64 detail) {
  // sender() is the control whose notify signal called this slot. It is null for a direct call,
  // and Send then passes an empty name.
  Send(type, qobject_cast<QWidget*>(sender()), value, detail);
}

bool Notifier::eventFilter(QObject* watched, QEvent* event) {
  auto* w = qobject_cast<QWidget*>(watched);
  if (w) {
    switch (event->type()) {
      case QEvent::FocusIn:
        Send(QStringLiteral("setfocus"), w);
        break;
      case QEvent::Resize:
        if (w->objectName() == QLatin1String("root")) Send(QStringLiteral("windowsize"), w);
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

void Notifier::SetTimer(QWidget* control, int id, int milliseconds) {
  if (!control) return;
  // There is one timer per control and id. SetTimer(w, 3, 500) followed by SetTimer(w, 3, 200)
  // leaves one timer sending value 3 every 200 ms.
  QPointer<QTimer>& timer = timers_[qMakePair(static_cast<QObject*>(control), id)];
  if (!timer) {
    timer = new QTimer(control);  // dies with its control
    QPointer<QWidget> guarded(control);
    connect(timer, &QTimer::timeout, this, [this, guarded, id] {
      if (guarded) Send(QStringLiteral("timer"), guarded, id);
    });
  }
  timer->start(milliseconds);
}

void Notifier::KillTimer(QWidget* control, int id) {
  const auto it = timers_.find(qMakePair(static_cast<QObject*>(control), id));
  if (it == timers_.end()) return;
  // Stopping keeps the entry, so a later SetTimer restarts the same timer. A timer destroyed with
  // its control leaves a null entry that is skipped.
  if (*it) (*it)->stop();
}

bool Notifier::IsTimerActive(QWidget* control, int id) const {
  const auto it = timers_.constFind(qMakePair(static_cast<QObject*>(control), id));
  return it != timers_.constEnd() && *it && (*it)->isActive();
}

}  // namespace tavlin::ui
