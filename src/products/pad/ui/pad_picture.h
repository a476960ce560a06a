#pragma once

// The mouse pad drawn as the user knows it: a dark cloth with its lit rim, on which the light buttons
// its layout places on it ("light_0".."light_14") sit, evenly spaced along the rim from the top left
// clockwise in the order of their numbers.

#include <QRectF>
#include <vector>

#include "ui/controls/select_panel.h"

namespace tavlin::devices {

class PadPicture : public ui::CSelectPanelUI {
  Q_OBJECT
 public:
  explicit PadPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {620, 360}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QRectF PadRect() const;
  // The light buttons on the picture, by their number.
  std::vector<QWidget*> Lights() const;
  void PlaceLights();
};

// Where light `index` of `count` sits along the rim of `pad`, clockwise from the top left corner.
QPointF PointOnRim(const QRectF& pad, int index, int count);

}  // namespace tavlin::devices
