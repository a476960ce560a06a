#include "ui/controls/select_panel.h"

#include <gtest/gtest.h>

#include <QTest>

#include "notification_log.h"
#include "qt_test_app.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::ui {
namespace {

using testing::NotificationLog;

// A key button that reports another class name: not a key of the panel.
class LabelledKey : public CDeviceKeyButtonUI {
 public:
  using CDeviceKeyButtonUI::CDeviceKeyButtonUI;
  QString GetClass() const override { return QStringLiteral("LabelledKey"); }
};

// Three keys in a row (x 20..59, 80..119, 140..179; y 20..59), one key inside a nested
// container over the middle one, and a key of another class under the band.
class SelectPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    panel.resize(300, 200);
    for (int i = 0; i < 3; ++i) {
      keys[i] = new CDeviceKeyButtonUI(&panel);
      keys[i]->setGeometry(20 + 60 * i, 20, 40, 40);
    }
    auto* nest = new QWidget(&panel);
    nest->setGeometry(0, 100, 300, 60);
    nested = new CDeviceKeyButtonUI(nest);
    nested->setGeometry(80, 0, 40, 40);
    other = new LabelledKey(&panel);
    other->setGeometry(20, 100, 40, 40);
    panel.show();
    log.Watch(panel);
  }

  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&panel, Qt::LeftButton, {}, from);
    QTest::mouseMove(&panel, (from + to) / 2);
    QTest::mouseMove(&panel, to);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, to);
  }

  std::vector<bool> Selection() const {
    return {keys[0]->IsSelected(), keys[1]->IsSelected(), keys[2]->IsSelected()};
  }

  CSelectPanelUI panel;
  CDeviceKeyButtonUI* keys[3] = {};
  CDeviceKeyButtonUI* nested = nullptr;
  CDeviceKeyButtonUI* other = nullptr;
  NotificationLog log;
};

TEST_F(SelectPanel, BandTouchingAKeyEdgeSelectsItAndReportsTheEnd) {
  // From the gap left of the first key to the first column of the second key.
  Drag({5, 70}, {80, 10});
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false}));
  ASSERT_EQ(log.entries.size(), 1u);
  EXPECT_EQ(log.entries[0].type, "click_select_end");
  EXPECT_EQ(log.entries[0].value, 0);
  EXPECT_EQ(log.entries[0].detail, 0);
}

TEST_F(SelectPanel, EveryDragDirectionSelectsTheSame) {
  const QPoint a(70, 10), b(200, 70);
  const QPoint corners[][2] = {{a, b},
                               {b, a},
                               {QPoint(a.x(), b.y()), QPoint(b.x(), a.y())},
                               {QPoint(b.x(), a.y()), QPoint(a.x(), b.y())}};
  for (const auto& drag : corners) {
    Drag(drag[0], drag[1]);
    EXPECT_EQ(Selection(), (std::vector<bool>{false, true, true}))
        << drag[0].x() << "," << drag[0].y() << " -> " << drag[1].x() << "," << drag[1].y();
  }
  EXPECT_EQ(log.entries.size(), 4u);
}

TEST_F(SelectPanel, EachDragReplacesTheLastSelection) {
  Drag({1, 1}, {299, 80});  // (QTest reads 0,0 as the centre)
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
  Drag({130, 1}, {190, 80});
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, true}));
}

TEST_F(SelectPanel, BandStoppingShortOfAKeyLeavesItOut) {
  Drag({61, 0}, {79, 80});  // the gap between the first two keys
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log.entries.size(), 1u);
}

TEST_F(SelectPanel, OnlyKeysDirectlyOnThePanelAreTouched) {
  nested->SetSelected(true);
  Drag({1, 1}, {299, 199});
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, true}));
  EXPECT_TRUE(nested->IsSelected());  // left as it was although the band covered it
  EXPECT_FALSE(other->IsSelected());
  Drag({250, 180}, {299, 199});
  EXPECT_TRUE(nested->IsSelected());
}

TEST_F(SelectPanel, PressAndReleaseWithoutMoveSelectsNothing) {
  keys[0]->SetSelected(true);
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(250, 150));
  EXPECT_TRUE(keys[0]->IsSelected());
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(SelectPanel, KeepsTheLastBand) {
  Drag({200, 90}, {10, 15});
  EXPECT_EQ(panel.SelectionRect(), (Edges{10, 15, 200, 90}));
  EXPECT_FALSE(panel.IsDragging());
}

}  // namespace
}  // namespace tavlin::ui
