// A private X desktop for tests: Xvfb with a real window manager (openbox, which keeps the root
// window's _NET_ACTIVE_WINDOW) and small X clients of different classes, focused with xdotool as a
// user's alt-tab would. Everything started here is stopped with the object.
#pragma once

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <poll.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>

#include <string>
#include <vector>

#include "support/spawn_child.h"

namespace tavlin::testing {

class XDesktop {
 public:
  XDesktop() = default;
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;
  ~XDesktop() {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
      kill(*it, SIGTERM);
      waitpid(*it, nullptr, 0);
    }
  }

  // Starts the X server, waited for until it is ready; DISPLAY names it from then on. The clients are
  // opened next, then the window manager (StartWindowManager), which takes on the windows already shown.
  bool Start(std::string& error) {
    std::string display;
    if (Spawn({"Xvfb", "-displayfd", "{fd}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"}, &display) < 0 ||
        display.empty()) {
      error = "Xvfb did not start";
      return false;
    }
    display_ = ":" + display;
    setenv("DISPLAY", display_.c_str(), 1);
    return true;
  }

  // Openbox, once it manages the `clients` windows shown so far (it lists them in the root window's
  // _NET_CLIENT_LIST). False when it does not within the bound.
  bool StartWindowManager(int clients) {
    return Spawn({"openbox", "--sm-disable"}, nullptr) >= 0 && WaitForClientList(clients);
  }

  // Waits for the root window's property events until _NET_CLIENT_LIST lists `clients` windows, bounded.
  bool WaitForClientList(int clients) {
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(c)) {
      xcb_disconnect(c);
      return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_CLIENT_LIST";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    const xcb_atom_t check = atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(atom);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool ready = false;
    while (!ready && !xcb_connection_has_error(c)) {
      xcb_get_property_reply_t* property =
          xcb_get_property_reply(c, xcb_get_property(c, 0, root, check, XCB_ATOM_WINDOW, 0, 64), nullptr);
      ready = property && xcb_get_property_value_length(property) >= clients * 4;
      std::free(property);
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (ready || left.count() <= 0) break;
      pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(left.count()));
      while (xcb_generic_event_t* event = xcb_poll_for_event(c)) std::free(event);
    }
    xcb_disconnect(c);
    return ready;
  }

  const std::string& Display() const { return display_; }

  // Starts an X client and returns its window once it is shown; empty when it does not appear.
  std::string OpenClient(const std::vector<std::string>& argv, const std::string& windowClass) {
    if (Spawn(argv, nullptr) < 0) return {};
    return Run("timeout 20 xdotool search --sync --onlyvisible --class " + windowClass + " | head -n 1");
  }

  // `window` takes the focus and comes to the top, as after a click or alt-tab; the window manager then
  // names it the active one. (Openbox refuses an activation request for a window that takes no keyboard
  // input, such as xclock's, but follows the focus of any.)
  bool Activate(const std::string& window) {
    return system(("timeout 20 xdotool windowraise " + window + " windowfocus --sync " + window).c_str()) == 0;
  }

  // The first line a shell command prints.
  static std::string Run(const std::string& command) {
    std::string line;
    if (FILE* out = popen(command.c_str(), "r")) {
      for (int c = fgetc(out); c != EOF && c != '\n'; c = fgetc(out)) line.push_back(static_cast<char>(c));
      pclose(out);
    }
    return line;
  }

 private:
  pid_t Spawn(std::vector<std::string> argv, std::string* line) {
    const pid_t pid = SpawnChild(std::move(argv), line);
    if (pid > 0) children_.push_back(pid);
    return pid;
  }

  std::string display_;
  std::vector<pid_t> children_;
};

}  // namespace tavlin::testing
