// The background frame under the skin button: what each choice shows on the main window and the
// other windows, what "main.ini" keeps, and that the next start shows the remembered background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTimer>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <optional>

#include "app/about_wnd.h"
#include "app/main_wnd.h"
#include "app/skin_frame.h"
#include "shell_test_env.h"
#include "ui/controls.h"
#include "ui/message_box.h"
#include "ui/skin_observer.h"

namespace tavlin::app {
namespace {

using testing::FakeDeviceList;

// Each test starts a main window over its own temporary main.ini and a scripted picture-chooser
// answer; SkinChanges is reset around every test and before each restart, so no background choice
// carries over from an earlier window.
class SkinFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before Start, so a background left by the previous test is not applied to the new
    // window.
    ui::SkinChanges().Reset();
    ASSERT_TRUE(folder_.isValid());
    window_ = Start();
  }
  void TearDown() override { ui::SkinChanges().Reset(); }

  // A program start: the main window over the same "main.ini".
  std::unique_ptr<CMainWnd> Start() {
    CMainWnd::Services services;
    services.devices = &devices_;
    services.trayAvailable = [] { return true; };
    services.skinIniFile = IniFile();
    // The chooser returns whatever pictureAnswer_ holds at call time; std::nullopt stands for a
    // cancelled dialog.
    services.choosePicture = [this](QWidget*) { return pictureAnswer_; };
    auto window = std::make_unique<CMainWnd>(std::move(services));
    window->Notifier().Send(QStringLiteral("windowinit"), window->Root());
    return window;
  }
  QString IniFile() const { return folder_.filePath(QStringLiteral("main.ini")); }
  // Reads main.ini afresh on each call, so it sees what the window has just written; a missing
  // file or key gives an empty string.
  QString Ini(const char* key) const { return QSettings(IniFile(), QSettings::IniFormat).value(QLatin1String(key)).toString(); }

  // The EXPECT only records a failure and does not stop the test, so callers still check the
  // result for null.
  QWidget* OpenFrame() {
    window_->Notify({QStringLiteral("click"), window_->Find(QStringLiteral("skinbtn")), QStringLiteral("skinbtn")});
    EXPECT_NE(window_->SkinFrame(), nullptr);
    return window_->SkinFrame();
  }
  // The frame's button `name` whose user data (a picture) or colour is `which`.
  static QPushButton* ChoiceButton(QWidget* frame, const char* name, const std::function<bool(QWidget*)>& which) {
    // Returns the first button that matches; with none it records a failure and returns null.
    for (auto* button : frame->findChildren<QPushButton*>(QLatin1String(name)))
      if (which(button)) return button;
    ADD_FAILURE() << "no such " << name;
    return nullptr;
  }
  static void Click(QWidget* frame, const char* name) {
    auto* button = frame->findChild<QPushButton*>(QLatin1String(name));
    // ASSERT inside a void helper returns only from the helper, not from the calling test.
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  QTemporaryDir folder_;
  FakeDeviceList devices_;
  std::optional<QString> pictureAnswer_;
  std::vector<QString> told_;  // what the message boxes said, each confirmed at once

  // Confirms the message box once it runs and keeps its words.
  void AnswerNextMessage() {
    // Queued with zero delay so it runs from within the message box's own event loop once the box
    // is shown; finding no visible CMsgWnd records a failure.
    QTimer::singleShot(0, [this] {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<CMsgWnd*>(top); box && box->isVisible()) {
          told_.push_back(ui::Text(ui::FindControl(box->Root(), QStringLiteral("MessageText"))));
          // done(1) ends the box with the confirming result.
          return box->done(1);
        }
      ADD_FAILURE() << "no message box";
    });
  }
  std::unique_ptr<CMainWnd> window_;
};

