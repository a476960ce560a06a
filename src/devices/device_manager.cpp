/*
 * Keeps one list item per product: its driver, its schedule, its visibility and which item is
 * selected. It reports visibility and selection to the host. Runtime-table arrivals and removals
 * go one of three ways: event-role rows go to the owner's event interfaces, rows whose partner
 * points back go to SwitchLink, and other rows open or close the command link. Start creates the
 * mouse and keyboard items found at launch. Teardown keeps a strict order: the light synchroniser
 * stops before any driver goes, and a schedule and its driver go before the page whose timers they
 * use.
 */
#include "devices/device_manager.h"

#include "devices/command_link.h"
#include "hid/debug_log.h"
#include "hid/generic_commands.h"
#include "products/product_catalogue.h"

namespace tavlin::devices {

namespace {

// Rows with this role are event interfaces, not command interfaces. They never match a class row,
// whose role is always 0, so they are routed to an existing owner instead.
constexpr uint16_t kEventRole = 255;

// A keyboard or mouse by its cable: its arrival takes the product over from its receiver.
bool IsCableCommandType(uint16_t deviceType) { return catalogue::IsKeyProductByCable(deviceType); }

void LogArrival(uint16_t deviceType, bool arrived) {
  const auto family = FamilyOf(deviceType);
  // Device types of unknown family are not logged, and neither are headsets.
  if (!family) return;
  switch (*family) {
    case DeviceFamily::Keyboard:
      DebugLog(arrived ? "添加一个键盘设备" : "删除一个键盘设备");
      break;
    case DeviceFamily::Mouse:
      DebugLog(arrived ? "添加一个鼠标设备" : "删除一个鼠标设备");
      break;
    case DeviceFamily::MousePad:
      DebugLog(arrived ? "添加一个鼠标垫设备" : "删除一个鼠标垫设备");
      break;
    case DeviceFamily::Headset:
      break;
  }
}

}  // namespace

DeviceManager::DeviceManager(hid::HidBackend& backend, hid::RuntimeTable& table, DeviceListHost& host,
                             PostFunction post, DeviceManagerOptions options)
    : backend_(backend),
      table_(table),
      host_(host),
      post_(std::move(post)),
      options_(std::move(options)),
      self_(std::make_shared<DeviceManager*>(this)) {
  // With no factory given, the built-in MakeDriver is used.
  if (!options_.makeDriver) options_.makeDriver = MakeDriver;
}

DeviceManager::~DeviceManager() {
  // The synchroniser stops before items_ is cleared, so its thread cannot reach a destroyed
  // driver. Clearing items_ runs each DriverDeleter, which stops that driver's threads.
  self_.reset();
  synchroniser_.Stop();
  items_.clear();
}

void DeviceManager::Start() {
  // Only the mouse and keyboard classes are looked for at start. The summary is shown even when
  // neither is found, so "No_device_Link" appears.
  for (size_t classRow : {kMouseClass, kKeyboardClass}) {
    const DeviceClassRow& c = kDeviceClassTable[classRow];
    hid::DeviceIdentity wanted;
    wanted.vendorId = c.vendorId;
    wanted.productId = c.productId;
    wanted.deviceType = c.deviceType;
    if (const auto known = FindKnownRow(wanted)) CreateDevicePage(table_.Row(*known), 0);
  }
  ShowListSummary();
  if (options_.runLightSynchroniser) synchroniser_.Start();
}

// ---- arrivals and removals ------------------------------------------------------------------------

void DeviceManager::OnDeviceArrived(size_t slot) {
  const hid::DeviceIdentity row = table_.Row(slot);
  LogArrival(row.deviceType, true);
  // An unknown family is ignored after logging. For a known family, a missing item is created
  // first, so the routing below always finds one for this product.
  if (!FamilyOf(row.deviceType)) return;
  if (!FindItemByIdentity(ProductRowOf(slot))) {
    const auto known = FindKnownRow(row);
    if (!known || !CreateDevicePage(table_.Row(*known), 0)) {
      DebugLog("no device class for an arriving interface");
      return;
    }
  }
  // An event row attaches to its owner's event interface. When the partner points back, only a
  // cable keyboard or mouse switches the link, and other types do nothing. Any other row opens the
  // command link.
  if (row.role == kEventRole) {
    if (const auto owner = FindEventOwner(row))
      items_[*owner].driver->AttachEventInterface(row.devicePath, row.deviceType);
  } else if (PartnerPointsBack(slot)) {
    if (IsCableCommandType(row.deviceType)) SwitchLink(slot);
  } else {
    AttachCommandRow(slot, row);
  }
  host_.RefreshLayout();
}

void DeviceManager::OnDeviceRemoved(size_t slot) {
  const hid::DeviceIdentity row = table_.Row(slot);
  LogArrival(row.deviceType, false);
  // Removing an event row only detaches that link's event interface. The item stays listed.
  if (row.role == kEventRole) {
    if (const auto owner = FindEventOwner(row)) items_[*owner].driver->DetachEventInterface(row.deviceType);
    return;
  }
  if (PartnerPointsBack(slot)) {
    if (IsCableCommandType(row.deviceType)) SwitchLink(slot);
    return;
  }
  const auto family = FamilyOf(row.deviceType);
  if (family == DeviceFamily::Keyboard) DebugLog("键盘设备丢失");
  if (family == DeviceFamily::Mouse) DebugLog("鼠标设备丢失");
  const hid::DeviceIdentity lookup =
      IsReceiverType(row.deviceType) && row.hasPartner ? table_.Row(row.partnerIndex) : row;
  const auto position = FindItemByIdentity(lookup);
  if (!position) return;
  // The item is disconnected, its schedule stopped and then hidden. If it was selected, another
  // visible item is selected.
  items_[*position].driver->connection().Disconnect();
  items_[*position].schedule->Stop();
  HideListItem(*position);
}

void DeviceManager::AttachCommandRow(size_t slot, const hid::DeviceIdentity& row) {
  const bool receiver = IsReceiverType(row.deviceType);
  const hid::DeviceIdentity lookup = receiver && row.hasPartner ? table_.Row(row.partnerIndex) : row;
  const auto position = FindItemByIdentity(lookup);
  if (!position) return;
  UsbDeviceDriver& driver = *items_[*position].driver;
  // An already connected driver is not reopened. On success, the connection kind is kReceiverKind
  // for a receiver and 1 for a cable keyboard or mouse, and is left as it was for other types.
  if (!driver.connected()) {
    const auto link = receiver ? hid::CommandLink::Receiver : hid::CommandLink::Cable;
    if (OpenCommandLink(backend_, table_.Row(slot).devicePath, link, driver.connection())) {
      if (receiver)
        driver.connection().SetConnectionKind(hid::DeviceConnection::kReceiverKind);
      else if (IsCableCommandType(row.deviceType))
        driver.connection().SetConnectionKind(1);
      driver.SetIdentity(lookup);
    }
  }
  // A channel that did not open leaves the product unlisted until it is plugged again.
  if (!driver.connected()) return;
  // A receiver link starts the schedule but leaves the item's visibility unchanged here. A cable
  // link shows the item and selects it only when no other item is visible.
  if (!receiver) ShowListItem(*position, true, VisibleCount() == 0);
  items_[*position].schedule->Start();
}

void DeviceManager::SwitchLink(size_t slot) {
  const hid::DeviceIdentity cableRow = table_.Row(slot);
  const hid::DeviceIdentity receiverRow = table_.Row(cableRow.partnerIndex);
  auto position = FindItemByIdentity(cableRow);
  if (!position) position = FindItemByIdentity(receiverRow);
  if (!position) return;
  Item& item = items_[*position];
  UsbDeviceDriver& driver = *item.driver;
  // The direction follows the current link: a driver on its receiver moves to the cable, and any
  // other moves to the receiver. If the open fails, nothing else changes.
  const bool toCable = driver.viaReceiver();
  const bool opened =
      toCable ? OpenCommandLink(backend_, cableRow.devicePath, hid::CommandLink::Cable, driver.connection())
              : OpenCommandLink(backend_, receiverRow.devicePath, hid::CommandLink::Receiver,
                                driver.connection());
  if (!opened) return;
  // Moving to the cable restarts the schedule, shows the item through OnPresence and reads power
  // at once when there is a power display. Moving to the receiver makes a power-display product
  // wait for its wireless link, and other products are told they moved.
  if (toCable) {
    driver.connection().SetConnectionKind(1);
    item.schedule->Start();
    OnPresence(item.classRow, true);
    if (driver.hasPowerDisplay()) driver.PollPower();
  } else {
    driver.connection().SetConnectionKind(hid::DeviceConnection::kReceiverKind);
    if (driver.hasPowerDisplay())
      item.schedule->BeginWirelessWait();
    else
      item.schedule->MovedToReceiver();
  }
  // listChanged fires after every successful switch, even when no visibility changed.
  if (options_.listChanged) options_.listChanged();
}

// ---- presence and the list ----------------------------------------------------------------------

void DeviceManager::OnPresence(size_t classRow, bool online) {
  const auto position = PositionOfClass(classRow);
  if (!position) return;
  // Going offline hides the item. Coming online shows it only if it is hidden, and selects it only
  // when nothing else is visible.
  if (!online)
    HideListItem(*position);
  else if (!items_[*position].visible)
    ShowListItem(*position, true, VisibleCount() == 0);
}

void DeviceManager::ShowListItem(size_t position, bool visible, bool select) {
  // An out-of-range position is ignored. The host is always told and the summary always
  // recomputed, but listChanged fires only on a real visibility change. Note that select records
  // the position even when visible is false.
  if (position >= items_.size()) return;
  const bool changed = items_[position].visible != visible;
  items_[position].visible = visible;
  if (select) selected_ = position;
  host_.ShowListItem(position, visible, select);
  ShowListSummary();
  if (changed && options_.listChanged) options_.listChanged();
  // The newly shown page's live colours need the light tick.
  if (select && visible) items_[position].schedule->WakeLightTick();
}

void DeviceManager::WakeLightTicks() {
  for (Item& item : items_) item.schedule->WakeLightTick();
}

void DeviceManager::ShowListSummary() {
  const size_t shown = VisibleCount();
  host_.ShowNoDevice(shown == 0);
  host_.SetSeveralListed(shown > 1);
  // For example, one visible item hides "No_device_Link", withdraws the synchronised-lighting
  // offer and clears every driver's synchronised flag.
  if (shown <= 1)
    for (Item& item : items_) item.driver->SetSyncedLighting(false);
}

void DeviceManager::HideListItem(size_t position) {
  if (position >= items_.size()) return;
  std::optional<size_t> next;
  // The successor is chosen before hiding: the lowest other visible position. If none exists,
  // selected_ keeps pointing at the hidden item, and SelectedDevice then returns null.
  if (items_[position].visible && selected_ == position) {
    host_.SelectedItemHiding(position);
    for (size_t other = 0; other < items_.size() && !next; ++other)
      if (other != position && items_[other].visible) next = other;
  }
  ShowListItem(position, false, false);
  if (next) ShowListItem(*next, true, true);
}

UsbDeviceDriver* DeviceManager::SelectedDevice() {
  // Returns null when nothing is selected, the index is past the end, or the selected item is
  // hidden.
  if (!selected_ || *selected_ >= items_.size() || !items_[*selected_].visible) return nullptr;
  return items_[*selected_].driver.get();
}

// The raw selection, which may name a hidden item.
std::optional<size_t> DeviceManager::SelectedPosition() const { return selected_; }

size_t DeviceManager::VisibleCount() const {
  size_t count = 0;
  for (const Item& item : items_) count += item.visible ? 1 : 0;
  return count;
}

// ---- lighting control and release ---------------------------------------------------------------

void DeviceManager::SetLightControl(bool on) {
  for (Item& item : items_) {
    // Headsets are skipped. Only a keyboard is put into host light control, and only when control
    // is turned on. Every other item's tick is woken so that it picks up the flag.
    if (item.family == DeviceFamily::Headset) continue;
    item.driver->SetLightControl(on);
    if (on && item.driver->deviceType() == static_cast<uint16_t>(hid::DeviceType::Keyboard))
      hid::EnterHostLightControl(item.driver->connection());
    item.schedule->WakeLightTick();
  }
}

void DeviceManager::OnSystemResumed() {
  // Only connected items resume their schedule.
  for (Item& item : items_)
    if (item.driver->connected()) item.schedule->Resume();
}

void DeviceManager::ReleaseDevices() {
  // The synchronisation's thread touches the drivers: it ends before they go.
  synchroniser_.Stop();
  synchroniser_.Clear();
  // Items are released in class-table order. Because of the break, each class row releases at most
  // one item: the first whose identity matches. Items matching no row stay in items_.
  for (const DeviceClassRow& c : kDeviceClassTable) {
    for (size_t position = 0; position < items_.size(); ++position) {
      const hid::DeviceIdentity& id = items_[position].driver->identity();
      if (id.vendorId != c.vendorId || id.productId != c.productId || id.deviceType != c.deviceType) continue;
      items_[position].schedule->Stop();
      items_[position].driver->connection().Disconnect();
      // The schedule and the driver go before the page whose timers they use.
      items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
      if (selected_ == position)
        selected_.reset();
      else if (selected_ && *selected_ > position)
        --*selected_;
      host_.ReleaseDevicePage(position);
      break;
    }
  }
}

}  // namespace tavlin::devices
