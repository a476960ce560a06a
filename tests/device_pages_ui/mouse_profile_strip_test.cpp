// The profile strip on the mouse's page carries the whole mouse: importing a profile file puts its
// buttons (a macro among them) and DPI stages on the mouse once it is chosen, exporting keeps them in a
// file, and a reset gives the mouse the template's buttons and stages while the exported file keeps the
// user's.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QTemporaryDir>

#include "burst_macro.h"
#include "files/storage.h"
#include "mouse_window.h"
#include "products/mouse/mouse_driver.h"
#include "profiles/profile_records.h"
#include "profiles/ui/device_profile_ui.h"
#include "prompt_answers.h"
#include "sim/macro_image_reader.h"

namespace tavlin::devices {
namespace {

using profiles::ui::CDeviceProfileUI;

constexpr std::size_t kMacroKey = 1;  // the right button
constexpr uint16_t kUserSteps = 20;

// The shipped mouse profile with the right button running macro 0 once and stage 1 at 20 steps.
Json::Value UserProfile() {
  Json::Value file = profiles::ReadJson(profiles::TemplatePath("mouse"));
  Json::Value& device = file["Device"][0];
  device["KeyList"][static_cast<Json::ArrayIndex>(kMacroKey)]["Assignment"] =
      static_cast<Json::Int>(profiles::PackAssignment(0x70, 0, 0));
  device["DPIStages"]["StageDPIs"][0]["StageDPIX"] = kUserSteps;
  device["DPIStages"]["StageDPIs"][0]["StageDPIY"] = kUserSteps;
  return file;
}

class MouseProfileStrip : public ::testing::Test {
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
    ASSERT_TRUE(files.isValid());
  }

  void Click(const char* name) { ClickControl(strip, QLatin1String(name)); }
  std::filesystem::path File(const char* name) const { return std::filesystem::path(files.filePath(name).toStdString()); }

  // Stage 1's X resolution in the mouse's settings block.
  uint16_t FirstStageSteps() {
    const std::vector<uint8_t> block = window.Block();
    const std::size_t at = mouse_byte::kFirstStage + 2;
    return static_cast<uint16_t>(block[at] | block[at + 1] << 8);
  }
  std::vector<uint8_t> KeyEntry(std::size_t key) {
    const auto& positions = mouse->keyPositions();
    if (key >= positions.size() || !positions[key]) return {};
    return window.Mouse().ReadMemory(sim::Region::KeyTable, 3 * *positions[key], 3);
  }
  bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, MouseWindow::kWaitMs); }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  MouseDriver* mouse = nullptr;
  CDeviceProfileUI* strip = nullptr;
  Answers* answers = nullptr;
  QTemporaryDir files;
};

TEST_F(MouseProfileStrip, ImportExportAndResetCarryTheButtonsDpiStagesAndMacros) {
  const std::vector<uint8_t> defaultKey = KeyEntry(kMacroKey);
  ASSERT_EQ(defaultKey, (std::vector<uint8_t>{0x10, 0x02, 0x00}));
  WriteBurstMacro(profiles::ProductFolder("mouse"));
  ASSERT_TRUE(profiles::WriteJson(File("Tournament.json"), UserProfile()));

  // Import, then choose the imported profile.
  answers->importFile = files.filePath("Tournament.json");
  const int before = strip->CountProfiles();
  Click("device_import_btn");
  ASSERT_EQ(strip->CountProfiles(), before + 1);
  ui::SetCurSel(ui::FindControl(strip, QStringLiteral("device_profile_combo")), before, true);
  ASSERT_TRUE(WaitFor([&] { return FirstStageSteps() == kUserSteps; }));
  ASSERT_TRUE(WaitFor([&] { return KeyEntry(kMacroKey) == std::vector<uint8_t>{0x70, 0x00, 0x00}; }));
  const auto macros = sim::ReadMacroMemory(window.Mouse().ReadMemory(sim::Region::Macros));
  ASSERT_TRUE(macros);
  ASSERT_EQ(macros->macros.size(), 1u);
  EXPECT_EQ(macros->macros[0], (std::vector<sim::ReplayedEvent>{{25, kBurstEventType, true, 4},
                                                                 {25, kBurstEventType, false, 4}}));

  // Export keeps the user's buttons and stages.
  answers->exportFile = files.filePath("Kept.json");
  Click("device_export_btn");
  const Json::Value kept = profiles::ReadJson(File("Kept.json"));
  EXPECT_EQ(kept["Device"][0]["KeyList"][static_cast<Json::ArrayIndex>(kMacroKey)]["Assignment"].asInt(),
            static_cast<int>(profiles::PackAssignment(0x70, 0, 0)));
  EXPECT_EQ(kept["Device"][0]["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt(), kUserSteps);

  // Reset: the template's buttons and stages reach the mouse; the exported file is the user's still.
  Click("device_reset_btn");
  ASSERT_TRUE(WaitFor([&] { return KeyEntry(kMacroKey) == defaultKey; }));
  const Json::Value shipped = profiles::ReadJson(profiles::TemplatePath("mouse"));
  EXPECT_EQ(FirstStageSteps(), shipped["Device"][0]["DPIStages"]["StageDPIs"][0]["StageDPIX"].asInt());
  EXPECT_EQ(profiles::ReadJson(File("Kept.json")), kept);
  EXPECT_TRUE(answers->told.empty());
}

}  // namespace
}  // namespace tavlin::devices
