#pragma once
// A button showing a picture ("handimage", a drawing text) over its own look.

#include "ui/controls/picture_button_base.h"

namespace tavlin::ui {

class CHandImgButtonUI : public PictureButtonBase {
  Q_OBJECT

 public:
  explicit CHandImgButtonUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  void SetHandImage(const QString& drawingText);
  const QString& HandImage() const { return handImage_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString handImage_;
};

}  // namespace tavlin::ui
