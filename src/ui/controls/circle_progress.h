#pragma once
// Progress shown as a ring: the background colour fills the disc, an arc in the foreground
// colour grows clockwise from the bottom, and an inner disc leaves a ring 10 pixels wide.

#include <QProgressBar>
#include <QRgb>

#include "ui/controls/custom_control.h"

namespace tavlin::ui {

class CCircleProgressUI : public QProgressBar, public CustomControl {
  Q_OBJECT

 public:
  static constexpr int kRingWidth = 10;

  explicit CCircleProgressUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  // "bkcolor", "forecolor" and "innercolor" (the disc inside the ring, white unless set).
  bool SetAttribute(const QString& name, const QString& value) override;

  void SetBkColor(QRgb colour);
  void SetForeColor(QRgb colour);
  void SetInnerColor(QRgb colour);
  QRgb BkColor() const { return bkColour_; }
  QRgb ForeColor() const { return foreColour_; }
  QRgb InnerColor() const { return innerColour_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRgb bkColour_;
  QRgb foreColour_;
  QRgb innerColour_ = 0xFFFFFFFF;
};

}  // namespace tavlin::ui
