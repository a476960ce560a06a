/*
 * Presents the products the device manager lists as controllers for SDK clients and applies what
 * clients ask of them. Refresh, on the UI thread, builds a Product for each visible supported
 * device, with fixed Controller data from its catalogue row and layout and effectOfMode mapping
 * each mode to a light effect index, and replaces the list under mutex_. The server thread reads
 * through Controllers, ZoneLeds and Profiles, each under mutex_, and Controllers fills live mode
 * settings and colours from the drivers on every call. Colours and mode takes record an owner per
 * driver in owners_; ShowOwner and GiveBack then run through Post and check owners_ again, since
 * ownership can change before they run.
 */
#include "sdk_server/product_host.h"

#include <algorithm>

#include "lighting/light_colour.h"
#include "lighting/light_effect_list.h"
#include "sdk_server/product_layouts.h"

namespace tavlin::sdk {
namespace {

using catalogue::DeviceFamily;

// Client colours are packed at full brightness, so their own red, green and blue decide the light.
constexpr uint8_t kFullBrightness = 255;
// The vendor's name, as the window's title shows it.
constexpr const char* kVendor = "Corvanta";
// Firmware version bytes of the device information block: major, minor.
constexpr std::size_t kFirmwareMajor = 16;
constexpr std::size_t kFirmwareMinor = 17;

const catalogue::ProductRow& RowOf(DeviceFamily family) {
  for (const catalogue::ProductRow& row : catalogue::kProducts)
    if (row.family == family) return row;
  // A family with no catalogue row falls back to the first row.
  return catalogue::kProducts[0];
}

std::string ProductName(DeviceFamily family) {
  switch (family) {
    case DeviceFamily::Keyboard:
      return "Corvanta keyboard";
    case DeviceFamily::Mouse:
      return "Corvanta mouse";
    case DeviceFamily::MousePad:
      return "Corvanta mouse pad";
    case DeviceFamily::Headset:
      break;
  }
  // Headset breaks out of the switch, so this return also covers any value the cases do not list.
  return "Corvanta headset";
}

std::string Description(const catalogue::ProductRow& row, bool viaReceiver) {
  // Through the receiver the receiver's update identity is used, by cable the product's own;
  // without one the product name stands in.
  const std::optional<catalogue::UpdateIdentity>& update = viaReceiver ? row.receiverUpdate : row.update;
  std::string text = update ? std::string(update->description) : ProductName(row.family);
  return text + (viaReceiver ? ", through its wireless receiver" : ", by cable");
}

std::string FirmwareVersion(const hid::DeviceInfoBlock& info) {
  // Both bytes zero give an empty version rather than "0.0"; bytes 3 and 12 give "3.12".
  if (info[kFirmwareMajor] == 0 && info[kFirmwareMinor] == 0) return {};
  return std::to_string(info[kFirmwareMajor]) + "." + std::to_string(info[kFirmwareMinor]);
}

// The hidraw node the product is reached on now (its receiver's, when through it); the interface
// path carries the collection after a '#'.
std::string NodeOf(const devices::UsbDeviceDriver& driver) {
  const hid::DeviceConnection& connection = driver.connection();
  const std::string& path =
      connection.viaReceiver() ? connection.receiverChannel().Path() : connection.cableChannel().Path();
  // Without a '#', find gives npos and the whole path is kept.
  return path.substr(0, path.find('#'));
}

Mode DirectMode() {
  Mode mode;
  mode.name = "Direct";
  mode.value = kDirectModeValue;
  mode.flags = kModeHasPerLedColour;
  mode.colourMode = kColourModePerLed;
  return mode;
}

Mode EffectMode(const lighting::LightEffect& effect, int index, const ModeTraits& traits) {
  Mode mode;
  mode.name = ModeNameOf(effect.name);
  // The value is the effect's index in the full effect list, hidden effects included, so values
  // can skip numbers.
  mode.value = index;
  mode.flags = kModeManualSave;
  if (traits.speed) {
    mode.flags |= kModeHasSpeed;
    // Speed and brightness run from 0 to kModeLevels.
    mode.speedMax = kModeLevels;
  }
  if (traits.brightness) {
    mode.flags |= kModeHasBrightness;
    mode.brightnessMax = kModeLevels;
  }
  if (traits.direction) mode.flags |= kModeHasDirectionLR;
  if (traits.colour) {
    mode.flags |= kModeHasModeSpecificColour | kModeHasRandomColour;
    // Exactly one colour, black until FillLive puts in the profile's colour.
    mode.coloursMin = mode.coloursMax = 1;
    mode.colourMode = kColourModeSpecific;
    mode.colours.resize(1);
  }
  return mode;
}

uint32_t Pack(const Colour& colour) {
  return lighting::LightEntry(colour.red, colour.green, colour.blue, kFullBrightness).Packed();
}

}  // namespace

ProductHost::ProductHost(devices::DeviceManager& manager, ProductHostOptions options)
    : manager_(manager), options_(std::move(options)), self_(std::make_shared<ProductHost*>(this)) {
  // Profile actions from files are used when the options bring none.
  if (!options_.profiles) options_.profiles = std::make_shared<FileProfileActions>(options_.screen);
}

// Tasks still queued find the shared pointer null and skip their work.
ProductHost::~ProductHost() { *self_ = nullptr; }

void ProductHost::Post(std::function<void(ProductHost&)> task) {
  // Each task holds its own copy of self_, so the pointer it checks outlives the host.
  options_.post([self = self_, task = std::move(task)] {
    if (*self) task(**self);
  });
}

// ---- the list (UI thread) -------------------------------------------------------------------------

ProductHost::Product ProductHost::Describe(devices::UsbDeviceDriver& driver, DeviceFamily family) const {
  const catalogue::ProductRow& row = RowOf(family);
  const ProductLayout& layout = LayoutOf(family);
  Product product;
  product.driver = &driver;
  product.family = family;
  Controller& c = product.fixed;
  c.kind = layout.kind;
  c.name = ProductName(family);
  c.vendor = kVendor;
  c.description = Description(row, driver.viaReceiver());
  c.version = FirmwareVersion(driver.deviceInfo());
  c.location = NodeOf(driver);
  c.zones = layout.zones;
  c.leds = layout.leds;
  c.modes.push_back(DirectMode());
  // effectOfMode runs in step with c.modes: Direct is mode 0 and has no effect, -1.
  product.effectOfMode.push_back(-1);
  const auto effects = lighting::LoadLightEffects(lighting::DefaultLightFile(), row.page.variant);
  // If the effects cannot be loaded, Direct is the only mode.
  for (std::size_t i = 0; effects && i < effects->size(); ++i) {
    if (!(*effects)[i].visible) continue;
    c.modes.push_back(EffectMode((*effects)[i], static_cast<int>(i), TraitsOf(family, i)));
    product.effectOfMode.push_back(static_cast<int>(i));
  }
  return product;
}

bool ProductHost::Refresh() {
  std::vector<Product> listed;
  // Only visible items whose device type maps to a product family are listed.
  for (std::size_t position = 0; position < manager_.ItemCount(); ++position) {
    if (!manager_.ItemVisible(position)) continue;
    devices::UsbDeviceDriver& driver = manager_.Driver(position);
    if (const auto family = catalogue::FamilyOf(driver.deviceType()))
      listed.push_back(Describe(driver, *family));
  }
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    // The list counts as changed when its length differs or any position differs in driver,
    // location, description or firmware version; other fields are not compared.
    changed = listed.size() != products_.size();
    for (std::size_t i = 0; !changed && i < listed.size(); ++i)
      changed = listed[i].driver != products_[i].driver ||
                listed[i].fixed.location != products_[i].fixed.location ||
                listed[i].fixed.description != products_[i].fixed.description ||
                listed[i].fixed.version != products_[i].fixed.version;
    // The new list replaces the old even when nothing counted as changed.
    products_ = std::move(listed);
  }
  RefreshProfiles();
  return changed;
}

