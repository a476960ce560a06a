#include "command_line.h"

namespace tavlin::ctl {

int RunInterfaces(const CommandLine& line) {
  return UsageError("\"" + line.command + "\" is not available in this build");
}

}  // namespace tavlin::ctl
