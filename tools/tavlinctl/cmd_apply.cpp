// apply PRODUCT PROFILE_FILE [--screen WIDTHxHEIGHT]: the product's driver, as the program makes it, takes
// the profile document and sends it as a profile switch does, repairing it as the switch does. The driver is
// never bound to the profile's folder, so it saves nothing there; its macros are read from that folder.

#include <string_view>

#include "device_session.h"
#include "devices/device_class_table.h"
#include "devices/driver_factory.h"
#include "devices/folder_macro_hooks.h"
#include "devices/profile_switch.h"
#include "hid/device_status.h"
#include "products/keyboard/keyboard_driver.h"
#include "products/mouse/mouse_driver.h"
#include "products/pad/mouse_pad_driver.h"
#include "profiles/default_key_assignments.h"

namespace tavlin::ctl {

namespace {

constexpr size_t kMaxScreenSide = 0xFFFF;

// The driver of a product `apply` knows, set up as the device manager sets up the program's.
struct ProductDriver {
  ProductKind product;
  size_t classRow;
};

constexpr ProductDriver kApplyProducts[] = {
    {ProductKind::Keyboard, devices::kKeyboardClass},
    {ProductKind::Mouse, devices::kMouseClass},
    {ProductKind::Pad, devices::kMousePadClass},
};

std::optional<size_t> ClassRowOf(ProductKind product) {
  for (const ProductDriver& known : kApplyProducts)
    if (known.product == product) return known.classRow;
  return std::nullopt;
}

// The keys of a product, by their default assignments; none for the pad.
std::span<const profiles::DefaultAssignment> ProductKeys(ProductKind product) {
  if (product == ProductKind::Keyboard) return profiles::kKeyboardDefaultKeys;
  if (product == ProductKind::Mouse) return profiles::kMouseDefaultKeys;
  return {};
}

bool ParseScreen(const std::string& text, Request& request) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const auto width = ParseNumber(text.substr(0, x), kMaxScreenSide);
  const auto height = ParseNumber(text.substr(x + 1), kMaxScreenSide);
  if (!width || !height || text.substr(0, x).starts_with("0x") || text.substr(x + 1).starts_with("0x"))
    return false;
  request.screenWidth = static_cast<int>(*width);
  request.screenHeight = static_cast<int>(*height);
  return true;
}

devices::DriverSetup SetupFor(size_t classRow, uint16_t deviceType) {
  devices::DriverSetup setup = devices::ClassSetup(classRow);
  setup.identity.deviceType = deviceType;
  return setup;
}

// The driver, set up, with the profile taken; null when the document gave no device settings after all.
devices::DriverPtr MakeApplyDriver(ProductKind product, const ApplyInput& input,
                                   const devices::DriverSetup& setup) {
  if (product == ProductKind::Keyboard) {
    devices::KeyboardDriverOptions options;
    options.macros = std::make_shared<devices::FolderMacroHooks>();
    options.macroFolder = input.folder;
    auto keyboard = devices::MakeDriverPtr<devices::KeyboardDriver>(nullptr, std::move(options));
    keyboard->Configure(setup);
    if (!static_cast<devices::KeyboardDriver&>(*keyboard).LoadProfileDocument(input.profileFile))
      return nullptr;
    return keyboard;
  }
  if (product == ProductKind::Mouse) {
    devices::MouseDriverOptions options;
    options.macros = std::make_shared<devices::FolderMacroHooks>();
    options.macroFolder = input.folder;
    auto mouse = devices::MakeDriverPtr<devices::MouseDriver>(nullptr, std::move(options));
    mouse->Configure(setup);
    if (!static_cast<devices::MouseDriver&>(*mouse).LoadProfileDocument(input.profileFile)) return nullptr;
    return mouse;
  }
  auto pad = devices::MakeDriverPtr<devices::MousePadDriver>();
  pad->Configure(setup);
  if (!static_cast<devices::MousePadDriver&>(*pad).LoadProfileDocument(input.profileFile)) return nullptr;
  return pad;
}

Outcome MacroFailure(ProductKind product, int code) {
  const std::string name = ProductName(product);
  if (code > 0)
    return Failed(name + ": the macros the keys run are " + std::to_string(code) +
                  " events too many for its macro memory; nothing more was sent");
  if (code == -1) return Failed(name + ": the macro image could not be built; nothing more was sent");
  return DeviceFailure(product, "writing the macros", code);
}

Outcome Report(ProductKind product, const devices::ProfileSwitchResult& result) {
  switch (result.failedAt) {
    case devices::SwitchStep::kSettings:
      return DeviceFailure(product, "writing the settings block", result.settings);
    case devices::SwitchStep::kMacros:
      return MacroFailure(product, result.macros);
    case devices::SwitchStep::kKeys:
      return DeviceFailure(product, "writing the key table", result.keys);
    case devices::SwitchStep::kNone:
      break;
  }
  return {};
}

}  // namespace

bool CheckApply(const CommandLine& line, Request& request, std::string* error) {
  if (!ClassRowOf(request.product)) {
    *error = "apply: the headset keeps no profile on the device (keyboard, mouse or pad)";
    return false;
  }
  if (line.screen && !ParseScreen(*line.screen, request)) {
    *error = "bad --screen \"" + *line.screen + "\" (WIDTHxHEIGHT, e.g. 1920x1080)";
    return false;
  }
  request.apply = ReadApplyInput(line.arguments[1], ProductKeys(request.product), error);
  return request.apply.has_value();
}

Outcome RunApply(Addressed& device, const Request& request) {
  const size_t classRow = *ClassRowOf(device.product);
  // The driver opens its own connection to the product.
  device.connection.reset();
  devices::DriverPtr driver =
      MakeApplyDriver(device.product, *request.apply, SetupFor(classRow, device.link.deviceType));
  if (!driver)
    return BadInput("the profile file \"" + request.apply->profileFile.string() +
                    "\" holds no device settings");
  if (!ConnectProductInto(*device.backend, device.link, driver->connection()))
    return Failed(std::string(ProductName(device.product)) + " is not connected");
  // The sequence that puts a product's profile on it after a comeback: keys whose macro is gone get their
  // defaults back, then settings, macros and key table, stopping at the first part refused.
  const devices::ProfileSwitchResult result =
      devices::PutProfileOnDevice(*driver, {request.screenWidth, request.screenHeight});
  if (!result.complete()) return Report(device.product, result);

  Outcome outcome;
  const std::string profile = request.apply->profileFile.string();
  outcome.json["product"] = ProductName(device.product);
  outcome.json["profile"] = profile;
  outcome.json["macroKeys"] = static_cast<Json::UInt>(request.apply->macroKeys);
  outcome.json["repairedKeys"] = Json::arrayValue;
  for (const unsigned key : request.apply->repairedKeys) outcome.json["repairedKeys"].append(key);
  for (const std::string& repaired : request.apply->repaired)
    outcome.notes.push_back(repaired + ": the key got its default assignment back");
  outcome.text = "applied " + profile + " to the " + ProductName(device.product) + "\n";
  return outcome;
}

}  // namespace tavlin::ctl
