#include "macros/ui/input_grab.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <chrono>
#include <utility>

#include "macros/device_input_codes.h"
#include "macros/native_scan_codes.h"

#ifdef TAVLIN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

namespace tavlin::macros {
namespace {

InputGrab* current = nullptr;  // the one grab the program holds
bool suspended = false;
std::chrono::milliseconds idleLimit = std::chrono::seconds(60);
InputGrab::NodeSource deviceNodes;
input::InputNodeAccess* nodeAccess = nullptr;

// The release has reached the X server when this returns (a round trip), so another program may grab
// at once. No events are handled meanwhile: the release may come from inside a press being delivered
// (the capture field losing focus to a click), and that press must be handled before its release.
void WaitForServer() {
#ifdef TAVLIN_HAVE_XCB
  if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
    if (xcb_connection_t* connection = x11->connection())
      free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
#endif
}

// Only an X server lets a client take the keyboard and pointer for itself.
bool CanGrab() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

uint64_t SteadyNow() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

struct ButtonRow {
  Qt::MouseButton button;
  MouseMessage down;
  MouseMessage up;
  uint16_t xButton;
};
constexpr ButtonRow kButtons[] = {
    {Qt::LeftButton, MouseMessage::kLeftDown, MouseMessage::kLeftUp, 0},
    {Qt::RightButton, MouseMessage::kRightDown, MouseMessage::kRightUp, 0},
    {Qt::MiddleButton, MouseMessage::kMiddleDown, MouseMessage::kMiddleUp, 0},
    {Qt::BackButton, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonBack},
    {Qt::ForwardButton, MouseMessage::kXDown, MouseMessage::kXUp, kXButtonForward},
};

bool IsKey(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }
bool IsButton(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick;
}
}  // namespace

InputGrab::InputGrab() {
  idle_.setSingleShot(true);
  connect(&idle_, &QTimer::timeout, this, [this] { Release(true); });
}

InputGrab::~InputGrab() { Release(false); }

void InputGrab::SetSuspended(bool sleeping) { suspended = sleeping; }
bool InputGrab::Suspended() { return suspended; }
uint64_t InputGrab::Now() { return SteadyNow(); }
void InputGrab::SetIdleLimit(std::chrono::milliseconds limit) { idleLimit = limit; }

void InputGrab::SetDeviceNodes(NodeSource source, input::InputNodeAccess* access) {
  deviceNodes = std::move(source);
  nodeAccess = access;
}

InputGrab::Mode InputGrab::Start(QWidget* widget, Sink sink) {
  QWidget* top = widget ? widget->window() : nullptr;
  QWindow* window = top && top->isVisible() ? top->windowHandle() : nullptr;
  // Taken already for the same window and devices: the grab stays, so no keystroke slips out between
  // one recording and the next.
  if (mode_ != Mode::kNone && window && window == window_ && pointerTaken_ == static_cast<bool>(sink.mouse)) {
    sink_ = std::move(sink);
    offset_.reset();
    idle_.start(idleLimit);
    return mode_;
  }
  Release(false);
  if (current) current->Release(true);
  if (!window) return Mode::kNone;
  Mode mode = Mode::kFocus;
  if (StartDeviceInput()) {
    mode = Mode::kDevice;
  } else if (CanGrab()) {
    if (!window->setKeyboardGrabEnabled(true)) return Mode::kNone;
    if (sink.mouse && !window->setMouseGrabEnabled(true)) {
      window->setKeyboardGrabEnabled(false);
      return Mode::kNone;
    }
    pointerTaken_ = static_cast<bool>(sink.mouse);
    mode = Mode::kGrab;
  }
  mode_ = mode;
  sink_ = std::move(sink);
  window_ = window;
  offset_.reset();
  current = this;
  qApp->installEventFilter(this);
  // A hidden or destroyed window holds no grab: the owner must know that the input is no longer taken.
  connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
    if (!visible) Release(true);
  });
  connect(window, &QObject::destroyed, this, [this] { Release(true); });
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive) Release(true);
  });
  idle_.start(idleLimit);
  return mode_;
}

void InputGrab::Stop() { Release(false); }

// The reader's thread hands each event to the UI thread; one of an earlier run is dropped there.
bool InputGrab::StartDeviceInput() {
  const std::vector<std::string> nodes = deviceNodes ? deviceNodes() : std::vector<std::string>{};
  if (nodes.empty()) return false;
  if (!reader_) reader_ = std::make_unique<input::InputReader>(nodeAccess ? *nodeAccess : input::SystemInputNodes());
  const uint64_t session = ++session_;
  heldLeftPress_.reset();
  ownClickPressed_ = false;
  const auto opened = reader_->Start(
      nodes, input::InputReader::Grab::kAllButPointers,
      [this, session](const input::InputEvent& event) {
        QMetaObject::invokeMethod(this, [this, event, session] { TakeDeviceEvent(event, session); },
                                  Qt::QueuedConnection);
      },
      // Every node went away (the products unplugged): the input is no longer taken.
      [this, session] {
        QMetaObject::invokeMethod(
            this,
            [this, session] {
              if (session == session_ && mode_ == Mode::kDevice) Release(true);
            },
            Qt::QueuedConnection);
      });
  return opened == input::InputReader::Opened::kReading;
}

