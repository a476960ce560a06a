// A user's days with profiles, across restarts of the program and products back at their factory
// settings: a new profile is made and edited, the user switches back to the first one, the program
// restarts on the profile last chosen, the new profile is chosen again and deleted after the question.
// The window, the profile files and the keyboard's memory agree at every step.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QTest>
#include <filesystem>

#include "files/storage.h"
#include "products/keyboard/keyboard_settings_block.h"
#include "program_run.h"
#include "ui/controls.h"

namespace tavlin::journeys {
namespace {

using sim::Product;
namespace kb = devices::keyboard_byte;

constexpr int kChosenRed = 40;

struct KeyboardView {
  ProgramRun& run;

  devices::CTessaroUSBDevicePage* Page() { return run.Page(Product::Keyboard); }
  profiles::ui::CDeviceProfileUI& Strip() { return *Page()->ProfileStrip(); }
  QWidget* Control(const char* name) { return ui::FindControl(Page(), QLatin1String(name)); }
  void Click(const char* name) {
    auto* button = qobject_cast<QAbstractButton*>(Control(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isEnabled()) << name;
    button->click();
  }
  // The profile the keyboard's page works on.
  std::filesystem::path DriverProfile() { return Page()->Driver().profile()->GetProfilePath(); }
  std::filesystem::path SelectedProfile() { return Strip().ProfilePathAt(Strip().GetSelectedIndex()); }
  uint8_t Byte(std::size_t at) {
    return run.Device(Product::Keyboard)
        .ReadMemory(sim::Region::Config, devices::KeyboardBlockOffset(0) + at, 1)[0];
  }
  // The user chooses profile `index` in the strip's list; the switch follows its delay.
  bool Choose(int index) {
    const std::filesystem::path chosen = Strip().ProfilePathAt(index);
    ui::SetCurSel(Control("device_profile_combo"), index, true);
    return QTest::qWaitFor([&] { return DriverProfile() == chosen; }, ProgramRun::kWaitMs);
  }
  int IndexOf(const std::filesystem::path& path) {
    for (int i = 0; i < Strip().CountProfiles(); ++i)
      if (Strip().ProfilePathAt(i) == path) return i;
    return -1;
  }
  // Wins locked and the light's red as the file holds them.
  std::pair<int, int> FileChoices(const std::filesystem::path& path) {
    const Json::Value device = profiles::ReadJson(path)["Device"][0];
    return {device["SystemStages"]["WinFlag"].asInt(), device["LightInfo"]["Red"].asInt()};
  }
  bool DeviceHolds(int winFlag, int red) {
    return QTest::qWaitFor([&] { return Byte(kb::kWinFlag) == winFlag && Byte(kb::kRed) == red; },
                           ProgramRun::kWaitMs);
  }
};

TEST(ProfileJourney, CreateEditSwitchRestartAndDelete) {
  UserData data;
  std::filesystem::path first, made;
  int firstRed = 0;
  {
    ProgramRun run(data);
    ASSERT_TRUE(run.Open());
    ASSERT_NE(run.Select(Product::Keyboard), nullptr);
    KeyboardView keyboard{run};
    first = keyboard.DriverProfile();
    firstRed = keyboard.FileChoices(first).second;
    ASSERT_NE(firstRed, kChosenRed);
    const int profiles = keyboard.Strip().CountProfiles();

    // "+" makes a profile and the window goes to it.
    keyboard.Click("device_add_btn");
    ASSERT_EQ(keyboard.Strip().CountProfiles(), profiles + 1);
    for (int i = 0; i < keyboard.Strip().CountProfiles(); ++i)
      if (keyboard.Strip().ProfilePathAt(i) != first) made = keyboard.Strip().ProfilePathAt(i);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(keyboard.SelectedProfile(), made) << "the strip stayed on the profile it was on";
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard.DriverProfile() == made; }, ProgramRun::kWaitMs))
        << "the window stayed on the profile it was on";

    // Edited: the Windows keys locked and a red of its own.
    ASSERT_TRUE(keyboard.Page()->ShowFunctionPanel(4));
    keyboard.Click("winlockflag_option");
    ASSERT_TRUE(keyboard.Page()->ShowFunctionPanel(1));
    ui::SetText(keyboard.Control("deng_edit_R"), QString::number(kChosenRed));
    run.Window().Notifier().Send(QStringLiteral("killfocus"), keyboard.Control("deng_edit_R"));
    EXPECT_EQ(keyboard.FileChoices(made), std::make_pair(1, kChosenRed));
    EXPECT_TRUE(keyboard.DeviceHolds(1, kChosenRed));

    // Back to the first profile: the keyboard follows, the new profile keeps its choices.
    ASSERT_TRUE(keyboard.Choose(keyboard.IndexOf(first)));
    EXPECT_TRUE(keyboard.DeviceHolds(0, firstRed));
    EXPECT_EQ(keyboard.FileChoices(made), std::make_pair(1, kChosenRed));
    EXPECT_EQ(keyboard.FileChoices(first), std::make_pair(0, firstRed));
    run.Quit();
  }
  {
    // The restart is on the profile last chosen; the factory keyboard gets it.
    ProgramRun run(data);
    ASSERT_TRUE(run.Open());
    ASSERT_NE(run.Select(Product::Keyboard), nullptr);
    KeyboardView keyboard{run};
    EXPECT_EQ(keyboard.DriverProfile(), first);
    EXPECT_EQ(keyboard.SelectedProfile(), first);
    EXPECT_TRUE(keyboard.DeviceHolds(0, firstRed));
    EXPECT_EQ(keyboard.FileChoices(made), std::make_pair(1, kChosenRed));

    // The made profile again, shown and on the keyboard.
    ASSERT_TRUE(keyboard.Choose(keyboard.IndexOf(made)));
    EXPECT_TRUE(keyboard.DeviceHolds(1, kChosenRed));
    EXPECT_EQ(ui::Text(keyboard.Control("deng_edit_R")), QString::number(kChosenRed));
    EXPECT_TRUE(ui::IsSelected(keyboard.Control("winlockflag_option")));

    // Deleted after the question: its file goes, the window and the keyboard follow to the first.
    const int profiles = keyboard.Strip().CountProfiles();
    run.Answers().confirm = true;
    keyboard.Click("device_sub_btn");
    EXPECT_EQ(run.Answers().asked.size(), 1u) << "deleting did not ask first";
    EXPECT_EQ(keyboard.Strip().CountProfiles(), profiles - 1);
    EXPECT_FALSE(std::filesystem::exists(made));
    EXPECT_EQ(keyboard.DriverProfile(), first);
    EXPECT_TRUE(keyboard.DeviceHolds(0, firstRed));
    run.Quit();
  }
  // The deleted profile stays gone: nothing wrote it back on the way out or in.
  ProgramRun run(data);
  ASSERT_TRUE(run.Open());
  KeyboardView keyboard{run};
  EXPECT_FALSE(std::filesystem::exists(made));
  EXPECT_EQ(keyboard.IndexOf(made), -1);
  EXPECT_EQ(keyboard.DriverProfile(), first);
  EXPECT_TRUE(keyboard.DeviceHolds(0, firstRed));
}

}  // namespace
}  // namespace tavlin::journeys
