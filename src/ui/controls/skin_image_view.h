#pragma once
// A picture child of a composite control, named by a drawing text. When the skin has no such
// file the picture is drawn by code, if a painter for its name is known.

#include <QWidget>
#include <functional>

namespace tavlin::ui {

// Draws the picture with base name `name` into the rectangle; false when it has no drawing.
using FallbackPainter = std::function<bool(QPainter&, const QRectF&, const QString& name)>;

class SkinImageView : public QWidget {
  Q_OBJECT

 public:
  explicit SkinImageView(QWidget* parent = nullptr, FallbackPainter fallback = {});

  void SetImage(const QString& drawingText);
  const QString& Image() const { return image_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString image_;
  FallbackPainter fallback_;
};

}  // namespace tavlin::ui
