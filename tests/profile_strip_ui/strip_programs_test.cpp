// The strip's "Programs" row: programs bound to the shown profile through its controls, as the file
// beside "ProfileList.ini" keeps them.
#include <QAbstractButton>
#include <QComboBox>

#include "programs/program_bindings.h"
#include "strip_fixture.h"
#include "ui/controls.h"

namespace tavlin::testing {
namespace {

class StripProgramsTest : public StripTest {
 protected:
  void SetUp() override {
    StripTest::SetUp();
    Seed({"Work", "Game"}, 0);
    Open(2);
    Click(QStringLiteral("device_programs_btn"));
  }

  void Add(const QString& program) {
    auto* names = qobject_cast<QComboBox*>(Find(QStringLiteral("program_name_combo")));
    ASSERT_NE(names, nullptr);
    names->setEditText(program);
    Click(QStringLiteral("program_add_btn"));
  }

  void Remove(const QString& program) {
    auto* bound = qobject_cast<QComboBox*>(Find(QStringLiteral("program_binding_list")));
    ASSERT_NE(bound, nullptr);
    bound->setCurrentIndex(bound->findText(program));
    Click(QStringLiteral("program_remove_btn"));
  }

  QStringList Listed() const {
    QStringList texts;
    auto* bound = qobject_cast<QComboBox*>(Find(QStringLiteral("program_binding_list")));
    for (int i = 0; bound && i < bound->count(); ++i) texts << bound->itemText(i);
    return texts;
  }

  std::vector<programs::ProgramBinding> Stored() const {
    programs::ProgramBindings bindings(folder_);
    EXPECT_TRUE(bindings.Load());
    return bindings.All();
  }
};

TEST_F(StripProgramsTest, ARowOpensOnTheStripAndBindsProgramsToTheShownProfile) {
  EXPECT_TRUE(ui::IsVisible(Find(QStringLiteral("programs_bar"))));
  EXPECT_FALSE(Find(QStringLiteral("program_remove_btn"))->isEnabled());  // nothing to remove yet
  Add(QStringLiteral("xonotic"));
  EXPECT_TRUE(ui::Text(Find(QStringLiteral("program_name_combo"))).isEmpty());  // ready for the next
  Add(QStringLiteral("  "));  // a blank name binds nothing
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("xonotic")});
  EXPECT_TRUE(Find(QStringLiteral("program_remove_btn"))->isEnabled());
  EXPECT_EQ(Stored(), (std::vector<programs::ProgramBinding>{{"xonotic", "id0"}}));

  // The other profile has its own programs; binding the same program there moves it. A choice still
  // waiting for its switch is taken first: the program goes to the profile the combo shows.
  Choose(1);
  Add(QStringLiteral("xonotic"));
  EXPECT_EQ(strip_->GetCurrentUUID(), "id1");
  Add(QStringLiteral("steam_app_570"));
  EXPECT_EQ(Stored(), (std::vector<programs::ProgramBinding>{{"xonotic", "id1"}, {"steam_app_570", "id1"}}));
  Choose(0);
  timer_->Advance(400);
  EXPECT_TRUE(Listed().isEmpty());

  // A new strip over the same folder (the next start) lists them; one removed is gone from the file.
  Open(2);
  Choose(1);
  timer_->Advance(400);
  Click(QStringLiteral("device_programs_btn"));
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("xonotic"), QStringLiteral("steam_app_570")}));
  Remove(QStringLiteral("xonotic"));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("steam_app_570")});
  EXPECT_EQ(Stored(), (std::vector<programs::ProgramBinding>{{"steam_app_570", "id1"}}));
}

TEST_F(StripProgramsTest, TheToggleHidesTheRowAgain) {
  EXPECT_TRUE(ui::IsSelected(Find(QStringLiteral("device_programs_btn"))));
  Click(QStringLiteral("device_programs_btn"));
  EXPECT_FALSE(ui::IsVisible(Find(QStringLiteral("programs_bar"))));
  EXPECT_FALSE(ui::IsSelected(Find(QStringLiteral("device_programs_btn"))));
}

}  // namespace
}  // namespace tavlin::testing
