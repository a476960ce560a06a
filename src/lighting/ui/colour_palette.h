// The colour palette control: a hue and saturation field with a brightness strip beside it.
// Dragging moves the marker; the chosen colour is reported once, when the button is released,
// as "colorchanged" (value = the colour as 0xAARRGGBB).
#pragma once

#include <QImage>
#include <QWidget>

namespace tavlin::lighting {

class CColorPaletteUI : public QWidget {
  Q_OBJECT
 public:
  explicit CColorPaletteUI(QWidget* parent = nullptr);

  // The selected colour, always opaque (0xFFRRGGBB).
  quint32 SelectedColor() const;
  // Moves the marker to `argb` without a notification. A grey keeps the hue last shown.
  void SetSelectedColor(quint32 argb);

  QSize sizeHint() const override { return {280, 180}; }
  QSize minimumSizeHint() const override { return {120, 80}; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  enum class Drag { kNone, kField, kStrip };
  QRect FieldRect() const;
  QRect StripRect() const;
  void TakePoint(const QPoint& point);
  void RebuildField();

  int hue_ = 0;                     // 0-359
  int saturation_ = 255;            // 0-255
  int value_ = 255;                 // 0-255
  quint32 selected_ = 0xFFFF0000u;  // exact colour given or picked (HSV steps would round it)
  Drag drag_ = Drag::kNone;
  QImage field_;  // hue across, saturation down, at full brightness
};

// Lets layouts create the control by the class names "ColorPalette" and "CColorPaletteUI".
void RegisterColourPaletteControl();

}  // namespace tavlin::lighting
