/*
 * Connects the main window's device area to discovery and the device manager. Start makes the
 * manager, then discovery, whose arrival, removal and access callbacks run on the UI thread
 * through Post and are forwarded to the manager. The manager calls back through the DeviceListHost
 * methods to create, show and release the Item at each position, so items_ is indexed by the
 * manager's positions. ApplyWindowState pushes focus, visibility and page-in-front state to every
 * driver, and Release stops the server, discovery and manager in that order, once.
 */
#include "devices/ui/device_list_ui.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QMetaObject>

#include "devices/key_product_driver.h"
#include "devices/ui/access_notice.h"
#include "input/input_nodes.h"
#include "profiles/profile_list.h"
#include "profiles/ui/device_profile_ui.h"
#include "sdk_server/ui/sdk_server_runner.h"
#include "ui/controls.h"
#include "update/update_descriptor_table.h"

namespace tavlin::devices {

namespace {
// The identity of the profile the product's profile list has selected (created from its template on
// the first run).
std::string SelectedProfileOf(std::string_view folderName) {
  // The class row is found by folder name; with no matching row the identity is empty.
  for (const auto& row : kDeviceClassTable)
    if (row.folderName == folderName) {
      profiles::ProfileList list = profiles::ProfileList::ForProduct(row.deviceType, folderName);
      list.Initialise();
      return list.CurrentIdentity();
    }
  return {};
}
}  // namespace

DeviceListUi::DeviceListUi(hid::HidBackend& backend, DeviceManagerOptions options)
    : backend_(backend), options_(std::move(options)) {
  // Only filled in when the options brought no profile chooser of their own.
  if (!options_.currentProfile) options_.currentProfile = SelectedProfileOf;
  // The page layouts name the strip, the light page and the pad's picture by their classes.
  CTessaroUSBDevicePage::RegisterClasses();
}

DeviceListUi::~DeviceListUi() { Release(); }

// The queued connection makes the task run from the event loop rather than inside the caller.
void DeviceListUi::Post(std::function<void()> task) {
  // Called from the discovery thread as well: the task runs later on the UI thread.
  QMetaObject::invokeMethod(&postTarget_, std::move(task), Qt::QueuedConnection);
}

// Each control may be missing from the window; CreateDevicePage then refuses to make pages when
// the list area or page stack is absent.
void DeviceListUi::AttachWindow(QWidget* root, std::function<void(QWidget*)> attachNotifications) {
  attachNotifications_ = std::move(attachNotifications);
  listArea_ = ui::FindControl(root, QStringLiteral("device_select_layout"));
  pages_ = qobject_cast<QStackedWidget*>(ui::FindControl(root, QStringLiteral("device_switch")));
  powers_ = qobject_cast<QStackedWidget*>(ui::FindControl(root, QStringLiteral("device_power_switch")));
  noDevice_ = ui::FindControl(root, QStringLiteral("No_device_Link"));
  accessNotice_ = ui::FindControl(root, QStringLiteral("device_access_notice"));
}

void DeviceListUi::ShowAccessProblems(const std::vector<hid::AccessProblem>& problems) {
  // Discovery's list replaces the previous one, while the input problems found here are kept and
  // merged in ShowAccessNotice.
  commandProblems_ = problems;
  ShowAccessNotice();
}

// A keyboard or mouse shown in the list whose keys this user may not read: the first such node of each.
void DeviceListUi::CheckInputAccess() {
  // Rebuilt from nothing each time, so a product that went away or became readable drops out of
  // the notice.
  inputProblems_.clear();
  for (size_t position = 0; manager_ && position < manager_->ItemCount(); ++position) {
    UsbDeviceDriver& driver = manager_->Driver(position);
    if (!manager_->ItemVisible(position) || !driver.connected() || !dynamic_cast<KeyProductDriver*>(&driver))
      continue;
    for (const std::string& node : driver.InputNodes()) {
      if (const int error = input::InputNodeOpenError(node); error != 0) {
        // The final true marks the entry as a key node, which selects the input rule and text in
        // the notice.
        inputProblems_.push_back({node, driver.identity().vendorId, driver.identity().productId, error, true});
        break;
      }
    }
  }
  ShowAccessNotice();
}

void DeviceListUi::ShowAccessNotice() {
  // Discovery's problems come first, then the key-node ones.
  std::vector<hid::AccessProblem> problems = commandProblems_;
  problems.insert(problems.end(), inputProblems_.begin(), inputProblems_.end());
  ui::SetText(accessNotice_, AccessNoticeText(problems));
  ui::SetVisible(accessNotice_, !problems.empty());
}

void DeviceListUi::Start(std::function<void()> firstPassDone) {
  auto post = [this](std::function<void()> task) { Post(std::move(task)); };
  // The manager exists before discovery, because the discovery handlers call it.
  manager_ = std::make_unique<DeviceManager>(backend_, table_, *this, post, options_);
  manager_->Start();
  hid::DiscoveryHandlers handlers;
  handlers.arrived = [this](size_t slot) { manager_->OnDeviceArrived(slot); };
  handlers.removed = [this](size_t slot) { manager_->OnDeviceRemoved(slot); };
  handlers.firstPassDone = [done = std::move(firstPassDone)] {
    if (done) done();
  };
  handlers.accessProblems = [this](std::vector<hid::AccessProblem> problems) { ShowAccessProblems(problems); };
  discovery_ = std::make_unique<hid::Discovery>(backend_, table_, post, handlers);
  // If discovery cannot start, firstPassDone is still posted so the caller is not left waiting for
  // a first pass.
  if (!discovery_->Start()) Post(handlers.firstPassDone);
  // The server starts here only when options were given before Start; failing to listen is logged
  // and does not stop the list.
  if (sdkOptions_ && !SetSdkServer(sdkOptions_))
    qWarning("The lighting-control server cannot listen: %s", SdkServerError().c_str());
}

int DeviceListUi::PresentCount() const {
  if (!manager_) return 0;
  int count = 0;
  // Hidden items are not counted.
  for (size_t i = 0; i < manager_->ItemCount(); ++i) count += manager_->ItemVisible(i) ? 1 : 0;
  return count;
}

app::ShellDevice* DeviceListUi::Current() {
  if (!manager_) return nullptr;
  const auto selected = manager_->SelectedPosition();
  // Null when nothing is selected, the selection is hidden, or no item exists yet at that
  // position.
  if (!selected || !manager_->ItemVisible(*selected) || *selected >= items_.size()) return nullptr;
  return Page(*selected);
}

CTessaroUSBDevicePage* DeviceListUi::Page(size_t position) const {
  CTessaroUSBDevicePage* page = items_.at(position).page.data();
  // at() throws for a position past the end; an item whose page is gone gives null.
  if (page) page->EnsureBuilt();
  return page;
}

void DeviceListUi::SelectRelative(int step) {
  if (!manager_ || manager_->ItemCount() == 0) return;
  const auto count = static_cast<int>(manager_->ItemCount());
  int at = static_cast<int>(manager_->SelectedPosition().value_or(0));
  for (int tried = 0; tried < count; ++tried) {
    // The double modulo wraps in both directions: with 4 items, position 0 and step -1, ((-1 % 4)
    // + 4) % 4 gives 3. If no other position is visible within count tries, the selection stays
    // where it was.
    at = ((at + step) % count + count) % count;
    if (manager_->ItemVisible(static_cast<size_t>(at)))
      return manager_->SelectListItem(static_cast<size_t>(at));
  }
}

void DeviceListUi::SetFocusFlag(bool focused) {
  focused_ = focused;
  ApplyWindowState();
}

void DeviceListUi::SetWindowHidden(bool hidden) {
  windowHidden_ = hidden;
  ApplyWindowState();
}

void DeviceListUi::ApplyWindowState() {
  if (!manager_) return;
  for (size_t i = 0; i < manager_->ItemCount(); ++i) {
    // Only the page in front shows live colours: the others' previews rest.
    const bool pageInFront = pages_ && i < items_.size() && items_[i].page && pages_->currentWidget() == items_[i].page;
    manager_->Driver(i).SetEffectiveFocus(EffectiveFocus() && pageInFront);
    manager_->Driver(i).SetWindowHidden(windowHidden_);
  }
  // The light ticks are woken only when the window is effectively focused.
  if (EffectiveFocus()) manager_->WakeLightTicks();
}

void DeviceListUi::SystemResumed() {
  if (manager_) manager_->OnSystemResumed();
}

void DeviceListUi::SetLightControl(bool followHost) {
  if (manager_) manager_->SetLightControl(followHost);
}

void DeviceListUi::AdoptSameMode() {
  if (!manager_) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen the default QSize gives -1 for both sides.
  const QSize size = screen ? screen->size() : QSize();
  // Each position the manager switched to the shared mode has its page refreshed and its list item
  // badged.
  for (size_t position : manager_->AdoptSameMode(size.width(), size.height())) {
    Item& item = items_.at(position);
    if (item.page) {
      item.page->ShowLightSettings(manager_->Driver(position).LightSettings());
      item.page->RepaintLights();
    }
    if (item.option) item.option->SetSynchronised(true);
  }
}

std::vector<app::DeviceClassRow> DeviceListUi::ClassRows() const {
  std::vector<app::DeviceClassRow> rows;
  for (const auto& row : kDeviceClassTable) rows.push_back({row.vendorId, row.productId, row.deviceType});
  return rows;
}

devices::AudioListeners DeviceListUi::AudioListeners() {
  return manager_ ? ListenersOf(*manager_) : devices::AudioListeners{};
}

std::vector<std::uint32_t> DeviceListUi::FirmwareVersions() const {
  // One entry per class row; a class that is not listed or not connected stays 0.
  std::vector<std::uint32_t> versions(kDeviceClassTable.size(), 0);
  for (size_t classRow = 0; classRow < versions.size(); ++classRow) {
    const std::optional<size_t> position = manager_ ? manager_->PositionOfClass(classRow) : std::nullopt;
    if (!position) continue;
    const UsbDeviceDriver& driver = manager_->Driver(*position);
    if (driver.connected())
      versions[classRow] = update::FirmwareVersion(driver.deviceInfo()[16], driver.deviceInfo()[17]);
  }
  return versions;
}

std::vector<std::string> DeviceListUi::InputNodes() const {
  std::vector<std::string> nodes;
  for (size_t position = 0; manager_ && position < manager_->ItemCount(); ++position) {
    UsbDeviceDriver& driver = manager_->Driver(position);
    // The pad and the headset have no keys to record: their nodes stay with the desktop.
    if (!driver.connected() || !dynamic_cast<KeyProductDriver*>(&driver)) continue;
    for (std::string& node : driver.InputNodes()) nodes.push_back(std::move(node));
  }
  return nodes;
}

void DeviceListUi::Release() {
  // A second call does nothing; the destructor also calls it.
  if (released_) return;
  released_ = true;
  sdk_.reset();  // its clients drive the products the manager releases
  // Discovery's handlers call the manager, so discovery stops before the manager releases its
  // devices.
  if (discovery_) discovery_->Stop();
  if (manager_) manager_->ReleaseDevices();
  manager_.reset();
  discovery_.reset();
}

std::optional<size_t> DeviceListUi::PositionOfClass(size_t classRow) const {
  // The first item whose page has this class row; positions without a page are skipped.
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].page && items_[i].page->ClassRow() == classRow) return i;
  return std::nullopt;
}

