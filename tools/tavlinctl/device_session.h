#pragma once

// What the device subcommands share: the backend they run on (the machine's hidraw nodes, or the
// simulator), the product they address, their result and how it is printed.

#include <json/json.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "hid/device_connection.h"
#include "hid/hid_backend.h"
#include "product_finder.h"
#include "sim/sim_backend.h"

namespace tavlin::ctl {

struct Session {
  std::unique_ptr<hid::HidBackend> backend;
  sim::SimBackend* simulator = nullptr;  // set with --simulate
};

// The result of one subcommand: printed as text, or as one JSON document with --json.
struct Outcome {
  int exit = kExitOk;
  std::string text;  // the result, or the failure's message
  Json::Value json{Json::objectValue};
  std::string dumpText;  // --dump, printed after the result
};

// A subcommand's failure: prints "tavlinctl: <message>" and gives exit status 2.
Outcome Failure(const std::string& message);
// "mouse: reading the information block failed: the device answered status 0xFE (-103)".
Outcome DeviceFailure(ProductKind product, const std::string& what, int status);
std::string StatusText(int status);

// The backend --simulate asks for, or the machine's. nullopt (with *error) when it cannot be set up.
std::optional<Session> OpenSession(const CommandLine& line, std::string* error);

// The product named on the command line, connected (the cable when both are plugged).
struct Addressed {
  ProductKind product = ProductKind::Keyboard;
  FoundLink link;
  std::unique_ptr<hid::DeviceConnection> connection;
};
// nullopt, with the failure to report in *failure, for an unknown product or one not connected.
std::optional<Addressed> Address(Session& session, const std::string& name, Outcome* failure);

// "0000  01 02 ..." lines of 16 bytes, offsets from `base`. With `collapse`, a run of lines equal to the one
// before is shown as a single "*", as hexdump does.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t base, bool collapse = false);
std::string Hex(const std::vector<uint8_t>& bytes);  // "0102ff"
// Decimal or 0x-prefixed hexadecimal, at most `limit`.
std::optional<size_t> ParseNumber(const std::string& text, size_t limit);
// Hexadecimal bytes, from one or several arguments ("01 02 03" or "010203").
std::optional<std::vector<uint8_t>> ParseHexBytes(const std::vector<std::string>& arguments, size_t first);

// The subcommands, each on its addressed product.
Outcome RunDevices(Session& session);
Outcome RunInfo(Addressed& device);
Outcome RunPower(Addressed& device);
Outcome RunReadConfig(Addressed& device, const CommandLine& line);
Outcome RunWriteConfig(Addressed& device, const CommandLine& line);
Outcome RunKeyTable(Addressed& device);
// --dump REGION[:OFFSET:LENGTH] of the simulated product, added to `outcome`.
bool AddDump(Session& session, ProductKind product, const std::string& spec, Outcome& outcome);

}  // namespace tavlin::ctl
