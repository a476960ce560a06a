// The shooting-assist panel on the mouse's settings tab, through the real main window over the simulated
// mouse: a bullet edited and sent is in the gun's document and in the mouse's shoot memory; gun and
// bullet choices keep their rules; damaged documents and files that are no sequences lose nothing.
#include <gtest/gtest.h>
#include <json/json.h>

#include <QAbstractButton>
#include <QFocusEvent>
#include <QTemporaryDir>

#include "devices/device_class_table.h"
#include "files/storage.h"
#include "macros/shoot_image.h"
#include "mouse_window.h"
#include "prompt_answers.h"
#include "sim/macro_image_reader.h"
#include "ui/text_table.h"

namespace tavlin::devices {
namespace {

using Replayed = sim::ReplayedEvent;

std::filesystem::path MouseFolder() {
  return profiles::ProductFolder(kDeviceClassTable.at(kMouseClass).folderName);
}
std::filesystem::path Document(int gun) { return macros::ShootDocumentPath(MouseFolder(), gun); }
std::filesystem::path Template(int gun) {
  return macros::ShootDocumentPath(profiles::DefaultDataFolder(), gun);
}

class MouseShoot : public ::testing::Test {
 protected:
  void Open() {
    page = window.Open();
    ASSERT_NE(page, nullptr);
    shoot = page->ShootPage();
    ASSERT_NE(shoot, nullptr);
    auto owned = std::make_unique<Answers>();
    answers = owned.get();
    shoot->SetPrompts(std::move(owned));
    ASSERT_TRUE(files.isValid());
    Click("system_Op_tab");
    Click("mouse_device_seting_option_2");
  }

  QWidget* Control(const char* name) const { return PageControl(page, QLatin1String(name)); }
  void Click(const char* name) { ClickControl(page, QLatin1String(name)); }
  // The user types into an edit and leaves it.
  void Type(const char* edit, const QString& text) {
    ui::SetText(Control(edit), text);
    QFocusEvent left(QEvent::FocusOut);
    QApplication::sendEvent(Control(edit), &left);
  }
  QString Shown(const char* name) const { return ui::Text(Control(name)); }

  std::optional<sim::MacroMemory> ShootMemory() {
    return sim::ReadMacroMemory(window.Mouse().ReadMemory(sim::Region::ShootData));
  }
  std::filesystem::path File(const char* name) const {
    return std::filesystem::path(files.filePath(name).toStdString());
  }

  MouseWindow window;
  CTessaroUSBDevicePage* page = nullptr;
  macros::CShootControlUI* shoot = nullptr;
  Answers* answers = nullptr;
  QTemporaryDir files;
};

TEST_F(MouseShoot, AnEditedBulletIsKeptInItsDocumentAndReachesTheMousesShootMemory) {
  Open();
  Click("bullet_op_4");
  EXPECT_EQ(Shown("bullet_select_index"), QStringLiteral("5"));
  Click("bullet_x_check");  // to the left
  EXPECT_EQ(Shown("bullet_x_check"), ui::Texts().Translate(QStringLiteral("mouse_move_to_left_text")));
  Type("bullet_x_eidt", QStringLiteral("12"));
  Type("bullet_y_eidt", QStringLiteral("300"));  // more than a move carries: as far as it goes
  Type("bullet_delay_eidt", QStringLiteral("90ms"));
  EXPECT_EQ(Shown("bullet_y_eidt"), QStringLiteral("255"));

  const Json::Value events = profiles::ReadJson(Document(0))["Events"];
  ASSERT_EQ(events.size(), 180u);
  EXPECT_EQ(events[26]["Action"].asString(), "down");
  EXPECT_EQ(events[26]["Button"].asInt(), 12);
  EXPECT_EQ(events[27]["Button"].asInt(), 255);
  EXPECT_EQ(events[27]["Delay"].asInt(), 90);
  EXPECT_EQ(events[27]["Action"].asString(), "up");
  // The other bullets are the template's.
  EXPECT_EQ(events[2], profiles::ReadJson(Template(0))["Events"][2]);

  Click("shootdate_save_btn");
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShootMemory().has_value(); }, MouseWindow::kWaitMs));
  const sim::MacroMemory memory = *ShootMemory();
  ASSERT_EQ(memory.macros.size(), 4u);
  ASSERT_EQ(memory.macros[0].size(), 180u);
  const std::vector<Replayed> bullet(memory.macros[0].begin() + 24, memory.macros[0].begin() + 30);
  EXPECT_EQ(bullet, (std::vector<Replayed>{{10, 1, true, 1},
                                           {0, 1, false, 1},
                                           {5, 4, true, 12},
                                           {90, 5, false, 255},
                                           {0, 4, true, 0},
                                           {0, 5, false, 0}}));
  EXPECT_TRUE(ui::IsVisible(Control("shoot_notice")));
  EXPECT_EQ(Shown("shoot_notice"), ui::Texts().Translate(QStringLiteral("shoot_notice_sent_text")));
}