bool DeviceListUi::CreateDevicePage(size_t position, size_t classRow, UsbDeviceDriver& driver) {
  // Fails without a list area or page stack, for a class row past the table, or for a device type
  // with no family.
  if (!listArea_ || !pages_ || classRow >= kDeviceClassCount) return false;
  const auto family = FamilyOf(kDeviceClassTable[classRow].deviceType);
  if (!family) return false;
  Item item;
  // The power display exists only when the table asks for one and the stack exists; otherwise it
  // stays null and ShowListItem falls back to the stack's first page.
  if (kDevicePageTable[classRow].hasPowerDisplay && powers_) {
    item.power = new ui::CMpDevicePowerUI(powers_);
    item.power->SetDeviceKind(kDeviceClassTable[classRow].deviceType, kDeviceClassTable[classRow].role);
    powers_->addWidget(item.power);
  }
  // The driver gets the current window state before any page for it exists.
  driver.SetEffectiveFocus(EffectiveFocus());
  driver.SetWindowHidden(windowHidden_);
  // The page is made empty; its controls come when it is first shown.
  item.page = new CTessaroUSBDevicePage(classRow, driver, item.power, pages_);
  pages_->addWidget(item.page);
  // Pages are built lazily, so the notifier is attached only when this page emits built.
  QObject::connect(item.page, &CTessaroUSBDevicePage::built, item.page, [this, page = item.page.data()] {
    if (attachNotifications_) attachNotifications_(page);
  });
  item.option = new CDeviceOptionUI(*family, QString(), listArea_);
  ui::SetText(item.option, ProductNameKey(classRow), true);
  item.option->setObjectName(QStringLiteral("device_option_%1").arg(position));
  // The option stays hidden until the manager shows the item.
  item.option->hide();
  // Inserted at its position so the list order follows the manager's positions; only done when the
  // layout is a box layout.
  if (auto* column = qobject_cast<QBoxLayout*>(listArea_->layout()))
    column->insertWidget(static_cast<int>(position), item.option);
  QObject::connect(item.option, &QPushButton::clicked, item.option, [this, position] {
    if (manager_) manager_->SelectListItem(position);
  });
  QObject::connect(item.page, &CTessaroUSBDevicePage::synchronisationLeft, item.option,
                   [option = item.option] { option->SetSynchronised(false); });
  // The vector grows to fit the position; any gap stays an Item with null pointers.
  if (items_.size() <= position) items_.resize(position + 1);
  items_[position] = item;
  // Listeners run after the item is stored, so they can already look the page up by position.
  for (const auto& created : pageCreated_) created(*item.page);
  return true;
}

