#pragma once

// What the device list says about supported products this user may not open: which node, why, and the
// udev rule that gives the user at the seat access (to the command interface, or to the keys of a keyboard
// or mouse, without which recording and the reactive lights go without them).

#include <QString>
#include <vector>

#include "hid/discovery.h"

namespace tavlin::devices {

// One paragraph per product, from the language table; empty when there is nothing to say.
QString AccessNoticeText(const std::vector<hid::AccessProblem>& problems);

}  // namespace tavlin::devices
