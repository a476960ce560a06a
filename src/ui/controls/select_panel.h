#pragma once
// The device picture's panel: dragging a rubber band over it selects the key buttons placed
// directly on it and reports "click_select_end" when the drag ends.

#include <QWidget>

#include "ui/controls/custom_control.h"
#include "ui/controls/geometry_rules.h"

namespace tavlin::ui {

class CSelectPanelUI : public QWidget, public CustomControl {
  Q_OBJECT

 public:
  explicit CSelectPanelUI(QWidget* parent = nullptr);

  QString GetClass() const override;
  bool SetAttribute(const QString& name, const QString& value) override;

  bool IsDragging() const { return dragging_; }
  // The last band (inclusive edges, panel coordinates); kept between drags.
  Edges SelectionRect() const { return selection_; }

 signals:
  void notify(const QString& type, qint64 value, qint64 detail);

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void SelectKeysInBand();

  bool pressed_ = false;
  bool dragging_ = false;
  PixelPoint start_;
  PixelPoint current_;
  Edges selection_;
};

}  // namespace tavlin::ui
