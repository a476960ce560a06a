#pragma once
// A row of a shared-profile list: while the mouse is on a row that is not selected, a one-pixel
// frame outlines it.

#include <QRgb>

#include "ui/controls/list_element_base.h"

namespace tavlin::ui {

class CCloudShareListItemUI : public ListElementBase {
  Q_OBJECT

 public:
  explicit CCloudShareListItemUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "hotbordercolor": the frame's colour; "hotimage": the frame is drawn only when it is not
  // empty (a row without a hot picture shows no frame).
  bool SetAttribute(const QString& name, const QString& value) override;

 protected:
  void PaintRow(QPainter& painter) override;

 private:
  QRgb frameColour_;
  QString hotImage_ = QStringLiteral("hot");
};

}  // namespace tavlin::ui
