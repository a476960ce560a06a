#pragma once

// The mouse drawn from above as the user knows it: its body, buttons and wheel, with the key buttons
// its layout places on it ("key_0".."key_10") where those keys are on the mouse, and the light buttons
// ("light_0".."light_14") along its light strips: lights 0-6 down the left edge from the front, 13-7
// down the right edge, 14 across the tail, so each pair across the mouse is one column of its effects.
// The logo on the palm ("mouse_logo_light") shows the light its user data names.

#include <QPointF>
#include <QRectF>

#include "ui/controls/select_panel.h"

namespace tavlin::devices {

class MousePicture : public ui::CSelectPanelUI {
  Q_OBJECT
 public:
  explicit MousePicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {280, 440}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Where the drawing of the mouse goes: the largest area of the mouse's proportions.
  QRectF MouseRect() const;
  void PlaceButtons();
};

}  // namespace tavlin::devices
