// The key page's choices are only a choice until the user applies or writes them: a function chosen and
// cancelled leaves the key as it was in the profile file and on the device, also a key that runs a
// macro, and a later write of another key does not carry the cancelled choice to the device either.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QComboBox>
#include <memory>

#include "burst_macro.h"
#include "devices/key_product_driver.h"
#include "files/storage.h"
#include "macros/key_function_tables.h"
#include "product_window.h"
#include "profiles/profile_records.h"

namespace tavlin::devices {
namespace {

using macros::KeyFunction;

struct CancelCase {
  const char* name;
  sim::Product product;
  size_t classRow;
  const char* folder;    // the product's data folder
  std::size_t key;       // the key whose choice is cancelled
  bool runsMacro;        // the key runs macro 0 (applied and written first)
  KeyFunction function;  // chosen, then cancelled
  std::size_t otherKey;  // assigned and written afterwards
};

void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }

class KeyCancel : public ::testing::TestWithParam<CancelCase> {
 protected:
  void SetUp() override {
    const CancelCase& c = GetParam();
    window = std::make_unique<ProductWindow>(c.product, c.classRow);
    page = window->Open();
    ASSERT_NE(page, nullptr);
    product = dynamic_cast<KeyProductDriver*>(&page->Driver());
    ASSERT_NE(product, nullptr);
    Click("key_Op_tab");
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  void ClickKey(std::size_t key) { Click(("key_" + std::to_string(key)).c_str()); }
  void PickFunction(KeyFunction function) {
    auto* combo = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
    ASSERT_NE(combo, nullptr);
    const int row = combo->findData(QString::number(static_cast<int>(function)));
    ASSERT_GE(row, 0);
    ui::SetCurSel(combo, row, true);
  }
  std::string ProfileBytes() const {
    return profiles::ReadTextFile(
        page->ProfileStrip()->ProfilePathAt(page->ProfileStrip()->GetSelectedIndex()));
  }
  std::vector<uint8_t> KeyEntry(std::size_t key) {
    const auto& positions = product->keyPositions();
    if (key >= positions.size() || !positions[key]) return {};
    return window->Device().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
  }
  bool WaitForEntry(std::size_t key, const std::vector<uint8_t>& entry) {
    return QTest::qWaitFor([&] { return KeyEntry(key) == entry; }, ProductWindow::kWaitMs);
  }

  std::unique_ptr<ProductWindow> window;
  CTessaroUSBDevicePage* page = nullptr;
  KeyProductDriver* product = nullptr;
};

TEST_P(KeyCancel, ACancelledChoiceLeavesTheProfileAndTheDeviceAsTheyWere) {
  const CancelCase& c = GetParam();
  if (c.runsMacro) {
    WriteBurstMacro(profiles::ProductFolder(c.folder));
    ClickKey(c.key);
    PickFunction(KeyFunction::kMacro);
    ui::SetCurSel(Control("keyset_macro_combo"), 0, true);
    Click("key_butt_prosave");
    ASSERT_TRUE(WaitForEntry(c.key, {0x70, 0x00, 0x00}));
  }
  const std::string profileBefore = ProfileBytes();
  const std::vector<uint8_t> entryBefore = KeyEntry(c.key);
  const std::vector<uint8_t> macrosBefore = window->Device().ReadMemory(sim::Region::Macros);
  ASSERT_FALSE(entryBefore.empty());
  ClickKey(c.key);
  const uint32_t shownBefore = page->KeySetPage()->Current().Triple();

  PickFunction(c.function);
  EXPECT_EQ(ProfileBytes(), profileBefore) << "a choice alone stores nothing";
  Click("key_butt_keycancel");

  EXPECT_EQ(ProfileBytes(), profileBefore);
  EXPECT_EQ(KeyEntry(c.key), entryBefore);
  EXPECT_EQ(page->KeySetPage()->Current().Triple(), shownBefore) << "the page shows what the key holds";
  EXPECT_EQ(product->keyList().at(c.key).type, entryBefore[0]);

  // Another key assigned and written: the whole key table goes out, the cancelled key as it was.
  ClickKey(c.otherKey);
  PickFunction(KeyFunction::kMouseButton);
  constexpr int kMiddleButtonRow = 1;
  ui::SetCurSel(Control("keyset_mousekey_combo"), kMiddleButtonRow, true);
  Click("key_butt_prosave");
  ASSERT_TRUE(WaitForEntry(c.otherKey, {0x10, 0x04, 0x00}));
  EXPECT_EQ(KeyEntry(c.key), entryBefore);
  EXPECT_EQ(window->Device().ReadMemory(sim::Region::Macros), macrosBefore);
  const Json::Value device = profiles::ReadJson(page->ProfileStrip()->ProfilePathAt(0))["Device"][0];
  EXPECT_EQ(device["KeyList"][static_cast<Json::ArrayIndex>(c.key)]["Assignment"].asUInt(),
            profiles::PackAssignment(entryBefore[0], entryBefore[1], entryBefore[2]));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyCancel,
    ::testing::Values(CancelCase{"KeyboardM4KeyboardKey", sim::Product::Keyboard, kKeyboardClass, "keyboard",
                                 123, false, KeyFunction::kKeyboardKey, 63},
                      CancelCase{"KeyboardM4KeyCombination", sim::Product::Keyboard, kKeyboardClass,
                                 "keyboard", 123, false, KeyFunction::kComboKey, 63},
                      CancelCase{"KeyboardM3WithAMacro", sim::Product::Keyboard, kKeyboardClass, "keyboard",
                                 122, true, KeyFunction::kKeyboardKey, 63},
                      CancelCase{"MouseForwardKeyboardKey", sim::Product::Mouse, kMouseClass, "mouse", 3,
                                 false, KeyFunction::kKeyboardKey, 2},
                      CancelCase{"MouseRightWithAMacro", sim::Product::Mouse, kMouseClass, "mouse", 1, true,
                                 KeyFunction::kComboKey, 2}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace tavlin::devices
