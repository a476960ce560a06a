#pragma once

// The headset drawn as the user knows it: a headband over two ear cups, each cup ringed by six of
// the light buttons its layout places ("light_0".."light_5" left, "light_6".."light_11" right) and
// the last one ("light_12") on the band.

#include <QRectF>

#include "ui/controls/select_panel.h"

namespace tavlin::headset {

class HeadsetPicture : public ui::CSelectPanelUI {
  Q_OBJECT
 public:
  explicit HeadsetPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {520, 360}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The two cups, left then right.
  std::pair<QRectF, QRectF> Cups() const;
  void PlaceLights();
};

}  // namespace tavlin::headset
