/*
 * Tests the hand-image buttons against a temporary skin folder holding a 400 x 300 picture with a
 * red left half and a blue right half, so a rendered pixel's colour shows which part of the
 * picture is drawn. CHandImgButtonUI draws its picture and reports hover and clicks.
 * CHandImgSelectButtonUI shows a window of the picture at natural size and pans it as the mouse
 * drags. That window is checked through SourceRect, the drawing text and rendered pixels. Cursor
 * names map to Qt cursor shapes.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "notification_log.h"
#include "qt_test_app.h"
#include "ui/controls/cursor_table.h"
#include "ui/controls/hand_img_button.h"
#include "ui/controls/hand_img_select_button.h"
#include "ui/controls/skin_image.h"

namespace tavlin::ui {
namespace {

using testing::NotificationLog;
using testing::Render;

// A skin folder with a 400 x 300 picture whose left half is red and right half blue.
class PictureFolder : public ::testing::Test {
 protected:
  // SetSkinImageRoot makes relative picture names resolve inside the temporary folder. TearDown
  // clears it so later tests do not resolve names into a deleted folder.
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    QDir(folder.path()).mkdir("pictures");
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Blue from x 200 to the right edge.
    QPainter(&picture).fillRect(200, 0, 200, 300, Qt::blue);
    ASSERT_TRUE(picture.save(folder.filePath("pictures/wide.png")));
    SetSkinImageRoot(folder.path());
  }
  void TearDown() override { SetSkinImageRoot({}); }

  QTemporaryDir folder;
};

void Hover(QWidget& widget, bool enter) {
  if (enter) {
    // The global position is mapped from the widget so the enter event carries a consistent screen
    // point.
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), widget.mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(&widget, &event);
  } else {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&widget, &event);
  }
}

TEST_F(PictureFolder, HandImageButtonClicksAndReportsHover) {
  CHandImgButtonUI button;
  button.resize(60, 40);
  // The source 0,0..100,100 lies entirely in the red half, so the whole 60 x 40 button renders
  // red.
  button.SetAttribute("handimage", "file='pictures/wide.png' source='0,0,100,100'");
  button.show();
  NotificationLog log;
  log.Watch(button);

  Hover(button, true);
  EXPECT_TRUE(button.IsHot());
  QTest::mouseClick(&button, Qt::LeftButton);
  Hover(button, false);
  EXPECT_FALSE(button.IsHot());
  EXPECT_EQ(log.Types(), (QStringList{"msenter", "click", "msleave"}));
  EXPECT_EQ(Render(button).pixel(30, 20), 0xFFFF0000u);  // the red part of the picture
}

TEST_F(PictureFolder, ReleaseOutsideIsNoClick) {
  CHandImgButtonUI button;
  button.resize(60, 40);
  button.show();
  NotificationLog log;
  log.Watch(button);
  // The press is inside the 60 x 40 button. The move to x 200 leaves it, which drops the pressed
  // state. The release there therefore reports no click.
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseMove(&button, QPoint(200, 10));
  EXPECT_FALSE(button.isDown());
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(PictureFolder, PictureFromAFullPathDrawsToo) {
  CHandImgButtonUI button;
  button.resize(60, 40);
  button.SetHandImage(folder.filePath("pictures/wide.png"));
  // Without a source, the whole 400 x 300 picture is stretched over 60 x 40. Button x 50 maps to
  // about picture x 333, in the blue half.
  EXPECT_EQ(Render(button).pixel(50, 20), 0xFF0000FFu);  // stretched: the right half is blue
}

class PanningButton : public PictureFolder {
 protected:
  void SetUp() override {
    PictureFolder::SetUp();
    button.resize(100, 80);
    button.show();
    // The picture is set after the resize, so the initial window takes the button's 100 x 80 size.
    button.SetAttribute("handimage", "pictures/wide.png");
    log.Watch(button);
  }

  // One move between press and release. The pan is the difference between the two points.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(&button, Qt::LeftButton, {}, from);
    QTest::mouseMove(&button, to);
    QTest::mouseRelease(&button, Qt::LeftButton, {}, to);
  }

  CHandImgSelectButtonUI button;
  NotificationLog log;
};

TEST_F(PanningButton, ShowsTheTopLeftAtNaturalSize) {
  EXPECT_EQ(button.PictureSize(), QSize(400, 300));
  EXPECT_EQ(button.SourceRect(), (Edges{0, 0, 100, 80}));
  EXPECT_EQ(button.DrawingText(), "file='pictures/wide.png' source='0,0,100,80'");
  EXPECT_EQ(Render(button).pixel(50, 40), 0xFFFF0000u);
}

// Each drag moves the mouse 80 left, so the source moves 80 right: 0 -> 80 -> 160 -> 240. The
// window at 240..340 lies in the blue half. A pan reports no click and leaves the button neither
// down nor dragging.
TEST_F(PanningButton, DraggingLeftRevealsTheRightWithoutAClick) {
  Drag({90, 40}, {10, 40});
  Drag({90, 40}, {10, 40});
  Drag({90, 40}, {10, 40});
  EXPECT_EQ(button.SourceRect(), (Edges{240, 0, 340, 80}));
  EXPECT_EQ(button.DrawingText(), "file='pictures/wide.png' source='240,0,340,80'");
  EXPECT_EQ(Render(button).pixel(50, 40), 0xFF0000FFu);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(button.isDown());
  EXPECT_FALSE(button.IsDragging());
}

TEST_F(PanningButton, DraggingFarRightStopsAtTheLeftEdge) {
  // The mouse moves by -80,-60, so the source moves to 80,60.
  Drag({90, 70}, {10, 10});  // somewhere inside the picture first
  ASSERT_EQ(button.SourceRect(), (Edges{80, 60, 180, 140}));
  Drag({1, 1}, {5000, 1});  // (QTest reads 0,0 as the centre)
  // Left would become about 80 - 4999, so it is held at 0. Top keeps 60.
  EXPECT_EQ(button.SourceRect(), (Edges{0, 60, 100, 140}));
}

TEST_F(PanningButton, DraggingFarLeftStopsAtTheRightEdge) {
  // Both offsets are far past the picture, so the window is held at the right and bottom edges:
  // left 400 - 100, top 300 - 80.
  Drag({99, 79}, {-5000, -5000});
  EXPECT_EQ(button.SourceRect(), (Edges{300, 220, 400, 300}));
}

// isDown follows whether the pointer is over the button during the press. Neither leaving nor
// returning turns the pan into a click.
TEST_F(PanningButton, PressedOnlyWhileTheMouseIsOnIt) {
  QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(50, 40));
  EXPECT_TRUE(button.isDown());
  QTest::mouseMove(&button, QPoint(500, 40));
  EXPECT_FALSE(button.isDown());
  QTest::mouseMove(&button, QPoint(60, 40));
  EXPECT_TRUE(button.isDown());
  QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(60, 40));
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(PanningButton, PictureThatCannotLoadChangesNothing) {
  // Moves the source to 80,0 before the failed load.
  Drag({90, 40}, {10, 40});
  button.SetAttribute("handimage", "pictures/missing.png");
  // A picture that cannot be loaded keeps the old path and the panned source.
  EXPECT_EQ(button.HandImagePath(), "pictures/wide.png");
  EXPECT_EQ(button.SourceRect(), (Edges{80, 0, 180, 80}));
}

TEST_F(PictureFolder, SmallPictureFillsTheButton) {
  QImage small(50, 40, QImage::Format_RGB32);
  small.fill(Qt::green);
  ASSERT_TRUE(small.save(folder.filePath("pictures/small.png")));
  CHandImgSelectButtonUI button;
  button.resize(100, 80);
  button.SetHandImage("pictures/small.png");
  // When the picture is smaller than the button, the drawing text is the bare name. The source is
  // the button's 100 x 80, and the picture is stretched, so every pixel is green.
  EXPECT_EQ(button.DrawingText(), "pictures/small.png");
  EXPECT_EQ(button.SourceRect(), (Edges{0, 0, 100, 80}));
  EXPECT_EQ(Render(button).pixel(90, 70), 0xFF00FF00u);
}

TEST_F(PictureFolder, SourceFollowsALaterResize) {
  // Layouts may set the picture before the button has its size.
  CHandImgSelectButtonUI button;
  button.resize(400, 300);
  button.SetHandImage("pictures/wide.png");
  // At 400 x 300 the button is as large as the picture, so the drawing text is again the bare
  // name.
  EXPECT_EQ(button.DrawingText(), "pictures/wide.png");
  button.show();
  button.resize(120, 90);
  // The later resize recomputes the window from the top left at the new 120 x 90 size.
  EXPECT_EQ(button.SourceRect(), (Edges{0, 0, 120, 90}));
  EXPECT_EQ(button.DrawingText(), "file='pictures/wide.png' source='0,0,120,90'");
}

TEST(HandImageCursor, NamesSelectTheCursorWhateverTheirCase) {
  struct Case {
    const char* name;
    std::optional<Qt::CursorShape> shape;
  };
  // Matching ignores letter case. "icon" gives the arrow, and both "size" and "sizeall" give
  // SizeAll. Unknown names, the empty name and "handy" (which starts with "hand") give no shape.
  const Case cases[] = {
      {"arrow", Qt::ArrowCursor},        {"IBEAM", Qt::IBeamCursor},
      {"Wait", Qt::WaitCursor},          {"cross", Qt::CrossCursor},
      {"uparrow", Qt::UpArrowCursor},    {"size", Qt::SizeAllCursor},
      {"icon", Qt::ArrowCursor},         {"sizenwse", Qt::SizeFDiagCursor},
      {"sizenesw", Qt::SizeBDiagCursor}, {"SizeWE", Qt::SizeHorCursor},
      {"sizens", Qt::SizeVerCursor},     {"sizeall", Qt::SizeAllCursor},
      {"no", Qt::ForbiddenCursor},       {"Hand", Qt::PointingHandCursor},
      {"pointer", std::nullopt},         {"", std::nullopt},
      {"handy", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CursorShapeForName(c.name), c.shape) << c.name;
  }

  CHandImgSelectButtonUI button;
  button.SetAttribute("cursor", "HAND");
  EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
  // An unknown name leaves the cursor set by "HAND".
  button.SetAttribute("cursor", "pointer");
  EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace tavlin::ui
