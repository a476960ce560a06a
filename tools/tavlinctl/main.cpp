/*
 * The tavlinctl entry point answers --help and --version, parses the other arguments into a
 * CommandLine, and passes it to the function its command routes to. Options may come before or
 * after the command. The first word that is not an option is the command, and the words after it
 * are its arguments. A parse failure prints the usage on stderr and exits 2. Each routed function
 * returns the process's exit status.
 */
#include <cstdio>
#include <string>
#include <string_view>

#include "command_line.h"
#include "version.h"

namespace tavlin::ctl {
namespace {

constexpr const char* kUsage =
    "usage: tavlinctl [--json] [--simulate[=FILE]] [--dump REGION] COMMAND [ARGS]\n"
    "  describe FILE                      top-level collections of a report descriptor (raw or hex text)\n"
    "  interfaces                         HID interfaces present and the supported ones among them\n"
    "  devices                            the products found, with connection and online state\n"
    "  info PRODUCT                       the device information block\n"
    "  power PRODUCT                      battery level and charge state\n"
    "  read-config PRODUCT OFFSET LENGTH  read the settings area\n"
    "  write-config PRODUCT OFFSET HEX..  write bytes to the settings area\n"
    "  key-table PRODUCT                  read the key table\n"
    "  apply PRODUCT PROFILE_FILE         put a stored profile and the macros beside it on the keyboard,\n"
    "        [--screen WIDTHxHEIGHT]      the mouse or the pad, as switching to it does\n"
    "PRODUCT is keyboard, mouse, pad or headset.\n"
    "Exit status: 0 done; 1 an operation on a device failed (the product not connected, out of reach or\n"
    "refusing, or the macros of an applied profile too large for it); 2 bad usage or input (unknown\n"
    "command or product, bad arguments, a missing, unreadable or malformed file; nothing is sent then).\n";

struct Route {
  std::string_view command;
  int (*run)(const CommandLine&);
};

// Every product subcommand, devices included, routes to RunDeviceCommand, which looks the command
// up again by name.
constexpr Route kRoutes[] = {
    {"describe", RunDescribe},          {"interfaces", RunInterfaces},   {"devices", RunDeviceCommand},
    {"info", RunDeviceCommand},         {"power", RunDeviceCommand},     {"read-config", RunDeviceCommand},
    {"write-config", RunDeviceCommand}, {"key-table", RunDeviceCommand}, {"apply", RunDeviceCommand},
};

// Returns nullopt for an unknown --option, for --dump or --screen with nothing after it, or when
// no command was given. A repeated option keeps its last value, and "--simulate=" stores "" just
// as "--simulate" does.
std::optional<CommandLine> Parse(int argc, char** argv) {
  CommandLine line;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--json") {
      line.json = true;
    } else if (arg == "--simulate") {
      line.simulate = "";
    } else if (arg.starts_with("--simulate=")) {
      line.simulate = std::string(arg.substr(11));
    } else if (arg == "--dump") {
      // The next argument is consumed as the value, so it is not taken as the command.
      if (++i == argc) return std::nullopt;
      line.dump = argv[i];
    } else if (arg == "--screen") {
      if (++i == argc) return std::nullopt;
      line.screen = argv[i];
    } else if (arg.starts_with("--screen=")) {
      line.screen = std::string(arg.substr(9));
    } else if (arg.starts_with("--")) {
      return std::nullopt;
    } else if (line.command.empty()) {
      line.command = arg;
    } else {
      line.arguments.emplace_back(arg);
    }
  }
  if (line.command.empty()) return std::nullopt;
  return line;
}

}  // namespace

int UsageError(const std::string& message) {
  std::fprintf(stderr, "tavlinctl: %s\n", message.c_str());
  return kExitUsage;
}

}  // namespace tavlin::ctl

int main(int argc, char** argv) {
  using namespace tavlin::ctl;
  // --help, -h and --version count only as the sole argument. Beside a command, --help is an
  // unknown option and gives the usage on stderr with exit 2.
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    std::fputs(kUsage, stdout);
    return kExitOk;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    const auto version = tavlin::Version();
    // The version is printed with an explicit length taken from its size().
    std::printf("tavlinctl %.*s\n", static_cast<int>(version.size()), version.data());
    return kExitOk;
  }
  auto line = Parse(argc, argv);
  if (!line) {
    std::fputs(kUsage, stderr);
    return kExitUsage;
  }
  // The first route whose name matches runs; every name in the table is distinct.
  for (const Route& route : kRoutes)
    if (route.command == line->command) return route.run(*line);
  return UsageError("unknown command \"" + line->command + "\" (see tavlinctl --help)");
}
