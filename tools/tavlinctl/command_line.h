#pragma once

// tavlinctl's parsed command line and the subcommands, one file each.

#include <optional>
#include <string>
#include <vector>

namespace tavlin::ctl {

struct CommandLine {
  std::string command;                  // "describe", "interfaces", ...
  std::vector<std::string> arguments;   // positional arguments after the command
  bool json = false;                    // --json
  std::optional<std::string> simulate;  // --simulate ("" = the default scenario) or --simulate=FILE
  std::optional<std::string> dump;      // --dump REGION
  std::optional<std::string> screen;    // --screen WIDTHxHEIGHT (apply)
};

// Exit status of every subcommand, as the usage text says: 0 success, 1 an operation on a device failed
// (the product absent included), 2 bad usage or input (arguments, product names, unreadable files).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

// Prints "tavlinctl: <message>" on stderr and returns kExitUsage.
int UsageError(const std::string& message);

int RunDescribe(const CommandLine&);       // describe FILE [--json]
int RunInterfaces(const CommandLine&);     // interfaces [--json]
int RunDeviceCommand(const CommandLine&);  // devices, info, power, read-config, write-config, key-table,
                                           // apply

}  // namespace tavlin::ctl
