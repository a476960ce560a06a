#include "command_line.h"

namespace tavlin::ctl {

int RunDeviceCommand(const CommandLine& line) {
  return UsageError("\"" + line.command + "\" is not available in this build");
}

}  // namespace tavlin::ctl
