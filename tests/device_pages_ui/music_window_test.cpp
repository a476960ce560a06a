// The music window: styles chosen, levels moved, names left empty, and what OK stores, saves and tells
// the capture companion; opened from the light page's button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTimer>

#include "files/storage.h"
#include "lighting/ui/music_wnd.h"
#include "product_window.h"
#include "ui/controls/audio_record.h"

namespace tavlin::devices {
namespace {

using lighting::AudioStyles;
using lighting::MusicWnd;

// The window is driven from inside EditAudioStyles: the last callback is handed the window, and
// the zero-delay timer it queues fires only while that call is still running, so the edits and the
// OK click happen on the shown window and EditAudioStyles then returns whether OK closed it.
TEST(MusicWindow, OkStoresTheEditedStylesSavesThemAndSendsTheSelectedColour) {
  QTemporaryDir folder;
  const std::filesystem::path file = folder.filePath(QStringLiteral("AudioFile.json")).toStdString();
  // The file path lies in a fresh temporary folder; the assertion below pins that style 2 starts
  // with its default name, which the empty-name check at the end relies on.
  lighting::AudioStylesDocument document(file, profiles::DefaultDataFolder() / lighting::kAudioFileName);
  document.Load();
  ASSERT_EQ(document.Styles().styles[2].name, "第三组");

  // Stays empty unless OK hands the selected style's ten values to the companion callback.
  std::optional<std::array<int32_t, 10>> sent;
  const bool accepted = lighting::EditAudioStyles(
      nullptr, document, [&](const std::array<int32_t, 10>& colour) { sent = colour; },
      [](MusicWnd* window) {
        QTimer::singleShot(0, window, [window] {
          QWidget* root = window->Root();
          // The third tab selects index 2, the style whose levels are moved below and whose
          // `selected` is checked after saving.
          ui::SetSelected(ui::FindControl(root, QStringLiteral("audio_select_tab3")), true, true);
          ui::FindControlAs<QSlider>(root, QStringLiteral("audio_r_slider"))->setValue(7);
          ui::FindControlAs<QSlider>(root, QStringLiteral("audio_g_slider"))->setValue(0);
          auto* name = ui::FindControlAs<QLineEdit>(root, QStringLiteral("audio_edit_name1"));
          name->setText(QStringLiteral("Bass"));
          auto* cleared = ui::FindControlAs<QLineEdit>(root, QStringLiteral("audio_edit_name3"));
          // Style 3 (index 2) is left with an empty name to show that saving falls back to its
          // default rather than storing nothing.
          cleared->clear();
          ui::FindControlAs<QAbstractButton>(root, QStringLiteral("okbtn"))->click();
        });
      });
  ASSERT_TRUE(accepted);

  // Read back from disk, so the checks see what OK wrote to the file and not the in-memory
  // document.
  const AudioStyles saved = lighting::ReadAudioStyles(profiles::ReadJson(file)["Device"]);
  EXPECT_EQ(saved.selected, 2);
  EXPECT_EQ(saved.styles[2].red, 7);
  EXPECT_EQ(saved.styles[2].green, 0);
  EXPECT_EQ(saved.styles[0].name, "Bass");
  EXPECT_EQ(saved.styles[2].name, "第三组");  // an empty name takes its default
  ASSERT_TRUE(sent);
  // The first two sent values carry the selected style's red and green.
  EXPECT_EQ((*sent)[0], 7);
  EXPECT_EQ((*sent)[1], 1);  // green 0 reaches the companion as 1
}

TEST(MusicWindow, ClosingKeepsTheFileAndAnEmptiedNameComesBackWhenLeft) {
  QTemporaryDir folder;
  const std::filesystem::path file = folder.filePath(QStringLiteral("AudioFile.json")).toStdString();
  lighting::AudioStylesDocument document(file, profiles::DefaultDataFolder() / lighting::kAudioFileName);
  document.Load();
  // Taken after Load, so any write made on closing would show as a difference in the final
  // comparison.
  const std::string before = profiles::ReadTextFile(file);
  bool told = false;
  QString shownAfterLeaving;
  const bool accepted = lighting::EditAudioStyles(
      nullptr, document, [&](const std::array<int32_t, 10>&) { told = true; },
      [&](MusicWnd* window) {
        QTimer::singleShot(0, window, [&, window] {
          auto* name = ui::FindControlAs<QLineEdit>(window->Root(), QStringLiteral("audio_edit_name2"));
          name->clear();
          // A focus-out event makes the edit behave as though the user left it; the emptied name 2
          // (index 1) then shows its default again before the window is closed.
          QFocusEvent leaving(QEvent::FocusOut);
          QApplication::sendEvent(name, &leaving);
          shownAfterLeaving = name->text();
          ui::FindControlAs<QAbstractButton>(window->Root(), QStringLiteral("closebtn"))->click();
        });
      });
  EXPECT_FALSE(accepted);
  EXPECT_FALSE(told);
  EXPECT_EQ(profiles::ReadTextFile(file), before);
  EXPECT_EQ(shownAfterLeaving, QStringLiteral("第二组"));
}

TEST(MusicWindow, TheLightPagesButtonOpensItShowingWhatPlays) {
  // A keyboard window is used because the light page's music button opens the window; the timer is
  // queued before the click because the click does not return until the window is closed.
  ProductWindow window(sim::Product::Keyboard, kKeyboardClass);
  CTessaroUSBDevicePage* page = window.Open();
  ASSERT_NE(page, nullptr);
  bool opened = false;
  std::vector<int> shown;
  QTimer::singleShot(0, [&] {
    auto* music = qobject_cast<MusicWnd*>(QApplication::activeModalWidget());
    opened = music != nullptr;
    if (!music) return;
    // A frame from the capture companion reaches the window's spectrum view.
    std::vector<int32_t> frame(ui::CAudioRecordUI::kLevelCount, 0);
    // Two distinct values at separate indices let the check tell that the frame reached the view
    // level by level.
    frame[63] = 8000;
    frame[499] = 12;
    emit window.Window().Audio().spectrumFrame(frame);
    if (auto* view = ui::FindControlAs<ui::CAudioRecordUI>(music->Root(), QStringLiteral("music_spectrum"))) {
      shown.assign(view->Levels().begin(), view->Levels().end());
      EXPECT_TRUE(view->isVisible());
      EXPECT_GT(view->height(), 0);
    }
    // Closing the window here lets the click below return.
    music->done(0);
  });
  ClickControl(page->LightPage(), QStringLiteral("music_setting_btn"));
  EXPECT_TRUE(opened);
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(ui::CAudioRecordUI::kLevelCount));
  EXPECT_EQ(shown[63], 8000);
  EXPECT_EQ(shown[499], 12);
  EXPECT_EQ(shown[1], 0);  // the start-up ramp is gone
  // Once it is closed, frames go nowhere.
  emit window.Window().Audio().spectrumFrame(std::vector<int32_t>(ui::CAudioRecordUI::kLevelCount, 5));
}

}  // namespace
}  // namespace tavlin::devices
