/*
 * Finds a viewable top-level window by the process that owns it and its title, then asks that
 * window to close the way a window manager would. XDesktop opens one X connection in its
 * constructor and closes it in its destructor; both member functions use that connection.
 * ShownWindow walks the root window's direct children and returns the first one whose _NET_WM_PID
 * matches and which is viewable with exactly the given title. AskToClose sends a WM_PROTOCOLS
 * client message carrying WM_DELETE_WINDOW to that window id and flushes it.
 */
#include "x_window_close.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tavlin::testing {
namespace {

// A window without the property, or with it stored as another type, yields no single CARDINAL item
// and counts as not belonging.
bool BelongsTo(Display* display, Window window, pid_t pid) {
  const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = 0;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                         &value) != Success ||
      !value)
    return false;
  // Xlib hands format-32 property data back as an array of long, so the pid is read as unsigned
  // long, not as a 32-bit value.
  const bool ours = items == 1 && *reinterpret_cast<unsigned long*>(value) == static_cast<unsigned long>(pid);
  XFree(value);
  return ours;
}

bool ShownWithTitle(Display* display, Window window, const std::string& title) {
  XWindowAttributes attributes{};
  // A window that is unmapped, or mapped under an unmapped ancestor, is not IsViewable and is
  // skipped, so only windows actually on screen match.
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  char* name = nullptr;
  if (!XFetchName(display, window, &name) || !name) return false;
  const bool same = title == name;
  XFree(name);
  return same;
}

}  // namespace

XDesktop::XDesktop() : display_(XOpenDisplay(nullptr)) {}

XDesktop::~XDesktop() {
  if (display_) XCloseDisplay(display_);
}

unsigned long XDesktop::ShownWindow(pid_t pid, const std::string& title) const {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  // With no connection, or when the tree query fails, the result is 0, the same value as "no such
  // window".
  if (!display_ || !XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
    return 0;
  Window found = 0;
  // The loop stops at the first match.
  for (unsigned i = 0; i < count && !found; ++i)
    if (BelongsTo(display_, children[i], pid) && ShownWithTitle(display_, children[i], title))
      found = children[i];
  // XQueryTree allocates the children array; it is freed here even when a match ended the loop
  // early.
  if (children) XFree(children);
  return found;
}

void XDesktop::AskToClose(unsigned long window) const {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // An empty event mask makes the X server deliver the event to the client that created the
  // window, which is the program owning it.
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Nothing else here flushes the output buffer, so without this the request could stay queued
  // while the test goes on waiting for the window to close.
  XFlush(display_);
}

}  // namespace tavlin::testing