TEST_F(SkinFrameTest, OpensUnderTheSkinButtonWithEveryShippedPictureAndColour) {
  // Shown so that mapToGlobal gives real screen positions.
  window_->show();
  QWidget* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  const QWidget* button = window_->Find(QStringLiteral("skinbtn"));
  const QPoint corner = button->mapToGlobal(QPoint(button->width(), button->height()));
  // QRect::right() is one less than x plus width, hence the +1: the frame's right edge meets the
  // button's bottom-right corner and its top meets the button's bottom.
  EXPECT_EQ(frame->geometry().right() + 1, corner.x());
  EXPECT_EQ(frame->geometry().top(), corner.y());
  EXPECT_EQ(frame->findChildren<QPushButton*>(QStringLiteral("skin_image_btn")).size(), std::size(kSkinPictures));
  EXPECT_EQ(frame->findChildren<QPushButton*>(QStringLiteral("skin_color_btn")).size(), std::size(kSkinColours));
  // Each listed picture must exist in the source skin folder.
  for (const char* picture : kSkinPictures)
    EXPECT_TRUE(QFile::exists(QStringLiteral(TAVLIN_SOURCE_DIR "/skin/") + picture)) << picture;

  auto* tab = frame->findChild<QStackedWidget*>(QStringLiteral("skin_tab"));
  ASSERT_NE(tab, nullptr);
  Click(frame, "skin_color");
  // The colour tab is page 1 and the picture tab page 0.
  EXPECT_EQ(tab->currentIndex(), 1);
  Click(frame, "skin_image");
  EXPECT_EQ(tab->currentIndex(), 0);
}

TEST_F(SkinFrameTest, APictureOrAColourReachesEveryWindowAndIsRememberedForTheNextStart) {
  const quint32 colour = kSkinColours[3];
  {
  // Opened before the choice, so the change must also reach windows that are already open.
  CAboutWnd openBefore(window_.get());
  QWidget* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  const QString picture = QLatin1String(kSkinPictures[2]);
  ChoiceButton(frame, "skin_image_btn", [&](QWidget* b) { return ui::UserData(b) == picture; })->click();
  for (QWidget* root : {window_->Root(), openBefore.Root()}) {
    EXPECT_EQ(ui::BkImage(root), picture);
    // A picture choice clears any colour, so BkColor reads 0.
    EXPECT_EQ(ui::BkColor(root), 0u);
  }
  // FLAGS 1 records a picture, 2 a colour and 0 the reset, as these tests check.
  EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), QStringLiteral("1"));
  EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), picture);

  ChoiceButton(frame, "skin_color_btn", [&](QWidget* b) { return ui::BkColor(b) == colour; })->click();
  // Opened after the choice, so a new window must pick up the current background too.
  CMsgWnd openAfter(window_.get());
  for (QWidget* root : {window_->Root(), openBefore.Root(), openAfter.Root()}) {
    EXPECT_EQ(ui::BkColor(root), colour);
    EXPECT_EQ(ui::BkImage(root), QString());
  }
  EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), QStringLiteral("2"));
  }  // the windows close before the main window

  window_.reset();
  // Reset before restarting, so the new window can only take its background from main.ini and not
  // from in-memory state.
  ui::SkinChanges().Reset();
  window_ = Start();
  EXPECT_EQ(ui::BkColor(window_->Root()), colour);
  EXPECT_EQ(ui::BkImage(window_->Root()), QString());
}

TEST_F(SkinFrameTest, ResetShowsTheDefaultPictureAndTheNextStartKeepsTheLayoutsBackground) {
  QWidget* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  // A colour is chosen first, so the reset has something to undo.
  ChoiceButton(frame, "skin_color_btn", [](QWidget*) { return true; })->click();
  Click(frame, "skin_reset");
  EXPECT_EQ(ui::BkImage(window_->Root()), QStringLiteral("common/background.png"));
  EXPECT_EQ(ui::BkColor(window_->Root()), 0u);
  EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), QStringLiteral("0"));
  EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), QStringLiteral("common/background.png"));

  window_.reset();
  ui::SkinChanges().Reset();
  window_ = Start();
  // After a reset the next start shows the layout's own background, so BkImage is empty even
  // though main.ini names the default picture.
  EXPECT_EQ(ui::BkImage(window_->Root()), QString());
  EXPECT_EQ(ui::BkColor(window_->Root()), 0u);
}

