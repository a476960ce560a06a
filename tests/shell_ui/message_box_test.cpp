// The message box's results, buttons and scale rule, and the About window's version line.
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/about_wnd.h"
#include "shell_test_env.h"
#include "ui/controls.h"
#include "ui/scale.h"
#include "ui/text_table.h"

namespace tavlin::app {
namespace {

// Returns the first visible CMsgWnd among the top-level widgets, or null.
CMsgWnd* RunningBox() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CMsgWnd*>(top); box && box->isVisible()) return box;
  return nullptr;
}

// Presses `button` of the message box once it runs; the box has an owner when `owner` is set.
unsigned ShowAndPress(const QString& button, int buttons, QWidget* owner = nullptr) {
  // Queued before ShowMessageBox enters its loop, so it finds the running box. An empty button
  // name rejects the box as the system's close would.
  QTimer::singleShot(0, [button] {
    auto* box = RunningBox();
    ASSERT_NE(box, nullptr);
    if (button.isEmpty()) return box->reject();  // the system's close
    auto* control = ui::FindControlAs<QAbstractButton>(box->Root(), button);
    ASSERT_NE(control, nullptr) << qPrintable(button);
    QTest::mouseClick(control, Qt::LeftButton);
  });
  return ShowMessageBox(owner, QString(), QStringLiteral("message_text_22"), 96, true, buttons);
}

TEST(MessageBox, ResultIsOneOnlyWhenConfirmed) {
  struct Case {
    const char* button;
    unsigned result;
  };
  // Only confirm_btn yields 1. The caption close, cancel and a reject all yield 0, whether the box
  // has one button or two, and with or without an owner.
  for (const Case& c : {Case{"confirm_btn", 1}, Case{"closebtn", 0}, Case{"cancel_btn", 0}, Case{"", 0}})
    EXPECT_EQ(ShowAndPress(QString::fromLatin1(c.button), 1), c.result) << c.button;
  EXPECT_EQ(ShowAndPress(QStringLiteral("confirm_btn"), 0), 1u);
  EXPECT_EQ(ShowAndPress(QStringLiteral("closebtn"), 0), 0u);
  QWidget owner;
  owner.show();
  EXPECT_EQ(ShowAndPress(QStringLiteral("confirm_btn"), 0, &owner), 1u);
  EXPECT_EQ(ShowAndPress(QStringLiteral("cancel_btn"), 1, &owner), 0u);
}

TEST(MessageBox, OnlyABoxWithAnOwnerBlocksTheOtherWindows) {
  QWidget owner;
  owner.show();
  for (QWidget* boxOwner : {static_cast<QWidget*>(nullptr), &owner}) {
    bool blocked = false;
    // Runs inside the box's loop: a modal widget exists only when the box was given an owner.
    // done(0) then ends the loop.
    QTimer::singleShot(0, [&] {
      blocked = QApplication::activeModalWidget() != nullptr;
      RunningBox()->done(0);
    });
    ShowMessageBox(boxOwner, QString(), QStringLiteral("message_text_5"), 96, true, 0);
    EXPECT_EQ(blocked, boxOwner != nullptr);
  }
}

TEST(MessageBox, ButtonsArgumentShowsConfirmAloneOrBoth) {
  struct Case {
    int buttons;
    bool cancelShown;
    const char* icon;  // a box that only tells warns; one that asks shows a question mark
  };
  // Buttons 0 gives confirm alone with a warning icon, and 1 adds cancel with a question icon.
  // Buttons 7 also shows cancel but sets an empty icon kind.
  for (const Case& c : {Case{0, false, "warning"}, Case{1, true, "question"}, Case{7, true, ""}}) {
    CMsgWnd box;
    box.SetButtons(c.buttons);
    EXPECT_TRUE(ui::IsVisible(ui::FindControl(box.Root(), QStringLiteral("confirm_btn")))) << c.buttons;
    EXPECT_EQ(ui::IsVisible(ui::FindControl(box.Root(), QStringLiteral("cancel_btn"))), c.cancelShown)
        << c.buttons;
    EXPECT_EQ(ui::FindControl(box.Root(), QStringLiteral("message_icon"))->property("kind").toString(),
              QLatin1String(c.icon))
        << c.buttons;
  }
}

TEST(MessageBox, TextIsTranslatedWhenItIsAKeyAndShownAsGivenOtherwise) {
  CMsgWnd box;
  QWidget* text = ui::FindControl(box.Root(), QStringLiteral("MessageText"));
  // With true, the text is taken as a key and translated. With false, the same string is shown
  // unchanged.
  box.SetMessage(QStringLiteral("message_text_22"), true);
  EXPECT_EQ(ui::Text(text), ui::Texts().Translate(QStringLiteral("message_text_22")));
  EXPECT_NE(ui::Text(text), QStringLiteral("message_text_22"));
  box.SetMessage(QStringLiteral("message_text_22"), false);
  EXPECT_EQ(ui::Text(text), QStringLiteral("message_text_22"));
}

TEST(MessageBox, DpiRuleScalesAllWindowsOnlyOnAChange) {
  struct Case {
    int allWindowsBefore;
    int requested;
    int boxDpi;
    int allWindowsAfter;
  };
  // A request of 96, equal to the box's own 96, leaves the all-windows scale alone. Any other
  // request sets every window to the box's result, even 100, which the box turns into 96.
  const Case cases[] = {
      {144, 96, 96, 144},   // the box is already at 96: nothing changes
      {96, 144, 144, 144},  // a main window at 144 brings every window to 144
      {144, 100, 96, 96},   // not an accepted value: 96
      {96, 192, 192, 192},
  };
  for (const Case& c : cases) {
    ui::SetScaleForAllWindows(c.allWindowsBefore);
    CMsgWnd box;
    box.SetDpi(c.requested);
    EXPECT_EQ(box.Dpi(), c.boxDpi) << c.requested;
    EXPECT_EQ(ui::ScaleOfAllWindows(), c.allWindowsAfter) << c.requested;
  }
  // The scale is global, so it is put back to 96 for the tests that follow.
  ui::SetScaleForAllWindows(96);
}

class AboutVersionLine : public ::testing::Test {
 protected:
  // The tests overwrite software_rev_text in the shared text table, so the shipped skin is
  // reloaded after each one.
  void TearDown() override { testing::LoadShippedSkin(); }
};

TEST_F(AboutVersionLine, FollowsTheTranslatedLabel) {
  // The label keeps its trailing space, and the expected line is the label followed directly by
  // the version text.
  ui::Texts().Set(QStringLiteral("software_rev_text"), QStringLiteral("Version "));
  CAboutWnd about;
  about.SetVersionLine();
  EXPECT_EQ(ui::Text(ui::FindControl(about.Root(), QStringLiteral("software_ver_label"))),
            QStringLiteral("Version ") + ProgramVersionText());
}

TEST_F(AboutVersionLine, IsTheVersionAloneWhenTheLabelIsEmpty) {
  ui::Texts().Set(QStringLiteral("software_rev_text"), QString());
  CAboutWnd about;
  about.SetVersionLine();
  const QString line = ui::Text(ui::FindControl(about.Root(), QStringLiteral("software_ver_label")));
  EXPECT_EQ(line, ProgramVersionText());
  // The leading V and a length above one show the version text is not empty on its own.
  EXPECT_TRUE(line.startsWith(QStringLiteral("V")));
  EXPECT_GT(line.size(), 1);
}

}  // namespace
}  // namespace tavlin::app
