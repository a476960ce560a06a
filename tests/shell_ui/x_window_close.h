#pragma once

// Closing another program's window as an X desktop does, for the tests (Xlib kept out of Qt's way).

#include <sys/types.h>

#include <string>

struct _XDisplay;

namespace tavlin::testing {

class XDesktop {
 public:
  XDesktop();  // connects to $DISPLAY
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The shown top-level window of process `pid` with this title; 0 when there is none.
  unsigned long ShownWindow(pid_t pid, const std::string& title) const;
  // Sends WM_DELETE_WINDOW, what the desktop sends when the user closes the window.
  void AskToClose(unsigned long window) const;

 private:
  ::_XDisplay* display_ = nullptr;
};

}  // namespace tavlin::testing
