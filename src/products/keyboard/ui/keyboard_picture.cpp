/*
 * Draws the keyboard's case and lays its key buttons out over it, scaled to the widget. BoardRect
 * picks the largest key unit at which the board and its bezel fit. PlaceKeys and PaintCase both
 * derive their unit from BoardRect, so the case and the keys stay aligned. PlaceKeys runs on every
 * show and resize. It sets each button's rectangle from the place table and hands the button a
 * pixmap of the case, which CasePicture renders through the same PaintCase that paintEvent uses.
 */
#include "products/keyboard/ui/keyboard_picture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <optional>

#include "files/storage.h"
#include "products/keyboard/ui/keyboard_picture_places.h"
#include "ui/controls/device_key_button.h"

namespace tavlin::devices {
namespace {
// The case reaches this far beyond the keys, in key units.
constexpr qreal kBezel = 0.35;
// Half the gap is taken from each side of a cap, so neighbouring caps end up one gap apart.
constexpr qreal kKeyGap = 0.08;  // between neighbouring key caps, in key units
constexpr int kMinUnit = 22;     // pixels per key unit below which labels no longer read

// Searches the place table in order, and the first entry with a matching key wins; a listed key
// with no entry (62, for example) gets nullopt.
std::optional<KeyPlace> PlaceOf(int key) {
  for (const KeyPlace& place : kKeyboardKeyPlaces)
    if (place.key == key) return place;
  return std::nullopt;
}
}  // namespace

KeyboardPicture::KeyboardPicture(QWidget* parent) : ui::CSelectPanelUI(parent) {
  setObjectName(QStringLiteral("keyboard_device_key_light"));
  // The board plus a bezel on each side at 22 px a unit: (24 + 0.7) × 22 = 543.4 → 543 wide, (6.25
  // + 0.7) × 22 = 152.9 → 152 high, since the cast truncates.
  setMinimumSize(static_cast<int>((kBoardUnitsWide + 2 * kBezel) * kMinUnit),
                 static_cast<int>((kBoardUnitsHigh + 2 * kBezel) * kMinUnit));
}

QSize KeyboardPicture::sizeHint() const {
  // At 32 px a unit the hint is 24.7 × 32 = 790.4 → 790 by 6.95 × 32 = 222.4 → 222.
  constexpr int kUnit = 32;
  return {static_cast<int>((kBoardUnitsWide + 2 * kBezel) * kUnit),
          static_cast<int>((kBoardUnitsHigh + 2 * kBezel) * kUnit)};
}

QRectF KeyboardPicture::BoardRect() const {
  // The smaller of the two fits makes board plus bezel fit both ways; the rectangle returned
  // excludes the bezel. For a 988 × 300 widget: 988 / 24.7 = 40 and 300 / 6.95 ≈ 43.2, so the unit
  // is 40, giving a board of 960 × 250 at (14, 25).
  const qreal unit = std::min(width() / (kBoardUnitsWide + 2 * kBezel), height() / (kBoardUnitsHigh + 2 * kBezel));
  const qreal w = kBoardUnitsWide * unit;
  const qreal h = kBoardUnitsHigh * unit;
  return {(width() - w) / 2, (height() - h) / 2, w, h};
}

void KeyboardPicture::PlaceKeys() {
  const QRectF board = BoardRect();
  const qreal unit = board.width() / kBoardUnitsWide;
  const qreal gap = kKeyGap * unit;
  // Every key sits on the opaque case: it paints the case behind itself, so a key whose light changes
  // is repainted alone, without the case and everything under it.
  const QPixmap backdrop = CasePicture();
  // Only direct children are laid out; each is matched by its object name.
  for (auto* button : findChildren<ui::CDeviceKeyButtonUI*>(Qt::FindDirectChildrenOnly)) {
    const auto name = profiles::SplitNumberedName(button->objectName().toStdString());
    const std::optional<KeyPlace> place =
        name && name->first == "key_" ? PlaceOf(name->second) : std::nullopt;
    if (!place) {
      button->hide();
      continue;
    }
    // For key 34 (x = 14.5, y = 1.25, width 2) at unit 40 with a 3.2 px gap: left = board.left() +
    // 581.6, top = board.top() + 51.6, size 76.8 × 36.8.
    const QRectF cap(board.left() + place->x * unit + gap / 2, board.top() + place->y * unit + gap / 2,
                     place->width * unit - gap, place->height * unit - gap);
    // toRect rounds the cap to whole pixels.
    button->setGeometry(cap.toRect());
    // Every button gets the same whole-panel pixmap, so it must be rebuilt whenever the panel's
    // size changes.
    button->SetBackdrop(backdrop);
  }
}

void KeyboardPicture::showEvent(QShowEvent* event) {
  ui::CSelectPanelUI::showEvent(event);
  // The keys are laid out before they are first shown as well as on every resize.
  PlaceKeys();
}

void KeyboardPicture::resizeEvent(QResizeEvent* event) {
  ui::CSelectPanelUI::resizeEvent(event);
  PlaceKeys();
}

void KeyboardPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Only the case is painted here; the key buttons are child widgets that paint themselves.
  PaintCase(painter);
}

QPixmap KeyboardPicture::CasePicture() const {
  const qreal scale = devicePixelRatioF();
  // The pixmap is sized in device pixels so the case stays sharp at high pixel ratios. Setting the
  // ratio lets PaintCase keep working in logical coordinates.
  QPixmap picture((QSizeF(size()) * scale).toSize());
  picture.setDevicePixelRatio(scale);
  // A transparent fill leaves the area outside the rounded case empty for the keys.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  PaintCase(painter);
  return picture;
}

void KeyboardPicture::PaintCase(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF board = BoardRect();
  const qreal unit = board.width() / kBoardUnitsWide;
  // The shell is the board grown by the bezel on every side: at unit 40 that is 14 px each way.
  const QRectF shell = board.adjusted(-kBezel * unit, -kBezel * unit, kBezel * unit, kBezel * unit);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0, 0, 0, 90));
  // Draws a translucent shadow 6 px lower first, so the case painted after it hides all but its
  // bottom edge. The corners are rounded by 0.4 units.
  painter.drawRoundedRect(shell.translated(0, 6), unit * 0.4, unit * 0.4);
  // A vertical gradient, lighter at the top of the case.
  QLinearGradient metal(shell.topLeft(), shell.bottomLeft());
  metal.setColorAt(0, QColor(0x2a, 0x30, 0x3a));
  metal.setColorAt(1, QColor(0x17, 0x1b, 0x21));
  painter.setBrush(metal);
  painter.setPen(QPen(QColor(0x3a, 0x43, 0x50), 1.5));
  painter.drawRoundedRect(shell, unit * 0.4, unit * 0.4);
}

}  // namespace tavlin::devices
