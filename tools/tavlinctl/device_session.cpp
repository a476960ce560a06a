/*
 * Helpers shared by the device subcommands: failure Outcomes with their exit status, opening the
 * backend, addressing a product, and hex formatting and parsing. OpenSession comes first and owns
 * the backend. Address then searches that backend for the product and returns a connection
 * together with the backend pointer borrowed from the session, so the Session must outlive the
 * Addressed value. With --simulate the session also keeps a second, non-owning pointer to the same
 * SimBackend, which CheckDump and AddDump use.
 */
#include "device_session.h"

#include <algorithm>
#include <cstdio>

#include "hid/device_status.h"
#include "hid/udev_backend.h"
#include "sim/scenario.h"

namespace tavlin::ctl {

namespace {
Outcome FailureWith(int exit, const std::string& message) {
  Outcome outcome;
  outcome.exit = exit;
  outcome.text = message;
  return outcome;
}
}  // namespace

Outcome BadInput(const std::string& message) { return FailureWith(kExitUsage, message); }

Outcome Failed(const std::string& message) { return FailureWith(kExitFailed, message); }

// Each known hid status gets its own message and any other code reads "unexpected status";
// DeviceFailure appends the number in every case.
std::string StatusText(int status) {
  switch (status) {
    case kStatusNotExchanged:
      return "no answer from the device";
    case kStatusWriteFailed:
      return "the request could not be written";
    case kStatusWirelessUnreachable:
      return "the receiver answered 0xAA: the wireless device is out of reach";
    case kStatusDeviceFailed:
      return "the device answered status 0xFF";
    case kStatusDeviceRejected:
      return "the device answered status 0xFE";
    case kStatusBadKeyTablePage:
      return "no such key table page";
    default:
      return "unexpected status";
  }
}

Outcome DeviceFailure(ProductKind product, const std::string& what, int status) {
  return Failed(std::string(ProductName(product)) + ": " + what + " failed: " + StatusText(status) + " (" +
                std::to_string(status) + ")");
}

std::optional<Session> OpenSession(const CommandLine& line, Outcome* failure) {
  Session session;
  if (line.simulate) {
    std::string error;
    std::optional<sim::Scenario> scenario =
        line.simulate->empty() ? sim::DefaultScenario() : sim::LoadScenario(*line.simulate, &error);
    if (!scenario) {
      *failure = BadInput(error);
      return std::nullopt;
    }
    auto simulator = std::make_unique<sim::SimBackend>(*scenario);
    // The raw pointer is taken before the unique_ptr moves into session.backend. It stays valid,
    // since moving the unique_ptr keeps the same object.
    session.simulator = simulator.get();
    session.backend = std::move(simulator);
    return session;
  }
  auto udev = std::make_unique<hid::UdevBackend>();
  if (!udev->Valid()) {
    *failure = Failed("cannot list HID devices (libudev unavailable)");
    return std::nullopt;
  }
  session.backend = std::move(udev);
  return session;
}

std::optional<Addressed> Address(Session& session, ProductKind product, Outcome* failure) {
  // The first link of this product that has a command path and connects is used. A link that fails
  // to connect is skipped silently, so with every link failing the only message is "is not
  // connected".
  for (const FoundLink& link : FindProducts(*session.backend)) {
    if (link.product != product || link.commandPath.empty()) continue;
    auto connection = ConnectProduct(*session.backend, link);
    if (!connection) continue;
    return Addressed{product, link, std::move(connection), session.backend.get()};
  }
  *failure = Failed(std::string(ProductName(product)) + " is not connected");
  return std::nullopt;
}

// Each line shows base+line as at least four hex digits, then " %02x" per byte. With collapse, a
// full 16-byte line equal to the one before prints a single "*" for the whole run, and a short
// final line is never collapsed. 48 zero bytes give "0000  00 ...", then "*". The last newline is
// removed.
std::string HexDump(const std::vector<uint8_t>& bytes, size_t base, bool collapse) {
  std::string out;
  char cell[16];
  bool starred = false;
  for (size_t line = 0; line < bytes.size(); line += 16) {
    const size_t end = std::min(bytes.size(), line + 16);
    const bool repeat = collapse && line >= 16 && end - line == 16 &&
                        std::equal(bytes.begin() + line, bytes.begin() + end, bytes.begin() + line - 16);
    if (repeat) {
      if (!starred) out += "*\n";
      starred = true;
      continue;
    }
    starred = false;
    std::snprintf(cell, sizeof cell, "%04zx ", base + line);
    out += cell;
    for (size_t i = line; i < end; ++i) {
      std::snprintf(cell, sizeof cell, " %02x", bytes[i]);
      out += cell;
    }
    out += '\n';
  }
  if (!out.empty()) out.pop_back();
  return out;
}

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string out;
  char cell[4];
  for (uint8_t byte : bytes) {
    std::snprintf(cell, sizeof cell, "%02x", byte);
    out += cell;
  }
  return out;
}

// More than 12 characters is refused, which keeps the value far below size_t overflow. Hex digits
// are accepted only after a 0x or 0X prefix, and a prefix with no digits is refused. "0x1F" gives
// 31, "1F" is refused, and `limit` itself is allowed.
std::optional<size_t> ParseNumber(const std::string& text, size_t limit) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  const bool hex = text.starts_with("0x") || text.starts_with("0X");
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return std::nullopt;
  size_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    value = value * (hex ? 16 : 10) + static_cast<size_t>(digit);
  }
  if (value > limit) return std::nullopt;
  return value;
}

// The arguments are joined before pairing, so "0 102" gives 01 02. An empty or odd-length join is
// refused. Each pair is parsed with a 0x prefix added, so an argument that itself carries 0x
// fails.
std::optional<std::vector<uint8_t>> ParseHexBytes(const std::vector<std::string>& arguments, size_t first) {
  std::string digits;
  for (size_t i = first; i < arguments.size(); ++i) digits += arguments[i];
  if (digits.empty() || digits.size() % 2 != 0) return std::nullopt;
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i < digits.size(); i += 2) {
    const auto value = ParseNumber("0x" + digits.substr(i, 2), 0xFF);
    if (!value) return std::nullopt;
    bytes.push_back(static_cast<uint8_t>(*value));
  }
  return bytes;
}

}  // namespace tavlin::ctl