void ProductHost::RefreshProfiles() {
  std::vector<std::string> names;
  // Names from all products are merged in order of first appearance, each once.
  ForEachListed([&](devices::UsbDeviceDriver& driver) {
    for (const std::string& name : options_.profiles->Names(driver))
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  });
  // The lock is taken only to store the names; ForEachListed runs its action unlocked.
  std::lock_guard lock(mutex_);
  profileNames_ = std::move(names);
}

void ProductHost::ProfilesChanged() {
  RefreshProfiles();
  if (options_.profilesChanged) options_.profilesChanged();
}

void ProductHost::ForEachListed(const std::function<void(devices::UsbDeviceDriver&)>& action) {
  // The drivers are copied under the lock and the action runs without it.
  std::vector<devices::UsbDeviceDriver*> drivers;
  {
    std::lock_guard lock(mutex_);
    for (const Product& product : products_) drivers.push_back(product.driver);
  }
  for (devices::UsbDeviceDriver* driver : drivers) action(*driver);
}

// ---- what clients read (server thread) -----------------------------------------------------------

void ProductHost::FillLive(const Product& product, Controller& c) const {
  const profiles::LightInfoRecord light = product.driver->LightSettings();
  // A product a client owns shows Direct, mode 0, as active.
  const bool direct = owners_.count(product.driver) != 0;
  c.activeMode = 0;
  for (std::size_t i = 0; i < c.modes.size(); ++i) {
    Mode& mode = c.modes[i];
    const int effect = product.effectOfMode[i];
    if (effect == -1) continue;
    // activeMode stays 0 when the profile's mode matches no listed effect.
    if (!direct && effect == light.mode) c.activeMode = static_cast<int32_t>(i);
    // Values above kModeLevels are shown as kModeLevels.
    if (mode.flags & kModeHasSpeed) mode.speed = std::min<uint32_t>(light.speed, kModeLevels);
    if (mode.flags & kModeHasBrightness) mode.brightness = std::min<uint32_t>(light.brightness, kModeLevels);
    if (mode.flags & kModeHasDirectionLR) mode.direction = light.direction ? kDirectionRight : kDirectionLeft;
    if (!mode.colours.empty()) {
      mode.colours[0] = Colour{light.red, light.green, light.blue};
      // A multicolour profile shows as random colour mode.
      mode.colourMode = light.multiColor ? kColourModeRandom : kColourModeSpecific;
    }
  }
  c.colours.clear();
  // One colour per LED, read from the driver at the product's light index.
  for (const Led& led : c.leds) {
    const lighting::LightEntry entry =
        lighting::LightEntry::FromPacked(product.driver->GetLightEntry(led.value));
    c.colours.push_back(Colour{entry.red, entry.green, entry.blue});
  }
}

