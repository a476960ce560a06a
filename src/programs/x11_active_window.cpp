/*
 * Watches the root window's _NET_ACTIVE_WINDOW property and reports the program behind each newly
 * active window. Start connects, finds the root of the chosen screen, interns the two atoms and
 * subscribes to property changes on the root. It then makes a stop eventfd, reports once on the
 * caller's thread and hands the connection to the Watch thread. Watch drains queued events and
 * calls ReportActiveWindow only when the root's active-window property changed; ReportActiveWindow
 * skips repeats of the last window and joins the WM_CLASS names with the names found for the
 * window's process id.
 */
#include "programs/x11_active_window.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "programs/process_names.h"

namespace tavlin::programs {

namespace {
// Upper bound on the WM_CLASS bytes fetched; GetProperty counts in 32-bit units, so this asks for
// 256 of them.
constexpr uint32_t kClassBytes = 1024;

// xcb replies and events are allocated with malloc and are released with free; this deleter lets
// unique_ptr do that.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// Reads at most `longs` 32-bit units from offset 0 without deleting the property; errors are not
// collected (null error pointer), so a failed request just gives a null reply.
Reply<xcb_get_property_reply_t> GetProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property,
                                            xcb_atom_t type, uint32_t longs) {
  return Reply<xcb_get_property_reply_t>(
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, longs), nullptr));
}

// The first 32-bit value of a property; 0 when it has none.
uint32_t Cardinal(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
  const auto reply = GetProperty(c, window, property, type, 1);
  // A missing reply, another format or fewer than 4 bytes all give 0, which is also
  // XCB_WINDOW_NONE for a window property.
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
  return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
}

// WM_CLASS holds the instance and the class, each ended by a NUL.
std::vector<std::string> ClassNames(xcb_connection_t* c, xcb_window_t window) {
  std::vector<std::string> names;
  const auto reply = GetProperty(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, kClassBytes / 4);
  // Format 8 means byte data; anything else, including no property at all, gives no names.
  if (!reply || reply->format != 8) return names;
  const std::string_view value(static_cast<const char*>(xcb_get_property_value(reply.get())),
                               static_cast<size_t>(xcb_get_property_value_length(reply.get())));
  size_t at = 0;
  // For "xterm\0XTerm\0" this takes "xterm" at 0-5, then "XTerm" at 6-11, and stops when `at`
  // reaches 12; empty parts from doubled NULs are skipped, and a last part with no NUL is still
  // kept.
  while (at < value.size()) {
    const size_t end = value.find('\0', at);
    const std::string_view part = value.substr(at, end == std::string_view::npos ? value.npos : end - at);
    if (!part.empty()) names.emplace_back(part);
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  // The class ("XTerm") is the name users know; the instance ("xterm") follows.
  if (names.size() == 2) std::swap(names[0], names[1]);
  return names;
}
}  // namespace

X11ActiveWindow::X11ActiveWindow(Report report) : report_(std::move(report)) {}

X11ActiveWindow::~X11ActiveWindow() { Stop(); }

// only_if_exists is 0, so the server creates the atom if needed; XCB_ATOM_NONE comes back only
// when the request fails.
unsigned X11ActiveWindow::InternAtom(const char* name) {
  const std::string_view text(name);
  Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      connection_, xcb_intern_atom(connection_, 0, static_cast<uint16_t>(text.size()), name), nullptr));
  return reply ? reply->atom : static_cast<unsigned>(XCB_ATOM_NONE);
}

bool X11ActiveWindow::Start(const char* display) {
  // Already started: the existing connection and thread stay as they are.
  if (connection_) return true;
  int screenNumber = 0;
  connection_ = xcb_connect(display, &screenNumber);
  // xcb_connect returns a connection object even on failure, and that object must still be freed
  // with xcb_disconnect.
  if (xcb_connection_has_error(connection_)) {
    xcb_disconnect(connection_);
    connection_ = nullptr;
    return false;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  // screenNumber comes from the display string, so ":0.1" gives 1 and the iterator advances once.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
  activeAtom_ = InternAtom("_NET_ACTIVE_WINDOW");
  pidAtom_ = InternAtom("_NET_WM_PID");
  // Property-change events on the root are all Watch waits for; the flush sends this request
  // before the first report.
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(connection_);
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // The first report runs before the thread exists, so the two can never run ReportActiveWindow at
  // once.
  ReportActiveWindow();
  thread_ = std::thread([this] { Watch(); });
  return true;
}

void X11ActiveWindow::Stop() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    // Adding 1 makes the eventfd readable, which wakes Watch's poll; joining before closing keeps
    // the thread from polling a closed descriptor.
    [[maybe_unused]] const ssize_t written = write(stopFd_, &one, sizeof one);
    thread_.join();
  }
  if (stopFd_ >= 0) close(stopFd_);
  stopFd_ = -1;
  if (connection_) xcb_disconnect(connection_);
  connection_ = nullptr;
}

// Blocks on the X connection and the stop eventfd; ends when stopped or when the X server goes away.
void X11ActiveWindow::Watch() {
  for (;;) {
    bool changed = false;
    // Takes only events already read, without blocking; each one is freed after use.
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
      // The high bit of response_type marks events sent by SendEvent; masking it treats those like
      // server-generated ones.
      if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        changed = changed || (notify->window == root_ && notify->atom == activeAtom_);
      }
      std::free(event);
    }
    // A broken connection ends the thread; Stop still joins it and disconnects.
    if (xcb_connection_has_error(connection_)) return;
    // A burst of changes read at once is one look at the window now active. Its replies may bring
    // events along into the connection's queue, which the socket will not signal again: drain first.
    if (changed) {
      ReportActiveWindow();
      continue;
    }
    pollfd fds[2] = {{xcb_get_file_descriptor(connection_), POLLIN, 0}, {stopFd_, POLLIN, 0}};
    // A failed poll, such as one cut short by a signal, just goes round again.
    if (poll(fds, 2, -1) < 0) continue;
    if (fds[1].revents != 0) return;
  }
}

void X11ActiveWindow::ReportActiveWindow() {
  const xcb_window_t window = Cardinal(connection_, root_, activeAtom_, XCB_ATOM_WINDOW);
  // lastWindow_ starts at ~0u, so the first call always reports; a window of 0 (none active) is
  // reported once, with no names.
  if (window == lastWindow_) return;
  lastWindow_ = window;
  std::vector<std::string> names;
  if (window != XCB_WINDOW_NONE) {
    names = ClassNames(connection_, window);
    // A window without _NET_WM_PID gives pid 0 here.
    const uint32_t pid = Cardinal(connection_, window, pidAtom_, XCB_ATOM_CARDINAL);
    for (std::string& name : ProcessNames(static_cast<pid_t>(pid))) names.push_back(std::move(name));
  }
  if (report_) report_(MakeProgramIdentity(names));
}

}  // namespace tavlin::programs
