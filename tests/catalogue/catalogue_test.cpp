// Every table above the product catalogue that names a product agrees with the catalogue's row, as a
// device data file is checked against the devices it describes: a product added to the catalogue but
// forgotten in one of them, or a product id mistyped in one, fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "devices/device_class_table.h"
#include "devices/driver_factory.h"
#include "hid/known_device_table.h"
#include "products/product_catalogue.h"
#include "sim/sim_types.h"
#include "update/update_descriptor_table.h"

namespace tavlin::catalogue {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t kCommandRole = 0;
constexpr uint16_t kEventRole = 255;
constexpr uint16_t kEventCollection = 3;

// Each way a product is reached: its cable, and its receiver where it has one.
struct Reach {
  const ProductRow* product;
  UsbProduct usb;
  bool receiver;
};

std::vector<Reach> EveryReach() {
  std::vector<Reach> reaches;
  for (const ProductRow& row : kProducts) {
    reaches.push_back({&row, row.cable, false});
    if (row.receiver) reaches.push_back({&row, *row.receiver, true});
  }
  return reaches;
}

static_assert(FamilyOf(1) == DeviceFamily::Keyboard && FamilyOf(9) == DeviceFamily::Keyboard);
static_assert(FamilyOf(2) == DeviceFamily::Mouse && FamilyOf(6) == DeviceFamily::Mouse);
static_assert(FamilyOf(3) == DeviceFamily::MousePad && FamilyOf(7) == DeviceFamily::Headset);
static_assert(!FamilyOf(0) && !FamilyOf(4) && !FamilyOf(8));
static_assert(IsReceiverType(6) && IsReceiverType(9) && !IsReceiverType(1) && !IsReceiverType(7));
static_assert(HasKeyPage(1) && HasKeyPage(2) && HasKeyPage(6) && HasKeyPage(9));
static_assert(!HasKeyPage(3) && !HasKeyPage(7));

TEST(ProductCatalogue, RowsAreDistinct) {
  std::set<std::string_view> names, folders;
  std::set<std::pair<uint16_t, uint16_t>> usb;
  std::set<uint16_t> types;
  for (const Reach& reach : EveryReach()) {
    EXPECT_TRUE(usb.insert({reach.usb.vendorId, reach.usb.productId}).second) << reach.product->name;
    EXPECT_TRUE(types.insert(TypeNumber(reach.usb.deviceType)).second) << reach.product->name;
    EXPECT_EQ(FamilyOf(TypeNumber(reach.usb.deviceType)), reach.product->family);
    EXPECT_EQ(IsReceiverType(TypeNumber(reach.usb.deviceType)), reach.receiver);
  }
  for (const ProductRow& row : kProducts) {
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    EXPECT_TRUE(folders.insert(row.folderName).second) << row.folderName;
  }
}

// The HID layer's table holds a command row per product and way of reaching it (and an event row where
// the product has one), and nothing else.
TEST(ProductCatalogue, KnownInterfacesAreTheCataloguesOwn) {
  std::set<std::vector<uint16_t>> expected;
  for (const Reach& reach : EveryReach()) {
    const CommandInterface& command = reach.product->command;
    const uint16_t type = TypeNumber(reach.usb.deviceType);
    expected.insert({reach.usb.vendorId, reach.usb.productId, command.interfaceNumber,
                     command.collectionNumber, type, kCommandRole});
    if (command.hasEventCollection)
      expected.insert({reach.usb.vendorId, reach.usb.productId, command.interfaceNumber, kEventCollection,
                       type, kEventRole});
  }
  std::set<std::vector<uint16_t>> known;
  for (const hid::KnownDeviceRow& row : hid::KnownDeviceTable)
    known.insert(
        {row.vendorId, row.productId, row.interfaceNumber, row.collectionNumber, row.deviceType, row.role});
  EXPECT_EQ(known, expected);
  EXPECT_EQ(hid::KnownDeviceTable.size(), expected.size()) << "a row twice";
}

TEST(ProductCatalogue, DeviceClassesAndPagesFollowItsRows) {
  ASSERT_EQ(devices::kDeviceClassTable.size(), kProducts.size());
  for (size_t i = 0; i < kProducts.size(); ++i) {
    const ProductRow& row = kProducts[i];
    SCOPED_TRACE(std::string(row.name));
    EXPECT_EQ(devices::FindDeviceClass(row.cable.vendorId, row.cable.productId,
                                       TypeNumber(row.cable.deviceType), kCommandRole),
              i);
    EXPECT_EQ(devices::kDeviceClassTable[i].folderName, row.folderName);
    EXPECT_EQ(devices::kDevicePageTable[i].pageSkin, row.page.skin);
    EXPECT_EQ(devices::kDevicePageTable[i].keyCount, row.page.keyCount);
    devices::DriverPtr driver = devices::MakeDriver(i);
    EXPECT_NE(driver, nullptr) << "the driver factory makes every product's driver";
  }
}

// The simulator presents each product by the catalogue's name and USB identities.
TEST(ProductCatalogue, SimulatedProductsPresentTheCataloguesIdentities) {
  std::set<std::string_view> simulated;
  for (const sim::Product product : sim::kAllProducts) simulated.insert(sim::ProductName(product));
  std::set<std::string_view> catalogued;
  for (const ProductRow& row : kProducts) catalogued.insert(row.name);
  EXPECT_EQ(simulated, catalogued);
  for (const ProductRow& row : kProducts) {
    SCOPED_TRACE(std::string(row.name));
    const std::optional<sim::Product> product = sim::ProductFromName(row.name);
    ASSERT_TRUE(product);
    const std::optional<sim::UsbIdentity> cable = sim::IdentityOf(*product, sim::Connection::Cable);
    ASSERT_TRUE(cable);
    EXPECT_EQ(cable->vendorId, row.cable.vendorId);
    EXPECT_EQ(cable->productId, row.cable.productId);
    const std::optional<sim::UsbIdentity> receiver = sim::IdentityOf(*product, sim::Connection::Receiver);
    ASSERT_EQ(receiver.has_value(), row.receiver.has_value());
    if (receiver) {
      EXPECT_EQ(receiver->productId, row.receiver->productId);
    }
  }
}

TEST(ProductCatalogue, UpdateRowsNameTheProductsByTheirIds) {
  std::set<std::pair<int, std::string>> expected;
  for (const Reach& reach : EveryReach()) {
    const std::optional<UpdateIdentity>& update =
        reach.receiver ? reach.product->receiverUpdate : reach.product->update;
    if (update) expected.insert({reach.usb.productId, std::string(update->productCode)});
  }
  std::set<std::pair<int, std::string>> rows;
  for (const update::UpdateDescriptor& row : update::UpdateDescriptorTable("1.0"))
    if (row.model != update::kProgramModel) rows.insert({row.productNumber, row.productCode});
  EXPECT_EQ(rows, expected);
}

// The quoted value after `key` on a rule line ("320f" after ATTRS{idVendor}==), as a number; nullopt
// when the line has none.
std::optional<unsigned long> RuleValue(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(key + "==\"");
  if (at == std::string::npos) return std::nullopt;
  const std::size_t start = at + key.size() + 3;
  const std::size_t end = line.find('"', start);
  if (end == std::string::npos) return std::nullopt;
  return std::stoul(line.substr(start, end - start), nullptr, 16);
}

// The udev rule gives the user every product's hidraw nodes, by cable and by receiver, and the input event
// nodes of the products with keys (keyboards and mice), and nothing else.
TEST(ProductCatalogue, UdevRuleMatchesEveryProductAndNoOther) {
  std::ifstream in(fs::path(TAVLIN_SOURCE_DIR) / "packaging" / "70-tavlin.rules");
  ASSERT_TRUE(in);
  std::set<std::pair<unsigned long, unsigned long>> ruled;
  std::set<std::pair<unsigned long, unsigned long>> inputRuled;
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with("#")) continue;
    const std::optional<unsigned long> vendor = RuleValue(line, "ATTRS{idVendor}");
    const std::optional<unsigned long> product = RuleValue(line, "ATTRS{idProduct}");
    if (!vendor || !product) continue;
    EXPECT_NE(line.find("TAG+=\"uaccess\""), std::string::npos) << line;
    if (line.starts_with("SUBSYSTEM==\"input\", KERNEL==\"event*\", ")) {
      inputRuled.insert({*vendor, *product});
    } else {
      EXPECT_TRUE(line.starts_with("SUBSYSTEM==\"hidraw\", ")) << line;
      ruled.insert({*vendor, *product});
    }
  }
  std::set<std::pair<unsigned long, unsigned long>> expected;
  std::set<std::pair<unsigned long, unsigned long>> withKeys;
  for (const Reach& reach : EveryReach()) {
    expected.insert({reach.usb.vendorId, reach.usb.productId});
    if (HasKeyPage(TypeNumber(reach.usb.deviceType))) withKeys.insert({reach.usb.vendorId, reach.usb.productId});
  }
  EXPECT_EQ(ruled, expected);
  EXPECT_EQ(inputRuled, withKeys);
  EXPECT_EQ(withKeys.size(), 4u);  // the keyboard and the mouse, each by cable and by receiver
}

// Each product's page layout is shipped (the skin names its Designer file by the old ".xml" name).
TEST(ProductCatalogue, EveryPageLayoutIsShipped) {
  for (const ProductRow& row : kProducts) {
    std::string path(row.page.skin);
    std::replace(path.begin(), path.end(), '\\', '/');
    path.replace(path.size() - 4, 4, ".ui");
    EXPECT_TRUE(fs::is_regular_file(fs::path(TAVLIN_SOURCE_DIR) / "skin" / path)) << path;
  }
}

}  // namespace
}  // namespace tavlin::catalogue
