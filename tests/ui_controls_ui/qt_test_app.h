#pragma once
// One QApplication for the whole test program, made before the first test runs.

#include <QApplication>
#include <QImage>
#include <QWidget>

namespace tavlin::ui::testing {

// What the widget shows, as the screen would get it.
inline QImage Render(QWidget& widget) { return widget.grab().toImage(); }

}  // namespace tavlin::ui::testing
