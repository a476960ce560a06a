#pragma once
// What both picture buttons share: the hot state with "msenter"/"msleave", layout attributes
// through dynamic properties, and a light wash over the picture while the mouse is on it.

#include <QPushButton>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class PictureButtonBase : public QPushButton, public CustomControl {
  Q_OBJECT

 public:
  explicit PictureButtonBase(QWidget* parent = nullptr);

  bool IsHot() const { return hot_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

  // The button's own look, then the picture (drawing text), then the hot wash.
  void PaintWithPicture(const QString& drawingText);

 private:
  bool hot_ = false;
};

}  // namespace tavlin::ui
