#pragma once
// A button showing a picture at its natural size that the user pans by dragging it: the part
// of the picture shown (the source rectangle) follows the mouse and never leaves the picture.
// Dragging is not a click.

#include <QSize>

#include "ui/controls/geometry_rules.h"
#include "ui/controls/picture_button_base.h"

namespace tavlin::ui {

class CHandImgSelectButtonUI : public PictureButtonBase {
  Q_OBJECT

 public:
  explicit CHandImgSelectButtonUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "handimage" (a picture path) and "cursor" (a name of kCursorNames).
  bool SetAttribute(const QString& name, const QString& value) override;

  // Loads the picture; a picture that cannot be loaded changes nothing.
  void SetHandImage(const QString& path);

  const QString& HandImagePath() const { return path_; }
  const QString& DrawingText() const { return drawingText_; }
  QSize PictureSize() const { return pictureSize_; }
  // The part of the picture shown (right and bottom exclusive).
  Edges SourceRect() const { return source_; }
  bool IsDragging() const { return dragging_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void StartDrag(QMouseEvent* event);
  void FitSourceToButton();
  QString SourceDrawingText() const;

  QString path_;
  QString drawingText_;
  QSize pictureSize_;
  Edges source_;
  bool dragging_ = false;
  PixelPoint last_;
};

}  // namespace tavlin::ui
