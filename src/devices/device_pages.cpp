/*
 * Builds a product's driver, schedule and hidden list item, and looks up table rows and list
 * items. CreateDevicePage resolves the class row and family, gets a driver from the factory and a
 * page from the host at the next position. It then configures the driver from the class tables and
 * the current profile, wires its schedule and timer link, and appends the item. Role 0 marks
 * command interfaces and role 255 marks event interfaces. The lookups are linear scans that return
 * the first match.
 */
#include "devices/device_manager.h"

// Creating a product's driver and page, and finding products in the list.

namespace tavlin::devices {

namespace {
constexpr uint16_t kCommandRole = 0;
constexpr uint16_t kEventRole = 255;
}  // namespace

bool DeviceManager::CreateDevicePage(const hid::DeviceIdentity& knownRow, uint16_t variantKey) {
  const auto classRow =
      FindDeviceClass(knownRow.vendorId, knownRow.productId, knownRow.deviceType, variantKey);
  // An unknown class fails before any driver is made.
  if (!classRow) return false;
  const auto family = FamilyOf(knownRow.deviceType);
  auto driver = options_.makeDriver(*classRow);
  if (!driver || !family) return false;
  // The new item goes at the end, so its page and timers are created for index items_.size()
  // before the push. Any failure up to the push leaves the list unchanged and drops the driver.
  const size_t position = items_.size();
  if (!host_.CreateDevicePage(position, *classRow, *driver)) return false;

  DriverSetup setup = ClassSetup(*classRow);
  // The profile identity is looked up by the setup's folder name, and only when a callback was
  // given.
  if (options_.currentProfile) setup.profileUuid = options_.currentProfile(setup.folderName);
  setup.identity = knownRow;
  driver->Configure(setup);

  Item item;
  item.classRow = *classRow;
  item.family = *family;
  item.schedule =
      std::make_unique<DeviceSchedule>(*driver, host_.Timers(position), MakeHooks(driver.get(), *classRow));
  // Timer requests reach the manager only while self_ lives. The item is found by driver pointer
  // at each request, and the request is dropped if the driver is no longer listed.
  std::weak_ptr<DeviceManager*> self = self_;
  const UsbDeviceDriver* key = driver.get();
  driver->SetLinks({&backend_, post_, [self, key](int timerId, std::chrono::milliseconds delay) {
                      const auto manager = self.lock();
                      if (!manager) return;
                      if (const auto at = (*manager)->PositionOfDriver(key))
                        (*manager)->items_[*at].schedule->Arm(timerId, delay);
                    }});
  item.driver = std::move(driver);
  items_.push_back(std::move(item));
  // A new item starts hidden and unselected.
  host_.ShowListItem(position, false, false);
  return true;
}

// Each hook resolves the driver's current position when it is called rather than capturing one.
// itemSelected holds only for the selected item while it is visible.
ScheduleHooks DeviceManager::MakeHooks(const UsbDeviceDriver* driver, size_t classRow) {
  ScheduleHooks hooks;
  hooks.itemVisible = [this, driver] {
    const auto at = PositionOfDriver(driver);
    return at && items_[*at].visible;
  };
  hooks.itemSelected = [this, driver] {
    const auto at = PositionOfDriver(driver);
    return at && selected_ == at && items_[*at].visible;
  };
  // Presence is reported by class row, not by list position.
  hooks.presence = [this, classRow](bool online) { OnPresence(classRow, online); };
  hooks.repaintSelectPanel = [this, driver] {
    if (const auto at = PositionOfDriver(driver)) host_.RepaintSelectPanel(*at);
  };
  // What the product tells of itself once started (its firmware version) is news for the list too.
  hooks.started = [this] {
    if (options_.listChanged) options_.listChanged();
  };
  return hooks;
}

// ---- finding rows and products ------------------------------------------------------------------

hid::DeviceIdentity DeviceManager::ProductRowOf(size_t slot) const {
  // An event row is mapped to the known command row with the same vendor, product and type. If
  // that is a receiver with a partner, the partner row is used. For example, event slot 5 goes to
  // command row 2 (a receiver whose partner is 7) and yields row 7. A receiver slot whose partner
  // points back to it yields the partner row.
  hid::DeviceIdentity row = table_.Row(slot);
  if (row.role == kEventRole) {
    hid::DeviceIdentity wanted = row;
    wanted.role = kCommandRole;
    if (const auto command = FindKnownRow(wanted)) {
      const hid::DeviceIdentity commandRow = table_.Row(*command);
      if (IsReceiverType(commandRow.deviceType) && commandRow.hasPartner)
        return table_.Row(commandRow.partnerIndex);
      return commandRow;
    }
    // With no command row for an event row, the event row itself is returned.
    return row;
  }
  if (IsReceiverType(row.deviceType) && row.hasPartner) {
    const hid::DeviceIdentity partner = table_.Row(row.partnerIndex);
    if (partner.hasPartner && partner.partnerIndex == slot) return partner;
  }
  return row;
}

// The role of the argument is ignored; only a command-role row can match.
std::optional<size_t> DeviceManager::FindKnownRow(const hid::DeviceIdentity& row) const {
  const auto rows = table_.Rows();
  for (size_t index = 0; index < rows.size(); ++index) {
    const hid::DeviceIdentity& r = rows[index];
    if (r.vendorId == row.vendorId && r.productId == row.productId && r.deviceType == row.deviceType &&
        r.role == kCommandRole)
      return index;
  }
  return std::nullopt;
}

std::optional<size_t> DeviceManager::FindItemByIdentity(const hid::DeviceIdentity& identity) const {
  for (size_t position = 0; position < items_.size(); ++position)
    if (hid::SameInterface(items_[position].driver->identity(), identity)) return position;
  return std::nullopt;
}

// Finds the first item of the row's family whose own identity or partner row has the same vendor,
// product and type.
std::optional<size_t> DeviceManager::FindEventOwner(const hid::DeviceIdentity& row) const {
  const auto family = FamilyOf(row.deviceType);
  for (size_t position = 0; position < items_.size(); ++position) {
    if (items_[position].family != family) continue;
    const hid::DeviceIdentity& id = items_[position].driver->identity();
    const auto same = [&](const hid::DeviceIdentity& r) {
      return r.vendorId == row.vendorId && r.productId == row.productId && r.deviceType == row.deviceType;
    };
    if (same(id) || (id.hasPartner && same(table_.Row(id.partnerIndex)))) return position;
  }
  return std::nullopt;
}

// True only when the partner row is occupied and names this slot as its partner.
bool DeviceManager::PartnerPointsBack(size_t slot) const {
  const hid::DeviceIdentity row = table_.Row(slot);
  if (!row.hasPartner) return false;
  const hid::DeviceIdentity partner = table_.Row(row.partnerIndex);
  return !hid::IsFree(partner) && partner.hasPartner && partner.partnerIndex == slot;
}

std::optional<size_t> DeviceManager::PositionOfDriver(const UsbDeviceDriver* driver) const {
  for (size_t position = 0; position < items_.size(); ++position)
    if (items_[position].driver.get() == driver) return position;
  return std::nullopt;
}

// Returns the first item of the family.
std::optional<size_t> DeviceManager::PositionOf(DeviceFamily family) const {
  for (size_t position = 0; position < items_.size(); ++position)
    if (items_[position].family == family) return position;
  return std::nullopt;
}

std::optional<size_t> DeviceManager::PositionOfClass(size_t classRow) const {
  for (size_t position = 0; position < items_.size(); ++position)
    if (items_[position].classRow == classRow) return position;
  return std::nullopt;
}

}  // namespace tavlin::devices
