#pragma once

// What the device subcommands share: the backend they run on (the machine's hidraw nodes, or the
// simulator), the product they address, their result and how it is printed.

#include <json/json.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apply_input.h"
#include "command_line.h"
#include "hid/device_connection.h"
#include "hid/hid_backend.h"
#include "product_finder.h"
#include "sim/device_memory.h"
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
  std::string dumpText;            // --dump, printed after the result
  std::vector<std::string> notes;  // after a success, each told on stderr as "tavlinctl: <note>"
};

// A subcommand's failure, printed as "tavlinctl: <message>": bad usage or input (exit status 2), or an
// operation on a device that failed, the device being absent included (exit status 1).
Outcome BadInput(const std::string& message);
Outcome Failed(const std::string& message);
// "mouse: reading the information block failed: the device answered status 0xFE (-103)", exit status 1.
Outcome DeviceFailure(ProductKind product, const std::string& what, int status);
std::string StatusText(int status);

// The backend --simulate asks for, or the machine's. nullopt, with the failure in *failure, when it cannot
// be set up: an unreadable scenario file is bad input, a machine without libudev a failure.
std::optional<Session> OpenSession(const CommandLine& line, Outcome* failure);

// A device subcommand's arguments, checked before any device is touched, so that bad usage is reported as
// such whether or not the product is there.
struct Request {
  ProductKind product = ProductKind::Keyboard;
  size_t offset = 0;                // read-config, write-config
  size_t length = 0;                // read-config
  std::vector<uint8_t> bytes;       // write-config
  std::optional<ApplyInput> apply;  // apply: the profile and its macros, read and checked
  int screenWidth = 0;              // apply --screen
  int screenHeight = 0;
};

// The product named on the command line, connected (the cable when both are plugged).
struct Addressed {
  ProductKind product = ProductKind::Keyboard;
  FoundLink link;
  std::unique_ptr<hid::DeviceConnection> connection;
  hid::HidBackend* backend = nullptr;  // the session's, for a driver that opens its own connection
};
// nullopt, with the failure to report in *failure, when the product is not connected.
std::optional<Addressed> Address(Session& session, ProductKind product, Outcome* failure);

// "0000  01 02 ..." lines of 16 bytes, offsets from `base`. With `collapse`, a run of lines equal to the one
// before is shown as a single "*", as hexdump does.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t base, bool collapse = false);
std::string Hex(const std::vector<uint8_t>& bytes);  // "0102ff"
// Decimal or 0x-prefixed hexadecimal, at most `limit`.
std::optional<size_t> ParseNumber(const std::string& text, size_t limit);
// Hexadecimal bytes, from one or several arguments ("01 02 03" or "010203").
std::optional<std::vector<uint8_t>> ParseHexBytes(const std::vector<std::string>& arguments, size_t first);

// The arguments after PRODUCT of read-config (OFFSET LENGTH) and write-config (OFFSET HEXBYTES) into
// `request`; the reason in *error when they are not valid.
bool CheckReadConfig(const CommandLine& line, Request& request, std::string* error);
bool CheckWriteConfig(const CommandLine& line, Request& request, std::string* error);
// apply: PRODUCT (mouse or pad), PROFILE_FILE and --screen; the documents are read here, before any device.
bool CheckApply(const CommandLine& line, Request& request, std::string* error);

// The subcommands, each on its addressed product.
Outcome RunDevices(Session& session);
Outcome RunInfo(Addressed& device, const Request& request);
Outcome RunPower(Addressed& device, const Request& request);
Outcome RunReadConfig(Addressed& device, const Request& request);
Outcome RunWriteConfig(Addressed& device, const Request& request);
Outcome RunKeyTable(Addressed& device, const Request& request);
Outcome RunApply(Addressed& device, const Request& request);

// --dump REGION[:OFFSET:LENGTH]: a part of the simulated product's memory, shown after the command.
struct DumpRequest {
  sim::Region region = sim::Region::Info;
  size_t offset = 0;
  std::optional<size_t> length;  // the whole region when not given
};
// nullopt, with the reason in *error, when `spec` names no region or a part outside it.
std::optional<DumpRequest> CheckDump(Session& session, ProductKind product, const std::string& spec,
                                     std::string* error);
void AddDump(Session& session, ProductKind product, const DumpRequest& dump, Outcome& outcome);

}  // namespace tavlin::ctl