std::vector<Controller> ProductHost::Controllers() {
  // The lock is held while the drivers are read, so the list cannot change midway.
  std::lock_guard lock(mutex_);
  std::vector<Controller> controllers;
  for (const Product& product : products_) {
    controllers.push_back(product.fixed);
    // FillLive works on the copy; the fixed data stays as Refresh built it.
    FillLive(product, controllers.back());
  }
  return controllers;
}

std::optional<std::vector<uint32_t>> ProductHost::ZoneLeds(std::size_t controller) {
  std::lock_guard lock(mutex_);
  if (controller >= products_.size()) return std::nullopt;
  std::vector<uint32_t> leds;
  // Zone sizes in zone order, as HandleColours uses them to place LEDs.
  for (const Zone& zone : products_[controller].fixed.zones) leds.push_back(zone.ledCount);
  return leds;
}

std::vector<std::string> ProductHost::Profiles() {
  std::lock_guard lock(mutex_);
  return profileNames_;
}

// ---- driving the lights --------------------------------------------------------------------------

bool ProductHost::Own(devices::UsbDeviceDriver* driver, const ClientInfo& client) {
  const auto found = owners_.find(driver);
  // Own reports a change only for a new owner: an unowned driver, another client, or the same
  // client under a new name, so ShowOwner runs again with that name.
  if (found != owners_.end() && found->second.client == client.id && found->second.name == client.name)
    return false;
  owners_[driver] = Owner{client.id, client.name};
  return true;
}

void ProductHost::SetColours(const ClientInfo& client, std::size_t controller, std::size_t first,
                             std::span<const Colour> colours) {
  devices::UsbDeviceDriver* driver = nullptr;
  bool taken = false;
  {
    std::lock_guard lock(mutex_);
    if (controller >= products_.size()) return;
    const Product& product = products_[controller];
    driver = product.driver;
    taken = Own(driver, client);
    // first is the LED's index across the controller; writes stop at the product's last LED, and
    // each goes to that LED's light index.
    for (std::size_t i = 0; i < colours.size() && first + i < product.fixed.leds.size(); ++i)
      driver->SetLightEntry(product.fixed.leds[first + i].value, Pack(colours[i]));
  }
  // The owner is shown on the UI thread, posted after the lock is released.
  if (taken) Post([driver](ProductHost& host) { host.ShowOwner(driver); });
}

void ProductHost::TakeLights(const ClientInfo& client, std::size_t controller) {
  devices::UsbDeviceDriver* driver = nullptr;
  {
    std::lock_guard lock(mutex_);
    if (controller >= products_.size()) return;
    driver = products_[controller].driver;
    // The same owner again has nothing new to show.
    if (!Own(driver, client)) return;
  }
  Post([driver](ProductHost& host) { host.ShowOwner(driver); });
}

void ProductHost::ReleaseLights(uint32_t clientId) {
  std::vector<devices::UsbDeviceDriver*> released;
  {
    std::lock_guard lock(mutex_);
    // Every driver this client owns is released.
    for (auto it = owners_.begin(); it != owners_.end();) {
      if (it->second.client == clientId) {
        released.push_back(it->first);
        it = owners_.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (devices::UsbDeviceDriver* driver : released)
    Post([driver](ProductHost& host) { host.GiveBack(driver); });
}

void ProductHost::ShowOwner(devices::UsbDeviceDriver* driver) {
  std::string name;
  {
    std::lock_guard lock(mutex_);
    const auto found = owners_.find(driver);
    if (found == owners_.end()) return;  // given back before this ran
    // A client without a name is shown as "a lighting program".
    name = found->second.name.empty() ? "a lighting program" : found->second.name;
  }
  // The client's colours replace the synchronisation's and the sound's.
  driver->SetSyncedLighting(false);
  driver->SetExternalLighting(name);
  manager_.WakeLightTicks();
}

void ProductHost::GiveBack(devices::UsbDeviceDriver* driver) {
  {
    std::lock_guard lock(mutex_);
    if (owners_.count(driver)) return;  // taken again meanwhile
  }
  // A driver not showing external lighting has nothing to restore.
  if (!driver->externalLighting()) return;
  driver->SetExternalLighting({});
  // The product's own lighting from its profile, on the host and on the device.
  driver->SetLightSettings(driver->LightSettings());
  const devices::ScreenSize screen = options_.screen();
  driver->WriteSettings(0, 0, 1, screen.width, screen.height);
  driver->SetEffectiveFocus(driver->effectiveFocus());
  // The manager's light ticks are woken after the change, as in ShowOwner.
  manager_.WakeLightTicks();
}

}  // namespace tavlin::sdk
