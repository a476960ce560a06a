/*
 * Prints start-up timings and memory figures for benchmark scripts, controlled by two environment
 * variables. Each figure is triggered by the window's broughtToFront signal, by a one-shot event
 * filter (FirstEvent) or by a timer. A shared flag keeps each once-only report from repeating on
 * later activations. In switch mode the timer also clicks the next-product button through the
 * window's notifier and measures the time until the new page is painted.
 */
#include "app/start_report.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QStackedWidget>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>

#include "app/main_wnd.h"

namespace tavlin::app {

namespace {
constexpr int kResidentSampleMs = 5000;

long long WallClockNs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Reads VmRSS from /proc/self/status: "VmRSS:   12345 kB" gives 12345. An unreadable file or a
// missing line gives 0.
long ResidentKb() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

// Flushing after each line lets a script reading a pipe see the line at once.
void Print(const QByteArray& line) {
  std::fputs(line.constData(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// Runs `then` at the first event of `type` that `watched` receives, then goes.
class FirstEvent : public QObject {
 public:
  FirstEvent(QObject* watched, QEvent::Type type, std::function<void()> then)
      : QObject(watched), type_(type), then_(std::move(then)) {
    watched->installEventFilter(this);
  }

 protected:
  // The filter removes itself and clears then_ before running `then`, so another event of the same
  // type during `then` does not run it again. The event is never consumed.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == type_ && then_) {
      watched->removeEventFilter(this);
      std::function<void()> then = std::move(then_);
      then_ = nullptr;
      deleteLater();
      then();
    }
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> then_;
};

QWidget* CurrentPage(const CMainWnd& window) {
  auto* pages = qobject_cast<QStackedWidget*>(window.Find(QStringLiteral("device_switch")));
  return pages ? pages->currentWidget() : nullptr;
}

// `then` runs once the first paint of `page` is over (its frame is then flushed to the screen).
void WhenPainted(QWidget* page, std::function<void()> then) {
  if (!page) return;
  // The zero-delay timer runs `then` after the paint event has been handled, once control is back
  // in the event loop.
  new FirstEvent(page, QEvent::Paint, [page, then = std::move(then)] { QTimer::singleShot(0, page, then); });
}

void SwitchToNextProduct(CMainWnd& window) {
  QWidget* before = CurrentPage(window);
  QWidget* next = window.Find(QStringLiteral("device_select_next"));
  QElapsedTimer clock;
  clock.start();
  // The click goes through the window's Notify just as the real button's click would.
  window.Notify({QStringLiteral("click"), next, QStringLiteral("device_select_next")});
  QWidget* page = CurrentPage(window);
  // Prints "switched -" when the button or the page is missing, or when the page did not change.
  if (!next || !page || page == before) return Print("switched -");
  // The clock is copied into the lambda, so the figure covers the time from just before the click
  // to the end of the new page's first paint: 12.34 ms prints as "switched 12.3 <page>".
  WhenPainted(page, [clock, name = page->objectName().toUtf8()] {
    Print("switched " + QByteArray::number(static_cast<double>(clock.nsecsElapsed()) / 1e6, 'f', 1) + ' ' +
          name);
  });
}
}  // namespace

void ReportStart(CMainWnd& window) {
  if (!qEnvironmentVariableIsEmpty("TAVLIN_REPORT_SHOWN")) {
    auto reported = std::make_shared<bool>(false);
    QObject::connect(&window, &CMainWnd::broughtToFront, &window, [reported] {
      if (*reported) return;
      *reported = true;
      Print("shown " + QByteArray::number(WallClockNs()) + " rss_kb " + QByteArray::number(ResidentKb()));
    });
  }
  const QByteArray mode = qgetenv("TAVLIN_REPORT_START");
  if (mode.isEmpty()) return;
  auto shown = std::make_shared<bool>(false);
  QObject::connect(&window, &CMainWnd::broughtToFront, &window, [&window, shown] {
    if (*shown) return;
    *shown = true;
    // When the window has no native handle yet, "mapped" is not printed.
    if (QWindow* handle = window.windowHandle())
      new FirstEvent(handle, QEvent::Expose, [] { Print("mapped " + QByteArray::number(WallClockNs())); });
    WhenPainted(CurrentPage(window), [] { Print("painted " + QByteArray::number(WallClockNs())); });
  });
  // The timer is owned by the window, so it does not fire once the window is gone.
  QTimer::singleShot(kResidentSampleMs, &window, [&window, mode] {
    Print("rss_kb " + QByteArray::number(ResidentKb()));
    if (mode == "switch") SwitchToNextProduct(window);
  });
}

}  // namespace tavlin::app