TEST_F(MouseShoot, TheBulletStaysWhenTheGunChangesAndStepsStopAtTheEnds) {
  Open();
  Click("bullet_op_6");
  Click("shoot_gun_op_2");
  EXPECT_EQ(shoot->Gun(), 2);
  EXPECT_EQ(Shown("bullet_select_index"), QStringLiteral("7"));
  const macros::ShootBullet third = macros::ReadBullet(profiles::ReadJson(Document(2)), 6);
  EXPECT_EQ(Shown("bullet_delay_eidt"), QString::number(third.pause));
  EXPECT_EQ(ui::CurrentPage(Control("shoot_image_display_switch")), 2);

  Click("bullet_op_0");
  Click("bullet_selected_prev");
  EXPECT_EQ(Shown("bullet_select_index"), QStringLiteral("1"));
  Click("bullet_op_29");
  Click("bullet_selected_next");
  EXPECT_EQ(Shown("bullet_select_index"), QStringLiteral("30"));
  EXPECT_TRUE(ui::IsSelected(Control("bullet_op_29")));
}

TEST_F(MouseShoot, DamagedDocumentsAreKeptAsideAndBadImportsChangeNothing) {
  std::filesystem::create_directories(MouseFolder());
  ASSERT_TRUE(profiles::WriteFileAtomically(Document(1), "{ half a sequence"));
  Json::Value own = profiles::ReadJson(Template(3));
  own["Events"][3]["Delay"] = 123;
  own["Note"] = "mine";
  ASSERT_TRUE(profiles::WriteJson(Document(3), own));
  Open();

  // The damaged one is the template now and its bytes are beside it; a valid one stays as it is.
  EXPECT_EQ(profiles::ReadTextFile(Document(1)), profiles::ReadTextFile(Template(1)));
  EXPECT_EQ(profiles::ReadTextFile(Document(1).string() + ".unreadable"), "{ half a sequence");
  EXPECT_EQ(profiles::ReadJson(Document(3)), own);
  EXPECT_TRUE(ui::IsVisible(Control("shoot_notice")));

  Click("shoot_gun_op_3");
  const std::string before = profiles::ReadTextFile(Document(3));
  // Not a sequence, cut short, or an event document of another kind (a macro): each is refused
  // with its name and why, and the gun keeps its document.
  const std::pair<const char*, const char*> refused[] = {
      {"list.shoot", "[1, 2, 3]"},
      {"cut.shoot", "{\"Events\": [{\"Type\": 1, \"Button\": 1"},
      {"macro.mac", "{\"Events\": [{\"Type\": 1, \"Button\": 1, \"Action\": \"down\", \"Delay\": 10}]}"},
  };
  for (const auto& [name, bytes] : refused) {
    ASSERT_TRUE(profiles::WriteFileAtomically(File(name), bytes));
    answers->importFile = QString::fromStdString(File(name).string());
    answers->told.clear();
    Click("shootdate_import_btn");
    ASSERT_EQ(answers->told.size(), 1u) << name;
    EXPECT_TRUE(answers->told[0].startsWith(QLatin1String(name))) << answers->told[0].toStdString();
    EXPECT_TRUE(answers->told[0].contains(QLatin1String("not a whole shooting-assist sequence")));
    EXPECT_EQ(profiles::ReadTextFile(Document(3)), before) << name;
  }
  answers->told.clear();

  // Export and import again: the document is unchanged; reset brings the template back.
  answers->exportFile = QString::fromStdString(File("gun4.shoot").string());
  Click("shootdate_export_btn");
  EXPECT_EQ(profiles::ReadTextFile(File("gun4.shoot")), before);
  answers->importFile = answers->exportFile;
  Click("shootdate_import_btn");
  EXPECT_EQ(profiles::ReadTextFile(Document(3)), before);
  Click("shootdate_reset_btn");
  EXPECT_EQ(profiles::ReadTextFile(Document(3)), profiles::ReadTextFile(Template(3)));
  EXPECT_TRUE(answers->told.empty());
}

}  // namespace
}  // namespace tavlin::devices
