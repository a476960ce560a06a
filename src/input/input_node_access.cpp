#include "input/input_node_access.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tavlin::input {

int InputNodeAccess::Open(const std::string& node) {
  return ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

bool InputNodeAccess::Grab(int fd, bool on) {
  // EVIOCGRAB takes its argument by value: non-zero takes the device, zero gives it back.
  return ::ioctl(fd, EVIOCGRAB, on ? 1 : 0) == 0;
}

void InputNodeAccess::Close(int fd) { ::close(fd); }

InputNodeAccess& SystemInputNodes() {
  static InputNodeAccess system;
  return system;
}

}  // namespace tavlin::input