void DeviceListUi::ShowListItem(size_t position, bool visible, bool select) {
  Item& item = items_.at(position);
  if (item.option) item.option->setVisible(visible);
  // Every show or hide re-checks key access, so the notice follows what is listed.
  if (item.option) CheckInputAccess();
  // Without selection, or when hiding, only visibility changes, and a hidden item is also
  // unchecked.
  if (!select || !visible) {
    if (!visible && item.option) item.option->setChecked(false);
    return;
  }
  // Exactly one option ends up checked: the selected one.
  for (Item& other : items_)
    if (other.option) other.option->setChecked(&other == &item);
  if (pages_ && item.page) {
    // The page is built before it is brought to the front.
    item.page->EnsureBuilt();
    pages_->setCurrentWidget(item.page);
  }
  // Done after the page switch so the new front page gets the live focus and the old one rests.
  ApplyWindowState();
  if (powers_) {
    if (item.power) {
      powers_->setCurrentWidget(item.power);
      powers_->show();
    } else {
      powers_->setCurrentIndex(0);
    }
  }
}

void DeviceListUi::ShowNoDevice(bool shown) {
  if (noDevice_) ui::SetVisible(noDevice_, shown);
  if (shown && pages_) pages_->setCurrentIndex(0);
  if (shown && powers_) powers_->setCurrentIndex(0);
  if (shown) ApplyWindowState();
}

void DeviceListUi::SetSeveralListed(bool several) {
  for (Item& item : items_) {
    if (item.page) item.page->SetSameModeOffered(several);
    // With a single product listed no item keeps the badge.
    if (!several && item.option) item.option->SetSynchronised(false);
  }
}

void DeviceListUi::RepaintSelectPanel(size_t position) {
  if (position < items_.size() && items_[position].page) items_[position].page->RepaintLights();
}

void DeviceListUi::ReleaseDevicePage(size_t position) {
  if (position >= items_.size()) return;
  Item& item = items_[position];
  // The manager has released the driver already; the page no longer touches it.
  delete item.option.data();
  delete item.page.data();
  delete item.power.data();
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position));
}

}  // namespace tavlin::devices
