/*
 * Drives combo-edit list rows and a cloud share row with real Qt events. It checks selection, the
 * delay edit's input limits, hot-frame drawing and the notifications the rows raise, recorded in
 * order by NotificationLog. The ComboEditRows fixture stacks three 300 x 30 rows inside a shown
 * parent. It watches only the middle row, so only that row's notifications reach the log.
 */
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVariant>

#include "notification_log.h"
#include "qt_test_app.h"
#include "ui/controls/cloud_share_list_item.h"
#include "ui/controls/combo_edit_element.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

using testing::NotificationLog;
using testing::Render;

class ComboEditRows : public ::testing::Test {
 protected:
  // The rows are children of list, so Qt deletes them with it. They sit at y 0, 30 and 60.
  void SetUp() override {
    list.resize(300, 100);
    for (int i = 0; i < 3; ++i) {
      rows[i] = new CComboEditContainerElementUI(&list);
      rows[i]->setGeometry(0, 30 * i, 300, 30);
    }
    list.show();
    // Only rows[1] is watched, so clicks on the other rows change selection but log nothing.
    log.Watch(*rows[1]);
  }

  // Selection state of the three rows, top to bottom.
  std::vector<bool> Selected() const {
    return {rows[0]->IsSelected(), rows[1]->IsSelected(), rows[2]->IsSelected()};
  }

  QWidget list;
  CComboEditContainerElementUI* rows[3] = {};
  NotificationLog log;
};

TEST_F(ComboEditRows, HoldTheirTwoTextsAndTheDelayEdit) {
  auto* row = rows[0];
  EXPECT_EQ(row->findChild<QLabel*>("text1"), row->Text1());
  EXPECT_EQ(row->findChild<QLabel*>("text2"), row->Text2());
  ASSERT_EQ(row->findChild<QLineEdit*>("delay_edit"), row->DelayEdit());
  // The letter is dropped from "12x5", leaving "125".
  QTest::keyClicks(row->DelayEdit(), "12x5");
  EXPECT_EQ(row->DelayEdit()->text(), "125");  // digits only
  row->DelayEdit()->clear();
  QTest::keyClicks(row->DelayEdit(), "70000");
  EXPECT_EQ(row->DelayEdit()->text(), "65535");  // held at the longest delay
}

// The second click deselects the first row. Only the watched row's itemclick appears in the log.
TEST_F(ComboEditRows, ClickSelectsOneRowAndReportsItemClick) {
  QTest::mouseClick(rows[0], Qt::LeftButton);
  QTest::mouseClick(rows[1], Qt::LeftButton);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(log.Types(), (QStringList{"itemclick"}));
}

// The "multipleselect" property is read from the parent list. While it is true, Ctrl-click toggles
// one row and keeps the others. Once it is false, Ctrl-click acts like a plain click, leaving only
// the clicked row selected.
TEST_F(ComboEditRows, CtrlTogglesWhenTheListTakesSeveral) {
  list.setProperty("multipleselect", true);
  QTest::mouseClick(rows[0], Qt::LeftButton);
  QTest::mouseClick(rows[2], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, true}));
  QTest::mouseClick(rows[0], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));

  list.setProperty("multipleselect", false);
  QTest::mouseClick(rows[0], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
}

TEST_F(ComboEditRows, DoubleClickAndReturnActivate) {
  QTest::mouseDClick(rows[1], Qt::LeftButton);
  QTest::keyClick(rows[1], Qt::Key_Return);
  // The double-click gives one itemactivate. Return then gives a second itemactivate followed by
  // "return".
  EXPECT_EQ(log.Types(), (QStringList{"itemactivate", "itemactivate", "return"}));
  rows[1]->setEnabled(false);
  // A disabled row reports nothing for Return, so the count stays at 3.
  QTest::keyClick(rows[1], Qt::Key_Return);
  EXPECT_EQ(log.entries.size(), 3u);
}

TEST_F(ComboEditRows, ContextMenuReportsOnlyWhenTheRowUsesOne) {
  // The event's position 12,7 comes back as the notification's value and detail.
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(12, 7), QPoint(12, 7));
  QApplication::sendEvent(rows[1], &request);
  EXPECT_TRUE(log.entries.empty());
  // Until the row's "menu" property is "true", the same request is not reported.
  rows[1]->setProperty("menu", "true");
  QApplication::sendEvent(rows[1], &request);
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].type, "menu");
  EXPECT_EQ(log.entries[0].value, 12);
  EXPECT_EQ(log.entries[0].detail, 7);
}

TEST_F(ComboEditRows, IgnoresStatePictures) {
  for (const char* name : {"normalimage", "hotimage", "selectedimage"}) {
    // SetAttribute returns true for the three state picture names. It returns false for "width", a
    // name this row does not take.
    EXPECT_TRUE(rows[0]->SetAttribute(name, "row.png")) << name;
  }
  EXPECT_FALSE(rows[0]->SetAttribute("width", "10"));
}

// Hovering draws a frame in hotbordercolor along the row's edges: pixel 0,15 is on the left edge
// and 100,29 on the bottom edge, while 100,15 inside is kRowHot. Selection hides the frame. After
// hotimage has been set, the frame is not drawn either.
TEST(CloudShareRow, FramedWhileHotUnlessSelected) {
  QWidget list;
  auto* row = new CCloudShareListItemUI(&list);
  row->setGeometry(0, 0, 200, 30);
  list.show();
  NotificationLog log;
  log.Watch(*row);
  // Opaque ARGB form of the "#10C0E0" given below.
  const QRgb frame = 0xFF10C0E0;
  row->SetAttribute("hotbordercolor", "#10C0E0");

  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(row, &enter);
  ASSERT_TRUE(row->IsHot());
  EXPECT_EQ(Render(*row).pixel(0, 15), frame);
  EXPECT_EQ(Render(*row).pixel(100, 29), frame);
  EXPECT_EQ(Render(*row).pixel(100, 15), palette::kRowHot);

  row->Select(true);
  EXPECT_NE(Render(*row).pixel(100, 29), frame);
  row->Select(false);
  row->SetAttribute("hotimage", "");
  EXPECT_NE(Render(*row).pixel(100, 29), frame);

  QTest::mouseDClick(row, Qt::LeftButton);
  EXPECT_EQ(log.Types(), (QStringList{"itemactivate"}));
}

}  // namespace
}  // namespace tavlin::ui
