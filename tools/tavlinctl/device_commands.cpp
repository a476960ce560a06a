// The device subcommands' route: a command's arguments (and --dump) are checked first, so that bad usage
// exits 2 whether or not the product is there; then the product is addressed and the command run, and a
// product that is absent or fails the operation exits 1.

#include <iostream>
#include <limits>
#include <string_view>

#include "device_session.h"

namespace tavlin::ctl {

namespace {

// The upper argument count for write-config, whose hex bytes may span any number of arguments.
constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

// One row per product subcommand. The counts bound line.arguments with PRODUCT included. check,
// when not null, validates the rest into the Request; run then acts on the addressed device.
struct DeviceCommand {
  std::string_view name;
  const char* usage;
  size_t fewestArguments;  // PRODUCT included
  size_t mostArguments;
  bool (*check)(const CommandLine&, Request&, std::string*);  // the arguments after PRODUCT, if any
  Outcome (*run)(Addressed&, const Request&);
};

// devices is not listed: it addresses no product, and Run handles it before this table is
// searched.
constexpr DeviceCommand kDeviceCommands[] = {
    {"info", "info PRODUCT", 1, 1, nullptr, RunInfo},
    {"power", "power PRODUCT", 1, 1, nullptr, RunPower},
    {"read-config", "read-config PRODUCT OFFSET LENGTH", 3, 3, CheckReadConfig, RunReadConfig},
    {"write-config", "write-config PRODUCT OFFSET HEX..", 3, kAnyNumber, CheckWriteConfig, RunWriteConfig},
    {"key-table", "key-table PRODUCT", 1, 1, nullptr, RunKeyTable},
    {"apply", "apply PRODUCT PROFILE_FILE [--screen WIDTHxHEIGHT]", 2, 2, CheckApply, RunApply},
};

const DeviceCommand* FindCommand(const std::string& name) {
  for (const DeviceCommand& command : kDeviceCommands)
    if (command.name == name) return &command;
  return nullptr;
}

// Returns an Outcome, with exit 2, only on bad input. nullopt means the request is filled. The
// count is checked before arguments[0] is read, and every row needs at least one argument, so
// PRODUCT is there.
std::optional<Outcome> CheckArguments(const DeviceCommand& command, const CommandLine& line,
                                      Request& request) {
  const size_t count = line.arguments.size();
  if (count < command.fewestArguments || count > command.mostArguments)
    return BadInput(std::string("usage: tavlinctl ") + command.usage + " (see tavlinctl --help)");
  const auto product = ProductFromName(line.arguments[0]);
  if (!product)
    return BadInput("no such product \"" + line.arguments[0] + "\" (keyboard, mouse, pad or headset)");
  request.product = *product;
  std::string error;
  if (command.check && !command.check(line, request, &error)) return BadInput(error);
  return std::nullopt;
}

Outcome ListDevices(const CommandLine& line) {
  if (line.dump) return BadInput("--dump needs a command on a PRODUCT");
  if (!line.arguments.empty()) return BadInput("devices takes no arguments (see tavlinctl --help)");
  Outcome failure;
  auto session = OpenSession(line, &failure);
  return session ? RunDevices(*session) : failure;
}

// Arguments come first, then the session, then the dump spec, then addressing. The spec needs the
// simulator's region sizes, but it is checked before the product is looked for, so a bad spec
// exits 2 even when the product is absent.
Outcome RunOnProduct(const DeviceCommand& command, const CommandLine& line) {
  Request request;
  if (auto bad = CheckArguments(command, line, request)) return *bad;
  Outcome failure;
  auto session = OpenSession(line, &failure);
  if (!session) return failure;
  std::optional<DumpRequest> dump;
  if (line.dump) {
    std::string error;
    dump = CheckDump(*session, request.product, *line.dump, &error);
    if (!dump) return BadInput(error);
  }
  auto device = Address(*session, request.product, &failure);
  // When the product is absent, the Outcome is Address's failure (exit 1), and a requested dump is
  // still attached to it.
  Outcome outcome = device ? command.run(*device, request) : failure;
  if (dump) AddDump(*session, request.product, *dump, outcome);
  return outcome;
}

Outcome Run(const CommandLine& line) {
  // These checks run before any command is looked up, so these mistakes exit 2 for every command,
  // devices included.
  if (line.dump && !line.simulate) return BadInput("--dump needs --simulate");
  if (line.screen && line.command != "apply") return BadInput("--screen belongs to apply");
  if (line.command == "devices") return ListDevices(line);
  const DeviceCommand* command = FindCommand(line.command);
  if (!command) return BadInput("unknown command \"" + line.command + "\" (see tavlinctl --help)");
  return RunOnProduct(*command, line);
}

// On failure the message goes to stderr and the text is cleared, so only a requested dump reaches
// stdout. With --json and no dump the JSON is null, and nothing is printed there. Notes are told
// only after a success.
void Print(const CommandLine& line, Outcome& outcome) {
  if (outcome.exit != kExitOk) {
    std::cerr << "tavlinctl: " << outcome.text << "\n";
    // Only the dump, if one was asked for, goes to the output after a failure.
    Json::Value onlyDump;
    if (outcome.json.isMember("dump")) onlyDump["dump"] = outcome.json["dump"];
    outcome.json = onlyDump;
    outcome.text.clear();
  } else {
    for (const std::string& note : outcome.notes) std::cerr << "tavlinctl: " << note << "\n";
  }
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  if (line.json && !outcome.json.isNull())
    std::cout << Json::writeString(writer, outcome.json) << "\n";
  else if (!line.json)
    std::cout << outcome.text << outcome.dumpText;
}

}  // namespace

int RunDeviceCommand(const CommandLine& line) {
  Outcome outcome = Run(line);
  Print(line, outcome);
  return outcome.exit;
}

}  // namespace tavlin::ctl