TEST_F(SkinFrameTest, AnOwnPictureIsShownAndRememberedAndCancellingChangesNothing) {
  QWidget* frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  const QString before = ui::BkImage(window_->Root());
  Click(frame, "skin_Custom");  // the user cancels the dialog
  EXPECT_EQ(ui::BkImage(window_->Root()), before);
  // A cancelled choice writes nothing, so main.ini is never created.
  EXPECT_FALSE(QFile::exists(IniFile()));

  pictureAnswer_ = folder_.filePath(QStringLiteral("holiday.png"));
  // A small readable picture saved where the chooser will answer, so the second click gets a valid
  // file.
  QImage holiday(8, 4, QImage::Format_RGB32);
  holiday.fill(Qt::darkCyan);
  ASSERT_TRUE(holiday.save(*pictureAnswer_));
  frame = OpenFrame();
  ASSERT_NE(frame, nullptr);
  Click(frame, "skin_Custom");
  EXPECT_EQ(ui::BkImage(window_->Root()), *pictureAnswer_);
  EXPECT_EQ(Ini("SKINIMAGE/FLAGS"), QStringLiteral("1"));
  EXPECT_EQ(Ini("SKINIMAGE/IMAGE"), *pictureAnswer_);
}

TEST_F(SkinFrameTest, AFileThatIsNoPictureIsRefusedWithItsNameAndTheBackgroundStays) {
  const QString before = ui::BkImage(window_->Root());
  // One text file and one holding only a truncated picture header, both with the .png extension,
  // so only their content can get them refused.
  const std::pair<const char*, QByteArray> refused[] = {
      {"notes.png", "these are words, not pixels"},
      {"cut.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},  // a picture's start, cut short
  };
  for (const auto& [name, bytes] : refused) {
    SCOPED_TRACE(name);
    pictureAnswer_ = folder_.filePath(QLatin1String(name));
    QFile file(*pictureAnswer_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // Cleared per case, so the size check counts only this case's message.
    told_.clear();
    QWidget* frame = OpenFrame();
    ASSERT_NE(frame, nullptr);
    // Queued before the click; it can only run if the click spins an event loop while the box is
    // up, as a modal box does.
    AnswerNextMessage();
    Click(frame, "skin_Custom");
    ASSERT_EQ(told_.size(), 1u);
    // The message names the bare file name, not its full path.
    EXPECT_EQ(told_[0], QLatin1String(name) + QStringLiteral(" cannot be the background: it is not a picture the "
                                                             "program can read. The background was left as it is."));
    EXPECT_EQ(ui::BkImage(window_->Root()), before);
    // A refused file writes nothing, so main.ini is never created.
    EXPECT_FALSE(QFile::exists(IniFile()));
  }
}

TEST_F(SkinFrameTest, AnUnreadableMainIniLeavesTheLayoutsBackground) {
  // Each content is broken in its own way: a colour that is no number, a picture flag with an
  // empty name, bytes that are not INI text, and an unknown flag value.
  const QByteArray contents[] = {"[SKINIMAGE]\nFLAGS=2\nCOLOR=#zz\n", "[SKINIMAGE]\nFLAGS=1\nIMAGE=\n",
                                 "\xff\xfe\x00garbage", "[SKINIMAGE]\nFLAGS=7\n"};
  for (const QByteArray& content : contents) {
    SCOPED_TRACE(content.toStdString());
    QFile file(IniFile());
    // Truncate, so each case fully replaces the previous one's content.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    window_.reset();
    ui::SkinChanges().Reset();
    window_ = Start();
    // Each of these must leave the layout's own background: no picture and no colour.
    EXPECT_EQ(ui::BkImage(window_->Root()), QString());
    EXPECT_EQ(ui::BkColor(window_->Root()), 0u);
  }
}

}  // namespace
}  // namespace tavlin::app
