// How the reader reaches an event node: open it, take its events from everyone else (EVIOCGRAB) or give
// them back, close it. The system's calls by default; tests put their own in front to see every grab.
#pragma once

#include <string>

namespace tavlin::input {

class InputNodeAccess {
 public:
  virtual ~InputNodeAccess() = default;
  // Opens the node for reading, non-blocking; -1 (errno set) when it cannot.
  virtual int Open(const std::string& node);
  // Takes (`on`) or gives back the node's events: while taken, no other reader gets them (the desktop
  // neither). The kernel gives them back when the descriptor closes. False when refused.
  virtual bool Grab(int fd, bool on);
  virtual void Close(int fd);
};

// The system's calls.
InputNodeAccess& SystemInputNodes();

}  // namespace tavlin::input
