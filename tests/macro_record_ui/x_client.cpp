/*
 * Drives the X server from a second client: XTest fakes key, button and motion events as real
 * input, and the client's own window and frame stand in for another application and a reparenting
 * window manager. Each sending call flushes so the event leaves at once, and each state-changing
 * call syncs so the server has acted before the test checks anything. WindowGets polls the
 * connection until an event of one type reaches window_ or the wait runs out. The grab probes
 * report whether the program under test currently holds the keyboard or pointer.
 */
#include "x_client.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

namespace tavlin::testing {
namespace {
// X key codes are evdev codes plus this offset.
constexpr unsigned kEvdevToX = 8;
}

XClient::XClient() : display_(XOpenDisplay(nullptr)) {
  int event = 0, error = 0, major = 0, minor = 0;
  // xtest_ stays false without a display, so Open() is false whenever either is missing.
  xtest_ = display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

XClient::~XClient() {
  if (!display_) return;
  if (window_) XDestroyWindow(display_, window_);
  // The root's _NET_SUPPORTED property is set only by FrameWindow, so it is deleted only when a
  // frame was made.
  if (frame_) {
    XDeleteProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_SUPPORTED", False));
    XDestroyWindow(display_, frame_);
  }
  XCloseDisplay(display_);
}

void XClient::Key(unsigned evdev, bool down, unsigned afterMs) {
  // Example: evdev 30 (A) is sent as X key code 38.
  XTestFakeKeyEvent(display_, evdev + kEvdevToX, down ? True : False, afterMs);
  XFlush(display_);
}

void XClient::Tap(unsigned evdev) {
  // Both events go out with no delay, so the release follows the press at once.
  Key(evdev, true);
  Key(evdev, false);
}

void XClient::Button(unsigned button, bool down) {
  XTestFakeButtonEvent(display_, button, down ? True : False, CurrentTime);
  XFlush(display_);
}

void XClient::Click(unsigned button) {
  Button(button, true);
  Button(button, false);
}

void XClient::MoveTo(int x, int y) {
  XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
  XFlush(display_);
}

void XClient::ShowWindowAt(int x, int y, int size) {
  XSetWindowAttributes attributes{};
  // Override-redirect keeps any window manager from moving or framing this window.
  attributes.override_redirect = True;
  attributes.event_mask = KeyPressMask | ButtonPressMask | StructureNotifyMask;
  window_ = XCreateWindow(display_, DefaultRootWindow(display_), x, y, static_cast<unsigned>(size),
                          static_cast<unsigned>(size), 0, CopyFromParent, InputOutput, CopyFromParent,
                          CWOverrideRedirect | CWEventMask, &attributes);
  XMapRaised(display_, window_);
  XEvent mapped;
  XWindowEvent(display_, window_, StructureNotifyMask, &mapped);  // a map without a window manager
  while (mapped.type != MapNotify) XWindowEvent(display_, window_, StructureNotifyMask, &mapped);
  // Focus is set only after MapNotify, since an unmapped window cannot take the focus.
  XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XClient::FrameWindow(unsigned long window, int top) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, window, &attributes);
  int x = 0, y = 0;
  Window child = 0;
  // The window's top-left corner in root coordinates, so the frame can be placed around it without
  // moving it on screen.
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  // The frame starts `top` pixels above the window and is that much taller, leaving the strip
  // above the reparented window.
  frame_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y - top,
                               static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height + top),
                               0, 0, 0);
  XReparentWindow(display_, window, frame_, 0, top);
  XMapWindow(display_, frame_);
  // What such a window manager says of itself and of the frame.
  const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  XChangeProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_SUPPORTED", False), XA_ATOM,
                  32, PropModeReplace, reinterpret_cast<const unsigned char*>(&extents), 1);
  // Example: top = 30 gives {0, 0, 30, 0}, a frame 30 pixels high only above the window.
  const long margins[4] = {0, 0, top, 0};  // left, right, top, bottom
  XChangeProperty(display_, window, extents, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(margins), 4);
  XSync(display_, False);
}

void XClient::FocusWindow(unsigned long window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XSync(display_, False);
}

void XClient::DropWindowEvents() {
  XSync(display_, False);
  XEvent event;
  // Discards every queued key and button press for window_; the loop body is empty on purpose.
  while (XCheckWindowEvent(display_, window_, KeyPressMask | ButtonPressMask, &event)) {
  }
}

// Each pass syncs, checks the queue for an event of `type` on window_, and otherwise sleeps on the
// connection for the time left; false once the deadline has passed.
bool XClient::WindowGets(int type, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    XSync(display_, False);
    XEvent event;
    if (XCheckTypedWindowEvent(display_, window_, type, &event)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                            std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // Wakes as soon as the server sends anything, or when the remaining time runs out.
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

bool XClient::WindowGetsKeyPress(std::chrono::milliseconds wait) { return WindowGets(KeyPress, wait); }
bool XClient::WindowGetsButtonPress(std::chrono::milliseconds wait) { return WindowGets(ButtonPress, wait); }

bool XClient::CanGrabKeyboard() {
  const int status =
      XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
  return status == GrabSuccess;
}

// Unlike CanGrabKeyboard, the grab is kept until ReleaseKeyboard.
bool XClient::HoldKeyboard() {
  const int status =
      XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(display_, False);
  return status == GrabSuccess;
}

void XClient::ReleaseKeyboard() {
  XUngrabKeyboard(display_, CurrentTime);
  XSync(display_, False);
}

bool XClient::CanGrabPointer() {
  const int status = XGrabPointer(display_, DefaultRootWindow(display_), False, ButtonPressMask, GrabModeAsync,
                                  GrabModeAsync, None, None, CurrentTime);
  XUngrabPointer(display_, CurrentTime);
  XSync(display_, False);
  return status == GrabSuccess;
}

bool XClient::CapsLocked() {
  XkbStateRec state{};
  XkbGetState(display_, XkbUseCoreKbd, &state);
  // Caps Lock shows as the locked Lock modifier.
  return (state.locked_mods & LockMask) != 0;
}

}  // namespace tavlin::testing
