/*
 * Turns a left-button drag over the panel into a key selection. A press arms the drag, the first
 * move after it starts dragging, and each move rebuilds the band with RubberBand and repaints.
 * Release applies the band to the key buttons and emits kSelectEnd. The flags and points are
 * shared by the three mouse handlers and paintEvent, which draws the band only while dragging_ is
 * set.
 */
#include "ui/controls/select_panel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

#include "ui/controls/control_notifier.h"
#include "ui/controls/device_key_button.h"
#include "ui/controls/skin_palette.h"

namespace tavlin::ui {
namespace {

PixelPoint PointOf(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  return {p.x(), p.y()};
}

// Right and bottom become left+width and top+height, one past the last pixel: a 10x5 widget at
// (3,4) gives edges 3,4,13,9.
Edges EdgesOf(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

CSelectPanelUI::CSelectPanelUI(QWidget* parent) : QWidget(parent) {}

QString CSelectPanelUI::GetClass() const { return QStringLiteral("SelectPanel"); }

bool CSelectPanelUI::SetAttribute(const QString&, const QString&) { return false; }

bool CSelectPanelUI::event(QEvent* event) {
  ForwardDynamicProperty(*this, event, *this);
  return QWidget::event(event);
}

void CSelectPanelUI::paintEvent(QPaintEvent*) {
  // A plain container: whatever background the skin gives it.
  QPainter painter(this);
  QStyleOption option;
  option.initFrom(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  if (!dragging_) return;
  // While dragging, a light band shows what will be picked (below the keys, which draw on top).
  const QRect band(QPoint(selection_.left, selection_.top), QPoint(selection_.right, selection_.bottom));
  painter.setPen(QPen(QColor::fromRgba(palette::kAccent), 1.0, Qt::DashLine));
  painter.setBrush(QColor::fromRgba(palette::kAccentSoft));
  painter.drawRect(band);
}

void CSelectPanelUI::mousePressEvent(QMouseEvent* event) {
  QWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressed_ = true;
  start_ = PointOf(event);
}

void CSelectPanelUI::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // Any move while the left button is held counts as a drag, so a press and release with no move
  // in between selects nothing and sends no notice.
  if (pressed_) dragging_ = true;
  if (!dragging_) return;
  current_ = PointOf(event);
  selection_ = RubberBand(start_, current_);
  update();
}

void CSelectPanelUI::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  pressed_ = false;
  if (!dragging_) return;
  dragging_ = false;
  // Only the drag start is reset; selection_ keeps the finished band, which SelectionRect reports
  // afterwards.
  start_ = current_;
  SelectKeysInBand();
  update();
  emit notify(notify_type::kSelectEnd, 0, 0);
}

void CSelectPanelUI::SelectKeysInBand() {
  // Only keys placed directly on the panel; a subclass reporting another class is not a key.
  const auto keys = findChildren<CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly);
  for (CDeviceKeyButtonUI* key : keys) {
    if (key->GetClass() != QLatin1String("DeviceKeyButton")) continue;
    // Each key is set or cleared, so a key outside the new band loses its earlier selection.
    key->SetSelected(RubberBandReaches(selection_, EdgesOf(key->geometry())));
  }
}

}  // namespace tavlin::ui
