#pragma once

// The keyboard drawn from above as the user knows it: its case and, on it, the key buttons its layout
// holds ("key_0".."key_169", numbered as the keyboard's key list) at their places on a full-size board.
// Each key button also shows the light under its key. Keys without a place on the board are hidden.

#include <QPainter>
#include <QPixmap>
#include <QRectF>

#include "ui/controls/select_panel.h"

namespace tavlin::devices {

class KeyboardPicture : public ui::CSelectPanelUI {
  Q_OBJECT
 public:
  explicit KeyboardPicture(QWidget* parent = nullptr);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // The board's area: the largest of its proportions that fits, centred.
  QRectF BoardRect() const;
  void PlaceKeys();
  // The case under the keys, as painted, and as a picture of the whole panel for the keys to paint.
  void PaintCase(QPainter& painter) const;
  QPixmap CasePicture() const;
};

}  // namespace tavlin::devices
