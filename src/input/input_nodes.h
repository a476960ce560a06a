// The input event nodes (/dev/input/event*) of the USB device a command interface belongs to. A product
// exposes its keys and buttons on other interfaces of the same USB device than the one the program talks
// to; they are found as the command interface's siblings through udev (up to the USB device, down to its
// input devices), never by name.
#pragma once

#include <string>
#include <vector>

namespace tavlin::input {

// The event nodes of the USB device that holds the hidraw node `hidrawNode` ("/dev/hidraw3"), sorted;
// empty when the node is not a hidraw node of a USB device (a simulated one) or the device has none.
std::vector<std::string> FindInputNodes(const std::string& hidrawNode);

// 0 when this user may open the event node for reading, else the errno of the refused open. Opening it
// reads nothing.
int InputNodeOpenError(const std::string& node);

}  // namespace tavlin::input
