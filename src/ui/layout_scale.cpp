/*
 * Rescales the margins and spacings of every layout below a widget to a window scale. Each
 * layout's unscaled values are kept as dynamic properties, so scaling can be repeated from the
 * same base. ScaleLayouts walks all descendant layouts and hands each to ScaleOne, which records
 * the base on first sight and then writes rounded scaled values.
 */
#include "ui/layout_scale.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLayout>

#include "ui/scale.h"

namespace tavlin::ui {

namespace {
constexpr char kBaseMargins[] = "tavlinBaseMargins";
constexpr char kBaseSpacing[] = "tavlinBaseSpacing";

// Rounds to nearest: 9 at scale 144 gives (1296 + 48) / 96 = 14. Negative lengths, such as a
// spacing of -1 that lets the style choose, pass through unchanged.
int Scaled(int length, int scale) {
  return length < 0 ? length : (length * scale + kBaseScale / 2) / kBaseScale;
}

void ScaleOne(QLayout* layout, int scale) {
  if (!layout->property(kBaseMargins).isValid()) {
    layout->setProperty(kBaseMargins, QVariant::fromValue(layout->contentsMargins()));
    auto* grid = qobject_cast<QGridLayout*>(layout);
    layout->setProperty(kBaseSpacing, grid ? QSize(grid->horizontalSpacing(), grid->verticalSpacing())
                                           : QSize(layout->spacing(), layout->spacing()));
  }
  const auto margins = layout->property(kBaseMargins).value<QMargins>();
  layout->setContentsMargins(Scaled(margins.left(), scale), Scaled(margins.top(), scale),
                             Scaled(margins.right(), scale), Scaled(margins.bottom(), scale));
  const QSize spacing = layout->property(kBaseSpacing).toSize();
  if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
    grid->setHorizontalSpacing(Scaled(spacing.width(), scale));
    grid->setVerticalSpacing(Scaled(spacing.height(), scale));
  } else {
    layout->setSpacing(Scaled(spacing.width(), scale));
  }
}
}  // namespace

void ScaleLayouts(QWidget* root, int scale) {
  if (!root || !IsAcceptedScale(scale)) return;
  for (QLayout* layout : root->findChildren<QLayout*>()) ScaleOne(layout, scale);
}

}  // namespace tavlin::ui