void InputGrab::TakeDeviceEvent(const input::InputEvent& event, uint64_t session) {
  if (session != session_ || mode_ != Mode::kDevice) return;
  idle_.start(idleLimit);
  if (suspended) return;
  if (const auto stroke = KeystrokeOf(event)) {
    if (sink_.key) sink_.key(stroke->key.scanCode, stroke->key.extended, stroke->down, event.ms);
    return;
  }
  const auto button = MouseButtonOf(event);
  if (!button || !sink_.mouse) return;
  if (button->message == MouseMessage::kLeftDown) {
    heldLeftPress_ = event.ms;
    return;
  }
  if (button->message == MouseMessage::kLeftUp && heldLeftPress_) {
    const uint64_t pressed = *heldLeftPress_;
    heldLeftPress_.reset();
    if (std::exchange(ownClickPressed_, false)) return;  // the click on the stop control
    sink_.mouse(MouseMessage::kLeftDown, 0, pressed);
    if (mode_ != Mode::kDevice) return;  // the press ended the recording
  }
  sink_.mouse(button->message, button->xButton, event.ms);
}

void InputGrab::ReleaseAll() {
  if (current) current->Release(true);
}

void InputGrab::Release(bool tellOwner) {
  if (mode_ == Mode::kNone) return;
  if (mode_ == Mode::kDevice) {
    reader_->Stop();  // gives the nodes back to the desktop
    ++session_;
  }
  if (window_) {
    disconnect(window_, nullptr, this, nullptr);
    if (mode_ == Mode::kGrab) {
      window_->setKeyboardGrabEnabled(false);
      if (pointerTaken_) window_->setMouseGrabEnabled(false);
      WaitForServer();
    }
  }
  disconnect(qApp, nullptr, this, nullptr);
  idle_.stop();
  qApp->removeEventFilter(this);
  mode_ = Mode::kNone;
  pointerTaken_ = false;
  window_.clear();
  if (current == this) current = nullptr;
  std::function<void()> lost = std::move(sink_.lost);
  sink_ = {};
  if (tellOwner && lost) lost();
}

// Events reach a window first and its widgets after: they are taken at the window, so each is seen
// once. A shortcut must not act on a keystroke that is being recorded.
bool InputGrab::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  // A modal window of the program opens over the grabbing one: it must get the user's answer.
  if (type == QEvent::WindowBlocked && watched == window_) {
    Release(true);
    return false;
  }
  if (type == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (!watched->isWindowType()) return false;
  if (IsKey(type)) return TakeKey(*static_cast<QKeyEvent*>(event));
  if (IsButton(type)) return TakeMouse(*static_cast<QMouseEvent*>(event));
  return false;
}

bool InputGrab::TakeKey(const QKeyEvent& key) {
  // The products' own keys come from their nodes; the window's keys are not recorded twice.
  if (mode_ == Mode::kDevice) return true;
  idle_.start(idleLimit);
  if (suspended || !sink_.key) return true;
  const uint64_t ms = SteadyTime(key);
  if (const auto set1 = Set1FromNativeScanCode(key.nativeScanCode()))
    sink_.key(set1->scanCode, set1->extended, key.type() == QEvent::KeyPress, ms);
  return true;
}

bool InputGrab::TakeMouse(const QMouseEvent& mouse) {
  if (!sink_.mouse) return false;  // only the keyboard is taken
  idle_.start(idleLimit);
  const QPoint global = mouse.globalPosition().toPoint();
  if (mouse.button() == Qt::LeftButton && sink_.ownClick && sink_.ownClick(global)) {
    if (mode_ == Mode::kDevice && mouse.type() == QEvent::MouseButtonPress) ownClickPressed_ = true;
    return false;
  }
  // The user reaches for the window's frame (to close or move it): the grab ends unrecorded, so the
  // frame gets the next press.
  if (mouse.type() != QEvent::MouseButtonRelease && OnFrame(global)) {
    Release(true);
    return true;
  }
  if (suspended || mode_ == Mode::kDevice) return true;
  const uint64_t ms = SteadyTime(mouse);
  for (const ButtonRow& row : kButtons)
    if (row.button == mouse.button())
      sink_.mouse(mouse.type() == QEvent::MouseButtonRelease ? row.up : row.down, row.xButton, ms);
  return true;
}

bool InputGrab::OnFrame(const QPoint& global) const {
  return window_ && window_->frameGeometry().contains(global) && !window_->geometry().contains(global);
}

uint64_t InputGrab::SteadyTime(const QInputEvent& event) {
  const auto stamp = static_cast<uint32_t>(event.timestamp());
  if (!offset_) {
    unwrapped_ = stamp;
    lastStamp_ = stamp;
    offset_ = static_cast<int64_t>(SteadyNow()) - static_cast<int64_t>(stamp);
  } else if (const uint32_t step = stamp - lastStamp_; step < (1U << 31)) {  // an earlier stamp adds nothing
    unwrapped_ += step;
    lastStamp_ = stamp;
  }
  return static_cast<uint64_t>(static_cast<int64_t>(unwrapped_) + *offset_);
}

}  // namespace tavlin::macros
