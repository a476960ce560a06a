/*
 * A checkable list button that paints itself entirely: a rounded frame, an accent bar while
 * checked, the product's drawn icon with its link badge, and the name. SetSynchronised repaints
 * only when the badge state actually changes.
 */
#include "devices/ui/device_option_ui.h"

#include <QPainter>
#include <QStyleOptionButton>

#include "devices/ui/device_icons.h"

namespace tavlin::devices {
namespace {
constexpr int kItemHeight = 56;
constexpr int kIconSize = 30;
const QColor kItemFill(0x1d, 0x22, 0x2a);
const QColor kItemChecked(0x23, 0x30, 0x38);
const QColor kAccent(0x2f, 0xd6, 0xa0);
const QColor kInk(0xc9, 0xd1, 0xd9);
}  // namespace

CDeviceOptionUI::CDeviceOptionUI(DeviceFamily family, const QString& name, QWidget* parent)
    : QPushButton(name, parent), family_(family) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  setMinimumHeight(kItemHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The styled background is turned off so paintEvent alone decides the look.
  setAttribute(Qt::WA_StyledBackground, false);
}

void CDeviceOptionUI::SetSynchronised(bool synchronised) {
  if (synchronised_ == synchronised) return;
  synchronised_ = synchronised;
  update();
}

void CDeviceOptionUI::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(isChecked() ? QPen(kAccent, 1) : QPen(QColor(0x2c, 0x33, 0x3e), 1));
  // The fill is the checked colour when checked, a darker shade of it under the mouse, and the
  // plain colour otherwise.
  painter.setBrush(isChecked() ? kItemChecked : (underMouse() ? kItemChecked.darker(115) : kItemFill));
  painter.drawRoundedRect(frame, 8, 8);
  if (isChecked())
    painter.fillRect(QRectF(frame.left() + 1, frame.top() + 12, 3, frame.height() - 24), kAccent);
  // The icon sits 14 px from the left and is centred vertically: at the 56 px minimum height its
  // top is 13.
  const QRectF icon(14, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
  DrawDeviceIcon(painter, icon, family_, synchronised_, isChecked() ? kAccent : kInk);
  painter.setPen(isChecked() ? QColor(Qt::white) : kInk);
  QFont font = painter.font();
  font.setBold(isChecked());
  painter.setFont(font);
  // The text box starts 12 px right of the icon and ends 6 px short of the right edge, since its
  // width subtracts icon.right() plus 18.
  painter.drawText(QRectF(icon.right() + 12, 0, width() - icon.right() - 18, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
}

}  // namespace tavlin::devices
