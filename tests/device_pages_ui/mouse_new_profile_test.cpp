// "New profile" and "Copy profile" on the mouse's page move the whole window to the profile they make:
// an edit made next lands in that profile's file, "ProfileList.ini" selects it for the next start, and the
// mouse holds it; the profile the user left keeps what it had.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QComboBox>

#include "files/storage.h"
#include "macros/key_function_tables.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "profiles/profile_list.h"
#include "profiles/profile_records.h"
#include "profiles/ui/device_profile_ui.h"
#include "prompt_answers.h"

namespace tavlin::devices {
namespace {

constexpr std::size_t kRightButtonKey = 1;
constexpr int kMiddleRow = 1;  // of the mouse-button combo
const uint32_t kRightButton = profiles::PackAssignment(0x10, 0x02, 0x00);
const uint32_t kMiddleButton = profiles::PackAssignment(0x10, 0x04, 0x00);

struct MakeCase {
  const char* button;
  const char* madeName;
};

void PrintTo(const MakeCase& c, std::ostream* os) { *os << c.button; }

class MouseNewProfile : public ::testing::TestWithParam<MakeCase> {
 protected:
  void SetUp() override {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    mouse = dynamic_cast<MouseDriver*>(&page->Driver());
    ASSERT_NE(mouse, nullptr);
    strip = page->ProfileStrip();
    ASSERT_NE(strip, nullptr);
    auto owned = std::make_unique<Answers>();
    answers = owned.get();
    strip->SetPrompts(std::move(owned));
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  uint32_t StoredAssignment(const std::filesystem::path& profile, std::size_t key) const {
    return profiles::ReadJson(
               profile)["Device"][0]["KeyList"][static_cast<Json::ArrayIndex>(key)]["Assignment"]
        .asUInt();
  }
  std::vector<uint8_t> KeyEntry(std::size_t key) {
    const auto& positions = mouse->keyPositions();
    if (key >= positions.size() || !positions[key]) return {};
    return window.Mouse().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
  }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  MouseDriver* mouse = nullptr;
  profiles::ui::CDeviceProfileUI* strip = nullptr;
  Answers* answers = nullptr;
};

TEST_P(MouseNewProfile, TheEditAfterwardsLandsInTheMadeProfileAndStaysSelected) {
  const MakeCase& c = GetParam();
  const std::filesystem::path first = strip->ProfilePathAt(0);
  ASSERT_EQ(StoredAssignment(first, kRightButtonKey), kRightButton);

  Click(c.button);
  ASSERT_EQ(strip->CountProfiles(), 2);
  const std::filesystem::path made = strip->ProfilePathAt(1);
  EXPECT_EQ(strip->GetSelectedIndex(), 1);
  EXPECT_EQ(ui::Text(Control("device_profile_name_edit")), QString::fromLatin1(c.madeName));
  EXPECT_EQ(ui::Text(Control("device_page_profile")), QString::fromLatin1(c.madeName));
  EXPECT_EQ(mouse->currentUuid(), strip->GetCurrentUUID());

  // The edit: the right button clicks the middle button, written to the mouse.
  Click("key_Op_tab");
  Click("key_1");
  auto* functions = qobject_cast<QComboBox*>(Control("keyset_function_combo"));
  ASSERT_NE(functions, nullptr);
  ui::SetCurSel(functions,
                functions->findData(QString::number(static_cast<int>(macros::KeyFunction::kMouseButton))),
                true);
  ui::SetCurSel(Control("keyset_mousekey_combo"), kMiddleRow, true);
  Click("key_butt_prosave");
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return KeyEntry(kRightButtonKey) == std::vector<uint8_t>{0x10, 0x04, 0x00};
      },
      MouseWindow::kWaitMs));

  EXPECT_EQ(StoredAssignment(made, kRightButtonKey), kMiddleButton);
  EXPECT_EQ(StoredAssignment(first, kRightButtonKey), kRightButton) << "the profile left keeps its button";
  // What the next start reads: the list selects the made profile, and that profile holds the edit.
  profiles::ProfileList reread(mouse->deviceType(), profiles::ProductFolder("mouse"),
                               profiles::TemplatePath("mouse"));
  ASSERT_TRUE(reread.Initialise());
  EXPECT_EQ(reread.SelectedIndex(), 1);
  EXPECT_EQ(reread.CurrentProfilePath(), made);
  EXPECT_EQ(StoredAssignment(reread.CurrentProfilePath(), kRightButtonKey), kMiddleButton);
  EXPECT_TRUE(answers->told.empty());
}

INSTANTIATE_TEST_SUITE_P(Buttons, MouseNewProfile,
                         ::testing::Values(MakeCase{"device_add_btn", "profile2"},
                                           MakeCase{"device_copy_btn", "profile1 copy"}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.button); });

}  // namespace
}  // namespace tavlin::devices
