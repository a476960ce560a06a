#pragma once

#include <QWidget>

namespace tavlin::ui {

// Scales the margins and spacings of every layout at or below `root` from the 96 a layout file
// is drawn for to `scale`; the style sheet scales sizes, fonts and padding. Each layout's own
// values are remembered the first time, so scaling again starts from them.
void ScaleLayouts(QWidget* root, int scale);

}  // namespace tavlin::ui
